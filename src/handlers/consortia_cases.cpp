/*
 * Applies the server's guild messages to the main player's guild record and reports them through
 * notices and events. The usual path is to trace the message, stop when not in game, read fields
 * at fixed offsets, change the record and then report. Members are known by name here, not by id,
 * so NameAt and IsMainPlayerName decide whether a departure costs the main player the guild or
 * only removes one entry. Where the record changes, it does so before the report, so listeners
 * find the new state.
 */
#include "handlers/consortia_cases.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "handlers/notice_text.h"
#include "handlers/social_notice.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/social/special_msg_ui.h"
#include "world/consortia.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kNameWidth = 32;
constexpr size_t kMembersAt = 12;
constexpr size_t kMemberEntrySize = 48;
constexpr int32_t kMaxListedMembers = 20;
// The flag follows the room for twenty entries, 12 + 20 * 48 = 972, however few the message fills.
constexpr size_t kNewListFlag = 972;
constexpr size_t kProclamationAt = 8;
// The texts a guild invitation's question is built from take at most this many bytes each.
constexpr size_t kInvitationTextBytes = 64;

// The keys of a refused foundation: the box's text and the notice's.
struct CreateRefusal {
    const char* box;
    const char* notice;
};

// Result 2, for example, gives "MoneyNotEnough" for the box and "MoneyNotEnough1" for the notice.
// A code outside 1 to 4 gets the general refusal, so both keys are set for any input; 0 means
// success and is handled by the caller.
CreateRefusal RefusalOf(uint8_t result) {
    switch (result) {
        case 1:
            return {"LevelNotEnough", "LevelNotEnough1"};
        case 2:
            return {"MoneyNotEnough", "MoneyNotEnough1"};
        case 3:
            return {"HadConsortia", "HadConsortia1"};
        case 4:
            return {"HadConsortiaName", "HadConsortiaName1"};
        default:
            return {"CannotCreate", "CannotCreate1"};
    }
}

void RefreshGuildPage() { WorldEvents().Raise(GuildStandingChanged{}); }

// Null without a main player or without a guild. The pointer is borrowed from the player's record,
// so do not hold it across DeleteConsortia.
Consortia* MainGuild() { return MainPlayer != nullptr ? MainPlayer->consortia.get() : nullptr; }

// Names are kept as the member records keep them: cut to leave their 32 bytes terminated, so that
// a name read twice compares equal however the server ended it.
std::string NameAt(const MessageReader& m, size_t offset) {
    char name[kNameWidth];
    m.Text(offset, kNameWidth, name, sizeof name);
    return name;
}

bool IsMainPlayerName(const std::string& name) {
    // False without a main player, which is why callers may use MainPlayer unchecked once this
    // returns true. The length is bounded because the name field may fill its width with no
    // terminator.
    return MainPlayer != nullptr &&
           name == std::string(MainPlayer->name, strnlen(MainPlayer->name, kNameWidth));
}

// Appends a code-page text cut on a whole character to `bytes`.
void AppendCutText(PendingQuestion& to, const char* key, size_t bytes) {
    const std::string& narrow = TextTable::Instance()->GetMessageAnsi(key);
    to.Append(std::string_view(narrow).substr(0, platform::AnsiPrefixLength(narrow, bytes)));
}

}  // namespace

void OnConsortiaCreateResponse(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_CREATE_RESPONSE");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    const uint8_t result = m.U8(464);
    if (result == 0) {
        // The guild goes to the player whose id is at 4, who need not be the main player. When the
        // id is not found, the notice and the event still go out.
        if (CPlayer* founder = GetMainModuleState().registry.FindPlayerById(m.I32(4)))
            founder->SetConsortia(packet.GetData(), packet.GetSize());
        PostSocialNotice(PERSONAL_MSG_CONSORTIA, [] { return SocialText("Createsucceed"); });
        WorldEvents().Raise(GuildFounded{});
    } else {
        const CreateRefusal refusal = RefusalOf(result);
        ReplaceLoginBox(MSGBOX_GUILD_NOTICE, MSGBOX_OK, SocialText(refusal.box));
        // The lambda holds the refusal by reference, so it must run before this block ends.
        PostSocialNotice(PERSONAL_MSG_OTHER, [&] { return SocialText(refusal.notice); });
    }
    RefreshGuildPage();
}

void OnConsortiaBaseInfo(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_BASE_INFO");
    if (!SocialInGame() || MainPlayer == nullptr) return;
    if (MainPlayer->UpdateConsortia(packet.GetData(), packet.GetSize())) RefreshGuildPage();
}

void OnConsortiaMemberList(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_MEMBER_LIST");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    const int32_t count = m.I32(8);
    // Checked before the count sizes the vector: -1 cast to size_t would ask for an enormous
    // allocation.
    if (count < 0 || count > kMaxListedMembers) {
        LogPrint("MSG_CONSORTIA_MEMBER_LIST claims %d members; dropped", count);
        return;
    }
    Consortia* guild = MainGuild();
    // Cleared before the new entries are handed over, so a flagged message with a count of 0
    // leaves an empty list.
    if (guild != nullptr && m.U8(kNewListFlag) != 0) guild->ClearMembers();
    std::vector<ConsortiaMember> members(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Entry 2 starts at 12 + 2 * 48 = 108, so its name is read there and its duty at 108 + 33
        // = 141.
        const size_t at = kMembersAt + static_cast<size_t>(i) * kMemberEntrySize;
        ConsortiaMember& member = members[static_cast<size_t>(i)];
        member.duty = m.U8(at + 33);
        member.SetName(NameAt(m, at));
        member.profession = m.U8(at + 35);
        member.minutesSinceLogin = m.U32(at + 36);
        member.level = m.U8(at + 34);
        member.online = m.I8(at + 32);
        member.bijou = m.U32(at + 40);
        member.money = m.U32(at + 44);
    }
    if (guild != nullptr) guild->SetMembers(members);
    WorldEvents().Raise(GuildChanged{GuildMembersListed{}});
    RefreshGuildPage();
}

