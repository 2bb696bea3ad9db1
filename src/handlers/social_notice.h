#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class MessageReader;

// What the social messages share: their notices and the texts they carry.

// The text of a message key.
std::wstring SocialText(const char* key);
// A name field of the message as wide text; `width` bytes at most (0: to the end).
std::wstring SocialName(const MessageReader& m, size_t offset, size_t width);
// Posts a notice of that kind (PersonalMsgKind) while the notice window exists.
void PostSocialNotice(int32_t kind, const std::wstring& text);
// Whether the main module is current.
bool SocialInGame();
