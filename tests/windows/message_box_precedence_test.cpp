// Who holds the one confirmation box: the game's end over everything, the pinned question (the
// quit countdown) over every other, and the questions asked behind a pin waiting in arrival order
// until it lets go, or declined when the client leaves. The content tree's box over the fake
// engine, pressed by mouse clicks as the player presses it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/gui_button.h"
#include "ui/gui_fake_engine.h"
#include "ui/gui_message_box.h"
#include "ui/gui_text.h"
#include "windows/services/message_box_actions.h"
#include "windows/services/message_box_ui.h"
#include "windows/window_test_support.h"
#include "world/world_events.h"

namespace {

// Codes no window opens, which the test gives actions of its own: three questions, the pinned
// one as the countdown's code and the game's end as the lost connection's.
constexpr int32_t kCodeA = 6;
constexpr int32_t kCodeB = 18;
constexpr int32_t kCodeC = 22;
constexpr int32_t kPinCode = MSGBOX_EXIT_GAME;
constexpr int32_t kEndCode = MSGBOX_CONNECTION_LOST;

// What happens to the box, in the order a case lists it.
enum class Step {
    OpenA,
    OpenB,
    OpenC,
    Pin,     // the countdown takes the box, or (pinned already) its step shows it again
    OK,      // the player's click on OK of what the box shows
    Cancel,  // the same on Cancel
    Esc,     // the player's Esc key
    Next,    // the box's interface step
    Hide,    // something closes the box
    Scene,   // the player leaves the place
    End,     // the connection is lost
    Leave,   // the client leaves: the waiting questions are declined
};

class MessageBoxPrecedenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = windowstest::UseContentLocalization();
        g_pGUIManager = fixture.gui;
        ASSERT_TRUE(windowstest::LoadBaseLayouts(root));
        box = MessageBoxUI::GetInstance();
        ASSERT_TRUE(box->Init());
        for (const auto& [code, tag] : {std::pair{kCodeA, "A"}, {kCodeB, "B"}, {kCodeC, "C"}}) {
            const std::string name = tag;
            MessageBoxActions::Register(
                code, [this, name](MessageBoxUI& b) { return Heard(b, name, "ok"); },
                [this, name](MessageBoxUI& b) { return Heard(b, name, "cancel"); });
        }
        MessageBoxActions::Register(
            kPinCode, [this](MessageBoxUI& b) { return Heard(b, "", "pin ok"); },
            [this](MessageBoxUI& b) {
                b.Unpin();
                return Heard(b, "", "pin cancel");
            });
        MessageBoxActions::Register(
            kEndCode, [this](MessageBoxUI& b) { return Heard(b, "", "end ok"); },
            [this](MessageBoxUI& b) { return Heard(b, "", "end cancel"); });
    }
    void TearDown() override {
        for (int32_t code : {kCodeA, kCodeB, kCodeC, kPinCode, kEndCode}) MessageBoxActions::Unregister(code);
        MessageBoxUI::DestroyInstance();
        InterfaceMgr::Release();
        g_pGUIManager = nullptr;
    }
    // An answer, as the question's action hears it: a question's name travelled with it.
    bool Heard(const MessageBoxUI& b, const std::string& name, const std::string& answer) {
        if (name.empty()) {
            answers.push_back(answer);
            return false;
        }
        answers.push_back(std::string(b.name) + " " + answer);
        EXPECT_EQ(std::string(b.name), name) << answer;
        return false;
    }
    // A question as an opener asks it: its name written first, then the box opened.
    void Ask(int32_t code, const char* tag) {
        std::snprintf(box->name, sizeof box->name, "%s", tag);
        const std::wstring text(tag, tag + std::char_traits<char>::length(tag));
        box->Open(code, MSGBOX_OK_CANCEL, text.c_str());
    }
    void Do(Step step) {
        switch (step) {
            case Step::OpenA:
                return Ask(kCodeA, "A");
            case Step::OpenB:
                return Ask(kCodeB, "B");
            case Step::OpenC:
                return Ask(kCodeC, "C");
            case Step::Pin:
                return void(box->Pin(kPinCode, MSGBOX_OK_CANCEL, L"pin"));
            case Step::OK:
                return windowstest::ClickCentre(fixture, box->GetBox()->GetOKButton());
            case Step::Cancel:
                return windowstest::ClickCentre(fixture, box->GetBox()->GetCancelButton());
            case Step::Esc: {
                UI::GUIEvent key;
                key.type = UI::GUIEventKey;
                key.keyCode = 27;
                key.keyDown = 0;
                return void(fixture.gui->PostEvent(&key));
            }
            case Step::Next:
                return box->UpdatePerStep();
            case Step::Hide:
                return box->Show(false);
            case Step::Scene:
                return WorldEvents().Raise(SceneLeft{});
            case Step::End:
                return box->OpenEnding(kEndCode, MSGBOX_OK, L"end");
            case Step::Leave:
                return box->DeclineWaiting();
        }
    }
    // The text of the question shown, "-" for none.
    std::string Shown() const {
        if (!box->IsShown()) return "-";
        const std::wstring& text = box->GetMainText()->text;
        return std::string(text.begin(), text.end());
    }

    uitest::GUIFixture fixture;
    MessageBoxUI* box = nullptr;
    std::vector<std::string> answers;
};

