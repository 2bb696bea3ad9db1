#include "app/main_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/module_switch.h"
#include "data/state_effect_manager.h"
#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "scene/map_file.h"
#include "scene/path_grid.h"
#include "scene/terrain.h"
#include "state/engine_handles.h"
#include "state/map_names.h"
#include "support/temp_dir.h"
#include "ui/recording_font.h"
#include "v3d/core/camera.h"
#include "v3d/scene/octree_scene_manager.h"
#include "windows/items/counter_ui.h"
#include "windows/items/cretit_exchange_ui.h"
#include "windows/items/dial_ui.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/mall.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/stall_counter_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/services/cool_down_icon.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/services/suspend_win.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/social/team_ui.h"
#include "windows/status/auto_seek_way_ui.h"
#include "windows/status/designate_ui.h"
#include "windows/status/godward_map.h"
#include "windows/status/hot_key.h"
#include "windows/status/intone_ui.h"
#include "windows/status/level_exp.h"
#include "windows/status/min_map.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/player_states.h"
#include "windows/status/rep_que_ui.h"
#include "windows/status/revive_ui.h"
#include "windows/status/status_ui.h"
#include "windows/status/system_bar.h"
#include "windows/status/system_setup_ui.h"
#include "windows/status/target_info.h"
#include "windows/status/world_map_set_ui.h"
#include "world/object_fixture.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

uint16_t U16(const Bytes& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

// The game screen's own module on the null device, with the generated avatar as its main
// player, a recording network client and text tables loaded.
class MainModuleTest : public objecttest::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        clock_.Set(100000);
        platform::SetClockSource(&clock_);
        TextTable::Instance()->Load();
        g_pNetClient = &net_;
        MainPlayer = module().registry.AddPlayer(kPlayerId, "me", 10.0f, 20.0f, 1);
        g_nMainPlayerID = kPlayerId;
        g_fCameraDistance = 15.0f;
        g_fCameraYaw = 0.0f;
        g_fBlinkAlpha = 0.95f;
        g_bBlinkFalling = true;
    }
    void TearDown() override {
        module().Release();
        g_pCurModule = nullptr;
        g_nCurModuleID = MODULE_NULL;
        g_nNextModuleID = MODULE_NULL;
        g_bSwitchModule = false;
        g_bSkipModuleEnter = false;
        g_pNetClient = nullptr;
        g_pCamera = nullptr;
        g_pMainFont = nullptr;
        g_pTerrain = nullptr;
        g_vecMapNames.clear();
        delete TextTable::Instance();
        platform::SetClockSource(nullptr);
        ObjectTest::TearDown();
    }

    static CMainModule& module() { return GetMainModule(); }
    static void SwitchTo(int32_t id) {
        RequestModule(id);
        SwitchModule();
    }
    // The requests of one type that were sent, in order.
    std::vector<Bytes> Sent(uint16_t type) const {
        std::vector<Bytes> out;
        for (const Bytes& bytes : net_.sent)
            if (bytes.size() >= 4 && U16(bytes, 2) == type) out.push_back(bytes);
        return out;
    }

    static constexpr int32_t kPlayerId = 0x0012D687;
    platform::ManualClock clock_;
    FakeNetClient net_;
};

