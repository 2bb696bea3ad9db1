#include "handlers/relation_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handlers/pump_cases_fixture.h"
#include "peer/social_messages.h"
#include "platform/net/net_packet.h"
#include "sbase/data_root.h"
#include "ui/igui_manager.h"
#include "windows/social/chat_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"

// The friend and enemy messages keep their lists with the main player, whichever windows show
// them: the relation window made after them shows them, and the chat hides the enemies' lines.
namespace {

using Bytes = std::vector<uint8_t>;

class RelationCasesTest : public worldtest::PumpCasesTest {
protected:
    void SetUp() override {
        PumpCasesTest::SetUp();
        if (HasFatalFailure()) return;
        worldtest::MakeChat();
    }
    void TearDown() override {
        CRelationUI::DestroyInstance();
        worldtest::DropChat();
        PumpCasesTest::TearDown();
    }

    static void Take(void (*handler)(const NetPacket&), const Bytes& bytes) {
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        testing::internal::CaptureStdout();
        handler(packet);
        testing::internal::GetCapturedStdout();
    }
    // The relation window as the game screen's entry makes it, for the main player.
    CRelationUI* MakeRelationWindow() {
        const std::string previousRoot = sbase::GetLocalizationRoot();
        EXPECT_TRUE(windowstest::LoadBaseLayouts(windowstest::UseContentLocalization()));
        CRelationUI* window = CRelationUI::GetInstance();
        EXPECT_TRUE(window->Init()) << "the relation window did not build from its layout";
        sbase::SetLocalizationRoot(previousRoot);
        window->SetPlayer(main);
        return window;
    }
    // A local line of the speaker's, as the chat takes it.
    static void Say(const std::wstring& speaker, const std::wstring& words) {
        CChatUI::Find()->AddMessage(speaker + L"\uFF1A" + words, 300, static_cast<uint8_t>(speaker.size()), 0,
                                    CHAT_LOCAL, 0);
    }
};

TEST_F(RelationCasesTest, ListsToldBeforeTheRelationWindowShowWhenItOpensAndSilenceTheEnemy) {
    Take(OnRelationAll,
         peer::RelationAll(peer::kFriendList, {{"Low", 1, {}, 3}, {"Off", 0, {}, 9}, {"High", 1, {}, 8}}));
    Take(OnRelation, peer::RelationAdded({"Foe", 0, {}, 1}, peer::kEnemyList));
    Say(L"Foe", L"hidden");
    Say(L"Low", L"shown");
    ASSERT_EQ(worldtest::ChatLines().size(), 1u);
    EXPECT_NE(worldtest::ChatLines()[0].find(L"shown"), std::wstring::npos);

    CRelationUI* window = MakeRelationWindow();
    window->Show(true);
    EXPECT_EQ(window->GetFriendRows(), (std::vector<std::string>{"High", "Low", "Off"}));
    EXPECT_EQ(window->GetEnemyRows(), (std::vector<std::string>{"Foe"}));

    // A list told while the window shows takes the place of the rows before it.
    Take(OnRelationAll, peer::RelationAll(peer::kFriendList, {{"Ann", 0, {}, 1}, {"Bob", 1, {}, 1}}));
    EXPECT_EQ(window->GetFriendRows(), (std::vector<std::string>{"Bob", "Ann"}));
    Take(OnRelation, peer::RelationAdded({"Cid", 1, {}, 5}, peer::kFriendList));
    EXPECT_EQ(window->GetFriendRows(), (std::vector<std::string>{"Bob", "Ann", "Cid"}));
}

// The removal the player makes in the window is the list's: the chat shows the former enemy again.
TEST_F(RelationCasesTest, AnEnemyTakenOffInTheWindowSpeaksAgain) {
    Take(OnRelationAll, peer::RelationAll(peer::kEnemyList, {{"Foe", 1, {}, 1}}));
    CRelationUI* window = MakeRelationWindow();
    window->Show(true);
    window->SetActiveEnemyRow(0);
    EXPECT_EQ(window->TakeSelectedEnemy(), "Foe");
    EXPECT_TRUE(main->relations.enemies.empty());
    Say(L"Foe", L"back");
    EXPECT_EQ(worldtest::ChatLines().size(), 1u);
}

}  // namespace
