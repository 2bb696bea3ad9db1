#include "peer/peer_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

TEST(PeerSettingsTest, PortsAndCredentialsComeFromTheCommandLineOrTheSettingsFile) {
    testsupport::ScopedTempDir dir;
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
    EXPECT_EQ(s.servers.front().name, "Local");
    EXPECT_EQ(s.servers.front().id, 4);
    EXPECT_EQ(s.servers.front().key, 9);
    EXPECT_EQ(s.mapIndex, 3);
    EXPECT_FLOAT_EQ(s.x, 1.5f);
    EXPECT_FLOAT_EQ(s.z, -2.0f);
    EXPECT_EQ(s.monsterName, "Bat");
    EXPECT_EQ(s.npcName, "NPC01");
}

TEST(PeerSettingsTest, MissingPortsCredentialsOrValuesAreRefused) {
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
