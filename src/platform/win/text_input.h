#pragma once
#include "platform/win/win_types.h"

// The input method's candidate window follows the caret of the focused text box.
namespace platform {

// The factors from GUI design-screen positions to window pixels, set once the window's size is
// known (1 and 1 until then).
void SetTextInputScale(float x, float y);
// Places the candidate window at a caret given on the design screen.
void SetTextInputCaret(const RECT& designRect);
// The last caret placed, in window pixels.
RECT GetTextInputCaret();

}  // namespace platform
