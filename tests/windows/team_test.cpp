/*
 * Feeds party messages to the main player and checks what follows from them in his team table, the
 * team window's frames, the markers of both maps and the status window's leader mark. Refresh
 * builds a message from records and hands it to RefreshTeam, and the tests then read the windows
 * back through Find. The last test runs a table of senders against a fake client and parses the
 * bytes they leave there. The fixture works on globals (MainPlayer, g_nMapIndex, g_pNetClient), so
 * it sets them before each test and resets them after.
 */
#include "world/team.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/object_messages.h"
#include "peer/team_messages.h"
#include "peer/team_requests.h"
#include "platform/net/net_packet.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "windows/social/team_ui.h"
#include "windows/status/min_map.h"
#include "windows/status/status_ui.h"
#include "windows/status/world_map_set_ui.h"
#include "world/player.h"
#include "world/team_requests.h"

namespace {

constexpr int32_t kMainId = 7;
constexpr int16_t kHereMap = 3;

// The main player "Hero" on map 3 with the windows a party reaches, and the requests it sends.
class TeamTest : public ::testing::Test {
protected:
    // The player comes first because the lines below write through MainPlayer. His mapId and
    // g_nMapIndex are given the same map, so a member on map 3 counts as near and one on map 9 as
    // far. The GetInstance calls create the windows, since the tests use the result of Find
    // without a null check.
    void SetUp() override {
        MainPlayer = GetMainModuleState().registry.AddPlayer(kMainId, "Hero", 0.0f, 0.0f, 1);
        g_nMapIndex = kHereMap;
        MainPlayer->mapId = kHereMap;
        g_pNetClient = &client;
        CTeamUI::GetInstance();
        CStatusUI::GetInstance();
        CMinMap::GetInstance();
        CWorldMapSetUI::GetInstance();
    }
    // The client is unhooked first, so nothing done during the cleanup can reach it. The registry
    // lets its players go while the windows still exist, and only then is MainPlayer, which points
    // at one of those players, set to null.
    void TearDown() override {
        g_pNetClient = nullptr;
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        g_nMapIndex = 0;
        CTeamUI::DestroyInstance();
        CStatusUI::DestroyInstance();
        CMinMap::DestroyInstance();
        CWorldMapSetUI::DestroyInstance();
    }

    // Goes through the message's bytes rather than writing the table directly, so each test also
    // covers the parsing. The first record is the one taken as leader, which is why the tests vary
    // the order of the records.
    static void Refresh(const std::vector<peer::TeamRecord>& members) {
        const std::vector<uint8_t> bytes = peer::TeamReflash(members);
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        MainPlayer->RefreshTeam(packet);
    }
    // Gives one entry per frame, with "-" for a frame without a member, so a comparison also
    // proves which frames are empty.
    static std::vector<std::string> FrameNames() {
        std::vector<std::string> names;
        for (int frame = 0; frame < kTeamSlots; ++frame) {
            const TeamMember* member = CTeamUI::Find()->GetMember(frame);
            names.push_back(member ? member->name : "-");
        }
        return names;
    }

