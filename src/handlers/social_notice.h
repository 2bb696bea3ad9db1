#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/world_events.h"

class MessageReader;

// What the social messages share: their notices and the texts they carry.

// The text of a message key, the text table's own.
const wchar_t* SocialText(const char* key);
// A name field of the message as wide text; `width` bytes at most (0: to the end).
std::wstring SocialName(const MessageReader& m, size_t offset, size_t width);
// Tells the player a line on that board; `text` builds it (JoinText) only while someone listens
// for notices.
template <class Text>
void PostNotice(PlayerNotice::Board board, int32_t kind, const Text& text) {
    WorldEventHub& hub = WorldEvents();
    if (!hub.Heard<PlayerNotice>()) return;
    const wchar_t* line = text();
    hub.Raise(PlayerNotice{.board = board, .channel = kind, .text = line});
}
// A notice of that kind (PersonalMsgKind).
template <class Text>
void PostSocialNotice(int32_t kind, const Text& text) {
    PostNotice(PlayerNotice::Board::Personal, kind, text);
}
// A system line in the chat.
template <class Text>
void PostSystemLine(const Text& text) {
    PostNotice(PlayerNotice::Board::ChatSystem, 0, text);
}
// Whether the main module is current.
bool SocialInGame();
