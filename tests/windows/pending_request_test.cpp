// Invitations waiting for the confirmation box: their texts, their 60-second life and the
// system bar's request button that shows while any wait.
#include "windows/services/pending_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_message_box.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "windows/services/message_box_ui.h"
#include "windows/status/system_bar.h"
#include "windows/window_test_support.h"
#include "world/world_events.h"

namespace {

class PendingRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.Set(1000000);
        platform::SetClockSource(&clock);
        // The game screen made the bar whose button the queue drives.
        SystemBar::GetInstance();
    }
    void TearDown() override {
        ClearPendingRequests(requests);
        SystemBar::DestroyInstance();
        platform::SetClockSource(nullptr);
    }
    void Queue(const char* name, int32_t code) {
        auto* text = new PendingRequestText();
        text->Set(name, "me", "join?");
        requests.push(new PendingRequest(text, code));
    }
    // The names from the top of the stack down, leaving the stack as it was.
    std::vector<std::string> Names() {
        std::vector<PendingRequest*> taken;
        std::vector<std::string> names;
        while (!requests.empty()) {
            taken.push_back(requests.top());
            names.emplace_back(requests.top()->text->name);
            requests.pop();
        }
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) requests.push(*it);
        return names;
    }
    void Seconds(uint64_t s) { clock.Advance(s * 1000); }

    platform::ManualClock clock;
    PendingRequestStack requests;
};

// A flood keeps the newest requests: each one past the limit pushes out the oldest.
TEST_F(PendingRequestTest, AFullStackDropsItsOldestForANewRequest) {
    for (size_t i = 0; i < kMostPendingRequests + 2; ++i) {
        auto* text = new PendingRequestText();
        text->Set(std::to_string(i).c_str(), "me", "join?");
        PushPendingRequest(requests, new PendingRequest(text, 4));
    }
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), kMostPendingRequests);
    EXPECT_EQ(names.front(), std::to_string(kMostPendingRequests + 1));
    EXPECT_EQ(names.back(), "2");
}

TEST_F(PendingRequestTest, RequestsOlderThanSixtySecondsGoAndTheNewestStaysOnTop) {
    Queue("first", 4);
    Seconds(10);
    Queue("second", 13);
    Seconds(5);
    Queue("third", 5);
    const struct {
        uint64_t advance;
        std::vector<std::string> left;
    } steps[] = {
        {45, {"third", "second", "first"}},  // the first has waited exactly 60 s
        {1, {"third", "second"}},            // 61 s: it goes
        {9, {"third", "second"}},           {1, {"third"}}, {5, {}},
    };
    for (const auto& step : steps) {
        Seconds(step.advance);
        UpdatePendingRequests(requests);
        EXPECT_EQ(Names(), step.left) << clock.NowMs();
        EXPECT_EQ(SystemBar::GetInstance()->IsRequestButtonShown(), !step.left.empty());
    }
}

TEST_F(PendingRequestTest, AClockThatWentBackKeepsTheRequests) {
    Seconds(100);
    Queue("late", 4);
    clock.Set(1000000);
    UpdatePendingRequests(requests);
    EXPECT_EQ(Names(), std::vector<std::string>{"late"});
}

TEST_F(PendingRequestTest, TheButtonFadesWhileRequestsWaitAndComesBackWhole) {
    SystemBar* bar = SystemBar::GetInstance();
    UpdatePendingRequests(requests);
    EXPECT_FALSE(bar->IsRequestButtonShown());
    Queue("someone", 4);
    for (int step = 1; step <= 3; ++step) UpdatePendingRequests(requests);
    EXPECT_TRUE(bar->IsRequestButtonShown());
    EXPECT_NEAR(bar->GetRequestButtonAlpha(), 0.7f, 1e-6f);
    for (int step = 4; step <= 15; ++step) UpdatePendingRequests(requests);
    EXPECT_EQ(bar->GetRequestButtonAlpha(), 0.0f) << "faded out, never below";
    Seconds(61);
    UpdatePendingRequests(requests);
    EXPECT_FALSE(bar->IsRequestButtonShown());
    EXPECT_EQ(bar->GetRequestButtonAlpha(), 1.0f);
}

TEST_F(PendingRequestTest, TextsAreCutOnAWholeCharacterWithRoomForTheirEnd) {
    PendingRequestText text;
    // 30 letters and a two-byte character: the character does not fit in 31 bytes.
    const std::string name = std::string(30, 'a') + "\xD3\xCE";
    text.Set(name.c_str(), "me", std::string(200, 'q').c_str());
    EXPECT_EQ(std::string(text.name), std::string(30, 'a'));
    EXPECT_EQ(std::string(text.ownName), "me");
    EXPECT_EQ(std::string(text.question), std::string(127, 'q'));
}

TEST_F(PendingRequestTest, AnEmptyStackRefusesTopAndPop) {
    EXPECT_THROW(requests.top(), std::out_of_range);
    EXPECT_THROW(requests.pop(), std::out_of_range);
}

// The request button's press puts the newest request into the confirmation box, built from the
// content tree's templates on the GUI over the fake engine.
class ShowPendingRequestTest : public PendingRequestTest {
protected:
    void SetUp() override {
        PendingRequestTest::SetUp();
        const std::string root = windowstest::UseContentLocalization();
        g_pGUIManager = fixture.gui;
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI(root + "/UI/Base/template.xml", false));
        box = MessageBoxUI::GetInstance();
        ASSERT_TRUE(box->Init());
    }
    void TearDown() override {
        MessageBoxUI::DestroyInstance();
        InterfaceMgr::Release();
        g_pGUIManager = nullptr;
        PendingRequestTest::TearDown();
    }

    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
    MessageBoxUI* box = nullptr;
};

TEST_F(ShowPendingRequestTest, ThePressShowsTheNewestUnlessAnotherQuestionIsOpen) {
    ShowPendingRequest(requests);
    EXPECT_FALSE(box->IsShown()) << "nothing waits, nothing shows";

    Queue("first", 4);
    Queue("second", 13);
    Queue("third", 5);
    // Busy: the open question stays, and so does every request.
    box->Open(MSGBOX_NOTICE, MSGBOX_OK, L"busy");
    ShowPendingRequest(requests);
    EXPECT_EQ(box->code, MSGBOX_NOTICE);
    EXPECT_EQ(box->GetMainText()->text, L"busy");
    EXPECT_EQ(Names(), (std::vector<std::string>{"third", "second", "first"}));

    box->Show(false);
    ShowPendingRequest(requests);
    EXPECT_TRUE(box->IsShown());
    EXPECT_EQ(box->code, 5);
    EXPECT_EQ(std::string(box->name), "third");
    EXPECT_EQ(box->GetMainText()->text, L"join?");
    EXPECT_TRUE(box->GetBox()->GetOKButton()->visible);
    EXPECT_TRUE(box->GetBox()->GetCancelButton()->visible);
    EXPECT_EQ(Names(), (std::vector<std::string>{"second", "first"}));
}

// The box built as above: a question about the place the player leaves goes with it.
using MessageBoxSceneTest = ShowPendingRequestTest;

TEST_F(MessageBoxSceneTest, AnOpenQuestionClosesWhenThePlayerLeavesThePlace) {
    box->Open(MSGBOX_GUILD_INVITATION, MSGBOX_OK_CANCEL, L"join?");
    ASSERT_TRUE(box->IsShown());
    WorldEvents().Raise(SceneLeft{});
    EXPECT_FALSE(box->IsShown());
}

}  // namespace