    // g_pNetClient points here during a test, and the sent messages collect in its sent list.
    FakeNetClient client;
};

// Carries the main player's own id, by which a refresh tells his record from the others and gives
// him no frame.
const peer::TeamRecord kSelf{.id = kMainId, .name = "Hero", .mapId = kHereMap};
// The members' X and Z come from the second and third numbers of position: here X() is 10 and Z()
// is -12. The three values differ from each other so that a mix-up of their order would show.
const peer::TeamRecord kNear{.id = 20,
                             .values = {1, 2, 3},
                             .profession = 2,
                             .name = "Near",
                             .mapId = kHereMap,
                             .position = {0.5f, 10.0f, -12.0f}};
// Map 9 is not the player's map, so this member gets markers that exist but stay hidden.
const peer::TeamRecord kFar{.id = 21, .name = "Far", .mapId = 9, .position = {0.0f, 40.0f, 44.0f}};

// With one record the player is both the first in the table and the only one, so he leads, yet
// nobody is left to fill a frame or take a marker.
TEST_F(TeamTest, ARefreshListingOnlyThePlayerShowsNoFrameAndMarksItsLeader) {
    Refresh({kSelf});
    EXPECT_EQ(MainPlayer->teamMembersShown, 0);
    EXPECT_EQ(FrameNames(), std::vector<std::string>(4, "-"));
    EXPECT_EQ(CMinMap::Find()->TeamMarkerCount(), 0u);
    EXPECT_TRUE(MainPlayer->IsTeamLeader());
    EXPECT_TRUE(CStatusUI::Find()->IsLeaderMarkShown());
}

// The player stands in the middle of the table here. His record is passed over without leaving a
// gap, so Far, third in the table, takes the second frame.
TEST_F(TeamTest, ARefreshShowsTheOthersInOrderWithTheirMarkers) {
    Refresh({kNear, kSelf, kFar});
    EXPECT_EQ(MainPlayer->teamLeaderId, 20);
    EXPECT_EQ(MainPlayer->teamLeaderName, "Near");
    EXPECT_FALSE(MainPlayer->IsTeamLeader());
    EXPECT_FALSE(CStatusUI::Find()->IsLeaderMarkShown());
    EXPECT_EQ(MainPlayer->teamMembersShown, 2);
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"Near", "Far", "-", "-"}));
    const TeamMember* near = CTeamUI::Find()->GetMember(0);
    EXPECT_EQ(near->values[2], 3);
    EXPECT_EQ(near->profession, 2);
    EXPECT_EQ(near->X(), 10.0f);
    EXPECT_EQ(near->Z(), -12.0f);
    // Three records fill places 0 to 2 of the table, so place 3 is the first unused one. An unused
    // place has map -1, which no member's map can be confused with.
    EXPECT_TRUE(MainPlayer->team[3].IsEmpty());
    EXPECT_EQ(MainPlayer->team[3].mapId, -1);

    CMinMap* mini = CMinMap::Find();
    EXPECT_EQ(mini->GetTeamMembers(), (std::vector<int32_t>{20, 21}));
    // Only a member on the player's map shows on the mini map.
    const MapMarkers::Marker* nearMarker = mini->FindTeamMarker(20);
    // Asserted rather than expected because the next lines read through the pointer.
    ASSERT_TRUE(nearMarker);
    EXPECT_TRUE(nearMarker->shown);
    EXPECT_EQ(nearMarker->x, 10.0f);
    EXPECT_EQ(nearMarker->z, -12.0f);
    EXPECT_EQ(mini->TeamMarkerName(20), "Near");
    ASSERT_TRUE(mini->FindTeamMarker(21));
    EXPECT_FALSE(mini->FindTeamMarker(21)->shown);
    EXPECT_EQ(CWorldMapSetUI::Find()->TeamMarkerCount(), 2u);
    EXPECT_EQ(CWorldMapSetUI::Find()->TeamMarkerName(21), "Far");
    // The world map is told each member's map too.
    EXPECT_TRUE(CWorldMapSetUI::Find()->FindTeamMarker(20)->shown);
    EXPECT_FALSE(CWorldMapSetUI::Find()->FindTeamMarker(21)->shown);

    // The next refresh starts the markers and the list over.
    Refresh({kSelf, kFar});
    // Now the player's own record is first, so the lead passes from Near to him. Near is gone from
    // the table, and Far moves up from the second frame to the first.
    EXPECT_TRUE(MainPlayer->IsTeamLeader());
    EXPECT_TRUE(CStatusUI::Find()->IsLeaderMarkShown());
    EXPECT_EQ(mini->GetTeamMembers(), (std::vector<int32_t>{21}));
    // The old marker is removed and not just hidden. nearMarker was taken before this refresh and
    // must not be read any more.
    EXPECT_EQ(mini->FindTeamMarker(20), nullptr);
    EXPECT_EQ(CWorldMapSetUI::Find()->FindTeamMarker(20), nullptr);
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"Far", "-", "-", "-"}));
}

// Five others and not the player: the window has four frames, the fifth is left out.
TEST_F(TeamTest, FiveOthersFillTheFourFrames) {
    std::vector<peer::TeamRecord> others;
    // Gives ids 30 to 34 and names M0 to M4. Since none of them is the player, all five compete
    // for the four frames, and M4 gets neither a frame nor a mini map marker.
    for (int32_t i = 0; i < 5; ++i)
        others.push_back({.id = 30 + i, .name = "M" + std::to_string(i), .mapId = 3});
    Refresh(others);
    EXPECT_EQ(MainPlayer->teamMembersShown, 4);
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"M0", "M1", "M2", "M3"}));
    EXPECT_EQ(CMinMap::Find()->GetTeamMembers().size(), 4u);
}

