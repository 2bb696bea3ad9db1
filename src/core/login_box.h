#pragma once
#include <cstdint>

// The confirmation box as the role pages and their messages open it: the action, the buttons and
// the text, modal over the whole GUI screen, on top.

// Actions of the box the role pages use.
constexpr int32_t kBoxPlainNotice = 15;
constexpr int32_t kBoxDeleteRole = 16;
constexpr int32_t kBoxDisconnect = 29;
// Button sets.
constexpr int32_t kBoxNoButton = 0;
constexpr int32_t kBoxOkOnly = 1;
constexpr int32_t kBoxOkCancel = 3;

// Opens the box unless it is shown already: a question open elsewhere is never replaced. False
// when it was shown (or does not exist).
bool OpenLoginBox(int32_t action, int32_t buttons, const wchar_t* text);
// Opens the box whatever it shows: a box already shown first loses its parameters and gets the
// inert action 21, so that its old question can no longer act.
void ReplaceLoginBox(int32_t action, int32_t buttons, const wchar_t* text);
bool IsLoginBoxShown();
void HideLoginBox();
