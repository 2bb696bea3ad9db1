#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CSpecialMsgUI;
class MessageReader;

// What the social messages share: their notices and the texts they carry.

// The text of a message key, the text table's own.
const wchar_t* SocialText(const char* key);
// A name field of the message as wide text; `width` bytes at most (0: to the end).
std::wstring SocialName(const MessageReader& m, size_t offset, size_t width);
// The notice window while it exists, or null.
CSpecialMsgUI* SocialNoticeWindow();
void AddSocialNotice(CSpecialMsgUI& window, int32_t kind, const wchar_t* text);
// Posts a notice of that kind (PersonalMsgKind) while the notice window exists; `text` builds it
// (JoinText) only then.
template <class Text>
void PostSocialNotice(int32_t kind, const Text& text) {
    if (CSpecialMsgUI* window = SocialNoticeWindow()) AddSocialNotice(*window, kind, text());
}
// Whether the main module is current.
bool SocialInGame();
