#include "app/frame_tick.h"

#include <gtest/gtest.h>

#include "app/module_switch.h"
#include "platform/win/clock.h"
#include "recording_module.h"
#include "state/engine_handles.h"
#include "ui/gui_manager.h"

namespace {

// The tick on a clock the test moves, with recording modules in the places of the waiting and
// loading modules.
class FrameTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.Set(100000);
        platform::SetClockSource(&clock);
        ResetFrameClocks();
        SetModule(MODULE_WAITTING, &first);
        SetModule(MODULE_LOADING, &second);
    }
    void TearDown() override {
        SetModule(MODULE_WAITTING, nullptr);
        SetModule(MODULE_LOADING, nullptr);
        g_pCurModule = nullptr;
        g_nCurModuleID = MODULE_NULL;
        g_nNextModuleID = MODULE_NULL;
        g_bSwitchModule = false;
        g_bSkipModuleEnter = false;
        platform::SetClockSource(nullptr);
    }
    // Makes `first` current and ready with the clocks at the current time.
    void StartOnFirst() {
        ResetFrameClocks();
        RequestModule(MODULE_WAITTING);
        RunFrame();
        ASSERT_EQ(g_pCurModule, &first);
    }

    platform::ManualClock clock;
    RecordingModule first;
    RecordingModule second;
};

TEST_F(FrameTickTest, TheFirstTickCatchesUpWithNoModuleThenSwitchesWithoutRendering) {
    RequestModule(MODULE_WAITTING);
    clock.Advance(5000);
    RunFrame();
    EXPECT_EQ(g_pCurModule, &first);
    EXPECT_EQ(g_nCurModuleID, MODULE_WAITTING);
    EXPECT_EQ(first.enters, 1);
    // The steps that were due ran before the module was current.
    EXPECT_EQ(first.steps20, 0);
    EXPECT_EQ(first.steps40, 0);
    EXPECT_EQ(first.interfaceSteps, 0);
    EXPECT_EQ(first.renders, 0);
    EXPECT_FALSE(g_bSwitchModule);
    EXPECT_EQ(g_nNextModuleID, MODULE_NULL);

    // The comparisons are strict: 5000 ms left one whole step of each kind pending, which the
    // next millisecond releases; the interface step counts from the switch.
    clock.Advance(1);
    RunFrame();
    EXPECT_EQ(first.steps20, 1);
    EXPECT_EQ(first.steps40, 1);
    EXPECT_EQ(first.interfaceSteps, 0);
    EXPECT_EQ(first.renders, 1);
}

TEST_F(FrameTickTest, StepsRunForEveryWholeStepPastAndTheInterfaceStepAtMostOnce) {
    struct Case {
        uint32_t elapsed;
        int steps20, steps40, interfaceSteps;
    } cases[] = {
        {20, 0, 0, 0}, {21, 1, 0, 0}, {40, 1, 0, 0},  {41, 2, 1, 1},
        {60, 2, 1, 1}, {61, 3, 1, 1}, {200, 9, 4, 1}, {1000, 49, 24, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        first = RecordingModule{};
        StartOnFirst();
        clock.Advance(c.elapsed);
        RunFrame();
        EXPECT_EQ(first.steps20, c.steps20);
        EXPECT_EQ(first.steps40, c.steps40);
        EXPECT_EQ(first.interfaceSteps, c.interfaceSteps);
        EXPECT_EQ(first.renders, 1);
    }
}

TEST_F(FrameTickTest, AModuleThatIsNotReadyGetsNoStepsButTheClocksGoOn) {
    StartOnFirst();
    first.ready = false;
    clock.Advance(101);
    RunFrame();
    EXPECT_EQ(first.steps20 + first.steps40 + first.interfaceSteps + first.renders, 0);
    first.ready = true;
    clock.Advance(21);
    RunFrame();
    EXPECT_EQ(first.steps20, 1);
    EXPECT_EQ(first.renders, 1);
}

TEST_F(FrameTickTest, ASwitchTickRendersNothingAndAskingInEnterIsLost) {
    StartOnFirst();
    second.onEnter = [] { RequestModule(MODULE_WAITTING); };
    RequestModule(MODULE_LOADING);
    clock.Advance(61);
    RunFrame();
    // The steps of the tick still went to the module that was current.
    EXPECT_EQ(first.steps20, 3);
    EXPECT_EQ(first.renders, 0);
    EXPECT_EQ(second.renders, 0);
    EXPECT_EQ(g_pCurModule, &second);
    EXPECT_FALSE(g_bSwitchModule);

    clock.Advance(21);
    RunFrame();
    EXPECT_EQ(g_pCurModule, &second);
    EXPECT_EQ(second.renders, 1);
    EXPECT_EQ(first.enters, 1);
}

TEST_F(FrameTickTest, TheSwitchRestartsTheInterfaceStepsCount) {
    StartOnFirst();
    clock.Advance(30);
    RequestModule(MODULE_LOADING);
    RunFrame();
    // 30 ms after the last interface step, but only 25 after the switch.
    clock.Advance(25);
    RunFrame();
    EXPECT_EQ(second.interfaceSteps, 0);
    clock.Advance(16);
    RunFrame();
    EXPECT_EQ(second.interfaceSteps, 1);
}

TEST_F(FrameTickTest, AfterAMapChangeSwitchesNoLongerEnter) {
    StartOnFirst();
    g_bSkipModuleEnter = true;
    RequestModule(MODULE_LOADING);
    RunFrame();
    EXPECT_EQ(g_pCurModule, &second);
    EXPECT_EQ(second.enters, 0);
    // The module keeps its readiness from before, so nothing steps it.
    clock.Advance(41);
    RunFrame();
    EXPECT_EQ(second.renders, 0);
}

// What each switch makes current and what it changes in the GUI.
TEST(ModuleSwitch, EachIdSetsItsModuleAndTheGUIAsTheTableSays) {
    UI::GUIManager* gui = UI::GUIManager::Instance();
    g_pGUIManager = gui;
    RecordingModule previous;
    struct Case {
        int32_t id;
        bool receiverIsModule;
        bool shows;
    } cases[] = {
        {MODULE_LOGO, true, true},     {MODULE_LOGIN, true, false},
        {MODULE_ADAPTER, true, false}, {MODULE_MAIN, true, true},
        {MODULE_LOADING, true, false}, {MODULE_WAITTING, false, false},
        {MODULE_NULL, false, false},   {42, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RecordingModule module;
        SetModule(c.id, &module);
        gui->SetEventReceiver(&previous);
        gui->SetVisible(false);
        RequestModule(c.id);
        SwitchModule();
        EXPECT_EQ(g_nCurModuleID, c.id);
        bool exists = c.id != MODULE_NULL && c.id != 42;
        EXPECT_EQ(g_pCurModule, exists ? &module : nullptr);
        EXPECT_EQ(module.enters, exists ? 1 : 0);
        EXPECT_EQ(gui->GetEventReceiver(),
                  c.receiverIsModule ? static_cast<UI::IEventReceiver*>(&module) : &previous);
        EXPECT_EQ(gui->IsVisible(), c.shows);
        SetModule(c.id, nullptr);
    }
    g_pCurModule = nullptr;
    g_nCurModuleID = MODULE_NULL;
    g_pGUIManager = nullptr;
    gui->Release();
}

TEST(ModuleSwitchDeathTest, QuitEndsTheClient) {
    EXPECT_EXIT(
        {
            RequestModule(MODULE_QUIT);
            SwitchModule();
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
