/*
 * Keeps scene factories in a flat list in the order they were first added, searched from the front
 * by path. Each entry is stored under its normalized path and lookups normalize their argument
 * too, so both spellings of a path meet at one entry. Adding a known path swaps its factory in
 * place, which keeps paths unique and their order unchanged.
 */
#include "engine/scene/SceneRegistry.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

std::string SceneRegistry::normalize(std::string_view path) {
    constexpr std::string_view kRes = "res://";
    constexpr std::string_view kExt = ".tscn";
    if (path.substr(0, kRes.size()) == kRes) path.remove_prefix(kRes.size());
    if (path.size() >= kExt.size() && path.substr(path.size() - kExt.size()) == kExt) {
        path.remove_suffix(kExt.size());
    }
    return std::string(path);
}

const SceneRegistry::Entry* SceneRegistry::find(std::string_view normalized) const {
    for (const Entry& e : entries_) {
        if (e.path == normalized) return &e;
    }
    return nullptr;
}

void SceneRegistry::add(std::string_view path, Factory factory) {
    std::string key = normalize(path);
    for (Entry& e : entries_) {
        if (e.path == key) {
            e.factory = std::move(factory);
            return;
        }
    }
    entries_.push_back(Entry{std::move(key), std::move(factory)});
}

bool SceneRegistry::remove(std::string_view path) {
    std::string key = normalize(path);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].path == key) {
            entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

bool SceneRegistry::has(std::string_view path) const { return find(normalize(path)) != nullptr; }

// An entry registered with an empty factory is reported as unknown, because calling an empty
// std::function would throw.
Node* SceneRegistry::instantiate(std::string_view path) const {
    const Entry* e = find(normalize(path));
    if (!e || !e->factory) {
        Log::error(format("[scene] unknown scene: %s", std::string(path)));
        return nullptr;
    }
    Node* n = e->factory();
    if (!n) Log::error(format("[scene] scene factory built nothing: %s", std::string(path)));
    return n;
}

std::vector<std::string> SceneRegistry::paths() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.path);
    return out;
}

SceneRegistry& SceneRegistry::global() {
    static SceneRegistry r;
    return r;
}

}  // namespace engine
