/*
 * Checks how the peer's command line and its settings file are turned into one PeerSettings, and
 * which input is refused. Options take effect in the order given, and a settings file counts at
 * the place where it is named, so whatever follows it overrides its values. The first two tests
 * cover ports, credentials and the world; the later ones cover the scenario options and use
 * WithPorts to supply the required arguments. A refused call has to return false and leave an
 * error text.
 */
#include "peer/peer_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

TEST(PeerSettingsTest, PortsAndCredentialsComeFromTheCommandLineOrTheSettingsFile) {
    testsupport::ScopedTempDir dir;
    // The file sets a password too, so the --password given after --settings has something to
    // override.
    dir.Write("peer.ini",
              "[ACCOUNT]\nNAME=player\nPASSWORD=from-file\n[SERVER]\nNAME=Local\nID=4\nKEY=9\n"
              "[WORLD]\nMAP=3\nX=1.5\nZ=-2\nMONSTER=Bat\n");
    peer::PeerSettings s;
    std::string error;
    ASSERT_TRUE(peer::ParsePeerArguments(
        {"--login-port", "7000", "--game-port", "7001", "--settings", "peer.ini", "--password", "from-line"},
        &s, &error))
        << error;
    EXPECT_EQ(s.loginPort, 7000);
    EXPECT_EQ(s.gamePort, 7001);
    EXPECT_EQ(s.account, "player");
    EXPECT_EQ(s.password, "from-line");  // a later option wins
    // The SERVER section fills in the first entry of the server list.
    EXPECT_EQ(s.servers.front().name, "Local");
    EXPECT_EQ(s.servers.front().id, 4);
    EXPECT_EQ(s.servers.front().key, 9);
    EXPECT_EQ(s.mapIndex, 3);
    EXPECT_FLOAT_EQ(s.x, 1.5f);
    EXPECT_FLOAT_EQ(s.z, -2.0f);
    EXPECT_EQ(s.monsterName, "Bat");
    // Neither the file nor the command line names an NPC, so this is the value the settings start
    // with.
    EXPECT_EQ(s.npcName, "NPC01");
}

