/*
 * Turns the server's guild messages into a player's guild record and altar table. Message bytes
 * are copied into fixed-layout structs before any field is read. A short creation message is
 * padded with zeros, while the base-info and altar messages are checked in full and refused before
 * any state changes. The record comes into being in SetConsortia or UpdateConsortia and lasts
 * until DeleteConsortia. Only the main player's record is fed to the window, ahead of the
 * announcement.
 */
#include <algorithm>
#include <cstring>

#include "platform/win/code_page.h"
#include "sbase/log.h"
#include "state/scene_registry.h"
#include "world/consortia_base_info.h"
#include "world/consortia_requests.h"
#include "world/player.h"

namespace {

// The creation record as far as the message holds it; the rest stays zero.
MsgConsortiaCreate ReadCreationRecord(const uint8_t* message, size_t size) {
    MsgConsortiaCreate record;
    // A null message counts as zero bytes, so the copy is skipped and the whole record ends up
    // zero. A longer message is cut to the record's size; one of 10 bytes fills offsets 0 to 9 and
    // zeroing starts at 10.
    const size_t copied = message != nullptr ? std::min(size, sizeof record) : 0;
    if (copied > 0) std::memcpy(&record, message, copied);
    // Only what the message did not carry is zeroed.
    std::memset(reinterpret_cast<unsigned char*>(&record) + copied, 0, sizeof record - copied);
    return record;
}

template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
    // A field filled to its last byte has no terminator, so the length stops at N. The view points
    // into the field and must not outlive the struct.
    return {field, strnlen(field, N)};
}

}  // namespace

void CPlayer::SetConsortia(const uint8_t* message, size_t size) {
    const MsgConsortiaCreate record = ReadCreationRecord(message, size);
    // A guild the record replaces is emptied in place rather than made anew.
    if (consortia)
        consortia->Reset();
    else
        consortia = std::make_unique<Consortia>();
    if (this == MainPlayer) consortia->FeedWindow();
    platform::CopyAnsiField(consortia->name, sizeof consortia->name, FieldText(record.guildName));
    platform::CopyAnsiField(consortia->proclamation, sizeof consortia->proclamation,
                            FieldText(record.proclamation));
    // The rows of a guild the record replaces go with it.
    consortia->Announce(GuildReplaced{.guild = *consortia});
    ConsortiaMember leader;
    std::memcpy(&leader, record.leader, sizeof leader);
    // The text is copied into a string first because it is read from the same member that SetName
    // is called on.
    leader.SetName(std::string(FieldText(leader.name)));
    consortia->SetMember(leader);
}

bool CPlayer::UpdateConsortia(const uint8_t* message, size_t size) {
    MsgConsortiaBaseInfo info;
    if (message == nullptr || size < sizeof info) {
        sbase::LogMsg("MSG_CONSORTIA_BASE_INFO of %zu bytes, %zu expected; dropped", size, sizeof info);
        return false;
    }
    std::memcpy(&info, message, sizeof info);
    // The count bounds the loop over info.buildings below, so it is checked before the guild is
    // touched.
    if (info.buildingCount < 0 || info.buildingCount > kMaxGuildBuildings) {
        sbase::LogMsg("MSG_CONSORTIA_BASE_INFO claims %d buildings; dropped", info.buildingCount);
        return false;
    }
    // Unlike SetConsortia, an existing record is not reset: whatever is not assigned below stays.
    if (consortia == nullptr) consortia = std::make_unique<Consortia>();
    Consortia& guild = *consortia;
    platform::CopyAnsiField(guild.name, sizeof guild.name, FieldText(info.guildName));
    platform::CopyAnsiField(guild.proclamation, sizeof guild.proclamation, FieldText(info.proclamation));
    guild.funds = info.funds;
    guild.bijou = info.bijou;
    guild.level = info.level;
    guild.values[0] = info.values[0];
    guild.values[1] = info.values[1];
    guild.memberLimit = info.memberLimit;
    guild.fundsLimit = info.fundsLimit;
    guild.bijouLimit = info.bijouLimit;
    guild.altarLimit = info.altarLimit;
    guild.altarValue = info.altarValue;
    guild.worshipBonus = info.worshipBonus;
    // Cleared first so that a repeated message replaces the list instead of lengthening it.
    guild.altars.clear();
    for (int32_t i = 0; i < info.buildingCount; ++i)
        guild.altars.push_back({info.buildings[i].buildingId, info.buildings[i].value});
    if (this == MainPlayer) guild.FeedWindow();
    guild.Announce(GuildInfoRead{.guild = guild});
    // A record that names no guild says nothing of the title: the one over the head stays.
    if (guild.name[0] == '\0') return true;
    guildTitleFlag = 1;
    SetConsortiaTitle(guild.name);
    return true;
}

void CPlayer::DeleteConsortia() {
    if (consortia == nullptr) return;
    // Leave needs the record alive, so it runs before the reset destroys it.
    consortia->Leave(*this);
    consortia.reset();
}

const ConsortiaMember* CPlayer::FindConsortiaMember(const std::string& memberName) const {
    // FindMember returns a reference, so null here means no guild, not an unknown name.
    return consortia != nullptr ? &consortia->FindMember(memberName) : nullptr;
}

void CPlayer::SetAltarInfo(std::span<const AltarValue> values) {
    altars.clear();
    // A repeated id keeps its last value: (7, 10) then (7, 25) leaves 25.
    for (const AltarValue& altar : values) altars[altar.altarId] = altar.value;
}

bool CPlayer::SetAltarInfo(const uint8_t* message, size_t size) {
    MsgAltarInfoHead head;
    if (message == nullptr || size < sizeof head) {
        sbase::LogMsg("MSG_ALTAR_INFO of %zu bytes holds no count; dropped", size);
        return false;
    }
    std::memcpy(&head, message, sizeof head);
    // The size check above keeps this subtraction from wrapping. Division drops a partial pair, so
    // two and a half pairs count as 2.
    const size_t held = (size - sizeof head) / sizeof(GuildBuilding);
    if (head.count < 0 || head.count > kMaxGuildBuildings || static_cast<size_t>(head.count) > held) {
        sbase::LogMsg("MSG_ALTAR_INFO of %zu bytes claims %d altars; dropped", size, head.count);
        return false;
    }
    std::vector<AltarValue> values(static_cast<size_t>(head.count));
    for (size_t i = 0; i < values.size(); ++i) {
        GuildBuilding pair;
        std::memcpy(&pair, message + sizeof head + i * sizeof pair, sizeof pair);
        values[i] = {pair.buildingId, pair.value};
    }
    // A count of 0 gets here with an empty list and so empties the table.
    SetAltarInfo(values);
    return true;
}

void RemoveMainPlayerConsortiaMember(const std::string& memberName) {
    if (MainPlayer != nullptr && MainPlayer->consortia != nullptr)
        MainPlayer->consortia->RemoveMember(memberName);
}
