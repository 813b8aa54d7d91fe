/*
 * Remembers whether text input is open and for which field, and passes this on to SDL when its
 * video subsystem is running.
 */
#include "engine/ui/TextInput.h"

#include <SDL.h>

namespace engine {

namespace {
bool g_active = false;
Rect2 g_area;
}  // namespace

void TextInput::start(const Rect2& area) {
    g_active = true;
    g_area = area;
    // Without video only the two globals change, so active() and area() still answer.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Rect r{int(area.position.x), int(area.position.y), int(area.size.x), int(area.size.y)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    }
}

void TextInput::stop() {
    if (!g_active) return;
    g_active = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool TextInput::active() { return g_active; }

Rect2 TextInput::area() { return g_area; }

}  // namespace engine