void OnConsortiaInvite(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_INVITE");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    char inviter[kNameWidth];
    m.Text(8, kNameWidth, inviter, sizeof inviter);
    char guildName[Consortia::kNameSize];
    m.Text(40, sizeof guildName, guildName, sizeof guildName);
    // The question is joined from the inviter, a table text, the guild's name and a second table
    // text, in that order.
    PendingQuestion question;
    question.Append(inviter);
    AppendCutText(question, "InviteYouEnter", kInvitationTextBytes);
    question.Append(guildName);
    AppendCutText(question, "Consortia", kInvitationTextBytes);
    PendingRequestStack* requests = GetMainModuleState().pendingRequests;
    // Tested before anything is allocated, so this return leaves nothing to free.
    if (requests == nullptr) return;
    auto* text = new PendingRequestText();
    text->Set(inviter, MainPlayer != nullptr ? MainPlayer->name : "", question.c_str());
    // The handler keeps neither pointer: the text goes into the request, the request onto the
    // stack, and nothing here deletes them.
    PushPendingRequest(*requests, new PendingRequest(text, MSGBOX_GUILD_INVITATION));
}

void OnConsortiaResponse(const NetPacket&) { LogPrint("MSG_CONSORTIA_RESPONSE"); }

void OnConsortiaExit(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_EXIT");
    if (!SocialInGame()) return;
    const std::string name = NameAt(MessageReader(packet), 4);
    if (IsMainPlayerName(name)) {
        MainPlayer->DeleteConsortia();
        PostSocialNotice(PERSONAL_MSG_CONSORTIA, [] {
            return JoinText({SocialText("System"), SocialText("ExitConsortia")});
        });
    } else {
        RemoveMainPlayerConsortiaMember(name);
        PostSocialNotice(PERSONAL_MSG_CONSORTIA, [&] {
            return JoinText(
                {SocialText("System"), platform::AnsiToWideText(name), SocialText("ExitConsortia")});
        });
    }
}

void OnConsortiaMemberDel(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_MEMBER_DEL");
    if (!SocialInGame()) return;
    // The name is at 8 in this message, not at 4 as in an exit.
    const std::string name = NameAt(MessageReader(packet), 8);
    if (IsMainPlayerName(name)) {
        MainPlayer->DeleteConsortia();
        PostSocialNotice(PERSONAL_MSG_CONSORTIA, [] { return SocialText("DismissConsortia_3"); });
    } else {
        RemoveMainPlayerConsortiaMember(name);
        PostSocialNotice(PERSONAL_MSG_CONSORTIA, [&] {
            return JoinText(
                {SocialText("System"), platform::AnsiToWideText(name), SocialText("TransFormConsortia")});
        });
    }
}

void OnConsortiaDismiss(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_DISMISS");
    if (!SocialInGame()) return;
    const std::string name = NameAt(MessageReader(packet), 4);
    // The name is not compared: a dismissal always takes the main player's guild, and the name
    // serves only the notice.
    if (MainPlayer != nullptr) MainPlayer->DeleteConsortia();
    WorldEvents().Raise(GuildDissolved{});
    PostSocialNotice(PERSONAL_MSG_CONSORTIA, [&] {
        return JoinText(
            {SocialText("System"), platform::AnsiToWideText(name), SocialText("DismissConsortia_2")});
    });
}

void OnConsortiaDuty(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_DUTY");
    if (!SocialInGame()) return;
    MessageReader m(packet);
    const std::string name = NameAt(m, 37);
    const int8_t duty = m.I8(69);
    if (Consortia* guild = MainGuild()) guild->SetMemberDuty(name, duty);
    PostSocialNotice(PERSONAL_MSG_CONSORTIA, [&] {
        // Duty 3 gives the key "G3". The longest, "G-128", needs six bytes with its terminator, so
        // eight are enough for any int8_t.
        char dutyKey[8];
        std::snprintf(dutyKey, sizeof dutyKey, "G%d", duty);
        return JoinText({SocialText("System"), platform::AnsiToWideText(name), SocialText("AppointTo"),
                         SocialText(dutyKey), L"!"});
    });
}

void OnConsortiaText(const NetPacket& packet) {
    LogPrint("MSG_CONSORTIA_TEXT");
    Consortia* guild = MainGuild();
    if (guild == nullptr) return;
    // Written straight into the guild's own buffer, so the guild must exist first and the event
    // after it carries the new text.
    MessageReader(packet).Text(kProclamationAt, 0, guild->proclamation, Consortia::kProclamationChars + 1);
    guild->Announce(GuildProclaimed{.guild = *guild});
}

void OnAltarInfo(const NetPacket& packet) {
    LogPrint("MSG_ALTAR_INFO");
    if (!SocialInGame() || MainPlayer == nullptr) return;
    if (!MainPlayer->SetAltarInfo(packet.GetData(), packet.GetSize())) return;
    WorldEvents().Raise(GuildChanged{GuildOfferingsRead{}});
}
