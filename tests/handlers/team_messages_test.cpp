#include "peer/team_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "handlers/skill_handler.h"
#include "peer/object_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "support/temp_dir.h"
#include "windows/notice_feed_fixture.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/prentice.h"
#include "windows/social/special_msg_ui.h"
#include "windows/social/team_ui.h"
#include "windows/status/target_info.h"
#include "world/player.h"

namespace {

constexpr int32_t kMainId = 7;

std::wstring Message(const char* key) { return TextTable::Instance()->GetMessage(key); }

// The main player "Hero" in the game with the sample texts, the party window, the notice feed,
// the confirmation box and a ready master/apprentice page.
class TeamMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = sbase::GetLocalizationRoot();
        sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
        testing::internal::CaptureStdout();
        TextTable::Instance()->Load();
        testing::internal::GetCapturedStdout();
        MainPlayer = GetMainModuleState().registry.AddPlayer(kMainId, "Hero", 0.0f, 0.0f, 1);
        g_nCurModuleID = MODULE_MAIN;
        // Other tests' messages may have left requests waiting.
        ClearPendingRequests(Requests());
        CTeamUI::GetInstance();
        worldtest::MakeNoticeFeed();
        // Every notice here is of the other kind.
        worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_OTHER);
        MessageBoxUI::GetInstance();
        CPrentice::GetInstance()->SetReady(true);
    }
    void TearDown() override {
        ClearPendingRequests(Requests());
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        g_nCurModuleID = MODULE_NULL;
        CTeamUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        MessageBoxUI::DestroyInstance();
        CPrentice::DestroyInstance();
        delete TextTable::Instance();
        sbase::SetLocalizationRoot(previousRoot_);
    }

    static PendingRequestStack& Requests() { return *GetMainModuleState().pendingRequests; }
    static void Feed(const std::vector<uint8_t>& bytes) {
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        testing::internal::CaptureStdout();
        EXPECT_EQ(HandleSkillMessage(&packet), 1);
        testing::internal::GetCapturedStdout();
    }
    static std::vector<std::wstring> Notices() { return worldtest::NoticeLines(); }

    std::string previousRoot_;
};

// An invitation for the main player waits as request 4, a join request as request 5, each
// asking with the other's name and its text; the inviter is kept for the answer.
TEST_F(TeamMessagesTest, InvitationsAndJoinRequestsWaitAsPendingRequests) {
    Feed(peer::TeamInvitation(55, "Asker", "Hero"));
    Feed(peer::TeamJoinRequest(56, "Joiner"));
    ASSERT_EQ(Requests().size(), 2u);
    const PendingRequest* join = Requests().top();
    EXPECT_EQ(join->code, 5);
    EXPECT_STREQ(join->text->name, "Joiner");
    EXPECT_STREQ(join->text->ownName, "Hero");
    EXPECT_EQ(platform::AnsiToWideText(join->text->question), L"Joiner" + Message("TeamRequest"));
    EXPECT_EQ(MainPlayer->teamInviterId, 56);
    EXPECT_EQ(MainPlayer->teamInviterName, "Joiner");
    Requests().pop();
    const PendingRequest* invitation = Requests().top();
    EXPECT_EQ(invitation->code, 4);
    EXPECT_STREQ(invitation->text->name, "Asker");
    EXPECT_EQ(platform::AnsiToWideText(invitation->text->question), L"Asker" + Message("TeamMsg"));
    delete join;
}

TEST_F(TeamMessagesTest, AnInvitationForSomebodyElseIsIgnored) {
    for (const char* invited : {"Heroine", "Her", ""}) {
        Feed(peer::TeamInvitation(55, "Asker", invited));
        EXPECT_TRUE(Requests().empty()) << invited;
        EXPECT_EQ(MainPlayer->teamInviterId, -1);
    }
    // Names that end nowhere are read within their fields: the invited one is not the player.
    Feed(peer::Unterminated(peer::Unterminated(peer::TeamInvitation(55, "Asker", "Hero"), 8, 64), 72, 64));
    EXPECT_TRUE(Requests().empty());
}

