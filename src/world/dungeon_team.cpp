/*
 * Keeps the player's dungeon team in step with the server and sends the team's requests. A member
 * message rebuilds the member list, takes each listed member out of the invitees and raises an
 * event with the team. The requests carry the queue id, the room or a name as their records need;
 * quitting and answering an offer also change the local state at once, without waiting for a
 * reply.
 */
#include "world/dungeon_team.h"

#include <cstring>
#include <string>

#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "sbase/log.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kRepCountOffset = 4;
constexpr size_t kRepMembersOffset = 8;

// A member's name as the message holds it, terminated inside its field whatever the server sent.
std::string NameOf(const MemberEntry& entry) {
    return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
}

// A null name becomes empty text, since a string view cannot be made from a null pointer.
template <size_t N>
void PutName(char (&field)[N], const char* name) {
    platform::CopyAnsiField(field, N, name != nullptr ? name : "");
}

}  // namespace

// Reads a count at byte 4 and the member records from byte 8. All checks come before the old list
// is cleared, so a dropped message leaves the team as it was.
void CPlayer::SetRepetitionMembers(const uint8_t* message, size_t size) {
    if (message == nullptr || size < kRepMembersOffset) return;
    int32_t count;
    std::memcpy(&count, message + kRepCountOffset, sizeof count);
    if (count < 0) return;
    // Whole records that fit after the head. The size check above keeps this unsigned subtraction
    // from wrapping.
    const size_t held = (size - kRepMembersOffset) / sizeof(MemberEntry);
    if (static_cast<size_t>(count) > held) {
        sbase::LogMsg("_MSG_REPETITION_REFLASH of %zu bytes claims %d members; dropped", size, count);
        return;
    }
    // The first record is read even at count 0, when the message holds it.
    const size_t read = count == 0 ? (held > 0 ? 1 : 0) : static_cast<size_t>(count);
    dungeonTeam.members.clear();
    const std::string ownName = GetName();
    for (size_t i = 0; i < read; ++i) {
        MemberEntry entry;
        // Copied out because the records in the byte buffer need not be aligned.
        std::memcpy(&entry, message + kRepMembersOffset + i * sizeof entry, sizeof entry);
        entry.name[sizeof entry.name - 1] = '\0';
        dungeonTeam.members.push_back(entry);
        const std::string name = NameOf(entry);
        // The first record is the leader's. This must be set before the invitee is removed below,
        // because that call clears the whole invitee list while leader is 0.
        if (i == 0 && name == ownName) dungeonTeam.leader = 1;
        RemoveRepetitionInvitee(name);
    }
    RefreshRepetitionList();
}

void CPlayer::RefreshRepetitionList() { WorldEvents().Raise(DungeonTeamListed{.team = dungeonTeam}); }

// Brings the player's own level up to date in the team list and the guild, raising events only
// where the listed level differs.
void CPlayer::ListOwnLevel() {
    const std::string own = GetName();
    const uint16_t levelNow = level;
    bool dungeonChanged = false;
    for (MemberEntry& entry : dungeonTeam.members) {
        uint16_t listed = 0;
        // The level sits in the first two bytes of the extra data.
        std::memcpy(&listed, entry.extra, sizeof listed);
        if (NameOf(entry) != own || listed == levelNow) continue;
        std::memcpy(entry.extra, &levelNow, sizeof levelNow);
        dungeonChanged = true;
    }
    if (dungeonChanged) RefreshRepetitionList();
    // The map is asked first because FindMember answers a default record for an unknown name,
    // which would then be added as a member.
    if (consortia == nullptr || !consortia->GetMemberMap().contains(own)) return;
    // A copy, not a reference: RemoveMember destroys the stored record before SetMember needs it.
    // The player's row ends up last in the list.
    ConsortiaMember member = consortia->FindMember(own);
    if (member.level == static_cast<uint32_t>(levelNow)) return;
    member.level = levelNow;
    // Out and in again, so that the guild window's row shows the new level.
    consortia->RemoveMember(own);
    consortia->SetMember(member);
}

void CPlayer::AddRepetitionInvitee(const MemberEntry& entry) {
    MemberEntry kept = entry;
    kept.name[sizeof kept.name - 1] = '\0';
    const std::string name = NameOf(kept);
    // For a player who is not the leader this empties the list, so the new entry is then the only
    // one.
    RemoveRepetitionInvitee(name);
    dungeonTeam.invitees[name] = kept;
}

// Only a leader keeps several invitees; for anyone else the whole list goes, whatever the name.
void CPlayer::RemoveRepetitionInvitee(const std::string& name) {
    if (dungeonTeam.leader == 0) {
        dungeonTeam.invitees.clear();
        return;
    }
    dungeonTeam.invitees.erase(name);
}

void CPlayer::SendRepetitionQuit() {
    auto request = MakeRequest<MsgRepetitionQuit>(_MSG_REPETITION_QUIT);
    request.queueId = dungeonTeam.queueId;
    SendRequest(request);
    dungeonTeam.state = DungeonTeam::kNone;
}

void CPlayer::SendRepetitionApply(int32_t answer) {
    auto request = MakeRequest<MsgRepetitionApply>(_MSG_REPETITION_APPLY);
    request.queueId = dungeonTeam.queueId;
    request.room = dungeonTeam.room;
    request.answer = answer;
    SendRequest(request);
    // Answer 1 joins and 0 declines; any other value is sent but leaves the state alone.
    if (answer == 1) dungeonTeam.state = DungeonTeam::kInTeam;
    if (answer == 0) dungeonTeam.state = DungeonTeam::kNone;
}

void CPlayer::SendRepetitionInvite(const char* name) {
    // The null test must come first, as the comparison reads the text.
    if (name == nullptr || GetName() == name) return;
    RemoveRepetitionInvitee(name);
    auto request = MakeRequest<MsgRepetitionInvite>(_MSG_REPETITION_INVITE);
    PutName(request.name, name);
    SendRequest(request);
}

void CPlayer::SendRepetitionConfirm() {
    auto request = MakeRequest<MsgRepetitionConfirm>(_MSG_REPETITION_CONFIRM);
    request.queueId = dungeonTeam.queueId;
    request.room = dungeonTeam.room;
    SendRequest(request);
}

void CPlayer::SendRepetitionInviteOk(const char* name) {
    if (dungeonTeam.state != DungeonTeam::kInTeam) return;
    // Invitees hold places too: with a limit of 5, three members and two invitees make the team
    // full.
    const size_t taken = dungeonTeam.invitees.size() + dungeonTeam.members.size();
    // A negative limit is tested before the cast, which would turn it into a huge number and let
    // everyone in.
    if (dungeonTeam.maxMembers < 0 || taken >= static_cast<size_t>(dungeonTeam.maxMembers)) {
        WorldEvents().Raise(PlayerNotice{.board = PlayerNotice::Board::ChatSystem, .key = "GroupIsFull"});
        return;
    }
    auto request = MakeRequest<MsgRepetitionInviteOk>(_MSG_REPETITION_INVITE_OK);
    request.queueId = dungeonTeam.queueId;
    request.room = dungeonTeam.room;
    PutName(request.name, name);
    SendRequest(request);
}