TEST(PeerSettingsTest, MissingPortsCredentialsOrValuesAreRefused) {
    // In order: no game port, no credentials, a port above 65535, an option without its value, an
    // unknown option, and a file that does not exist.
    const std::vector<std::vector<std::string>> bad = {
        {"--login-port", "7000", "--account", "a", "--password", "b"},
        {"--login-port", "7000", "--game-port", "7001"},
        {"--login-port", "7000", "--game-port", "70000", "--account", "a", "--password", "b"},
        {"--login-port", "7000", "--game-port", "7001", "--account", "a", "--password"},
        {"--login-port", "7000", "--game-port", "7001", "--account", "a", "--password", "b", "--verbose",
         "1"},
        {"--login-port", "7000", "--game-port", "7001", "--settings", "no-such-file.ini"},
    };
    for (const auto& args : bad) {
        peer::PeerSettings s;
        std::string error;
        EXPECT_FALSE(peer::ParsePeerArguments(args, &s, &error)) << args.size();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

namespace {

// Puts the required ports and credentials in front of the scenario options, so a refusal can be
// traced to the scenario. With {"--queue", "x"} the result has ten arguments, of which the first
// eight are valid.
std::vector<std::string> WithPorts(std::vector<std::string> scenario) {
    std::vector<std::string> args = {"--login-port", "7000", "--game-port", "7001",
                                     "--account",    "a",    "--password",  "b"};
    args.insert(args.end(), scenario.begin(), scenario.end());
    return args;
}

TEST(PeerSettingsTest, ScenarioOptionsComeFromTheCommandLineOrTheSettingsFile) {
    testsupport::ScopedTempDir dir;
    dir.Write("peer.ini",
              "[SCENARIO]\nLOGIN_RESULT=silent\nVERSION=12003\nQUEUE=5\nNOTE=Back at noon\n"
              "SERVERS=1:10:1:Alpha,7:70:7:Gone\nHAND_OVER=dead-port\nROLES=none\nMANAGE_RESULT=-3\n"
              "RECORD=requests.txt\nOBJECTS=wolf,wolf_king,npc_smith\nSCENE_CHANGES=0,1,0\nHANG_UP_AFTER=2\n"
              "MONSTER_LEAVES=talk\nNPC_QUESTS=on\nGUILD=on\nMALL=hostile\nDIAL=on\nENTER_GAME=silent\n"
              "LATE_DELETIONS=on\n");
    peer::PeerSettings s;
    std::string error;
    ASSERT_TRUE(peer::ParsePeerArguments(WithPorts({"--settings", "peer.ini"}), &s, &error)) << error;
    EXPECT_TRUE(s.loginSilent);
    EXPECT_EQ(s.version, 12003u);
    EXPECT_EQ(s.queuePosition, 5u);
    EXPECT_EQ(s.note, "Back at noon");
    ASSERT_EQ(s.servers.size(), 2u);
    // Entries are split at commas and then read as id, key, status and name, so 7:70:7:Gone has
    // key 70 and status 7.
    EXPECT_EQ(s.servers[1].id, 7);
    EXPECT_EQ(s.servers[1].key, 70);
    EXPECT_EQ(s.servers[1].status, 7);
    EXPECT_EQ(s.servers[1].name, "Gone");
    EXPECT_EQ(s.handOver, peer::HandOver::kDeadPort);
    // The word none switches the role list off; the later --roles 6 has to switch it on again as
    // well as fill in six roles.
    EXPECT_FALSE(s.sendRoleList);
    EXPECT_EQ(s.manageResult, -3);
    EXPECT_EQ(s.recordFile, "requests.txt");
    // The three names are taken by position: monster, second monster, NPC.
    ASSERT_TRUE(s.objects);
    EXPECT_EQ(s.objects->monsterName, "wolf");
    EXPECT_EQ(s.objects->secondMonsterName, "wolf_king");
    EXPECT_EQ(s.objects->npcName, "npc_smith");
    // Order and repeats are kept, so the second 0 stays in the list.
    EXPECT_EQ(s.sceneChanges, (std::vector<uint16_t>{0, 1, 0}));
    EXPECT_EQ(s.hangUpAfter, 2);
    EXPECT_EQ(s.monsterLeave, peer::MonsterLeave::kOnTalk);
    EXPECT_TRUE(s.npcQuests);
    EXPECT_TRUE(s.guild);
    EXPECT_EQ(s.mall, peer::MallPlay::kHostile);
    EXPECT_EQ(s.dial, peer::DialPlay::kOn);
    EXPECT_EQ(s.enterGame, peer::EnterGameAnswer::kSilent);
    EXPECT_TRUE(s.lateDeletions);

    // Later options override the file.
    ASSERT_TRUE(peer::ParsePeerArguments(
        WithPorts({"--settings",   "peer.ini", "--login-result", "4",       "--roles",          "6",
                   "--hand-over",  "busy",     "--map",          "65535",   "--monster-leaves", "never",
                   "--npc-quests", "off",      "--late-pings",   "on",      "--skills",         "on",
                   "--status",     "on",       "--mall",         "on",      "--dial",           "hostile",
                   "--guild",      "off",      "--enter-game",   "hang-up", "--late-deletions", "off"}),
        &s, &error))
        << error;
    // The file's silent is read again in this second call, so a numeric result must also clear the
    // silent flag and not just store the number.
    EXPECT_FALSE(s.loginSilent);
    EXPECT_EQ(s.loginResult, 4);
    EXPECT_TRUE(s.sendRoleList);
    EXPECT_EQ(s.roles.size(), 6u);
    EXPECT_EQ(s.handOver, peer::HandOver::kBusy);
    // The highest map index accepted; 65536 is among the refused values below.
    EXPECT_EQ(s.mapIndex, 65535);
    EXPECT_EQ(s.monsterLeave, peer::MonsterLeave::kNever);
    EXPECT_FALSE(s.npcQuests);
    EXPECT_TRUE(s.latePings);
    EXPECT_TRUE(s.skills);
    EXPECT_TRUE(s.statusPlay);
    EXPECT_EQ(s.mall, peer::MallPlay::kOn);
    EXPECT_EQ(s.dial, peer::DialPlay::kHostile);
    EXPECT_FALSE(s.guild);
    EXPECT_EQ(s.enterGame, peer::EnterGameAnswer::kHangUp);
    EXPECT_FALSE(s.lateDeletions);
}

TEST(PeerSettingsTest, BadScenarioValuesAreRefused) {
    // Each row holds an option and its bad value, option first, because the loop looks for
    // scenario[0] in the error. Many rows sit just past a limit: 256 for a login result, a server
    // id or the roles, 4294967296 for the unsigned 32-bit version, 2147483648 for the signed
    // manage result, 64 characters for a note or an object name, 32 for a server name. Others are
    // empty, have an empty list entry or a trailing comma, or use a word the option does not know.
    const std::vector<std::vector<std::string>> bad = {
        {"--login-result", "1"},  // would accept any password
        {"--login-result", "256"},
        {"--login-result", "-1"},
        {"--login-result", "quiet"},
        {"--version", "4294967296"},
        {"--version", " 7"},
        {"--queue", "x"},
        {"--note", ""},
        {"--note", std::string(64, 'n')},
        {"--servers", ""},
        {"--servers", "1:1:1"},
        {"--servers", "256:1:1:Big"},
        {"--servers", "1:1:1:Alpha,"},
        {"--servers", "1:1:1:" + std::string(32, 'n')},
        {"--hand-over", "later"},
        {"--roles", "256"},
        {"--manage-result", "2147483648"},
        {"--record", ""},
        {"--objects", "wolf,npc_smith"},
        {"--objects", "wolf,,npc_smith"},
        {"--objects", "wolf,wolf,npc_smith,"},
        {"--objects", "wolf,wolf," + std::string(64, 'n')},
        {"--map", "65536"},
        {"--scene-changes", ""},
        {"--scene-changes", "0,,1"},
        {"--scene-changes", "0,x"},
        {"--hang-up-after", "-1"},
        {"--enter-game", "later"},
        {"--monster-leaves", "later"},
        {"--monster-leaves", ""},
        {"--npc-quests", "yes"},
        {"--late-pings", "10"},
        {"--late-deletions", "yes"},
        {"--skills", "1"},
        {"--status", "yes"},
        {"--chat", "1"},
        {"--guild", "yes"},
        {"--mall", "broken"},
        {"--dial", ""},
    };
    for (const auto& scenario : bad) {
        // Settings and error are new for each row, so a text left by an earlier row cannot satisfy
        // the check on the error.
        peer::PeerSettings s;
        std::string error;
        EXPECT_FALSE(peer::ParsePeerArguments(WithPorts(scenario), &s, &error))
            << scenario[0] << " " << scenario[1];
        // Naming the option shows that the row failed for its own value and not for the arguments
        // WithPorts added.
        EXPECT_NE(error.find(scenario[0]), std::string::npos) << error;
    }
    testsupport::ScopedTempDir dir;
    // The bad value comes from the file this time, so the error has to name the file.
    dir.Write("peer.ini", "[SCENARIO]\nHAND_OVER=never\n");
    peer::PeerSettings s;
    std::string error;
    EXPECT_FALSE(peer::ParsePeerArguments(WithPorts({"--settings", "peer.ini"}), &s, &error));
    EXPECT_NE(error.find("peer.ini"), std::string::npos) << error;
}

}  // namespace