// The question keeps the inviter's name to 63 characters, and the queue's fields cut on a whole
// character: the box's name takes 31 bytes of a name of 63.
TEST_F(TeamMessagesTest, ALongInvitersNameIsCutToItsFields) {
    Feed(peer::Unterminated(peer::TeamJoinRequest(56, ""), 8, 64));
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(MainPlayer->teamInviterName, std::string(63, 'x'));
    EXPECT_EQ(std::string(Requests().top()->text->name), std::string(31, 'x'));
    EXPECT_LE(std::strlen(Requests().top()->text->question), 127u);
}

// The state shown: 1 (invite) while byte 69 is 0, else 0 (in a party) when byte 70 is set, else
// 2 (request); the asker picks the window, any other asker none.
TEST_F(TeamMessagesTest, TheTeamStateGoesToTheWindowThatAsked) {
    TargetInfo::GetInstance()->ShowTeamText(-1);
    CConsortiaUI::GetInstance()->SetTeamButtonState(-1);
    struct Case {
        uint8_t asker, byte69, byte70;
        int32_t target, guild;
    };
    const Case cases[] = {
        {1, 0, 0, 1, -1}, {1, 0, 1, 1, -1}, {1, 1, 1, 0, -1}, {1, 1, 0, 2, -1},
        {2, 0, 5, -1, 1}, {2, 7, 5, -1, 0}, {2, 7, 0, -1, 2}, {3, 1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.asker) << " " << int(c.byte69) << " " << int(c.byte70));
        TargetInfo::Find()->ShowTeamText(-1);
        CConsortiaUI::Find()->SetTeamButtonState(-1);
        Feed(peer::TeamInfo(c.asker, c.byte69, c.byte70));
        EXPECT_EQ(TargetInfo::Find()->GetTeamTextKind(), c.target);
        EXPECT_EQ(CConsortiaUI::Find()->GetTeamButtonState(), c.guild);
    }
    TargetInfo::DestroyInstance();
    CConsortiaUI::DestroyInstance();
}

TEST_F(TeamMessagesTest, TheRefreshFillsThePartyAndItsEndEmptiesIt) {
    Feed(peer::TeamReflash({{.id = 20, .name = "Near", .mapId = 1}, {.id = kMainId, .name = "Hero"}}));
    ASSERT_TRUE(CTeamUI::Find()->GetMember(0));
    EXPECT_STREQ(CTeamUI::Find()->GetMember(0)->name, "Near");
    EXPECT_EQ(MainPlayer->teamLeaderId, 20);
    for (const std::vector<uint8_t>& end : {peer::TeamDelete(), peer::TeamDestroy()}) {
        Feed(peer::TeamReflash({{.id = 20, .name = "Near", .mapId = 1}, {.id = kMainId, .name = "Hero"}}));
        Feed(end);
        EXPECT_EQ(CTeamUI::Find()->GetMember(0), nullptr);
        EXPECT_TRUE(MainPlayer->team[0].IsEmpty());
    }
}

TEST_F(TeamMessagesTest, ThePartyTipIsOneNoticeOfBothTexts) {
    Feed(peer::TeamTip(u"Near", u" \u52a0\u5165"));
    EXPECT_EQ(Notices(), std::vector<std::wstring>{L"Near \u52a0\u5165"});
    // A first text that fills its field ends at the second.
    Feed(peer::Unterminated(peer::TeamTip(u"", u"!"), 4, 128));
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[1].size(), 65u);
}

// ---- Master and apprentice.

TEST_F(TeamMessagesTest, AnInvitationToTheReadyPageIsKeptAndAsked) {
    const std::vector<uint8_t> invitation = peer::Prentice(0, "Sage", "Hero");
    Feed(invitation);
    EXPECT_EQ(std::memcmp(CPrentice::Find()->GetPendingRequest(), invitation.data(), 72), 0);
    EXPECT_EQ(MessageBoxUI::Find()->code, 26);

    // Another operation, or a page not ready, leaves both alone.
    MessageBoxUI::Find()->code = 0;
    Feed(peer::Prentice(6, "Other", "Hero"));
    CPrentice::Find()->SetReady(false);
    Feed(peer::Prentice(0, "Other", "Hero"));
    EXPECT_EQ(std::memcmp(CPrentice::Find()->GetPendingRequest(), invitation.data(), 72), 0);
    EXPECT_EQ(MessageBoxUI::Find()->code, 0);
}

