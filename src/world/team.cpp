#include <algorithm>
#include <iterator>

#include "platform/net/net_packet.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kFirstRecord = 4;
constexpr size_t kRecordSize = 96;
constexpr size_t kReflashSize = kFirstRecord + kRecordSize * kTeamMembers;
constexpr size_t kRecordNameWidth = 65;
constexpr size_t kInviterId = 4;
constexpr size_t kInviterName = 8;
constexpr size_t kInviterNameWidth = 64;

// The record at `at` into an empty member; false when it would place its member off the map.
bool ReadTeamRecord(const MessageReader& m, size_t at, TeamMember* member) {
    member->id = m.I32(at);
    if (member->id == -1) return true;
    for (size_t v = 0; v < 3; ++v) member->values[v] = m.I32(at + 4 + 4 * v);
    member->profession = m.U8(at + 16);
    // The message's field is a byte wider than the record's: a name filling it is cut.
    m.Text(at + 17, kRecordNameWidth, member->name, sizeof member->name);
    member->mapId = m.I16(at + 82);
    member->position[0] = m.F32(at + 84);
    return m.Placement(at + 88, member->position[1]) && m.Placement(at + 92, member->position[2]);
}

}  // namespace

void CPlayer::RefreshTeam(const NetPacket& message) {
    const MessageReader m(message);
    if (m.Size() < kReflashSize) {
        sbase::LogMsg("MSG_TEAM_REFLASH of %zu bytes holds no five records; dropped", m.Size());
        return;
    }
    // Empty members, each read once: a record left empty stays as an empty member.
    TeamMember records[kTeamMembers];
    for (int i = 0; i < kTeamMembers; ++i) {
        if (!ReadTeamRecord(m, kFirstRecord + kRecordSize * i, &records[i])) {
            sbase::LogMsg("MSG_TEAM_REFLASH places member %d off the map; dropped", records[i].id);
            return;
        }
    }
    std::copy(std::begin(records), std::end(records), std::begin(team));
    teamLeaderId = team[0].id;
    teamLeaderName = team[0].name;
    WorldEvents().Raise(TeamChanged{.what = TeamChanged::What::Cleared, .leads = IsTeamLeader()});
    int32_t shown = 0;
    for (int index = 0; index < kTeamMembers; ++index) {
        const TeamMember& member = team[index];
        if (member.IsEmpty() || member.id == GetID()) continue;
        // Five others, the player itself not among them: the window has frames for four.
        if (shown == kTeamSlots) {
            sbase::LogMsg("MSG_TEAM_REFLASH lists more than %d others; member %d not shown", kTeamSlots,
                          member.id);
            break;
        }
        WorldEvents().Raise(TeamChanged{
            .what = TeamChanged::What::MemberShown, .member = &member, .frame = shown, .index = index});
        ++shown;
    }
    teamMembersShown = shown;
}

void CPlayer::ClearTeam() {
    WorldEvents().Raise(TeamChanged{.what = TeamChanged::What::Cleared, .leads = false});
    for (TeamMember& member : team) member = TeamMember{};
    // The party is gone: nobody leads it and its leader's menu sends nothing more.
    teamLeaderId = -1;
    teamLeaderName.clear();
    teamMembersShown = 0;
}

void CPlayer::SetTeamInviter(const NetPacket& message) {
    const MessageReader m(message);
    char name[kInviterNameWidth];
    m.Text(kInviterName, kInviterNameWidth, name, sizeof name);
    teamInviterId = m.I32(kInviterId);
    teamInviterName = name;
}

bool CPlayer::IsTeamLeader() const { return GetID() == teamLeaderId && GetName() == teamLeaderName; }