TEST_F(MainModuleTest, EntersOnceAndEachSwitchBackSendsTheSceneEntryAndCopiesTheWalkGrid) {
    MainPlayer->experience = 50;
    MainPlayer->nextExperience = 100;
    module().entryPosition = v3d::Vector3(30.0f, 0.0f, -40.0f);
    CTerrain terrain;
    g_pTerrain = &terrain;
    std::memset(PathGrid, 7, sizeof PathGrid);
    SwitchTo(MODULE_MAIN);

    EXPECT_EQ(g_pCurModule, &module());
    EXPECT_TRUE(module().IsReady());
    EXPECT_EQ(CLevelExp::GetInstance()->GetExp(), 50u);
    EXPECT_EQ(CStatusUI::GetInstance()->GetPlayer(), MainPlayer);
    EXPECT_NE(CStateEffectManager::GetSingleton(), nullptr);
    EXPECT_EQ(MainPlayer->position.x, 30.0f);
    EXPECT_EQ(MainPlayer->position.z, -40.0f);
    EXPECT_EQ(Sent(MSG_ENTER_SCENE).size(), 1u);
    EXPECT_EQ(Sent(MSG_APPEARANCE_SHOW).size(), 1u);
    EXPECT_EQ(PathGrid[0][0], 1) << "a terrain without a map is blocked all over";
    EXPECT_EQ(PathGrid[150][150], 0);

    // The server moves the player: the scene is cleared, the loading module runs (not entered
    // again), and the game screen comes back.
    module().ClearScene();
    g_bSkipModuleEnter = true;
    MainPlayer->experience = 70;
    TargetInfo::GetInstance()->SetTarget(MainPlayer);
    module().entryPosition = v3d::Vector3(-5.0f, 0.0f, 6.0f);
    std::memset(PathGrid, 7, sizeof PathGrid);
    SwitchTo(MODULE_LOADING);
    SwitchTo(MODULE_MAIN);

    EXPECT_TRUE(module().IsReady()) << "the scene entry readies the module again";
    EXPECT_EQ(CLevelExp::GetInstance()->GetExp(), 50u) << "Enter did not run again";
    EXPECT_EQ(TargetInfo::GetInstance()->GetTarget(), MainPlayer) << "the windows keep their state";
    EXPECT_EQ(MainPlayer->position.x, -5.0f);
    EXPECT_EQ(MainPlayer->position.z, 6.0f);
    EXPECT_EQ(Sent(MSG_ENTER_SCENE).size(), 2u);
    EXPECT_EQ(Sent(MSG_APPEARANCE_SHOW).size(), 2u);
    EXPECT_EQ(PathGrid[0][0], 1);
    EXPECT_EQ(PathGrid[150][150], 0);
}

// What the game screen saves for the player (the skill bar, automatic fighting, the map markers)
// goes to the settings folder of the test's own data tree, and the content's is left as it was.
TEST_F(MainModuleTest, SavesThePlayersSettingsInItsOwnDataTreeNotInTheContent) {
    namespace fs = std::filesystem;
    const auto listing = [](const fs::path& folder) {
        std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
        if (fs::is_directory(folder))
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                files[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
        return files;
    };
    const fs::path content = testsupport::ContentDir() / "Localization/zh_cn/Settings/User";
    const auto contentBefore = listing(content);
    CTerrain terrain;
    g_pTerrain = &terrain;
    SwitchTo(MODULE_MAIN);
    module().Release();

    const auto own = listing(dir_.path() / "Localization/zh_cn/Settings/User");
    for (const char* file : {"Skill.xml", "AutoFightUI.xml", "MapViewSet.xml"})
        EXPECT_EQ(own.count(file), 1u) << file;
    EXPECT_EQ(listing(content), contentBefore);
}

TEST_F(MainModuleTest, SceneEntryCarriesTheLowIdBitsAndTheTicketZeroPadded) {
    const struct {
        const char* ticket;
        size_t length;
    } cases[] = {{"ABCDEFGHIJKLMNOPQRSTUVWXY", 25}, {"short", 5}, {"", 0}};
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticket);
        net_.sent.clear();
        std::memset(pages->loginTicket, 0, sizeof pages->loginTicket);
        std::memcpy(pages->loginTicket, c.ticket, c.length);
        module().SendEnterScene();

        const std::vector<Bytes> sent = Sent(MSG_ENTER_SCENE);
        ASSERT_EQ(sent.size(), 1u);
        const Bytes& bytes = sent[0];
        ASSERT_EQ(bytes.size(), 32u);
        EXPECT_EQ(U16(bytes, 0), 32);
        EXPECT_EQ(U16(bytes, 4), 0xD687) << "only the id's low 16 bits";
        EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 6 + static_cast<long>(c.length)), c.ticket);
        for (size_t i = 6 + c.length; i < 32; ++i) EXPECT_EQ(bytes[i], 0) << i;
        EXPECT_EQ(std::memcmp(pages->loginTicket, c.ticket, c.length), 0) << "the kept ticket stays";
    }
}

