#pragma once
// Scene paths to factories. A scene path ("场景/主界面/主场景") names the class that builds
// that scene's nodes. "res://" in front and a ".tscn" ending are ignored, so either form
// finds the same scene.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

class SceneRegistry {
public:
    using Factory = std::function<Node*()>;

    // Registers (or replaces) the factory of a path.
    void add(std::string_view path, Factory factory);
    bool remove(std::string_view path);
    bool has(std::string_view path) const;
    // A new instance of the scene, or nullptr (error logged) for an unknown path or a
    // factory that built nothing.
    Node* instantiate(std::string_view path) const;
    std::vector<std::string> paths() const;
    void clear() { entries_.clear(); }

    static std::string normalize(std::string_view path);
    // The process-wide registry the game registers its scenes in.
    static SceneRegistry& global();

private:
    struct Entry {
        std::string path;
        Factory factory;
    };
    const Entry* find(std::string_view normalized) const;
    std::vector<Entry> entries_;
};

}  // namespace engine
