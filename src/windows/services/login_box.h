#pragma once
#include <cstdint>

// The confirmation box as the login stage opens it: the action (MessageBoxAction), the buttons
// (MessageBoxButtons) and the text, modal over the whole GUI screen, on top.

// Opens the box unless it is shown already: a question open elsewhere is never replaced. False
// when it was shown (or does not exist).
bool OpenLoginBox(int32_t action, int32_t buttons, const wchar_t* text);
// Opens the box whatever it shows: a box already shown first loses its parameters and gets the
// inert action 21, so that its old question can no longer act.
void ReplaceLoginBox(int32_t action, int32_t buttons, const wchar_t* text);
bool IsLoginBoxShown();
void HideLoginBox();