TEST_F(MainModuleTest, WalkGridCopyZeroesThePathGridAndTakesTheCoarseGrid) {
    // A 3 x 2 map with a wall sub-cell in cell (row 1, column 2) and a value-2 sub-cell, which
    // does not block, in cell (0, 0).
    MapFileContents file;
    file.header.width = 3;
    file.header.height = 2;
    std::vector<uint8_t> walk(2 * 16 * 3 * 16, 0);
    walk[(1 * 16 + 5) * 48 + 2 * 16 + 9] = 1;
    walk[3 * 48 + 4] = 2;
    file.walkGrid = walk;
    CTerrain terrain;
    terrain.ReadWalkGrid(file);
    g_pTerrain = &terrain;
    std::memset(PathGrid, 9, sizeof PathGrid);
    module().autoSeekActive = true;

    module().CopyWalkGrid();

    EXPECT_FALSE(module().autoSeekActive);
    const uint8_t* coarse = terrain.GetCoarseWalkGrid();
    int mismatches = 0;
    for (int row = 0; row < kPathGridSize; ++row) {
        for (int column = 0; column < kPathGridSize; ++column) {
            const bool inside = row < 128 && column < 128;
            const uint8_t expected = inside ? coarse[row * 128 + column] : 0;
            mismatches += PathGrid[row][column] != expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(PathGrid[1][2], 1);
    EXPECT_EQ(PathGrid[0][0], 0);
    EXPECT_EQ(PathGrid[1][1], 0);
    EXPECT_EQ(PathGrid[0][3], 1) << "cells off the map are blocked";
    EXPECT_EQ(PathGrid[127][127], 1);
    EXPECT_EQ(PathGrid[128][0], 0);
    EXPECT_EQ(PathGrid[0][199], 0);
}

TEST_F(MainModuleTest, CameraStandsRightUpAndBackAndTurnsWithTheYaw) {
    v3d::Camera* camera = scene->create_camera("main camera");
    g_pCamera = camera;
    const float pi = std::numbers::pi_v<float>;
    const struct {
        float distance, yaw;
        v3d::Vector3 expected;
    } cases[] = {
        {15.0f, 0.0f, {25.0f, 15.0f, 5.0f}},     {20.0f, 0.0f, {30.0f, 20.0f, 0.0f}},
        {15.0f, pi, {-5.0f, 15.0f, 35.0f}},      {15.0f, pi / 2, {-5.0f, 15.0f, 5.0f}},
        {15.0f, -pi / 2, {25.0f, 15.0f, 35.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " yaw " << c.yaw);
        g_fCameraDistance = c.distance;
        g_fCameraYaw = c.yaw;
        module().Render();
        const v3d::Vector3& at = camera->get_position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
        EXPECT_EQ(camera->get_target().x, 10.0f);
        EXPECT_EQ(camera->get_target().y, 0.0f);
        EXPECT_EQ(camera->get_target().z, 20.0f);
    }
}

TEST_F(MainModuleTest, FrameTimeIsTheClockSinceTheLastRenderForEveryObject) {
    CPlayer* other = module().registry.AddPlayer(7, "other", 0.0f, 0.0f, 0);
    module().Render();
    clock_.Advance(250);
    module().Render();
    EXPECT_DOUBLE_EQ(MainPlayer->frameTime, 0.25);
    EXPECT_DOUBLE_EQ(other->frameTime, 0.25);
}

// The module outlives the game it played: the next game in the process starts out of the last
// one's fight, automatic fighting, path, held button and walk to an NPC, and its first frame
// takes no time rather than all the time since the last game's last frame.
TEST_F(MainModuleTest, AReleasedModuleStartsTheNextGameAsTheFirstDid) {
    module().Render();
    module().SetCombatMode(true);
    module().ToggleAutoFight();
    module().autoSeekActive = true;
    module().buttonHeld = true;
    module().talkOnArrival = 5001;
    module().clickMarkerScale = 1.0f;
    module().Release();
    EXPECT_FALSE(module().m_bAutoAttack);
    EXPECT_FALSE(module().IsAutoFighting());
    EXPECT_FALSE(module().autoSeekActive);
    EXPECT_FALSE(module().buttonHeld);
    EXPECT_EQ(module().talkOnArrival, 0);
    EXPECT_EQ(module().ringPulse, 0.0f);
    EXPECT_EQ(module().clickMarkerScale, 0.0f);

    clock_.Advance(60000);
    MainPlayer = module().registry.AddPlayer(kPlayerId, "me", 10.0f, 20.0f, 1);
    module().Render();
    EXPECT_DOUBLE_EQ(MainPlayer->frameTime, 0.0);
}

TEST_F(MainModuleTest, SmoothedStepsGoHalfWayWithin20MsThenToTheirEnd) {
    CPlayer* late = module().registry.AddPlayer(7, "late", 0.0f, 0.0f, 0);
    CPlayer* idle = module().registry.AddPlayer(8, "idle", 3.0f, 3.0f, 0);
    auto pend = [&](CGameObject* object, uint32_t age) {
        object->stepStart = v3d::Vector3(1.0f, 0.0f, 2.0f);
        object->stepOffset = v3d::Vector3(2.0f, 0.0f, -4.0f);
        object->stepEnd = v3d::Vector3(3.0f, 0.0f, -2.0f);
        object->stepStartTime = platform::timeGetTime() - age;
        object->stepPending = 1;
    };
    pend(MainPlayer, 20);
    pend(late, 21);

    module().Update20ms();

    EXPECT_EQ(MainPlayer->position.x, 2.0f);
    EXPECT_EQ(MainPlayer->position.z, 0.0f);
    EXPECT_EQ(MainPlayer->stepPending, 1);
    EXPECT_EQ(late->position.x, 3.0f);
    EXPECT_EQ(late->position.z, -2.0f);
    EXPECT_EQ(late->stepPending, 0);
    EXPECT_EQ(late->stepStart.x, 0.0f);
    EXPECT_EQ(late->stepOffset.z, 0.0f);
    EXPECT_EQ(late->stepEnd.x, 0.0f);
    EXPECT_EQ(idle->position.x, 3.0f);
    EXPECT_EQ(idle->position.z, 3.0f);
}

TEST_F(MainModuleTest, BannersShowWhileAutoSeekOrAutoFightRuns) {
    RecordingFont font;
    g_pMainFont = &font;
    g_fBlinkAlpha = 0.75f;
    const std::wstring seek = TextTable::Instance()->GetMessage("AutoSeekwayText");
    const std::wstring fight = TextTable::Instance()->GetMessage("AutoRunText");
    ASSERT_NE(seek, fight);

    module().Render();
    EXPECT_TRUE(font.drawn.empty());

    module().autoSeekActive = true;
    module().SetAutoFighting(true);
    module().Render();
    ASSERT_EQ(font.drawn.size(), 4u);
    const struct {
        const std::wstring& text;
        int left, top;
        float r, g, b, a;
    } expected[] = {{seek, 392, 266, 0, 0, 0, 0.55f},
                    {seek, 391, 265, 1, 1, 0, 0.75f},
                    {fight, 392, 266, 0, 0, 0, 0.55f},
                    {fight, 391, 265, 1, 0, 0, 0.75f}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const RecordingFont::Drawn& d = font.drawn[i];
        EXPECT_EQ(d.text, expected[i].text);
        EXPECT_EQ(d.rect.left, expected[i].left);
        EXPECT_EQ(d.rect.top, expected[i].top);
        EXPECT_FLOAT_EQ(d.r, expected[i].r);
        EXPECT_FLOAT_EQ(d.g, expected[i].g);
        EXPECT_FLOAT_EQ(d.b, expected[i].b);
        EXPECT_FLOAT_EQ(d.a, expected[i].a);
    }
}

TEST_F(MainModuleTest, MapNameTextFallsBackToOfflineOutsideTheList) {
    g_vecMapNames = {"Athens", "Sparta"};
    TextTable* texts = TextTable::Instance();
    const std::wstring offline = texts->GetMessage("Offline");
    const struct {
        int32_t index;
        std::wstring expected;
    } cases[] = {{0, texts->GetMessage("Athens")},
                 {1, texts->GetMessage("Sparta")},
                 {2, offline},
                 {-1, offline},
                 {INT32_MIN, offline},
                 {1000, offline}};
    ASSERT_NE(cases[0].expected, offline);
    for (const auto& c : cases) {
        EXPECT_EQ(GetMapNameText(c.index), c.expected) << c.index;
        EXPECT_EQ(g_strMapNameText, c.expected) << c.index;
    }
}

TEST_F(MainModuleTest, CombatModePulsesTheRingOnlyWhenSwitchedOn) {
    module().ringPulse = 1.0f;
    module().SetCombatMode(true);
    EXPECT_TRUE(module().m_bAutoAttack);
    EXPECT_EQ(module().ringPulse, 2.0f);
    module().ringPulse = 1.4f;
    module().SetCombatMode(true);
    EXPECT_EQ(module().ringPulse, 1.4f) << "already on: no new pulse";
    module().SetCombatMode(false);
    EXPECT_FALSE(module().m_bAutoAttack);
    EXPECT_EQ(module().ringPulse, 1.4f);
}

TEST_F(MainModuleTest, AutoFightToggleAnchorsAtThePlayerAndDropsTheTarget) {
    CPlayer* other = module().registry.AddPlayer(7, "other", 0.0f, 0.0f, 0);
    MainPlayer->SetTarget(other);
    module().autoSeekActive = true;
    module().buttonHeld = true;
    module().autoFightCounter = 6;

    module().ToggleAutoFight();

    EXPECT_TRUE(module().IsAutoFighting());
    EXPECT_FALSE(module().autoSeekActive);
    EXPECT_FALSE(module().buttonHeld);
    EXPECT_EQ(module().autoFightCounter, 0);
    EXPECT_EQ(module().anchor.x, 10.0f);
    EXPECT_EQ(module().anchor.z, 20.0f);
    EXPECT_EQ(MainPlayer->GetTarget(), nullptr);
    module().ToggleAutoFight();
    EXPECT_FALSE(module().IsAutoFighting());
}

TEST_F(MainModuleTest, BlinkFallsToItsLowEndThenRisesToItsHighEnd) {
    int turnedUp = -1;
    int turnedDown = -1;
    for (int step = 1; step <= 80 && turnedDown < 0; ++step) {
        const bool falling = g_bBlinkFalling;
        module().TickUI();
        if (falling && !g_bBlinkFalling) {
            turnedUp = step;
            EXPECT_LE(g_fBlinkAlpha, 0.3f + 1e-5f);
        }
        if (!falling && g_bBlinkFalling) {
            turnedDown = step;
            EXPECT_GE(g_fBlinkAlpha, 0.95f - 1e-5f);
        }
    }
    EXPECT_EQ(turnedUp, 33) << "0.95 - 33 x 0.02 reaches 0.29";
    EXPECT_EQ(turnedDown, 66);
}

TEST_F(MainModuleTest, LostConnectionRequestsTheDisconnectModule) {
    module().TickUI();
    EXPECT_FALSE(g_bSwitchModule);
    net_.state = INetClient::kStateLost;
    module().TickUI();
    EXPECT_TRUE(g_bSwitchModule);
    EXPECT_EQ(g_nNextModuleID, MODULE_DISCONNECT);
}

// A lost connection in the game before the game's own box exists: the system's box tells the
// player and the client's loop is asked to end; the process itself goes on.
TEST_F(MainModuleTest, ALostConnectionInTheGameShowsTheDisconnectBoxAndQuits) {
    SwitchTo(MODULE_MAIN);
    net_.state = INetClient::kStateLost;
    platform::MessageBoxRecorder recorder;
    platform::SetMessageBoxService(&recorder);
    module().TickUI();
    SwitchModule();
    platform::SetMessageBoxService(nullptr);
    EXPECT_EQ(g_nCurModuleID, MODULE_DISCONNECT);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "\u63d0\u793a");
    EXPECT_EQ(recorder.boxes[0].text, "\u4e0e\u670d\u52a1\u5668\u65ad\u5f00\u8fde\u63a5");
    bool quit = false;
    platform::WindowMessage message{};
    while (platform::PeekMessage(message)) quit = quit || message.message == platform::WM_QUIT;
    EXPECT_TRUE(quit);
    GetModule(MODULE_DISCONNECT)->Release();
}

TEST_F(MainModuleTest, InterfaceStepsRunTheCoolDownsAndAgeTheWaitingRequests) {
    SwitchTo(MODULE_MAIN);
    // A window that finds no layout here (the bags, the god-skill bar, automatic fighting) is
    // inert: its sweeps are not stepped.
    struct Owned {
        CoolDownIcon* icon;
        const GameWindowBase* window;
    };
    const Owned owned[] = {{&NewGodSkillUI::GetInstance()->coolDown, NewGodSkillUI::Find()},
                           {&NewSkillUI::GetInstance()->coolDowns[15], NewSkillUI::Find()},
                           {&AutoFightUI::GetInstance()->coolDowns[8], AutoFightUI::Find()}};
    for (const Owned& o : owned) {
        o.icon->SetDuration(1.0f);
        o.icon->Start(0);
    }
    auto* text = new PendingRequestText();
    text->Set("friend", "me", "team?");
    module().pendingRequests->push(new PendingRequest(text, 4));

    clock_.Advance(1100);
    module().TickUI();
    for (const Owned& o : owned)
        EXPECT_EQ(o.icon->IsFlashing(), !o.window->IsInert()) << "84 steps of 12 ms have passed";
    EXPECT_EQ(module().pendingRequests->size(), 1u);
    EXPECT_TRUE(SystemBar::GetInstance()->IsRequestButtonShown());

    clock_.Advance(60000);
    module().TickUI();
    EXPECT_TRUE(module().pendingRequests->empty());
    EXPECT_FALSE(SystemBar::GetInstance()->IsRequestButtonShown());
}

TEST_F(MainModuleTest, MapMarkersFollowCampAndUseAtTheMarkerPeriod) {
    auto monster = [&](int32_t id, uint8_t camp, bool inUse) {
        auto* object = new CGameObject();
        object->kind = OBJECT_MONSTER;
        object->Create();
        object->SetID(id);
        object->faction = camp;
        object->active = inUse;
        object->SetPosition(static_cast<float>(id - 10000), 1.0f);
        module().registry.AddMonster(object);
        return object;
    };
    MainPlayer->faction = 1;
    CGameObject* same = monster(10001, 1, true);
    CGameObject* neutral = monster(10002, 2, true);
    CGameObject* other = monster(10003, 0, true);
    CGameObject* unused = monster(10004, 0, false);
    auto npc = [&](int32_t id, bool inUse) {
        auto* object = new CGameObject();
        object->kind = OBJECT_NPC;
        object->Create();
        object->SetID(id);
        object->active = inUse;
        object->SetPosition(12.0f, 18.0f);
        module().registry.AddNPC(object);
        return object;
    };
    CGameObject* seller = npc(5001, true);
    CGameObject* pooled = npc(5002, false);
    CMinMap* mini = CMinMap::GetInstance();
    CWorldMapSetUI* world = CWorldMapSetUI::GetInstance();
    for (MapMarkers* map : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)}) {
        for (MapMarkers::Kind kind :
             {MapMarkers::kSameCampMonster, MapMarkers::kMonster, MapMarkers::kOtherCampMonster})
            map->SetOption(kind, true);
        map->AddSameCampMonsterMarker(same);
        map->AddMonsterMarker(neutral);
        map->AddOtherCampMonsterMarker(other);
        map->AddOtherCampMonsterMarker(unused);
        map->AddNpcMarker(seller);
        map->AddNpcMarker(pooled);
    }
    mini->lastMarkerStep = static_cast<int32_t>(static_cast<uint32_t>(platform::WinClock()) -
                                                static_cast<uint32_t>(mini->markerPeriod) + 1);
    module().TickUI();
    EXPECT_FALSE(mini->FindMarker(MapMarkers::kSameCampMonster, 10001)->shown) << "the period has not passed";

    clock_.Advance(1);
    module().TickUI();
    EXPECT_EQ(mini->lastMarkerStep, platform::WinClock());
    for (MapMarkers* map : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)}) {
        EXPECT_TRUE(map->FindMarker(MapMarkers::kSameCampMonster, 10001)->shown);
        EXPECT_EQ(map->FindMarker(MapMarkers::kSameCampMonster, 10001)->x, 1.0f);
        EXPECT_TRUE(map->FindMarker(MapMarkers::kMonster, 10002)->shown);
        EXPECT_TRUE(map->FindMarker(MapMarkers::kOtherCampMonster, 10003)->shown);
        EXPECT_FALSE(map->FindMarker(MapMarkers::kOtherCampMonster, 10004)->shown);
        // Only NPCs in use are placed, on the world map as on the mini map.
        EXPECT_TRUE(map->FindMarker(MapMarkers::kNpc, 5001)->shown);
        EXPECT_FALSE(map->FindMarker(MapMarkers::kNpc, 5002)->shown);
    }
}