TEST_F(TeamTest, ANameFillingItsFieldIsCutAndTerminated) {
    std::vector<uint8_t> bytes = peer::TeamReflash({kSelf, kNear});
    // The offset is 4 bytes of header, one whole record of 96 (the player's) and 17 bytes into the
    // next: its id (4), three values (12) and profession (1). That is where Near's name starts, a
    // field of 65 bytes that is left without its terminator.
    bytes = peer::Unterminated(bytes, 4 + 96 + 17, 65);
    NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
    MainPlayer->RefreshTeam(packet);
    // The member keeps 63 characters and a terminator, though the message's field is longer.
    EXPECT_EQ(std::string(MainPlayer->team[1].name), std::string(63, 'x'));
    // The map is read from its own place in the record, so cutting the name must not shift it.
    EXPECT_EQ(MainPlayer->team[1].mapId, kHereMap);
}

// A member placed off the map, or a message short of its five records, changes nothing.
TEST_F(TeamTest, ARefreshPlacingAMemberOffTheMapIsDropped) {
    Refresh({kSelf, kNear});
    // Both values are needed: NaN compares false with everything, so a plain test against a lower
    // and an upper bound could let it through while still catching 1e9.
    for (float bad : {NAN, 1e9f}) {
        peer::TeamRecord wrong = kFar;
        wrong.position[2] = bad;
        Refresh({kSelf, wrong});
        // The bad record comes second, after a good one. Near still being there shows that the
        // message is refused as a whole and not applied up to the fault.
        EXPECT_EQ(MainPlayer->team[1].id, 20);
        EXPECT_EQ(FrameNames()[0], "Near");
    }
    // The header and five records make 4 + 5 * 96 = 484 bytes, so 483 is one byte short. Far would
    // stand first if the message were taken, which is why place 0 is checked.
    const std::vector<uint8_t> cut = peer::CutTo(peer::TeamReflash({kFar}), 483);
    NetPacket packet(cut.data(), static_cast<uint16_t>(cut.size()));
    MainPlayer->RefreshTeam(packet);
    EXPECT_EQ(MainPlayer->team[0].id, kMainId);
}

TEST_F(TeamTest, TheEndOfThePartyTakesItsMarkersAndEmptiesEverything) {
    // The player leads this party, so the checks that he is no leader afterwards prove a real
    // change.
    Refresh({kSelf, kNear});
    MainPlayer->ClearTeam();
    EXPECT_FALSE(CStatusUI::Find()->IsLeaderMarkShown());
    EXPECT_EQ(FrameNames(), std::vector<std::string>(4, "-"));
    EXPECT_EQ(CMinMap::Find()->TeamMarkerCount(), 0u);
    EXPECT_EQ(CWorldMapSetUI::Find()->TeamMarkerName(20), "") << "no name is left to show on hover";
    // Runs over the whole table and not only the two places filled, and checks the name as well as
    // the id, so that no old name stays behind an empty place.
    for (const TeamMember& member : MainPlayer->team) {
        EXPECT_TRUE(member.IsEmpty());
        EXPECT_EQ(member.name[0], '\0');
    }
    EXPECT_FALSE(MainPlayer->IsTeamLeader());
    EXPECT_EQ(MainPlayer->teamMembersShown, 0);
}

TEST_F(TeamTest, APooledPlayerComesBackOutOfItsParty) {
    CPlayer* other = GetMainModuleState().registry.AddPlayer(40, "Other", 1.0f, 1.0f, 0);
    // The party data is written straight into the object, as only its reset on reuse matters here.
    other->team[2].id = 5;
    other->teamLeaderId = 5;
    GetMainModuleState().registry.RemovePlayer(40);
    CPlayer* again = GetMainModuleState().registry.AddPlayer(41, "Again", 1.0f, 1.0f, 0);
    // The same object must come back, otherwise the checks below would pass on an object that
    // never had a party.
    ASSERT_EQ(again, other);
    EXPECT_TRUE(again->team[2].IsEmpty());
    EXPECT_EQ(again->teamLeaderId, -1);
}

// ---- The requests.

struct SenderCase {
    // Shown by SCOPED_TRACE, so a failure names its row.
    const char* name;
    bool leader;   // the player leads its party
    bool inScene;  // the registry holds the player
    // A std::function rather than a plain function pointer, because the row with the long name
    // captures a local.
    std::function<void()> send;
    // The request expected, or none.
    std::optional<peer::TeamRequest> expected;
};