TEST_F(MessageBoxPrecedenceTest, ThePinHoldsTheBoxTheOthersWaitAndTheEndTakesItFromAll) {
    using enum Step;
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::string shown;
        size_t waiting;
        std::vector<std::string> answers;
    } cases[] = {
        {"without a pin the newer question takes the box, as ever", {OpenA, OpenB}, "B", 0, {}},
        {"the question the pin takes the box from waits", {OpenA, Pin, Next}, "pin", 1, {}},
        {"and shows again once the pin lets go", {OpenA, Pin, Cancel, Next}, "A", 0, {"pin cancel"}},
        {"questions asked behind the pin wait and show in arrival order, one after the other",
         {Pin, OpenA, OpenB, Next, Cancel, Next, OK, Next, Cancel, Next},
         "-",
         0,
         {"pin cancel", "A ok", "B cancel"}},
        {"the one it took the box from comes before those asked behind it",
         {OpenA, Pin, OpenB, Cancel, Next},
         "A",
         1,
         {"pin cancel"}},
        {"a question asked while others wait joins the line's end",
         {Pin, OpenA, OpenB, Cancel, OpenC, Next, OK, Next, OK, Next},
         "C",
         0,
         {"pin cancel", "A ok", "B ok"}},
        {"a question asked while one from the line shows waits too",
         {Pin, OpenA, Cancel, Next, OpenB},
         "A",
         1,
         {"pin cancel"}},
        {"a scene change leaves the pin in sight", {Pin, OpenA, Scene}, "pin", 1, {}},
        {"a closed pin shows again at its step, and is not put in line",
         {Pin, Hide, Pin, Next},
         "pin",
         0,
         {}},
        {"the pin's OK answers it alone", {Pin, OpenA, OK}, "-", 1, {"pin ok"}},
        {"leaving declines every waiting question as its Cancel would, the oldest first",
         {OpenA, Pin, OpenB, OpenC, Leave},
         "pin",
         0,
         {"A cancel", "B cancel", "C cancel"}},
        {"the game's end takes the box from the pin and forgets the waiting questions",
         {OpenA, Pin, OpenB, End, Next},
         "end",
         0,
         {}},
        {"and nothing takes it back", {Pin, End, Pin, OpenA, Next, Scene}, "end", 0, {}},
        {"Esc answers a question's Cancel", {OpenA, Esc}, "-", 0, {"A cancel"}},
        // The game's end offers OK alone: a box gone by Esc without it would leave the player in a
        // world that no longer answers.
        {"and the game's end's OK, its only answer", {Pin, End, Esc}, "-", 0, {"end ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The box element stays with the GUI, hidden, and the next case gets a fresh box.
        box->Show(false);
        MessageBoxUI::DestroyInstance();
        box = MessageBoxUI::GetInstance();
        ASSERT_TRUE(box->Init());
        answers.clear();
        for (Step step : c.steps) Do(step);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(box->WaitingCount(), c.waiting);
        EXPECT_EQ(answers, c.answers);
    }
}

// A flood of questions behind the pin holds no more than the line's bound: each one past it is
// declined at once, and those in line keep their order.
TEST_F(MessageBoxPrecedenceTest, AFullLineDeclinesTheNewcomerAtOnce) {
    box->Pin(kPinCode, MSGBOX_OK_CANCEL, L"pin");
    for (size_t i = 0; i < MessageBoxUI::kMostWaiting; ++i) Ask(kCodeA, "A");
    Ask(kCodeB, "B");
    Ask(kCodeC, "C");
    EXPECT_EQ(answers, (std::vector<std::string>{"B cancel", "C cancel"}));
    EXPECT_EQ(box->WaitingCount(), MessageBoxUI::kMostWaiting);
    EXPECT_EQ(Shown(), "pin");
}

}  // namespace