TEST_F(MainModuleTest, EnteringAgainAfterTheReleaseMakesEveryWindowAfresh) {
    MainPlayer->experience = 50;
    SwitchTo(MODULE_MAIN);
    CSpecialMsgUI::Find()->AddMessage(PERSONAL_MSG_OTHER, L"from the first game");
    module().Release();
    EXPECT_EQ(CSpecialMsgUI::Find(), nullptr);

    MainPlayer = module().registry.AddPlayer(kPlayerId, "me", 10.0f, 20.0f, 1);
    MainPlayer->experience = 80;
    module().Enter();
    ASSERT_NE(CSpecialMsgUI::Find(), nullptr);
    EXPECT_TRUE(CSpecialMsgUI::Find()->GetLines().empty());
    EXPECT_EQ(CLevelExp::Find()->GetExp(), 80u);
    EXPECT_NE(CGodwardMap::Find(), nullptr) << "each window was made again";
}

TEST_F(MainModuleTest, ReleaseLeavesNoWindowObjectOrManager) {
    SwitchTo(MODULE_MAIN);
    ASSERT_TRUE(ItemBagsUI::HasInstance());
    // Windows the login stage made go too.
    HotKey::GetInstance();
    MessageBoxUI::GetInstance();
    module().pendingRequests->push(new PendingRequest(new PendingRequestText(), 13));
    testsupport::ScopedTempDir dir;
    CChatUI::GetInstance()->chatLogFile = std::fopen((dir.path() / "Histroy.log").c_str(), "at+");
    module().Release();

    EXPECT_EQ(module().pendingRequests, nullptr);
    EXPECT_EQ(dir.Read("Histroy.log").size(), 42u) << "the log ends with the end-of-game banner";

    EXPECT_FALSE(module().IsReady());
    EXPECT_EQ(MainPlayer, nullptr);
    EXPECT_TRUE(module().registry.Objects().empty());
    EXPECT_EQ(CStateEffectManager::GetSingleton(), nullptr);
    EXPECT_FALSE(CLoginModuleManager::HasInstance());
    const bool alive[] = {
        CLevelExp::HasInstance(),        CPlayerStates::HasInstance(),   CDialUI::HasInstance(),
        CConsortiaUI::HasInstance(),     CMall::HasInstance(),           StorageUI::HasInstance(),
        CNpcFun::HasInstance(),          ItemBagsUI::HasInstance(),      TradeUI::HasInstance(),
        ItemViewUI::HasInstance(),       NewSkillUI::HasInstance(),      NewGodSkillUI::HasInstance(),
        CChatBubbleUI::HasInstance(),    CChatUI::HasInstance(),         CStatusUI::HasInstance(),
        CRelationUI::HasInstance(),      CTeamUI::HasInstance(),         CMinMap::HasInstance(),
        CGodwardMap::HasInstance(),      CSystemSetupUI::HasInstance(),  CSuspendWin::HasInstance(),
        SystemBar::HasInstance(),        TargetInfo::HasInstance(),      CSkillViewWindowUI::HasInstance(),
        CAutoSeekWayUI::HasInstance(),   CPersonalInfoUI::HasInstance(), HandUI::HasInstance(),
        PickupDropsUI::HasInstance(),    NPCTalkUI::HasInstance(),       NPCTradeUI::HasInstance(),
        CounterUI::HasInstance(),        StallSellUI::HasInstance(),     StallBuyUI::HasInstance(),
        StallCounterUI::HasInstance(),   ItemCounterUI::HasInstance(),   EquipForgeUI::HasInstance(),
        CretitExchangeUI::HasInstance(), CIntoneUI::HasInstance(),       CWorldMapSetUI::HasInstance(),
        ReviveUI::HasInstance(),         DesignateUI::HasInstance(),     AutoFightUI::HasInstance(),
        CRepQueUI::HasInstance(),        CSpecialMsgUI::HasInstance(),   HotKey::HasInstance(),
        MessageBoxUI::HasInstance()};
    for (size_t i = 0; i < std::size(alive); ++i) EXPECT_FALSE(alive[i]) << "window " << i;
}

}  // namespace
