#pragma once
// One of each UI control on one portrait screen, in the default look: for the headless
// screenshot (`--scene ui-gallery`) and for checking the kit by eye. Registered in the
// scene registry as "ui-gallery".
#include "engine/render/Texture.h"
#include "engine/ui/Control.h"

namespace engine {

class UiGallery : public Control {
public:
    static constexpr const char* kSceneName = "ui-gallery";

    UiGallery();
    std::string_view class_name() const override { return "UiGallery"; }

    // Adds the gallery to the global scene registry.
    static void register_scene();
    // Small procedural pictures used by the gallery (and benchmarks): a gem and a potion.
    static TextureRef gem_texture(Color tint);
    static TextureRef potion_texture();
};

}  // namespace engine
