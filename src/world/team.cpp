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

// Whether the record at `at` places its member on the map; an empty record places nobody.
bool PlacesOnMap(const MessageReader& m, size_t at) {
    float coordinate = 0.0f;
    return m.I32(at) == -1 || (m.Placement(at + 88, coordinate) && m.Placement(at + 92, coordinate));
}

// The record at `at`, placed on the map (PlacesOnMap).
TeamMember ReadTeamRecord(const MessageReader& m, size_t at) {
    TeamMember member;
    member.id = m.I32(at);
    if (member.id == -1) return member;
    for (size_t v = 0; v < 3; ++v) member.values[v] = m.I32(at + 4 + 4 * v);
    member.profession = m.U8(at + 16);
    // The message's field is a byte wider than the record's: a name filling it is cut.
    m.Text(at + 17, kRecordNameWidth, member.name, sizeof member.name);
    member.mapId = m.I16(at + 82);
    member.position[0] = m.F32(at + 84);
    m.Placement(at + 88, member.position[1]);
    m.Placement(at + 92, member.position[2]);
    return member;
}

}  // namespace

void CPlayer::RefreshTeam(const NetPacket& message) {
    const MessageReader m(message);
    if (m.Size() < kReflashSize) {
        sbase::LogMsg("MSG_TEAM_REFLASH of %zu bytes holds no five records; dropped", m.Size());
        return;
    }
    // Every record is checked before any is taken, so that a bad one leaves the party as it was.
    for (int i = 0; i < kTeamMembers; ++i) {
        if (!PlacesOnMap(m, kFirstRecord + kRecordSize * i)) {
            sbase::LogMsg("MSG_TEAM_REFLASH places member %d off the map; dropped",
                          m.I32(kFirstRecord + kRecordSize * i));
            return;
        }
    }
    for (int i = 0; i < kTeamMembers; ++i) team[i] = ReadTeamRecord(m, kFirstRecord + kRecordSize * i);
    teamLeaderId = team[0].id;
    teamLeaderName = team[0].name;
    WorldEvents().Raise(PartyCleared{.leads = IsTeamLeader()});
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
        WorldEvents().Raise(PartyMemberShown{.member = member, .frame = shown, .index = index});
        ++shown;
    }
    teamMembersShown = shown;
}

void CPlayer::ClearTeam() {
    WorldEvents().Raise(PartyCleared{.leads = false});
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
