// The revive panel beside the battlefield queue, the title window and the character sheet as the
// player sees them, drawn through the engine on the OpenGL device.
#include <cstdio>
#include <memory>

#include "platform/win/clock.h"
#include "state/scene_registry.h"
#include "ui/gui_list_box.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/status/designate_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/rep_que_ui.h"
#include "windows/status/revive_ui.h"
#include "world/player.h"

namespace {

// Compares whole frames with stored pictures, so whatever changes what is drawn, including the
// time, has to be fixed by the test. The hand-set clock keeps the countdown texts the same in
// every run.
class ReviveAndTitlesScreenGl : public windowstest::ContentScreenGl {
protected:
    // The clock is in place before the base opens the screen, so nothing drawn depends on real
    // time. A fatal failure in the base does not end this method, hence the check before the Lua
    // state is used.
    void SetUp() override {
        clock.Set(500'000);
        platform::SetClockSource(&clock);
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        RegisterReviveScriptAPI(LuaSystem::Instance()->GetState());
        player.SetName("Hero");
        MainPlayer = &player;
    }
    // Destroys the windows of all the tests, whichever one ran, while the base's screen still
    // exists; the clock is released last because the base may still read it.
    void TearDown() override {
        CRepQueUI::DestroyInstance();
        ReviveUI::DestroyInstance();
        DesignateUI::DestroyInstance();
        CPersonalInfoUI::DestroyInstance();
        MainPlayer = nullptr;
        windowstest::ContentScreenGl::TearDown();
        platform::SetClockSource(nullptr);
    }
    // Into the test window's 480 x 320 corner of the screen.
    void Place(UI::IGUIElement* window, float x, float y) {
        window->SetPosition(x, y);
        window->UpdateRenderBuffer();
    }

    platform::ManualClock clock;
    CPlayer player;
};

// The panel is updated 3.5 s into its ten seconds, which leaves 7. The offer starts only then and
// is updated one second later, which leaves 29 of 30.
TEST_F(ReviveAndTitlesScreenGl, TheRevivePanelCountsDownBesideTheQueuesOffer) {
    ReviveUI* revive = ReviveUI::GetInstance();
    ASSERT_TRUE(revive->Load());
    CRepQueUI* queue = CRepQueUI::GetInstance();
    ASSERT_TRUE(queue->Init());
    revive->Show(true);
    clock.Advance(3'500);
    revive->Update();
    Place(revive->GetFrame(), 4.0f, 8.0f);

    DungeonQueue& offer = player.dungeonTeam.queue;
    offer.state = DungeonQueue::kEntryOffered;
    offer.StartCountdown(30);
    queue->SetRegionName(1);
    WorldEvents().Raise(DungeonQueueChanged{EntryOffered{offer}});
    clock.Advance(1'000);
    queue->Update();
    // CurrentIcon is asked for only after the event, when the offer's window is the one standing
    // for the queue. At x 236 it sits to the right of the panel placed at 4.
    Place(queue->CurrentIcon(), 236.0f, 8.0f);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/revive_and_queue.png", Frame()));
}

TEST_F(ReviveAndTitlesScreenGl, TheTitleWindowShowsAChosenLimitedTitle) {
    const TitleEntry owned[] = {{1, 0, 0, {}, 0}, {2, 0, 2, {}, 1500}};
    // The second argument matches the length of the array, 2 here and 1 in the sheet's test;
    // change both together.
    player.titleList.Load(1, 2, owned);
    DesignateUI* titles = DesignateUI::GetInstance();
    titles->Init(&player);
    ASSERT_FALSE(titles->IsInert());
    titles->Show(true);
    titles->Clear();
    titles->BuildTypeList();
    auto* list = dynamic_cast<UI::GUIListBox*>(gui->GetElementByName("ListBox", true));
    ASSERT_NE(list, nullptr);
    // Choosing the row in code is followed by an ItemClicked event handed to OnEvent, so the
    // window handles the choice as it would a click.
    list->SetActive(1);
    UI::GUIEvent event;
    event.type = UI::GUIEventGUI;
    event.guiKind = UI::ItemClicked;
    event.caller = list;
    titles->OnEvent(&event);
    Place(titles->GetFrame(), 8.0f, 4.0f);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/title_window.png", Frame()));
}

TEST_F(ReviveAndTitlesScreenGl, TheSheetShowsEveryValue) {
    player.level = 12;
    player.experience = 3400;
    player.nextExperience = 5000;
    player.maxHp = 820;
    player.maxMp = 340;
    player.playerClass = 3;
    player.duty = 5;
    const TitleEntry worn[] = {{1, 0, 0, {}, 0}};
    player.titleList.Load(1, 1, worn);
    player.consortia = std::make_unique<Consortia>();
    std::snprintf(player.consortia->name, sizeof player.consortia->name, "Argo");
    PlayerSheetValues& values = player.sheetValues;
    // Filled by position, so a field added to or moved within PlayerSheetValues shifts the values
    // after it. The values all differ from one another, so swapping two shown fields changes the
    // picture.
    values = {1, 240, 56, 130, 95, 210, 88, 1.5f, 77, 31, 15, 9, 0.25f, 0.4f, 12};
    CPersonalInfoUI* sheet = CPersonalInfoUI::GetInstance();
    ASSERT_TRUE(sheet->Init());
    // Copies the player's values into the sheet, so it comes after they are all set and before the
    // frame is drawn.
    sheet->Refresh();
    sheet->Show(true);
    Place(sheet->GetFrame(), 20.0f, 8.0f);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/character_sheet.png", Frame()));
}

}  // namespace
