/*
 * Scales the caret from design units to window pixels, remembers it and gives it to SDL as the
 * text input area.
 */
#include "platform/win/text_input.h"

#include <SDL_keyboard.h>

namespace platform {

namespace {

float g_scaleX = 1.0f;
float g_scaleY = 1.0f;
RECT g_caret{0, 0, 0, 0};

// The fraction is dropped: 101 at factor 1.5 is 151.5 and gives 151.
int32_t Scaled(int32_t value, float factor) {
    return static_cast<int32_t>(static_cast<float>(value) * factor);
}

}  // namespace

// New factors apply from the next caret placed; the stored one is not rescaled.
void SetTextInputScale(float x, float y) {
    g_scaleX = x;
    g_scaleY = y;
}

void SetTextInputCaret(const RECT& designRect) {
    g_caret = RECT{Scaled(designRect.left, g_scaleX), Scaled(designRect.top, g_scaleY),
                   Scaled(designRect.right, g_scaleX), Scaled(designRect.bottom, g_scaleY)};
    SDL_Rect rect{g_caret.left, g_caret.top, g_caret.right - g_caret.left, g_caret.bottom - g_caret.top};
    SDL_SetTextInputRect(&rect);
}

RECT GetTextInputCaret() { return g_caret; }

}  // namespace platform
