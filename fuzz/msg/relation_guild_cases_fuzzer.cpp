// The login stage's friend, enemy and guild cases as the server sends their messages: the input is
// a run of messages, each cut at its size field (or at the end of the input), its type folded
// onto the cases' fifteen types, offered to the login stage in order (its minimum-size check
// included). The scene holds the main player ("me", id 1) and another player. After every message
// the relation lists hold terminated names; the main player's guild counts its map, lists only
// mapped members with terminated names, keeps its proclamation and name terminated and holds no
// more buildings than a base information may carry; the guild
// window shows rows only of listed members, and none without a guild; the guild title stays
// terminated. The guild, lists and requests are cleared after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "login/login_handler.h"
#include "platform/net/net_packet.h"
#include "protocol/message_id.h"
#include "support/message_stream.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/target_info.h"
#include "world/consortia.h"
#include "world/consortia_base_info.h"
#include "world/player.h"

namespace {

constexpr uint16_t kSocialTypes[] = {
    MSG_RELATIONALL,
    MSG_RELATION_REQUEST,
    MSG_RELATION_RESPONSE,
    MSG_RELATION,
    MSG_CONSORTIA_CREATE_RESPONSE,
    MSG_CONSORTIA_BASE_INFO,
    MSG_CONSORTIA_MEMBER_LIST,
    MSG_CONSORTIA_INVITE,
    MSG_CONSORTIA_DISMISS,
    MSG_CONSORTIA_RESPONSE,
    MSG_CONSORTIA_EXIT,
    MSG_CONSORTIA_TEXT,
    MSG_CONSORTIA_DUTY,
    MSG_CONSORTIA_MEMBER_DEL,
    MSG_ALTAR_INFO,
};

void SetUpSocialScene() {
    SceneRegistry& registry = GetMainModule().registry;
    MainPlayer = registry.AddPlayer(1, "me", 0.0f, 0.0f, 1);
    registry.AddPlayer(300, "other", 3.0f, 0.0f, 0);
    CSpecialMsgUI::GetInstance();
    CRelationUI::GetInstance()->SetPlayer(MainPlayer);
    CConsortiaUI::GetInstance();
    TargetInfo::GetInstance();
    MessageBoxUI::GetInstance();
    // The client's shutdown deletes these; here the end of the process does.
    std::atexit([] {
        GetMainModule().registry.ReleaseAll();
        MainPlayer = nullptr;
        CSpecialMsgUI::DestroyInstance();
        CRelationUI::DestroyInstance();
        CConsortiaUI::DestroyInstance();
        TargetInfo::DestroyInstance();
        MessageBoxUI::DestroyInstance();
    });
}

bool SocialTerminated(const char* field, size_t size) { return strnlen(field, size) < size; }

void CheckSocialState() {
    for (const auto* list : {&MainPlayer->relations.friends, &MainPlayer->relations.enemies})
        for (const RelationRecord& record : *list)
            if (!SocialTerminated(record.name, sizeof record.name)) __builtin_trap();
    if (!SocialTerminated(MainPlayer->guildTitle, sizeof MainPlayer->guildTitle)) __builtin_trap();
    const Consortia* guild = MainPlayer->consortia.get();
    const std::vector<std::string>& rows = CConsortiaUI::Find()->GetMemberRows();
    if (guild == nullptr) {
        if (!rows.empty()) __builtin_trap();
        return;
    }
    if (guild->MemberCount() != static_cast<int32_t>(guild->GetMemberMap().size())) __builtin_trap();
    if (guild->altars.size() > static_cast<size_t>(kMaxGuildBuildings)) __builtin_trap();
    if (!SocialTerminated(guild->name, sizeof guild->name) ||
        !SocialTerminated(guild->proclamation, sizeof guild->proclamation))
        __builtin_trap();
    for (const ConsortiaMember& member : guild->GetMemberList()) {
        if (!SocialTerminated(member.name, sizeof member.name)) __builtin_trap();
        if (guild->GetMemberMap().count(member.Name()) == 0) __builtin_trap();
    }
    for (const std::string& row : rows) {
        bool listed = false;
        for (const ConsortiaMember& member : guild->GetMemberList()) listed = listed || member.Name() == row;
        if (!listed) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!MainPlayer) SetUpSocialScene();
    g_nCurModuleID = MODULE_MAIN;
    fuzzsupport::ForEachMessage(data, size, kSocialTypes, [](std::vector<uint8_t>& bytes) {
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        HandleLoginMessage(&packet);
        CheckSocialState();
    });
    MainPlayer->DeleteConsortia();
    MainPlayer->relations = RelationLists{};
    ClearPendingRequests(*GetMainModule().pendingRequests);
    return 0;
}
