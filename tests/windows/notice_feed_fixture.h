#pragma once
#include <string>
#include <vector>

// The notice window as the game screen's entry makes it: built from the content's layout, on the
// GUI that is up or, while none is, on one of its own over the fake render engine. Handler and
// window tests read the notices they caused from its lines.
namespace worldtest {

void MakeNoticeFeed();
// Drops the window, and the GUI when it made one.
void DropNoticeFeed();
// The feed's lines, oldest first; none without the window.
std::vector<std::wstring> NoticeLines();
// Only notices of `kind` show from now on: a test tells a notice's kind by the filter.
void ShowOnlyNoticeKind(int kind);

// The chat as the game screen's entry makes it, from the content's layout, on the same GUI.
void MakeChat();
void DropChat();
// The chat's lines that the test caused, oldest first (the welcome lines left out).
std::vector<std::wstring> ChatLines();
// The system strip's lines, oldest first.
std::vector<std::wstring> SystemLines();

}  // namespace worldtest
