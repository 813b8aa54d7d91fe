#pragma once
// The platform's text input: open while a text field has the focus (on phones this shows
// the on-screen keyboard), closed when it loses it. Typed text arrives as TEXT events.
#include "engine/render/Rect2.h"

namespace engine {

class TextInput {
public:
    // area: the field on the logical screen, so the keyboard can keep it in view.
    static void start(const Rect2& area);
    static void stop();
    static bool active();
    static Rect2 area();
};

}  // namespace engine
