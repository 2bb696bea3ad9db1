/*
 * Checks how the main player's dungeon team follows member refreshes and invitations, and which
 * bytes its requests send. Messages built by the peer go through Refresh straight into
 * SetRepetitionMembers, and the outcome is read from the team's own state and from the list in the
 * relation window. Requests run the other way: the player's senders add to client.sent, which is
 * compared with bytes laid out by Request or handed to the peer's readers. The fixture's queue id
 * 7 and room 3 are the numbers expected back in those bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "handlers/pump_cases_fixture.h"
#include "peer/byte_reader.h"
#include "peer/title_queue_messages.h"
#include "windows/social/chat_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/window_lives.h"
#include "world/player.h"

// The main player's dungeon team ("Hero", leading or not), its member refreshes from the peer's
// messages and its requests as the server reads them.
namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

// SetUp and TearDown both go through this table, so a window added here is made and dropped
// without further changes.
const worldtest::WindowLife kTeamWindows[] = {worldtest::Life<CRelationUI>(), worldtest::ChatLife()};

class DungeonTeamTest : public worldtest::PumpCasesTest {
protected:
    void SetUp() override {
        PumpCasesTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only; without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        worldtest::MakeWindows(kTeamWindows);
        main->SetName("Hero");
        team().queueId = 7;
        team().room = 3;
    }
    void TearDown() override {
        worldtest::DropWindows(kTeamWindows);
        PumpCasesTest::TearDown();
    }

    DungeonTeam& team() { return main->dungeonTeam; }
    static MemberEntry Member(const std::string& name) {
        MemberEntry entry{};
        // Copies at most one byte less than the field holds; the entry was zeroed, so the last
        // byte stays 0 and the name is terminated however long it is.
        std::strncpy(entry.name, name.c_str(), sizeof entry.name - 1);
        return entry;
    }
    void Invite(const Names& names) {
        for (const std::string& name : names) team().invitees[name] = Member(name);
    }
    Names Invitees() {
        Names names;
        for (const auto& invitee : team().invitees) names.push_back(invitee.first);
        return names;
    }
    Names Members() {
        Names names;
        for (const MemberEntry& member : team().members) names.push_back(member.name);
        return names;
    }
    static Names Listed() { return CRelationUI::Find()->GetRepMembers(); }
    void Refresh(const Bytes& message) { main->SetRepetitionMembers(message.data(), message.size()); }
};

// In the first case Bob is both invited and a member, so a leader's refresh drops him alone from
// the invitees, and the window lists Hero and Bob, then Ally and Cat. In the third case Hero comes
// first in the message and gets the lead before the invitees are handled, so Ally survives as
// under a leader.
TEST_F(DungeonTeamTest, ARefreshReplacesTheMembersAndListsTheInviteesLeft) {
    const struct {
        const char* what;
        uint8_t leader;
        Names invited;
        Names members;
        uint8_t leaderAfter;
        Names inviteesAfter;
        Names listed;
    } cases[] = {
        {"a leader forgets only the members' names",
         1,
         {"Ally", "Bob", "Cat"},
         {"Hero", "Bob"},
         1,
         {"Ally", "Cat"},
         {"Hero", "Bob", "Ally", "Cat"}},
        {"anyone else forgets every invitee", 0, {"Ally"}, {"Lead", "Bob"}, 0, {}, {"Lead", "Bob"}},
        {"first listed, the player leads before the removal",
         0,
         {"Ally", "Bob"},
         {"Hero", "Bob"},
         1,
         {"Ally"},
         {"Hero", "Bob", "Ally"}},
        {"the lead is never taken back here", 1, {}, {"Lead", "Hero"}, 1, {}, {"Lead", "Hero"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one player, so each starts from an empty team; otherwise invitees or a
        // lead from the case before would carry over.
        team() = DungeonTeam{};
        team().leader = c.leader;
        Invite(c.invited);
        std::vector<peer::RepMember> members;
        for (const std::string& name : c.members) members.push_back({name, {}});
        Refresh(peer::RepetitionReflash(members));
        EXPECT_EQ(Members(), c.members);
        EXPECT_EQ(team().leader, c.leaderAfter);
        EXPECT_EQ(Invitees(), c.inviteesAfter);
        EXPECT_EQ(Listed(), c.listed);
    }
}

TEST_F(DungeonTeamTest, CountsTheMessageDoesNotHoldChangeNothing) {
    // A good refresh comes first, so that a message ignored later shows as these two names
    // staying. The value 8 in extra[7] proves that all eight extra bytes arrive.
    Refresh(peer::RepetitionReflash({{"Lead", {1, 2, 3, 4, 5, 6, 7, 8}}, {"Bob", {}}}));
    ASSERT_EQ(Members(), (Names{"Lead", "Bob"}));
    EXPECT_EQ(team().members[0].extra[7], 8);

    // The counts are -1, 2 with one record and 1 with no record. Each message must be dropped
    // whole: Cat may not appear, even where its record is complete.
    for (const Bytes& message : {peer::RepetitionReflash({{"Cat", {}}}, -1),
                                 peer::RepetitionReflash({{"Cat", {}}}, 2), peer::RepetitionReflash({}, 1)}) {
        Refresh(message);
        EXPECT_EQ(Members(), (Names{"Lead", "Bob"}));
        EXPECT_EQ(Listed(), (Names{"Lead", "Bob"}));
    }

    // Count 0 still reads a first record the message holds, and only then.
    Refresh(peer::RepetitionReflash({{"Cat", {}}, {"Dan", {}}}, 0));
    EXPECT_EQ(Members(), Names{"Cat"});
    Refresh(peer::RepetitionReflash({}, 0));
    EXPECT_TRUE(Members().empty());
    EXPECT_TRUE(Listed().empty());

    // A name that fills its field is cut to stay terminated.
    Refresh(peer::UnterminatedReflash());
    EXPECT_EQ(Members(), Names{std::string(31, 'N')});
}

TEST_F(DungeonTeamTest, InviteesAccumulateForALeaderOnly) {
    team().leader = 1;
    main->AddRepetitionInvitee(Member("Ally"));
    main->AddRepetitionInvitee(Member("Bob"));
    // For a leader, removing a name that was not invited leaves the others alone.
    main->RemoveRepetitionInvitee("Nobody");
    EXPECT_EQ(Invitees(), (Names{"Ally", "Bob"}));
    team().members = {Member("Hero")};
    main->RefreshRepetitionList();
    EXPECT_EQ(Listed(), (Names{"Hero", "Ally", "Bob"}));

    team().leader = 0;
    main->AddRepetitionInvitee(Member("Cat"));
    // Without the lead an addition replaces what was there: Ally and Bob are gone and Cat is the
    // one invitee.
    EXPECT_EQ(Invitees(), Names{"Cat"});
    // Without the lead a removal empties the invitees whatever name it gives, so Cat goes although
    // Nobody was named.
    main->RemoveRepetitionInvitee("Nobody");
    EXPECT_TRUE(Invitees().empty());
}

// The request bytes: the header, then 32-bit values from 4, then a 32-byte name when given.
Bytes Request(uint16_t type, std::vector<int32_t> values, const char* name = nullptr) {
    // For two values and a name this is 4 + 8 + 32 = 44 bytes, with the name starting at 12. The
    // zero fill pads the name, which may be at most 32 bytes long.
    Bytes bytes(4 + 4 * values.size() + (name ? 32 : 0), 0);
    const uint16_t header[] = {static_cast<uint16_t>(bytes.size()), type};
    std::memcpy(bytes.data(), header, sizeof header);
    if (!values.empty()) std::memcpy(bytes.data() + 4, values.data(), 4 * values.size());
    if (name) std::memcpy(bytes.data() + 4 + 4 * values.size(), name, std::strlen(name));
    return bytes;
}

// From state 2, answer 1 leads to 5 and answer 0 to 0, while answer 4 is sent but leaves the state
// at 2. Inviting oneself and confirming an invitee in state 2 send nothing and move nothing.
TEST_F(DungeonTeamTest, EverySenderSendsItsBytesAndMovesTheState) {
    const struct {
        const char* what;
        int32_t state;
        void (*send)(CPlayer&);
        Bytes sent;  // empty: nothing
        int32_t stateAfter;
    } cases[] = {
        {"quit", 1, [](CPlayer& p) { p.SendRepetitionQuit(); }, Request(10190, {7}), 0},
        {"enter", 2, [](CPlayer& p) { p.SendRepetitionApply(1); }, Request(10179, {7, 3, 1}), 5},
        {"refuse", 2, [](CPlayer& p) { p.SendRepetitionApply(0); }, Request(10179, {7, 3, 0}), 0},
        {"another answer", 2, [](CPlayer& p) { p.SendRepetitionApply(4); }, Request(10179, {7, 3, 4}), 2},
        {"invite", 5, [](CPlayer& p) { p.SendRepetitionInvite("Ally"); }, Request(10181, {}, "Ally"), 5},
        {"invite oneself", 5, [](CPlayer& p) { p.SendRepetitionInvite("Hero"); }, {}, 5},
        {"confirm the reset", 6, [](CPlayer& p) { p.SendRepetitionConfirm(); }, Request(10183, {7, 3}), 6},
        {"confirm an invitee", 5, [](CPlayer& p) { p.SendRepetitionInviteOk("Ally"); },
         Request(10186, {7, 3}, "Ally"), 5},
        {"confirm outside a team", 2, [](CPlayer& p) { p.SendRepetitionInviteOk("Ally"); }, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole list is compared below, so it must start empty; a sender that sent its message
        // twice would then fail too.
        client.sent.clear();
        team().state = c.state;
        c.send(*main);
        if (c.sent.empty())
            EXPECT_TRUE(client.sent.empty());
        else
            EXPECT_EQ(client.sent, std::vector<Bytes>{c.sent});
        EXPECT_EQ(team().state, c.stateAfter);
    }
}

// A team as a player forms it, with no maximum set by anything: it holds five.
TEST_F(DungeonTeamTest, AFullTeamConfirmsNobodyAndSaysSo) {
    team().state = DungeonTeam::kInTeam;
    team().leader = 1;
    team().members = {Member("Hero"), Member("Bob"), Member("Cat")};
    Invite({"Ally"});
    // Three members and one invitee make four, so a fifth place is open and the confirmation goes
    // out.
    main->SendRepetitionInviteOk("Dan");
    EXPECT_EQ(client.sent.size(), 1u);
    EXPECT_TRUE(worldtest::SystemLines().empty());

    // The test enters Dan itself, which makes five. The confirmation for Eve then adds no message,
    // so the count stays at 1 and the refusal appears as a system line.
    Invite({"Dan"});
    main->SendRepetitionInviteOk("Eve");
    EXPECT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(worldtest::SystemLines(), std::vector<std::wstring>{Message("GroupIsFull")});
}

TEST_F(DungeonTeamTest, ThePeerReadsTheRequestsStrictly) {
    team().state = DungeonTeam::kInTeam;
    main->SendRepetitionQuit();
    // The order matters: quitting moves the state to 0, and answer 1 brings it to 5, the state in
    // which SendRepetitionInviteOk below does send.
    main->SendRepetitionApply(1);
    main->SendRepetitionInvite("Ally");
    main->SendRepetitionConfirm();
    main->SendRepetitionInviteOk("Bob");
    ASSERT_EQ(client.sent.size(), 5u);
    std::string fault;
    EXPECT_EQ(peer::ReadRepetitionQuit(peer::ByteReader(client.sent[0]), &fault), 7) << fault;
    const auto apply = peer::ReadRepetitionApply(peer::ByteReader(client.sent[1]), &fault);
    ASSERT_TRUE(apply) << fault;
    EXPECT_EQ(apply->answer, 1);
    EXPECT_EQ(peer::ReadRepetitionInvite(peer::ByteReader(client.sent[2]), &fault), "Ally") << fault;
    const auto confirm = peer::ReadRepetitionConfirm(peer::ByteReader(client.sent[3]), &fault);
    ASSERT_TRUE(confirm) << fault;
    EXPECT_EQ(confirm->room, 3);
    const auto invite = peer::ReadRepetitionInviteOk(peer::ByteReader(client.sent[4]), &fault);
    ASSERT_TRUE(invite) << fault;
    EXPECT_EQ(invite->name, "Bob");

    // What the peer refuses: a wrong size, a name without its end, bytes after the name's end.
    Bytes shortQuit = Request(10190, {});
    // 32 letters fill the name field completely and leave no room for a closing zero.
    Bytes unterminated = Request(10181, {}, std::string(32, 'N').c_str());
    Bytes trailing = Request(10186, {7, 3}, "Bob");
    // The name starts at 12 and Bob's closing zero is at 15, so byte 32 lies in the padding, which
    // must be zero.
    trailing[12 + 20] = 'x';
    EXPECT_FALSE(peer::ReadRepetitionQuit(peer::ByteReader(shortQuit), &fault));
    EXPECT_FALSE(peer::ReadRepetitionInvite(peer::ByteReader(unterminated), &fault));
    EXPECT_FALSE(peer::ReadRepetitionInviteOk(peer::ByteReader(trailing), &fault));
    EXPECT_NE(fault.find("zero-padded"), std::string::npos) << fault;
}

}  // namespace