TEST_F(TeamTest, EverySenderSendsItsRecordOnlyWhenItMay) {
    // Wraps the request in an optional, so a row's last column is either a request or nullopt for
    // nothing sent.
    const auto request = [](uint16_t type, int32_t id, std::string first, std::string second) {
        return std::optional<peer::TeamRequest>(
            peer::TeamRequest{type, id, std::move(first), std::move(second)});
    };
    // Longer than the 63 characters expected to arrive. The row's lambda holds it by reference, so
    // it has to outlive the loop.
    const std::string longName(80, 'n');
    const std::vector<SenderCase> cases = {
        {"invite the requester", false, true, [] { SendTeamMsg(); },
         request(peer::kMsgTeam, kMainId, "Hero", "Asker")},
        {"invite, not in the scene", false, false, [] { SendTeamMsg(); }, std::nullopt},
        {"accept", false, true, [] { SendTeamAccept("Asker"); },
         request(peer::kMsgTeamAccept, 55, "Asker", "Hero")},
        {"accept without a text", false, true, [] { SendTeamAccept(nullptr); }, std::nullopt},
        {"accept, not in the scene", false, false, [] { SendTeamAccept("Asker"); }, std::nullopt},
        {"refuse", false, true, [] { SendTeamRefuse("Asker"); },
         request(peer::kMsgTeamRefuse, 55, "Asker", "Hero")},
        {"refuse, not in the scene", false, false, [] { SendTeamRefuse("Asker"); }, std::nullopt},
        {"delete", true, true, [] { SendTeamDelete("Near"); },
         request(peer::kMsgTeamDelete, kMainId, "Hero", "Near")},
        {"delete, not the leader", false, true, [] { SendTeamDelete("Near"); }, std::nullopt},
        {"appoint", true, true, [] { SendTeamAppoint("Near"); },
         request(peer::kMsgTeamAppoint, kMainId, "Hero", "Near")},
        {"appoint, not the leader", false, true, [] { SendTeamAppoint("Near"); }, std::nullopt},
        {"disband", true, true, [] { SendTeamDisband(); },
         request(peer::kMsgTeamDisband, kMainId, "Hero", "")},
        {"disband, not the leader", false, true, [] { SendTeamDisband(); }, std::nullopt},
        {"leave", false, false, [] { SendTeamLeave(); }, request(peer::kMsgTeamLeave, kMainId, "Hero", "")},
        {"invite a player", false, true, [] { SendTeamRequest("Far"); },
         request(peer::kMsgTeam, kMainId, "Hero", "Far")},
        {"invite a name too long for its field", false, true,
         [&longName] { SendTeamRequest(longName.c_str()); },
         request(peer::kMsgTeam, kMainId, "Hero", std::string(63, 'n'))},
    };
    CPlayer* inScene = MainPlayer;
    // The same player by id and name, but not the object the registry holds.
    CPlayer outside;
    // With id and name equal, only the object's identity tells the two apart. Invite, accept and
    // refuse must then send nothing, while leave still sends.
    outside.SetID(kMainId);
    outside.SetName("Hero");
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        client.sent.clear();
        MainPlayer = c.inScene ? inScene : &outside;
        // An accept or refuse is expected to carry the inviter's id 55 and name first and the
        // player's name second. The other requests carry the player's own id 7 and name first.
        MainPlayer->teamInviterId = 55;
        MainPlayer->teamInviterName = "Asker";
        // Has to follow the choice of MainPlayer, because the party is written to whichever object
        // that is. The record put first makes the leader.
        Refresh({c.leader ? kSelf : kNear, c.leader ? kNear : kSelf});
        c.send();
        // Restored before the checks, since a failing ASSERT leaves the test at once and would
        // leave MainPlayer pointing at the local object.
        MainPlayer = inScene;
        if (!c.expected) {
            EXPECT_TRUE(client.sent.empty());
            continue;
        }
        ASSERT_EQ(client.sent.size(), 1u);
        const std::vector<uint8_t> bytes(client.sent[0].begin(), client.sent[0].end());
        std::string fault;
        // The reader is given the expected type, so only the id and the two names are left to
        // compare. On failure it explains itself in fault.
        const auto read = peer::ReadTeamRequest(peer::ByteReader(bytes), c.expected->type, &fault);
        ASSERT_TRUE(read) << fault;
        EXPECT_EQ(read->id, c.expected->id);
        EXPECT_EQ(read->first, c.expected->first);
        EXPECT_EQ(read->second, c.expected->second);
    }
}

}  // namespace
