#pragma once
// Key codes, independent of SDL. Letters and digits use their upper-case ASCII values.
#include <cstdint>

namespace engine {

enum class Key : int32_t {
    NONE = 0,
    BACKSPACE = 8,
    TAB = 9,
    ENTER = 13,
    ESCAPE = 27,
    SPACE = 32,
    NUM_0 = '0', NUM_1, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9,
    A = 'A', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    DELETE = 127,
    UP = 0x1000, DOWN, LEFT, RIGHT,
    HOME, END, PAGE_UP, PAGE_DOWN, INSERT,
    SHIFT, CTRL, ALT, META,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    MINUS, EQUAL, COMMA, PERIOD, SLASH,
    UNKNOWN = 0x7FFF,
};

// "W", "ESCAPE", "UP" ...
const char* key_name(Key k);

}  // namespace engine
