/*
 * Keeps the main player's friend and enemy lists in step with the server and words the answers to
 * friend requests. A full list replaces the stored one in shown order, while a single relation is
 * appended; both then raise RelationsChanged with the matching change. The request and response
 * messages leave the lists alone and end in a notice or a prompt. Names arrive in fixed-width ANSI
 * fields that may lack a terminator, so they are bounded before use.
 */
#include "handlers/relation_cases.h"

#include <cstring>
#include <string>
#include <vector>

#include "handlers/notice_text.h"
#include "handlers/social_notice.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/scene_registry.h"
#include "windows/social/relation_ui.h"
#include "world/player.h"
#include "world/relation_lists.h"
#include "world/world_events.h"

namespace {

// List codes as sent at byte 8 of the full list and byte 41 of a single relation. Another value
// changes nothing.
constexpr uint8_t kFriends = 0;
constexpr uint8_t kEnemies = 1;
constexpr size_t kRelationsAt = 10;
constexpr size_t kRelationNameWidth = 32;

}  // namespace

void OnRelationAll(const NetPacket& packet) {
    LogPrint("MSG_RELATIONALL");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    const uint8_t list = m.U8(8);
    const uint8_t count = m.U8(9);
    if (list != kFriends && list != kEnemies) return;
    // The count is one byte, so the product stays small. This check covers the whole array at
    // once, before memory is taken for it.
    if (!m.Has(kRelationsAt, count * sizeof(RelationRecord))) {
        LogPrint("MSG_RELATIONALL of %zu bytes claims %u relations; dropped", m.Size(), count);
        return;
    }
    std::vector<RelationRecord> records(count);
    for (size_t i = 0; i < count; ++i) {
        RelationRecord& record = records[i];
        m.Bytes(kRelationsAt + i * sizeof(RelationRecord), sizeof(RelationRecord), &record);
        // A name that fills its field is cut on a whole character to leave it terminated.
        const std::string name(record.name, strnlen(record.name, sizeof record.name));
        // The name was first copied into a string of its own, so the field is not read while it is
        // being rewritten.
        platform::CopyAnsiField(record.name, sizeof record.name, name);
    }
    if (MainPlayer == nullptr) return;
    RelationLists& lists = MainPlayer->relations;
    if (list == kFriends) {
        // The records are moved into the player's list, so the event must take the stored list and
        // not the emptied vector.
        lists.friends = ShownOrder(std::move(records));
        WorldEvents().Raise(RelationsChanged{FriendsListed{.friends = lists.friends}});
    } else {
        lists.enemies = ShownOrder(std::move(records));
        WorldEvents().Raise(RelationsChanged{EnemiesListed{.enemies = lists.enemies}});
    }
}

void OnRelationRequest(const NetPacket& packet) {
    LogPrint("MSG_RELATION_REQUEST");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    const std::wstring name = SocialName(m, 36, kRelationNameWidth);
    // The name field covers bytes 36 to 67, and the answer code follows at 69. Codes without a
    // case here pass without a notice.
    switch (m.U8(69)) {
        case 255:
            PostSocialNotice(PERSONAL_MSG_OTHER, [&] {
                return JoinText({name, SocialText("NotThePeople")});
            });
            break;
        case 0:
            PostSocialNotice(PERSONAL_MSG_OTHER, [&] {
                return JoinText({name, SocialText("IsYourFriend")});
            });
            break;
        case 2:
            PostSocialNotice(PERSONAL_MSG_OTHER, [] { return SocialText("FriendItemFull"); });
            break;
        default:
            break;
    }
}

void OnRelationResponse(const NetPacket& packet) {
    LogPrint("MSG_RELATION_RESPONSE");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    const std::wstring name = SocialName(m, 4, kRelationNameWidth);
    if (m.U8(36) != 0) {
        // Without the window the prompt is dropped; no notice takes its place.
        if (CRelationUI* window = CRelationUI::Find()) window->ShowPrompt(name);
    } else {
        PostSocialNotice(PERSONAL_MSG_OTHER, [&] { return JoinText({name, SocialText("RefuseRequest")}); });
    }
}

void OnRelation(const NetPacket& packet) {
    LogPrint("MSG_RELATION");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    // One byte more than the field on the wire, so a name of the full 32 bytes still gets its
    // terminator.
    char name[kRelationNameWidth + 1];
    m.Text(4, kRelationNameWidth, name, sizeof name);
    RelationRecord record{};
    platform::CopyAnsiField(record.name, sizeof record.name, name);
    // The bytes at 37 and 38 go to slots 2 and 1, so the crossed indices are deliberate in effect:
    // straightening them would swap two shown values.
    record.shownValues[0] = m.U8(36);
    record.shownValues[2] = m.U8(37);
    record.shownValues[1] = m.U8(38);
    record.sortKey = m.U8(39);
    record.online = m.U8(40);
    const uint8_t list = m.U8(41);
    if (list == kFriends) {
        if (MainPlayer != nullptr) {
            // Goes to the end of the list; sorting into shown order happens when OnRelationAll
            // brings the full list.
            MainPlayer->relations.friends.push_back(record);
            WorldEvents().Raise(RelationsChanged{FriendAdded{.record = record}});
        }
        // Posted even without a main player. An added enemy gets no notice.
        PostSocialNotice(PERSONAL_MSG_OTHER, [&] {
            return JoinText({SocialText("Had"), platform::AnsiToWideText(name), SocialText("YourFriend")});
        });
    } else if (list == kEnemies && MainPlayer != nullptr) {
        MainPlayer->relations.enemies.push_back(record);
        WorldEvents().Raise(RelationsChanged{EnemyAdded{.record = record}});
    }
}
