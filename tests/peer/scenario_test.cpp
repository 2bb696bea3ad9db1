/*
 * Starts a peer server with the options of a scenario, sends it raw messages over loopback and
 * compares its answers, log and counters with what that scenario should give. A connection to the
 * login port yields a ticket and the game port; the ticket then goes into the game login, the role
 * entry and the scene entry, in that order. Start has to come first, since it replaces the server,
 * the sequence and the log. Rest closes the sending side, so it comes last on a connection and
 * also shows that no further answer arrived. One test checks the recorder's line format without a
 * server.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "peer/login_sequence.h"
#include "peer/peer_server.h"
#include "peer/peer_settings.h"
#include "peer/request_recorder.h"
#include "peer/scenario_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace peertest;

TEST_F(PeerScenarioTest, TheLoginAnswerFollowsTheScenario) {
    struct Case {
        std::vector<std::string> scenario;
        Bytes request;
        std::vector<int> results;  // the login result bytes answered, -1 for a server entry
    };
    // The rows fix which option wins. Login sends version 7, so a scenario version of 8 gives 255
    // even when result 2 is set, while silent suppresses the answer to a wrong version as well. A
    // successful login is result 1 followed by the default list's single server.
    const Case cases[] = {
        {{}, Login(), {1, -1}},
        {{}, Login("wrong"), {0}},
        {{}, Login(kPassword, 7, ""), {1, -1}},  // no adapter: 64 zero bytes
        {{"--login-result", "0"}, Login(), {0}},
        {{"--login-result", "2"}, Login(), {2}},
        {{"--login-result", "3"}, Login(), {3}},
        {{"--login-result", "4"}, Login(), {4}},
        {{"--login-result", "5"}, Login(), {5}},
        {{"--login-result", "255"}, Login(), {255}},
        {{"--login-result", "silent"}, Login(), {}},
        {{"--version", "7"}, Login(), {1, -1}},
        {{"--version", "8"}, Login(), {255}},
        {{"--version", "8", "--login-result", "2"}, Login(), {255}},
        {{"--version", "8", "--login-result", "silent"}, Login(), {}},
    };
    // Start builds a new server for each row, so no state carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.scenario));
        Start(c.scenario);
        Connection login;
        ASSERT_TRUE(login.Open(server->LoginPort()));
        login.Send(c.request);
        std::vector<int> results;
        for (const Bytes& m : login.Rest()) {
            // Type 2 is the login result, with its value in byte 4. Anything else that arrives
            // must be a server entry, which goes in as -1 so that one vector checks both the
            // number and the order of the messages.
            if (Type(m) == 2) {
                EXPECT_EQ(m.size(), 8u);
                results.push_back(m[4]);
            } else {
                EXPECT_EQ(Type(m), 10008);
                results.push_back(-1);
            }
        }
        EXPECT_EQ(results, c.results);
    }
}

TEST_F(PeerScenarioTest, MalformedLoginsAreLoggedAndEndTheConnection) {
    Start({});
    // Starts from a login the peer accepts and alters one byte, so that byte alone causes the
    // refusal.
    auto withByte = [](size_t at, uint8_t value) {
        Bytes m = Login();
        m[at] = value;
        return m;
    };
    // The size field says 135 as well, so the message arrives whole and is refused for its length
    // instead of leaving the peer waiting for more bytes.
    Bytes shortLogin = Record(1, 135);
    Bytes unterminated = Login();
    // Fills the account field, bytes 4 to 35, to its end and leaves no room for a terminating
    // zero.
    std::memset(unterminated.data() + 4, 'a', 32);
    Bytes noAccount = Login();
    std::memset(noAccount.data() + 4, 0, 32);
    // The stray bytes lie beyond the terminator of their field. The account "tester" takes 4 to 9
    // and its zero 10, so the x goes to 11; the password's stray byte lands on 55 and the
    // adapter's on 88.
    const Bytes cases[] = {
        shortLogin,
        unterminated,
        withByte(4 + kAccount.size() + 1, 'x'),  // a byte after the account's end
        withByte(36 + kPassword.size() + 5, 1),  // and after the password's
        withByte(68 + 17 + 3, '0'),              // and after the adapter text
        Login(kPassword, 7, "00-1a-2b-3c-4d-5e"),
        Login(kPassword, 7, "00:1A:2B:3C:4D:5E"),
        Login(kPassword, 7, "00-1A-2B-3C-4D"),
        noAccount,
    };
    for (const Bytes& request : cases) {
        Connection login;
        ASSERT_TRUE(login.Open(server->LoginPort()));
        login.Send(request);
        EXPECT_TRUE(login.Rest().empty());
    }
    // Rest has seen every connection end by now, so the log can be read. One fault line is
    // expected per request, and the account's password must not show up in any of them.
    std::string text = Log();
    size_t faults = 0;
    for (size_t at = text.find("bad request: MSG_LOGIN"); at != std::string::npos;
         at = text.find("bad request: MSG_LOGIN", at + 1))
        ++faults;
    EXPECT_EQ(faults, std::size(cases));
    EXPECT_EQ(text.find(kPassword), std::string::npos);
}

TEST_F(PeerScenarioTest, TheServerListIsSentInOrderWithRepeats) {
    Start({"--servers", "1:11:0:Zero,2:22:1:One,3:33:2:Two,4:44:3:Three,7:77:7:Seven,2:22:1:One", "--note",
           "Maintenance at noon"});
    Connection login;
    ASSERT_TRUE(login.Open(server->LoginPort()));
    login.Send(Login());
    // Eight messages are the login result, six server entries and the note. The second entry for
    // server 2 counts like the others, because repeats are not merged.
    auto answers = login.Next(8);
    ASSERT_EQ(answers.size(), 8u);
    EXPECT_EQ(answers[0][4], 1);
    const std::tuple<int, uint32_t, int, const char*> listed[] = {{1, 11, 0, "Zero"},  {2, 22, 1, "One"},
                                                                  {3, 33, 2, "Two"},   {4, 44, 3, "Three"},
                                                                  {7, 77, 7, "Seven"}, {2, 22, 1, "One"}};
    for (size_t i = 0; i < std::size(listed); ++i) {
        const Bytes& m = answers[1 + i];
        auto [id, key, status, name] = listed[i];
        ASSERT_EQ(m.size(), 84u);
        EXPECT_EQ(Type(m), 10008);
        EXPECT_EQ(m[40], id);
        EXPECT_EQ(Get32(m, 44), key);
        EXPECT_EQ(GetText(m, 48, 32), name);
        EXPECT_EQ(m[80], status);
    }
    const Bytes& note = answers[7];
    EXPECT_EQ(Type(note), 10136);
    EXPECT_EQ(note.size(), 68u);
    EXPECT_EQ(GetText(note, 4, 64), "Maintenance at noon");

    // Offline, full and unknown servers are not handed over; a padded choice is a fault.
    Bytes padded = SelectServer(2, 22);
    // Byte 38 lies between the server id at 36 and the key at 40 and has to be zero.
    padded[38] = 1;
    // The choice of server 2 with key 23 has a listed id but not its key, which is 22, so it gets
    // no hand-over either.
    for (const Bytes& choice :
         {SelectServer(1, 11), SelectServer(4, 44), SelectServer(7, 77), SelectServer(2, 23), padded})
        login.Send(choice);
    EXPECT_TRUE(login.Rest().empty());
    EXPECT_NE(Log().find("bad request: MSG_SELECT_SERVER: padding"), std::string::npos);
    EXPECT_NE(Log().find("bad request: MSG_SELECT_SERVER: server 7 is offline"), std::string::npos);
}

TEST_F(PeerScenarioTest, TheHandOverFollowsTheScenario) {
    for (const char* mode : {"ready", "busy", "unlisted", "dead-port"}) {
        SCOPED_TRACE(mode);
        // HandOver chooses server 1 with key 1, so the list has to hold that pair. Ids 0 and 1 are
        // both taken, which makes 2 the first free id for the unlisted mode.
        Start({"--servers", "0:5:1:Zero,1:1:2:Busy", "--hand-over", mode});
        Connection login;
        // If no answer comes, HandOver returns 72 zero bytes. The size check then passes and the
        // type check is the one that fails.
        Bytes ready = HandOver(login);
        ASSERT_EQ(ready.size(), 72u);
        EXPECT_EQ(Type(ready), 10001);
        EXPECT_EQ(GetText(ready, 5, 35), "127.0.0.1");
        std::string ticket = GetText(ready, 45, 25);
        uint16_t port = Get16(ready, 40);
        // As a std::string the mode is compared by its text; comparing the bare pointers would not
        // do that.
        std::string m = mode;
        EXPECT_EQ(ready[44], m == "busy" ? 1 : 0);
        EXPECT_EQ(ready[4], m == "unlisted" ? 2 : 1);  // the first id the list does not hold
        // The condition reads as (ready or dead-port) ? 24 : 0, so a busy or unlisted answer must
        // carry an empty ticket.
        EXPECT_EQ(ticket.size(), m == "ready" || m == "dead-port" ? 24u : 0u);
        EXPECT_EQ(port, m == "dead-port" ? server->DeadPort() : server->GamePort());
        Connection game;
        // Connecting has to fail for the dead port alone; the busy and unlisted answers still name
        // the real game port.
        EXPECT_EQ(game.Open(port), m != "dead-port");
    }
}

TEST_F(PeerScenarioTest, TheRoleListCarriesUpToFourRecordsAtTheirOffsets) {
    // With 6 roles the count byte says 6, yet the message keeps its 404 bytes and carries the
    // first four records.
    for (int count : {0, 1, 4, 6}) {
        SCOPED_TRACE(count);
        Start({"--roles", std::to_string(count), "--queue", "3"});
        Connection game;
        ArriveAtGameServer(game);
        auto answers = game.Rest();
        // The queue option puts a message of type 10135 with the number 3 ahead of the role list.
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_EQ(Type(answers[0]), 10135);
        EXPECT_EQ(answers[0].size(), 8u);
        EXPECT_EQ(Get32(answers[0], 4), 3u);
        const Bytes& roles = answers[1];
        ASSERT_EQ(roles.size(), 404u);
        EXPECT_EQ(Type(roles), 10002);
        EXPECT_EQ(roles[4], count);
        auto samples = peer::SampleRoles(static_cast<size_t>(count));
        // The expected message starts as zeros and takes just the header and count from the
        // answer, both checked above. Comparing the whole then also catches a stray value in a
        // spare byte or in a record that should be empty.
        Bytes expected(404, 0);
        std::memcpy(expected.data(), roles.data(), 5);
        for (int k = 0; k < std::min(count, 4); ++k) {
            // Role 0: name at 5, looks at 37, one spare byte, equipment at 44. Role k: name at
            // 4 + 100k, looks after it, two spare bytes, equipment at 4 + 100k + 40.
            size_t name = k == 0 ? 5 : 4 + 100 * k;
            // For role 2 the name is at 204, the looks at 236 to 241, and the 15 equipment words
            // run from 244 to 303.
            size_t equipment = k == 0 ? 44 : 4 + 100 * k + 40;
            const peer::RoleRecord& r = samples[k];
            PutText(expected, name, r.name);
            Bytes looks = {r.camp, r.profession, r.level, r.sex, r.hair, r.face};
            std::memcpy(expected.data() + name + 32, looks.data(), 6);
            for (int slot = 0; slot < 15; ++slot) Put32(expected, equipment + 4 * slot, r.equipment[slot]);
        }
        EXPECT_EQ(roles, expected);
        // These two literal item numbers do not come from SampleRoles, so they still catch a
        // change that alters the samples and the sent message alike.
        if (count > 0) {
            EXPECT_EQ(Get32(roles, 44 + 3 * 4), 2190u);
            EXPECT_EQ(Get32(roles, 44), 2500u);
        }
    }
}

TEST_F(PeerScenarioTest, WithoutARoleListTheGameServerStaysSilent) {
    // This differs from a count of 0, for which the test above still receives a role list, with no
    // roles in it.
    Start({"--roles", "none"});
    Connection game;
    ArriveAtGameServer(game);
    EXPECT_TRUE(game.Rest().empty());
}

TEST_F(PeerScenarioTest, RoleManagementAnswersFollowTheAccountsRoles) {
    Start({"--roles", "1"});
    Connection game;
    std::string ticket = ArriveAtGameServer(game);
    ASSERT_EQ(game.Next(1).size(), 1u);
    struct Step {
        Bytes request;
        int32_t result;
    };
    // The order matters, as each step works on the roles the earlier ones left. The first two
    // creations show that the name is judged before the account's room for a role: with Hero1
    // present, they give 3 and 5 rather than 4. Deleting Hero1 then frees the place that the
    // sixteen-letter name takes.
    const Step steps[] = {
        {CreateRole("Bad-Name"), 3},  // illegal
        {CreateRole("Hero1"), 5},     // taken
        {CreateRole("Second"), 4},    // the account has its role
        {DeleteRole("Nobody"), 7},   {DeleteRole("Hero1"), 8},
        {DeleteRole("Hero1"), 7},    {CreateRole("Sixteen_letters_"), 1},
        {CreateRole("Again"), 4},
    };
    for (const Step& step : steps) {
        game.Send(step.request);
        auto answer = game.Next();
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->size(), 12u);
        EXPECT_EQ(Type(*answer), 10131);
        // The text after a failure is the role named at 36 in a delete request. A create request
        // has a zero byte there, so it prints nothing.
        EXPECT_EQ(static_cast<int32_t>(Get32(*answer, 8)), step.result) << GetText(step.request, 36, 32);
    }
    // The created role enters with what it was made of.
    game.Send(EnterGame("Sixteen_letters_", ticket));
    auto self = game.Next();
    ASSERT_TRUE(self);
    EXPECT_EQ(Type(*self), 10016);
    EXPECT_EQ(GetText(*self, 8, 32), "Sixteen_letters_");
    // These bytes match what CreateRole put at 36, 37, 38 and 40, which shows that the entry uses
    // the stored role and not a sample.
    EXPECT_EQ((Bytes{(*self)[40], (*self)[41], (*self)[43], (*self)[44]}), (Bytes{0, 1, 2, 74}));
}

TEST_F(PeerScenarioTest, AForcedManageResultAnswersEveryRequestAndOnlySuccessesChangeTheRoles) {
    // The forced number is sent back as it is, even one such as 4660. It changes the roles just
    // when it is the success code of the request at hand: 1 for a creation, 8 for a deletion.
    for (int32_t forced : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 4660}) {
        SCOPED_TRACE(forced);
        Start({"--roles", "1", "--manage-result", std::to_string(forced)});
        Connection game;
        ArriveAtGameServer(game);
        ASSERT_EQ(game.Next(1).size(), 1u);
        game.Send(DeleteRole("Hero1"));
        game.Send(CreateRole("Fresh"));
        game.Send(GameLogin(""));  // ends the connection once the two are answered
        auto answers = game.Rest();
        ASSERT_EQ(answers.size(), 2u);
        for (const Bytes& m : answers) EXPECT_EQ(static_cast<int32_t>(Get32(m, 8)), forced);
        // The role list a second visit sees.
        Connection again;
        // The same server is still running, so this new connection sees the roles as the first one
        // left them.
        ArriveAtGameServer(again);
        auto roles = again.Rest();
        ASSERT_EQ(roles.size(), 1u);
        std::string first = GetText(roles[0], 5, 32);
        EXPECT_EQ(first, forced == 8 ? "" : "Hero1");
        // Forced 8 removes Hero1 and does not add Fresh, leaving 0. Forced 1 keeps Hero1 and adds
        // Fresh, giving 2. Any other number leaves the 1 role from the start.
        EXPECT_EQ(roles[0][4], (forced == 8 ? 0 : 1) + (forced == 1 ? 1 : 0));
    }
}

TEST_F(PeerScenarioTest, RoleRequestsThatBreakTheirLayoutAreNotAnswered) {
    Start({"--roles", "1"});
    Connection game;
    std::string ticket = ArriveAtGameServer(game);
    ASSERT_EQ(game.Next(1).size(), 1u);
    // The extra byte is matched in the size field, 42 becoming 43. Otherwise the peer would take
    // the added byte for the start of the next message.
    Bytes longCreate = CreateRole("abcd");
    longCreate.push_back(0);
    longCreate[0] = 43;
    Bytes paddedDelete = DeleteRole("Hero1");
    // Hero1 ends at byte 40 and its zero is at 41, so a letter at 46 breaks the padding of the
    // name field.
    paddedDelete[36 + 10] = 'x';
    Bytes paddedEnter = EnterGame("Hero1", ticket);
    // Byte 61 is the last of the message, just past the 25 bytes of the ticket field that starts
    // at 36.
    paddedEnter[61] = 1;
    const std::pair<Bytes, const char*> cases[] = {
        {CreateRole("Abc"), "MSG_CREATE_ROLE: role name of 3 bytes"},
        {CreateRole("Seventeen_letters"), "MSG_CREATE_ROLE: role name of 17 bytes"},
        {CreateRole("Abcd "), "MSG_CREATE_ROLE: role name 'Abcd ' keeps trailing spaces"},
        {CreateRole("Abcd", 1, 0), "MSG_CREATE_ROLE: byte 39 (0) differs from the camp (1)"},
        {CreateRole("Abcd", 2, 2), "MSG_CREATE_ROLE: sex, camp"},
        {longCreate, "MSG_CREATE_ROLE: 43 bytes"},
        {Record(10004, 67), "MSG_DELETE_ROLE: 67 bytes"},
        {DeleteRole(""), "MSG_DELETE_ROLE: no role named"},
        {paddedDelete, "MSG_DELETE_ROLE: role name is not zero-padded"},
        {paddedEnter, "MSG_ENTER_GAME: byte 61 is not zero"},
        {EnterGame("", ticket), "MSG_ENTER_GAME: no role named"},
    };
    // All of these go over one connection. A refused role request does not end it, unlike a
    // malformed login, so the later faults are reached and logged as well.
    for (const auto& [request, fault] : cases) game.Send(request);
    EXPECT_TRUE(game.Rest().empty());
    for (const auto& [request, fault] : cases)
        EXPECT_NE(Log().find(std::string("bad request: ") + fault), std::string::npos) << fault;
    // The two malformed entries are not counted, whereas an entry with a wrong ticket is, as the
    // next test shows.
    EXPECT_EQ(sequence->Entries(), 0);
}

TEST_F(PeerScenarioTest, EntriesAreCountedAndOnlyTheFirstIsAnswered) {
    Start({"--roles", "4"});
    Connection game;
    std::string ticket = ArriveAtGameServer(game);
    ASSERT_EQ(game.Next(1).size(), 1u);
    game.Send(EnterGame("Hero3", ticket));
    game.Send(EnterGame("Hero3", ticket));
    game.Send(EnterGame("Hero2", ticket));
    // The three answers all belong to the first entry. The repeat and the entry of another role
    // add to the counter but send nothing.
    auto answers = game.Rest();
    std::vector<uint16_t> types;
    for (const Bytes& m : answers) types.push_back(Type(m));
    EXPECT_EQ(types, (std::vector<uint16_t>{10016, 10036, 10027}));
    EXPECT_EQ(GetText(answers[0], 8, 32), "Hero3");
    EXPECT_EQ(sequence->Entries(), 3);

    // A wrong ticket is counted too, and ends the connection.
    Connection other;
    ASSERT_TRUE(other.Open(server->GamePort()));
    // This connection sends no game login first. The counter belongs to the sequence and not to a
    // connection, so it goes on from 3 to 4.
    other.Send(EnterGame("Hero3", "not-the-ticket"));
    EXPECT_TRUE(other.Rest().empty());
    EXPECT_EQ(sequence->Entries(), 4);
}

TEST_F(PeerScenarioTest, TheObjectsScenarioFollowsTheSceneEntry) {
    Start({"--roles", "1", "--objects", "wolf,wolf_king,npc_smith"});
    Connection game;
    ASSERT_NE(EnterTheScene(game), 0u);
    std::vector<std::string> told;
    // Each message becomes one line with its type and the fields that matter, so a failure shows
    // the whole order at once. Seven messages come from the scene, the own step and the patrol,
    // and the objects option adds ten; the stall test relies on that total of 17.
    for (const Bytes& m : game.Rest()) {
        std::ostringstream line;
        line << Type(m);
        if (Type(m) == 10017) line << " " << Get32(m, 12) << " " << GetText(m, 102, 64);
        // The leavers' ids: one alone at 4, two together counted at 4 and listed from 8.
        if (Type(m) == 10018) line << " " << Get32(m, 4) << " of " << m.size();
        // The form for two leavers has a 16-bit count at 4 and the ids at 8 and 12, which makes 16
        // bytes.
        if (Type(m) == 10019)
            line << " " << Get16(m, 4) << ": " << Get32(m, 8) << " " << Get32(m, 12) << " of " << m.size();
        told.push_back(line.str());
    }
    // The scene's two objects, the step naming the player and the monster's patrol come first.
    EXPECT_EQ(told, (std::vector<std::string>{"10017 18 Monster01", "10017 17 NPC01", "10159", "10013",
                                              "10013", "10013", "10014", "10017 16 Trader", "10017 18 wolf",
                                              "10017 18 wolf_king", "10017 17 npc_smith", "10017 16 Trader",
                                              "10017 18 wolf", "10017 18 wolf", "10017 18 wolf",
                                              "10018 20020 of 8", "10019 2: 20021 20022 of 16"}));
}

// MSG_TALK_NPC as the client sends it: 48 bytes, the NPC's id at 4.
Bytes TalkNpc(uint32_t npcId) {
    Bytes m = Record(10057, 48);
    Put32(m, 4, npcId);
    return m;
}

TEST_F(PeerScenarioTest, ThePatrollingMonsterLeavesOnTheFirstTalkToAnNpcWhenTheScenarioSaysSo) {
    struct Case {
        const char* leaves;
        std::vector<std::string> told;  // after the scene's objects, the own step and the patrol
    };
    Bytes reserved = TalkNpc(5001);
    // Byte 47 is the last one and must be zero like the rest from 8 on.
    reserved[47] = 1;
    Bytes shorter = TalkNpc(5001);
    shorter.resize(44);
    // The size field follows the cut, so the 44 bytes arrive as a complete message of the wrong
    // length.
    shorter[0] = 44;
    const Case cases[] = {
        {"talk", {"10018 10001"}},
        {"never", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaves);
        Start({"--roles", "1", "--monster-leaves", c.leaves});
        Connection game;
        ASSERT_NE(EnterTheScene(game), 0u);
        // Reading the two objects, the own step and the four patrol messages here leaves just the
        // answers to the talks for Rest.
        ASSERT_EQ(game.Next(7).size(), 7u);
        // Talks that break the layout change nothing; the first good one takes the monster away,
        // and only once.
        for (const Bytes& talk : {reserved, shorter, TalkNpc(5001), TalkNpc(5001)}) game.Send(talk);
        std::vector<std::string> told;
        for (const Bytes& m : game.Rest())
            told.push_back(std::to_string(Type(m)) + " " + std::to_string(Get32(m, 4)));
        EXPECT_EQ(told, c.told);
        // Both faults are expected in either scenario, so the layout is checked even when no talk
        // can make the monster leave.
        EXPECT_NE(Log().find("bad request: MSG_TALK_NPC: bytes 8 to 47 are not zero"), std::string::npos);
        EXPECT_NE(Log().find("bad request: MSG_TALK_NPC: 44 bytes"), std::string::npos);
    }
}

// MSG_STALLITEM as the client sends it: 104 bytes, the owner's id at 4 and name at 8.
Bytes StallView(uint32_t ownerId, const std::string& name) {
    Bytes m = Record(10055, 104);
    Put32(m, 4, ownerId);
    PutText(m, 8, name);
    return m;
}

TEST_F(PeerScenarioTest, ALookAtTheTradersStallIsAnsweredWithItsGoods) {
    Start({"--roles", "1", "--objects", "wolf,wolf_king,npc_smith"});
    Connection game;
    ASSERT_NE(EnterTheScene(game), 0u);
    // The scene, the own step, the patrol and the objects scenario's announcements.
    ASSERT_EQ(game.Next(17).size(), 17u);
    // The name field covers 8 to 39 and the bytes from 40 to 103 must be zero, so the last of them
    // is set here.
    Bytes reserved = StallView(300, "Trader");
    reserved[103] = 1;
    Bytes shorter = StallView(300, "Trader");
    shorter.resize(103);
    shorter[0] = 103;
    // A name of 32 letters fills its field and leaves no terminating zero.
    Bytes unterminated = StallView(300, std::string(32, 'T'));
    for (const Bytes& view :
         {reserved, shorter, unterminated, StallView(301, "Nobody"), StallView(300, "Trader")})
        game.Send(view);
    std::vector<std::string> told;
    // The two lines are the goods of the last request, one message per item. The four requests
    // before it bring no answer.
    for (const Bytes& m : game.Rest()) {
        ASSERT_EQ(m.size(), 100u);
        told.push_back(std::to_string(Type(m)) + " owner " + std::to_string(Get32(m, 4)) + " page " +
                       std::to_string(Get32(m, 48)) + " slot " + std::to_string(Get32(m, 52)) + " item " +
                       std::to_string(Get32(m, 56)) + " money " + std::to_string(Get32(m, 92)) + " bijou " +
                       std::to_string(Get32(m, 96)));
    }
    EXPECT_EQ(told, (std::vector<std::string>{"10055 owner 300 page 0 slot 0 item 4101 money 40 bijou 0",
                                              "10055 owner 300 page 0 slot 1 item 1001 money 0 bijou 6"}));
    EXPECT_NE(Log().find("bad request: MSG_STALLITEM: bytes 40 to 103 are not zero"), std::string::npos);
    EXPECT_NE(Log().find("bad request: MSG_STALLITEM: 103 bytes"), std::string::npos);
    EXPECT_NE(Log().find("bad request: MSG_STALLITEM: owner name"), std::string::npos);
    // The look at 301 is well formed, so it is logged as a look at a stall and not as a bad
    // request, though nothing is sent back.
    EXPECT_NE(Log().find("game: look at the stall of 301 \"Nobody\""), std::string::npos);
}

TEST_F(PeerScenarioTest, TheRecordHasEveryRequestWithThePasswordMasked) {
    testsupport::ScopedTempDir dir;
    std::string file = (dir.path() / "requests.txt").string();
    Start({"--record", file, "--roles", "1"});
    Connection game;
    std::string ticket = ArriveAtGameServer(game);
    ASSERT_EQ(game.Next(1).size(), 1u);
    game.Send(EnterGame("Hero1", ticket));
    // The three answers show that the peer has taken the last request. The file is read while the
    // server still runs, so the lines must have reached it by then.
    ASSERT_EQ(game.Next(3).size(), 3u);

    // Two digits per byte, so the byte at offset n starts at character 2n. The buffer has room for
    // the two digits and the terminating zero.
    auto hex = [](const Bytes& m) {
        std::string text;
        char pair[3];
        for (uint8_t b : m) {
            std::snprintf(pair, sizeof pair, "%02x", b);
            text += pair;
        }
        return text;
    };
    std::string login = hex(Login());
    // The password field is 32 bytes from 36, which is 64 characters from 72. The whole field is
    // masked, so the line does not show how long the password is.
    login.replace(2 * 36, 2 * 32, std::string(64, '*'));
    std::string loginPort = std::to_string(server->LoginPort()) + " ";
    std::string gamePort = std::to_string(server->GamePort()) + " ";
    // A line is the port, the type, the size and the bytes in hex. The first three requests are
    // those ArriveAtGameServer sends on its way.
    std::vector<std::string> expected = {
        loginPort + "1 136 " + login,
        loginPort + "3 44 " + hex(SelectServer(1, 1)),
        gamePort + "10000 62 " + hex(GameLogin(ticket)),
        gamePort + "10006 62 " + hex(EnterGame("Hero1", ticket)),
    };
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected);
}

TEST(PeerRecordTest, ThePasswordFieldIsMaskedWhateverTheLoginsSize) {
    // At 40 bytes the message holds just four bytes of the password field, 36 to 39, hence eight
    // stars. Before them come the header 28000100 (size 40, type 1) and 64 zeros for the 32 bytes
    // of the account field.
    Bytes shortLogin = Record(1, 40);
    PutText(shortLogin, 36, "pw");
    EXPECT_EQ(peer::RequestRecorder::Line(peer::Port::kLogin, 7000, shortLogin),
              "7000 1 40 28000100" + std::string(64, '0') + "********");
    // Type 1 on the game port is not a login.
    EXPECT_EQ(peer::RequestRecorder::Line(peer::Port::kGame, 7001, shortLogin).find('*'), std::string::npos);
}

TEST_F(PeerScenarioTest, SceneEntriesMoveThePlayerThroughTheScenariosMapsAndAreCounted) {
    Start({"--roles", "1", "--map", "1", "--scene-changes", "0,0"});
    Connection game;
    std::string ticket = ArriveAtGameServer(game);
    ASSERT_EQ(game.Next(1).size(), 1u);
    game.Send(EnterGame("Hero1", ticket));
    auto entered = game.Next(3);
    ASSERT_EQ(entered.size(), 3u);
    EXPECT_EQ(Get16(entered[0], 46), 1);
    const uint32_t playerId = Get32(entered[0], 52);

    // Each entry is answered with the scene's monster and NPC on the player's map, then the
    // scenario's next map: the other map, then the same one again, then nothing more.
    const std::vector<uint16_t> objectMaps = {1, 0, 0};
    const std::vector<int> movedTo = {0, 0, -1};
    for (size_t entry = 0; entry < objectMaps.size(); ++entry) {
        SCOPED_TRACE(entry);
        game.Send(EnterScene(playerId, ticket));
        auto answers = game.Next(movedTo[entry] < 0 ? 2 : 3);
        ASSERT_EQ(answers.size(), movedTo[entry] < 0 ? 2u : 3u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(Type(answers[i]), 10017);
            EXPECT_EQ(Get16(answers[i], 16), objectMaps[entry]);
        }
        if (movedTo[entry] < 0) continue;
        const Bytes& change = answers[2];
        ASSERT_EQ(change.size(), 24u);
        EXPECT_EQ(Type(change), 10015);
        EXPECT_EQ(Get32(change, 4), playerId);
        EXPECT_EQ(Get16(change, 22), movedTo[entry]);
        // A change of map puts the player at the x and z of the settings.
        EXPECT_EQ(GetF(change, 8), settings.x);
        EXPECT_EQ(GetF(change, 16), settings.z);
    }

    // Layouts are checked byte for byte; what breaks one is logged, not answered, not counted.
    Bytes lastByte = EnterScene(playerId, ticket);
    // The ticket field covers bytes 6 to 30, so 31 is the one byte after it. The same width is why
    // 25 letters leave the ticket below without a terminator.
    lastByte[31] = 1;
    Bytes unterminated = EnterScene(playerId, std::string(25, 'T'));
    Bytes shortEntry = EnterScene(playerId, ticket);
    shortEntry.resize(31);
    shortEntry[0] = 31;
    Bytes paddedFlag = AppearanceShow(1);
    paddedFlag[4] = 1;
    for (const Bytes& bad :
         {lastByte, unterminated, shortEntry, AppearanceShow(2), paddedFlag, Record(10165, 8)})
        game.Send(bad);
    // These two are the flags the layout allows, and they account for the count of 2 below.
    game.Send(AppearanceShow(0));
    game.Send(AppearanceShow(1));
    // The entry that stays on its map is followed by the monster's patrol, and by nothing else.
    for (const Bytes& rest : game.Rest()) {
        const int type = Type(rest);
        EXPECT_TRUE(type == 10013 || type == 10014 || type == 10159) << type;
    }
    // Just the three entries of the loop count; the three malformed ones sent afterwards do not.
    EXPECT_EQ(sequence->SceneEntries(), 3);
    EXPECT_EQ(sequence->AppearanceFlags(), 2);
    const std::string text = Log();
    for (const char* fault : {"MSG_ENTER_SCENE: byte 31 is 1", "MSG_ENTER_SCENE: ticket is not terminated",
                              "MSG_ENTER_SCENE: 31 bytes", "MSG_APPEARANCE_SHOW: flag 2",
                              "MSG_APPEARANCE_SHOW: bytes 4 to 7", "MSG_APPEARANCE_SHOW: 8 bytes"})
        EXPECT_NE(text.find(std::string("bad request: ") + fault), std::string::npos) << fault;
}

// A server that lets nobody into the world: silent, it keeps the connection and answers nothing;
// hanging up, it ends the connection.
TEST_F(PeerScenarioTest, TheEntryIntoTheWorldCanGoUnansweredOrEndTheConnection) {
    for (const char* answer : {"silent", "hang-up"}) {
        Start({"--roles", "1", "--enter-game", answer});
        Connection game;
        std::string ticket = ArriveAtGameServer(game);
        ASSERT_EQ(game.Next(1).size(), 1u);
        game.Send(EnterGame("Hero1", ticket));
        if (std::string(answer) == "silent") {
            EXPECT_TRUE(game.Rest().empty()) << answer;
            EXPECT_NE(Log().find("game: entry of role 'Hero1' not answered"), std::string::npos);
        } else {
            // Rest is not used here, since it closes the sending side and the server would then
            // end the connection anyway. Waiting on the server shows that it hung up by itself.
            EXPECT_TRUE(server->WaitForNoConnections(peer::Port::kGame, 5000));
        }
    }
}

TEST_F(PeerScenarioTest, TheGameServerHangsUpAfterTheScenariosSceneEntry) {
    Start({"--roles", "1", "--scene-changes", "0", "--hang-up-after", "2"});
    Connection game;
    std::string ticket = ArriveAtGameServer(game);
    ASSERT_EQ(game.Next(1).size(), 1u);
    game.Send(EnterGame("Hero1", ticket));
    auto entered = game.Next(3);
    ASSERT_EQ(entered.size(), 3u);
    const uint32_t playerId = Get32(entered[0], 52);
    game.Send(EnterScene(playerId, ticket));
    // Two objects and then the change of map, as one move is listed. The connection has to survive
    // this first entry, because the option names the second.
    auto first = game.Next(3);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(Type(first[2]), 10015);
    // The second entry's objects still go out before the connection ends.
    game.Send(EnterScene(playerId, ticket));
    std::vector<uint16_t> types;
    // Asks for one message more than expected. The missing third shows that neither a patrol nor
    // another change of map follows the objects.
    for (const Bytes& m : game.Next(3)) types.push_back(Type(m));
    EXPECT_EQ(types, (std::vector<uint16_t>{10017, 10017}));
    EXPECT_TRUE(server->WaitForNoConnections(peer::Port::kGame, 5000));
    EXPECT_EQ(sequence->SceneEntries(), 2);
}

}  // namespace

// The test stands outside the unnamed namespace, yet finds the fixture and its helpers, because
// the using directive in that namespace also reaches the scope around it.
TEST_F(PeerScenarioTest, TheWalkMapChecksThePlayersStepsAfterTheSceneEntry) {
    Start({"--roles", "1", "--walk-map", (testsupport::ContentDir() / "Map/Sparta.hmp").string()});
    // The checker is null when the map could not be loaded, and the load error then says why. It
    // is used through a reference further down, so the test must stop here in that case.
    ASSERT_NE(sequence->Walks().Checker(), nullptr) << sequence->Walks().LoadError();
    Connection game;
    const uint32_t playerId = EnterTheScene(game);
    ASSERT_NE(playerId, 0u);
    EXPECT_EQ(game.Next(7).size(), 7u);  // the two objects, the own step and the patrol

    // One step from the entry point, then one far off, standing.
    for (auto [x, state] : {std::pair{0.1f, 2u}, std::pair{5.0f, 0u}}) {
        // The step is 28 bytes: the player's id at 4, the map at 8, x at 12 and the state at 24.
        // The id and state are written low byte first, and the bytes not set stay zero.
        Bytes step = Record(10159, 28);
        for (int i = 0; i < 4; ++i) step[4 + i] = static_cast<uint8_t>(playerId >> (8 * i));
        step[8] = static_cast<uint8_t>(settings.mapIndex);
        std::memcpy(&step[12], &x, 4);
        for (int i = 0; i < 4; ++i) step[24 + i] = static_cast<uint8_t>(state >> (8 * i));
        game.Send(step);
    }
    const peer::WalkChecker& checker = *sequence->Walks().Checker();
    // Nothing is read back for these steps, so the test polls the checker's counter instead: up to
    // 200 waits of 10 ms, about 2 seconds.
    for (int wait = 0; wait < 200 && checker.Steps() < 2; ++wait) usleep(10000);
    ASSERT_EQ(checker.Steps(), 2);
    ASSERT_EQ(checker.Failures().size(), 1u);
    // Steps are numbered from 1, so the step to x = 0.1 passed and the one to 5.0 is the single
    // failure. It must appear in the log as well.
    EXPECT_NE(checker.Failures()[0].find("step 2:"), std::string::npos) << checker.Failures()[0];
    EXPECT_NE(Log().find("walk check: step 2:"), std::string::npos);
}
