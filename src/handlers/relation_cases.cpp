#include "handlers/relation_cases.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "handlers/notice_text.h"
#include "handlers/social_notice.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"

namespace {

constexpr uint8_t kFriends = 0;
constexpr uint8_t kEnemies = 1;
constexpr size_t kRelationsAt = 10;
constexpr size_t kRelationNameWidth = 32;

// The order the lists show: online players first, each group by its sort key, highest first,
// players of equal keys as they came.
std::vector<RelationRecord> ShownOrder(std::vector<RelationRecord> records) {
    const auto offline = std::stable_partition(
        records.begin(), records.end(), [](const RelationRecord& record) { return record.online != 0; });
    const auto higher = [](const RelationRecord& a, const RelationRecord& b) {
        return a.sortKey > b.sortKey;
    };
    std::stable_sort(records.begin(), offline, higher);
    std::stable_sort(offline, records.end(), higher);
    return records;
}

}  // namespace

void OnRelationAll(const NetPacket& packet) {
    LogPrint("MSG_RELATIONALL");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    const uint8_t list = m.U8(8);
    const uint8_t count = m.U8(9);
    if (list != kFriends && list != kEnemies) return;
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
        platform::CopyAnsiField(record.name, sizeof record.name, name);
    }
    CRelationUI* window = CRelationUI::Find();
    if (window == nullptr) return;
    if (list == kFriends) {
        window->ClearFriends();
        window->RefreshFriends(ShownOrder(std::move(records)));
        window->DisableFriendSelectionButtons();
    } else {
        window->ClearEnemies();
        window->RefreshEnemies(ShownOrder(std::move(records)));
        window->DisableEnemySelectionButtons();
    }
}

void OnRelationRequest(const NetPacket& packet) {
    LogPrint("MSG_RELATION_REQUEST");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    const std::wstring name = SocialName(m, 36, kRelationNameWidth);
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
        if (CRelationUI* window = CRelationUI::Find()) window->ShowPrompt(name);
    } else {
        PostSocialNotice(PERSONAL_MSG_OTHER, [&] { return JoinText({name, SocialText("RefuseRequest")}); });
    }
}

void OnRelation(const NetPacket& packet) {
    LogPrint("MSG_RELATION");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    char name[kRelationNameWidth + 1];
    m.Text(4, kRelationNameWidth, name, sizeof name);
    RelationRecord record{};
    platform::CopyAnsiField(record.name, sizeof record.name, name);
    record.shownValues[0] = m.U8(36);
    record.shownValues[2] = m.U8(37);
    record.shownValues[1] = m.U8(38);
    record.sortKey = m.U8(39);
    record.online = m.U8(40);
    const uint8_t list = m.U8(41);
    CRelationUI* window = CRelationUI::Find();
    if (list == kFriends) {
        if (window != nullptr) window->RefreshFriends(record);
        PostSocialNotice(PERSONAL_MSG_OTHER, [&] {
            return JoinText({SocialText("Had"), platform::AnsiToWideText(name), SocialText("YourFriend")});
        });
    } else if (list == kEnemies && window != nullptr) {
        window->RefreshEnemies(record);
    }
}