TEST_F(TeamMessagesTest, TheListShowsOnlinePartnersFirstAndNotThePlayer) {
    const peer::Partner away{"Away", 1, 40, 0}, gone{"Gone", 2, 41, 0}, here{"Here", 3, 42, 1};
    const peer::Partner self{"Hero", 1, 50, 1};
    // The head is another player: it leads the rows; the player, listed, takes no row.
    Feed(peer::PrenticeList({away, self, gone, here}, away, "line 1", 5, 6));
    CPrentice* page = CPrentice::Find();
    ASSERT_EQ(page->GetPartners().size(), 4u);
    EXPECT_STREQ(page->GetPartners()[0].name, "Hero");
    EXPECT_STREQ(page->GetPartners()[1].name, "Here");
    EXPECT_STREQ(page->GetPartners()[2].name, "Away");
    EXPECT_EQ(page->GetRows(), (std::vector<std::string>{"Away", "Here", "Away", "Gone"}));
    EXPECT_EQ(page->GetListText(), "line 1");
    EXPECT_EQ(page->GetListNumber(1), 6);
    ASSERT_TRUE(page->FindPartner("Gone"));
    EXPECT_EQ(page->FindPartner("Gone")->level, 41);
    EXPECT_EQ(page->FindPartner("Gon"), nullptr);

    // The head is the player: the rows start with the sorted partners.
    Feed(peer::PrenticeList({away, here}, self, "", 0, 0));
    EXPECT_EQ(page->GetRows(), (std::vector<std::string>{"Here", "Away"}));
    Feed(peer::PrenticeList({}, self, "", 0, 0));
    EXPECT_TRUE(page->GetRows().empty());
    EXPECT_TRUE(page->GetPartners().empty());
}

TEST_F(TeamMessagesTest, NoticesJoinTheirTextsNameAndNumber) {
    struct Case {
        int32_t code;
        std::wstring text;
    };
    const Case cases[] = {
        {8, Message("YourPrentice") + L"Pupil" + Message("Prentice_Upgrade") + L"12"},
        {11, Message("Prentice_GetExp") + L"12"},
        {20, Message("Prentice_AbandonPrentice") + L"Pupil"},
        {22, Message("YourPrentice") + L"Pupil" + Message("Prentice_BeAbandonedByPrentice")},
    };
    for (const Case& c : cases) Feed(peer::PrenticeNotice(c.code, 12, "Pupil"));
    std::vector<std::wstring> expected;
    for (const Case& c : cases) expected.push_back(c.text);
    EXPECT_EQ(Notices(), expected);

    // An unknown code, or a page not ready, posts nothing.
    Feed(peer::PrenticeNotice(7, 12, "Pupil"));
    CPrentice::Find()->SetReady(false);
    Feed(peer::PrenticeNotice(11, 12, "Pupil"));
    EXPECT_EQ(Notices().size(), std::size(cases));
}

// Each hostile message is taken by the stage and changes nothing.
TEST_F(TeamMessagesTest, HostileMessagesAreDroppedWithNothingChanged) {
    const peer::Partner here{"Here", 3, 42, 1};
    Feed(peer::PrenticeList({here}, here, "kept", 1, 2));
    const std::vector<std::string> rows = CPrentice::Find()->GetRows();
    ASSERT_FALSE(rows.empty());
    for (const peer::HostileMessage& hostile : peer::HostileTeamMessages("Hero")) {
        SCOPED_TRACE(hostile.name);
        Feed(hostile.bytes);
        EXPECT_TRUE(Requests().empty());
        EXPECT_EQ(MainPlayer->teamInviterId, -1);
        EXPECT_TRUE(MainPlayer->team[0].IsEmpty());
        EXPECT_EQ(CTeamUI::Find()->GetMember(0), nullptr);
        EXPECT_TRUE(worldtest::NoticeLines().empty());
        EXPECT_EQ(MessageBoxUI::Find()->code, 0);
        EXPECT_EQ(CPrentice::Find()->GetRows(), rows);
        EXPECT_EQ(CPrentice::Find()->GetListText(), "kept");
    }
}

}  // namespace
