/*
 * Feeds messages built by the peer helpers to the login stage's handler and checks the state they
 * leave behind. A test fills the fixture's PlayerState or passes plain values, Receive wraps the
 * resulting bytes in a NetPacket for HandleLoginMessage, and the assertions read the main player,
 * the scene registry, the module-switch globals and the windows. Much of that state is global or
 * held in singletons, so SetUp puts it at known values and the tests destroy the windows they
 * create. The item table is loaded before messages that name items arrive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/loading_module.h"
#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "effects/spell_instance.h"
#include "handlers/game_parameters_case.h"
#include "handlers/self_property_case.h"
#include "login/login_handler.h"
#include "login/login_module_manager.h"
#include "login/self_info_case.h"
#include "peer/game_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "support/temp_dir.h"
#include "ui/gui_container.h"
#include "ui/gui_manager.h"
#include "ui/ilua_system.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/status/personal_info_ui.h"
#include "world/animation_state.h"
#include "world/player.h"
#include "world/trade.h"

namespace {

// The handlers run as the script host sees them: each script event the GUI fires is the name
// of the handler bound to it.
class RecordingScripts : public ILUASystem {
public:
    // Keeps the chunk instead of running it and reports 0, so a test can compare both which events
    // fired and in what order.
    int32_t DoString(const char* chunk) override {
        runs.emplace_back(chunk);
        return 0;
    }
    std::vector<std::string> runs;
};

// The main player as the role page makes it, in the game, with the sample item table.
class PlayerMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The localization root comes first because the item table loaded below is found through
        // it.
        sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
        // Capturing and discarding standard output keeps the loader's trace out of the test log.
        testing::internal::CaptureStdout();
        ItemManager::Instance()->Load();
        testing::internal::GetCapturedStdout();
        // The main player begins with id 0 and no name; the id 1234 and the name Hero arrive later
        // with the self info message.
        MainPlayer = registry().AddPlayer(0, "", 0.0f, 0.0f, 1);
        g_nCurModuleID = MODULE_MAIN;
        // The messages here use maps 0 and 1, so a start value of 1000 shows whether a handler
        // really wrote the index.
        g_nMapIndex = 1000;
        g_bSkipModuleEnter = false;
        g_bSwitchModule = false;
        g_nNextModuleID = MODULE_NULL;
        g_bMainPlayerFirstEntry = false;
        g_bSelfPropertySeen = false;
        player.role.name = "Hero";
        player.role.sex = 1;
        player.role.camp = 1;
        player.role.profession = 2;
        player.role.level = 1;
        player.role.hair = 3;
        player.role.face = 4;
        player.roleId = 77;
        // The server id becomes the player's object id and the role id is kept apart from it; 1234
        // and 77 differ so that a mix-up shows.
        player.serverId = 1234;
        player.mapIndex = 1;
        // These coordinates are exact in binary floating point, so the tests can compare them with
        // plain equality after the trip through a message.
        player.x = 12.5f;
        player.y = 0.5f;
        player.z = -20.0f;
        player.maxHp = 300;
        player.maxMp = 200;
    }
    void TearDown() override {
        registry().ReleaseAll();
        ItemManager::Release();
        g_nCurModuleID = MODULE_NULL;
        g_bSkipModuleEnter = false;
        g_bSwitchModule = false;
        // A self info message moves the login stage to LOGIN_PAGE_ENTER_GAME, so the page is put
        // back for the next test.
        CLoginModuleManager::GetInstance()->SetPage(LOGIN_PAGE_LOGIN);
    }

    static SceneRegistry& registry() { return GetMainModule().registry; }
    // Offers the message to the login stage as the pump would; what the stage answered.
    static int Receive(const std::vector<uint8_t>& bytes) {
        // The length is narrowed to 16 bits, so a message must stay below 65536 bytes. The bytes
        // outlive the packet, which exists only for this call.
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        return HandleLoginMessage(&packet);
    }
    // Receive with the trace captured.
    static std::string ReceiveLogged(const std::vector<uint8_t>& bytes) {
        testing::internal::CaptureStdout();
        // A fatal assertion cannot be used in a function that returns a value. EXPECT also lets
        // the capture below end when the answer is wrong.
        EXPECT_EQ(Receive(bytes), 1);
        return testing::internal::GetCapturedStdout();
    }
    static int32_t EquippedId(int32_t position) {
        const ItemRecord* item = MainPlayer->GetEquipment(position);
        // An empty position and a record without a base item both give 0, so a test can check for
        // nothing worn without touching a null pointer.
        return item && item->base ? item->base->id : 0;
    }

    // The sender's view of the player, from which the messages are built. Each test runs on a new
    // fixture object, so its changes do not carry over.
    peer::PlayerState player;
};

TEST_F(PlayerMessagesTest, SelfInfoMakesTheMainPlayerAndEndsTheLoginStage) {
    // The index is the equipment position: entry 3 comes out at EQUIP_BODY and entry 0 at
    // EQUIP_HEAD.
    player.worn[3] = peer::WornItem{2190};
    player.worn[0] = peer::WornItem{2500};
    player.firstEntry = true;
    ASSERT_EQ(Receive(peer::SelfInfo(player)), 1);

    EXPECT_EQ(MainPlayer->GetID(), 1234);
    EXPECT_EQ(g_nMainPlayerID, 1234);
    EXPECT_EQ(MainPlayer->roleId, 77);
    EXPECT_STREQ(MainPlayer->name, "Hero");
    EXPECT_EQ(MainPlayer->sex, 1);
    EXPECT_EQ(MainPlayer->faction, 1);
    EXPECT_EQ(MainPlayer->playerClass, 2);
    EXPECT_EQ(MainPlayer->hair, 3);
    EXPECT_EQ(MainPlayer->appearance, 4);
    EXPECT_EQ(MainPlayer->maxHp, 300);
    // The fixture gives only the maximum of 200, and the player is expected to start with full MP.
    EXPECT_EQ(MainPlayer->mp, 200);
    EXPECT_EQ(MainPlayer->nextExperience, 100);
    EXPECT_EQ(g_nMapIndex, 1);
    EXPECT_EQ(MainPlayer->mapId, 1);
    EXPECT_EQ(MainPlayer->GetPosition().x, 12.5f);
    EXPECT_EQ(MainPlayer->GetPosition().z, -20.0f);
    // The main module keeps its own copy of the arrival point, height included, so both copies
    // must follow the message.
    EXPECT_EQ(GetMainModule().entryPosition.x, 12.5f);
    EXPECT_EQ(GetMainModule().entryPosition.y, 0.5f);
    EXPECT_EQ(GetMainModule().entryPosition.z, -20.0f);
    EXPECT_EQ(EquippedId(EQUIP_BODY), 2190);
    EXPECT_EQ(EquippedId(EQUIP_HEAD), 2500);
    EXPECT_EQ(MainPlayer->GetEquipment(EQUIP_BODY)->bind, 1);
    EXPECT_EQ(CLoginModuleManager::GetInstance()->GetPage(), LOGIN_PAGE_ENTER_GAME);
    EXPECT_TRUE(g_bMainPlayerFirstEntry);
}

// A run may enter the world more than once (an entry that timed out, then another role): each
// entry's own message says whether it is the role's first.
TEST_F(PlayerMessagesTest, SelfInfoTellsTheFirstEntryOfEachEntry) {
    // Going from true to false and back catches a handler that only sets the flag and leaves it
    // standing from an earlier entry.
    for (const bool first : {true, false, true, false}) {
        player.firstEntry = first;
        ReceiveLogged(peer::SelfInfo(player));
        EXPECT_EQ(g_bMainPlayerFirstEntry, first);
    }
}

TEST_F(PlayerMessagesTest, SelfInfoEquipmentStopsAtTheMessageEnd) {
    // Entries travel in order of position, so the head at 0 comes before the body at 3 and the cut
    // below falls in the body's entry.
    player.worn[0] = peer::WornItem{2500};
    player.worn[3] = peer::WornItem{2190};
    player.firstEntry = false;
    std::vector<uint8_t> bytes = peer::SelfInfo(player);
    // The mask still names two entries; only the first arrived whole.
    bytes.resize(bytes.size() - 1);
    // The message begins with its own 16-bit size. Rewriting it to the shortened length leaves the
    // mask as the only thing that disagrees with the bytes.
    const uint16_t size = static_cast<uint16_t>(bytes.size());
    std::memcpy(bytes.data(), &size, sizeof size);
    const std::string log = ReceiveLogged(bytes);
    EXPECT_NE(log.find("names more entries"), std::string::npos) << log;
    EXPECT_EQ(EquippedId(EQUIP_HEAD), 2500);
    EXPECT_EQ(EquippedId(EQUIP_BODY), 0);
    // The short equipment list does not cost the player the rest of the message: the id is still
    // taken.
    EXPECT_EQ(MainPlayer->GetID(), 1234);
    EXPECT_FALSE(g_bMainPlayerFirstEntry);
}

TEST_F(PlayerMessagesTest, SelfPropertyReplacesThePropertyBlock) {
    player.speed = 0.25f;
    player.role.level = 9;
    player.experience = 4321;
    player.duty = 2;
    player.money = 999;
    std::vector<uint8_t> bytes = peer::SelfProperty(player);
    // A name that fills its field without a terminator.
    std::memset(bytes.data() + 4, 'N', 32);
    ASSERT_EQ(Receive(bytes), 1);
    // The name field holds 32 bytes and the message fills them all, so the last N gives way to the
    // terminator and 31 remain.
    EXPECT_EQ(std::string(MainPlayer->name), std::string(31, 'N'));
    EXPECT_EQ(MainPlayer->speed, 0.25f);
    EXPECT_EQ(MainPlayer->level, 9);
    EXPECT_EQ(MainPlayer->experience, 4321);
    EXPECT_EQ(MainPlayer->duty, 2);
    EXPECT_EQ(MainPlayer->money, 999);
    EXPECT_EQ(MainPlayer->hp, 300);
    EXPECT_EQ(MainPlayer->mp, 200);
    EXPECT_EQ(MainPlayer->hair, 3);
    EXPECT_EQ(MainPlayer->faction, 1);
    EXPECT_EQ(MainPlayer->playerClass, 2);
    EXPECT_EQ(MainPlayer->mapId, 1);
    EXPECT_EQ(MainPlayer->GetPosition().z, -20.0f);
}

// The character sheet shows the player's own record and each level-up as they arrive, shown or
// not.
TEST_F(PlayerMessagesTest, TheSheetIsRedrawnForTheOwnRecordAndLevelUps) {
    // The sheet must exist before the messages arrive to count its redraws. It is not shown here,
    // which must make no difference.
    CPersonalInfoUI* sheet = CPersonalInfoUI::GetInstance();
    ASSERT_EQ(Receive(peer::SelfInfo(player)), 1);
    ASSERT_EQ(Receive(peer::SelfProperty(player)), 1);
    // One redraw for the two messages together, so the count of 2 below belongs to the level-up
    // alone.
    EXPECT_EQ(sheet->GetRefreshes(), 1);
    testing::internal::CaptureStdout();
    // The values are the object id, the new level 2 and the experience needed next, 250; the last
    // two are HP and MP.
    ASSERT_EQ(Receive(peer::Upgrade({1234, 2, 250, 120, 300, 200})), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(sheet->GetRefreshes(), 2);
    EXPECT_EQ(MainPlayer->level, 2);
    EXPECT_EQ(MainPlayer->nextExperience, 250);
    CPersonalInfoUI::DestroyInstance();
}

// A position or pace the world cannot hold never reaches it: the player stays where it stood
// with the rest of its data taken, and a scene change that cannot be entered is not made.
TEST_F(PlayerMessagesTest, PositionsTheWorldCannotHoldAreNotTaken) {
    ASSERT_EQ(Receive(peer::SelfInfo(player)), 1);
    // Copies the good player and spoils one value, so each case fails for a single reason.
    // Experience 777 marks the copy and shows whether the rest of the message was taken.
    const auto bad = [this](auto change) {
        peer::PlayerState p = player;
        p.experience = 777;
        change(p);
        return p;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> message;
        bool restTaken;
    } cases[] = {
        {"own data, x no number", peer::SelfInfo(bad([](auto& p) { p.x = NAN; })), true},
        {"own data, y past the bound", peer::SelfInfo(bad([](auto& p) { p.y = 512.5f; })), true},
        {"own data, z infinite", peer::SelfInfo(bad([](auto& p) { p.z = -INFINITY; })), true},
        {"property block, z no number", peer::SelfProperty(bad([](auto& p) { p.z = NAN; })), true},
        {"property block, x far off", peer::SelfProperty(bad([](auto& p) { p.x = -1e7f; })), true},
        {"property block, speed no number", peer::SelfProperty(bad([](auto& p) { p.speed = NAN; })), true},
        {"property block, speed below 0", peer::SelfProperty(bad([](auto& p) { p.speed = -0.18f; })), true},
        {"property block, speed far off", peer::SelfProperty(bad([](auto& p) { p.speed = 1e30f; })), true},
        {"scene change, x no number", peer::SceneChange(1234, 0, NAN, 0.0f, 2.0f), false},
        {"scene change, y far off", peer::SceneChange(1234, 0, 1.0f, 1e30f, 2.0f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each case, so a 777 found afterwards came from this message and not from
        // the one before.
        MainPlayer->experience = 0;
        const std::string log = ReceiveLogged(c.message);
        EXPECT_NE(log.find("off the world"), std::string::npos) << log;
        // A scene change carries no experience, so its cases expect the 0 just written to remain.
        EXPECT_EQ(MainPlayer->experience, c.restTaken ? 777 : 0);
        EXPECT_EQ(MainPlayer->GetPosition().x, 12.5f);
        EXPECT_EQ(MainPlayer->GetPosition().z, -20.0f);
        // 0.18 is the pace held before the bad messages. The property cases with a bad speed must
        // keep it just as those with a bad position do.
        EXPECT_EQ(MainPlayer->speed, 0.18f);
        EXPECT_EQ(GetMainModule().entryPosition.x, 12.5f);
        EXPECT_EQ(GetMainModule().entryPosition.y, 0.5f);
        EXPECT_EQ(MainPlayer->mapId, 1);
        EXPECT_FALSE(g_bSwitchModule);
    }
}

TEST_F(PlayerMessagesTest, LevelOneEventsGoWithTheFirstPropertyBlockOnly) {
    UI::GUIManager* gui = UI::GUIManager::Instance();
    RecordingScripts scripts;
    gui->SetScriptSystem(&scripts);
    g_pGUIManager = gui;
    UI::GUIContainer* listener = gui->AddContainer(UI::GUIRect{0, 10, 0, 10}, nullptr, 1);
    // The event numbers are bound to readable names, and RecordingScripts gets those names as
    // chunks, so the expected runs can be written as words.
    listener->BindScriptEvent(100, "levelup");
    listener->BindScriptEvent(101, "first");

    // With a first entry, two blocks at level 1 give "first" and then "levelup" once, since the
    // second block is no longer the first. Without a first entry only "levelup" runs. Levels 2 and
    // then 1 run nothing: the level 2 block was the first, so the later level 1 comes too late.
    const struct {
        bool firstEntry;
        std::vector<uint8_t> levels;  // one property block each, in order
        std::vector<std::string> runs;
    } cases[] = {
        {true, {1, 1}, {"first", "levelup"}},
        {false, {1}, {"levelup"}},
        {true, {2, 1}, {}},
    };
    for (const auto& c : cases) {
        // Makes the next property block count as the first again; without this only the first case
        // could fire events.
        g_bSelfPropertySeen = false;
        g_bMainPlayerFirstEntry = c.firstEntry;
        scripts.runs.clear();
        for (uint8_t level : c.levels) {
            player.role.level = level;
            Receive(peer::SelfProperty(player));
        }
        EXPECT_EQ(scripts.runs, c.runs) << c.firstEntry << " " << c.levels.size();
    }
    gui->ReleaseAll();
    // The recorder is a local of this test, so the manager must let go of it before the test
    // returns.
    gui->SetScriptSystem(nullptr);
    g_pGUIManager = nullptr;
}

TEST_F(PlayerMessagesTest, InGameValuesReachTheNamedObjectOnly) {
    CPlayer* other = registry().AddPlayer(7, "other", 0.0f, 0.0f, 0);
    // The maximums of 100 HP and 50 MP are the limits the cases run into. The loop below resets
    // the other values but not these.
    other->maxHp = 100;
    other->maxMp = 50;
    other->hp = 10;
    other->mp = 10;
    // Captures by reference and reads the player on each call, so it gives the values after the
    // latest message.
    auto values = [&] { return std::vector<int32_t>{other->level, other->hp, other->mp, other->duty}; };
    // The level-up sends 500 HP, which is cut to the maximum of 100, while its 20 MP fits. The MP
    // message sends 80 and is cut to 50. Id 8 belongs to nobody, so player 7 keeps its start
    // values.
    const struct {
        const char* what;
        std::vector<uint8_t> message;
        std::vector<int32_t> after;  // level, HP, MP, duty
    } cases[] = {
        {"level-up", peer::Upgrade({7, 5, 0, 0, 500, 20}), {5, 100, 20, 0}},
        {"HP and MP", peer::Resune(7, 40, 45), {0, 40, 45, 0}},
        {"MP clamped", peer::UpdateMp(7, 80), {0, 10, 50, 0}},
        {"guild duty", peer::CdInfo({7, "Guild", 1, 1, 3, 9}), {0, 10, 10, 3}},
        {"unknown id", peer::Resune(8, 40, 45), {0, 10, 10, 0}},
    };
    for (const auto& c : cases) {
        // In both modules the message is answered with 1, but only MODULE_MAIN applies it; during
        // loading the values must stay as they were.
        for (int32_t module : {MODULE_LOADING, MODULE_MAIN}) {
            // The reset before each message keeps the cases independent, so the order of the table
            // does not matter.
            other->level = 0;
            other->hp = 10;
            other->mp = 10;
            other->duty = 0;
            g_nCurModuleID = module;
            testing::internal::CaptureStdout();
            EXPECT_EQ(Receive(c.message), 1) << c.what;
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(values(), module == MODULE_MAIN ? c.after : std::vector<int32_t>({0, 10, 10, 0}))
                << c.what;
        }
    }
}

TEST_F(PlayerMessagesTest, GuildTitleInfoSetsTheTitleFlagsAndTheHeadTitle) {
    testing::internal::CaptureStdout();
    // The head title contains a word from the text table, so the table must be loaded before the
    // guild message is handled.
    TextTable::Instance()->Load();
    testing::internal::GetCapturedStdout();
    CPlayer* other = registry().AddPlayer(7, "other", 0.0f, 0.0f, 0);
    ReceiveLogged(peer::CdInfo({7, "Lions", 1, 0, 3, 9}));
    // The values after the name land in this order: title flag 1, shown 0, duty 3 and current
    // title id 9.
    EXPECT_EQ((std::vector<int32_t>{other->guildTitleFlag, other->titleList.shown, other->duty,
                                    other->titleList.currentId}),
              (std::vector<int32_t>{1, 0, 3, 9}));
    const std::wstring title =
        L"\u3010Lions-" + std::wstring(TextTable::Instance()->GetMessage("G3")) + L"\u3011";
    // The player keeps narrow text, so the expected wide title, guild name and G3 word between
    // corner brackets, is converted to the ANSI code page before comparing.
    EXPECT_EQ(std::string(other->GetTitleText()), platform::WideToAnsiText(title));

    // The second message swaps the two flags and empties the name, which must clear the guild
    // title instead of leaving Lions in place.
    ReceiveLogged(peer::CdInfo({7, "", 0, 1, 0, 0}));
    EXPECT_EQ(other->titleList.shown, 1);
    EXPECT_STREQ(other->guildTitle, "");
    // The fixture releases only the item table, so the text table loaded here is removed here.
    delete TextTable::Instance();
}

TEST_F(PlayerMessagesTest, ParametersAreKeptAndBagsClaimed) {
    std::array<uint8_t, 220> block;
    // Multiplying by 7 keeps the 220 bytes distinct modulo 256, so a shifted or dropped byte
    // shows. Index 36 gives 253, and index 37 gives 260, stored as 4.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 1);
    ASSERT_EQ(Receive(peer::Paramater(block)), 1);
    EXPECT_EQ(g_GameParameters, block);
    const std::string log = ReceiveLogged(peer::Kitbag(2));
    EXPECT_NE(log.find("MSG_KITBAG"), std::string::npos) << log;
}

TEST_F(PlayerMessagesTest, SceneChangeClearsTheSceneAndAsksForTheLoadingModule) {
    ASSERT_EQ(Receive(peer::SelfInfo(player)), 1);
    CPlayer* other = registry().AddPlayer(7, "other", 0.0f, 0.0f, 0);
    // The target is about to be released with the old scene, so the main player must drop it or be
    // left with a dangling pointer.
    MainPlayer->SetTarget(other);

    // For another player: nothing happens.
    ReceiveLogged(peer::SceneChange(7, 0, 1.0f, 0.0f, 2.0f));
    // Both players are still registered, which shows that the id is compared before anything is
    // cleared.
    EXPECT_EQ(registry().Objects().size(), 2u);
    EXPECT_FALSE(g_bSwitchModule);

    // The move finds the player walking, half a step on its way, and casting.
    SetState(MainPlayer, STATE_MOVE);
    MainPlayer->remainingDistance = 5.0f;
    // Starts a smoothed step of 0.3 on x and z, which would move the player later if the scene
    // change left it pending.
    MainPlayer->BeginStep(0.3f, 0.0f, 0.3f);
    SpellInstance cast;
    MainPlayer->castSpell = &cast;

    const std::string log = ReceiveLogged(peer::SceneChange(1234, 0, -30.0f, 0.0f, 40.0f));
    EXPECT_NE(log.find("MSG_SCENE_CHANGE MapID=0"), std::string::npos) << log;
    EXPECT_EQ(MainPlayer->state, STATE_STAND);
    EXPECT_EQ(MainPlayer->remainingDistance, 0.0f);
    EXPECT_EQ(MainPlayer->castSpell, nullptr);
    // The cast lives in this test's frame, while the player is released later in TearDown.
    // Clearing the pointer keeps it from outliving the cast even if the check above failed.
    MainPlayer->castSpell = nullptr;
    // The smoothing after the load does not finish on the new map the step begun on the old one.
    MainPlayer->UpdateStepSmoothing(platform::timeGetTime() + 1000);
    // The player with id 7 is gone from the object list, and the pool below must agree with it.
    EXPECT_EQ(registry().Objects(), std::vector<CGameObject*>{MainPlayer});
    EXPECT_EQ(registry().PlayerPool().size(), 1u);
    EXPECT_EQ(MainPlayer->GetTarget(), nullptr);
    EXPECT_EQ(g_nMapIndex, 0);
    EXPECT_EQ(MainPlayer->mapId, 0);
    // Exactly -30, although a second of smoothing time has been offered above: a leftover step
    // would have shifted the position.
    EXPECT_EQ(MainPlayer->GetPosition().x, -30.0f);
    EXPECT_EQ(MainPlayer->GetPosition().z, 40.0f);
    EXPECT_EQ(GetMainModule().entryPosition.x, -30.0f);
    EXPECT_EQ(GetMainModule().entryPosition.z, 40.0f);
    // The handler only leaves requests in these globals. No module loop runs in the test, so they
    // are still there to be read.
    EXPECT_TRUE(g_bSkipModuleEnter);
    EXPECT_TRUE(g_bSwitchModule);
    EXPECT_EQ(g_nNextModuleID, MODULE_LOADING);
    EXPECT_FALSE(GetMainModule().ready);
}

// The windows of the place the player leaves close, on another map as on the same one, and a
// trade under way is called off while its partner can still be named to the server.
TEST_F(PlayerMessagesTest, SceneChangeClosesThePlacesWindowsAndCallsOffATrade) {
    FakeNetClient net;
    // The handler sends through this global, so the fake client must be in place before the scene
    // change. It is a local, and the pointer goes back to null at the end.
    g_pNetClient = &net;
    ASSERT_EQ(Receive(peer::SelfInfo(player)), 1);
    std::vector<GameWindowBase*> windows = {ItemBagsUI::GetInstance(),    CPersonalInfoUI::GetInstance(),
                                            PickupDropsUI::GetInstance(), NPCTalkUI::GetInstance(),
                                            NPCTradeUI::GetInstance(),    QuestInfoUI::GetInstance(),
                                            QuestViewUI::GetInstance(),   AutoFightUI::GetInstance()};
    // The trade window has to exist for this test but is left out of the list, so its visibility
    // is not checked.
    TradeUI::GetInstance();
    for (const uint16_t map : {uint16_t{0}, uint16_t{1}}) {
        SCOPED_TRACE(map);
        // A scene change releases the other players, so each pass needs a new trader, a new
        // partner and a new trade state.
        CPlayer* trader = registry().AddPlayer(300, "Trader", 1.0f, 1.0f, 0);
        MainPlayer->trade.SetPartner(trader);
        MainPlayer->trade.state = Trade::kStateChanged;
        for (GameWindowBase* window : windows) window->Show(true);
        // Forgets the earlier pass's traffic, so the count of one below is this scene change's own
        // cancel.
        net.sent.clear();

        ReceiveLogged(peer::SceneChange(1234, map, -30.0f, 0.0f, 40.0f));
        EXPECT_EQ(MainPlayer->mapId, map);
        for (size_t n = 0; n < windows.size(); ++n) EXPECT_FALSE(windows[n]->IsShown()) << "window " << n;
        ASSERT_EQ(net.sent.size(), 1u);
        const std::vector<unsigned char>& cancel = net.sent[0];
        ASSERT_EQ(cancel.size(), 148u);
        int32_t fields[3] = {};
        uint16_t type = 0;
        // The type sits in bytes 2 and 3, after the 16-bit size, and the 32-bit fields start at
        // byte 4. Copying them out avoids reading through a misaligned pointer.
        std::memcpy(&type, cancel.data() + 2, 2);
        std::memcpy(fields, cancel.data() + 4, sizeof fields);
        EXPECT_EQ(type, MSG_TRADE);
        EXPECT_EQ(fields[1], 300) << "the partner";
        EXPECT_EQ(fields[2], 4) << "the cancel";
    }
    ItemBagsUI::DestroyInstance();
    CPersonalInfoUI::DestroyInstance();
    PickupDropsUI::DestroyInstance();
    NPCTalkUI::DestroyInstance();
    NPCTradeUI::DestroyInstance();
    QuestInfoUI::DestroyInstance();
    QuestViewUI::DestroyInstance();
    AutoFightUI::DestroyInstance();
    TradeUI::DestroyInstance();
    g_pNetClient = nullptr;
}

// The bags from MSG_KITBAG: the owned count, one page of entries by the mask, a new bag's tab,
// and the windows that show bag items told each time.
TEST_F(PlayerMessagesTest, KitbagFillsABagPageAndTellsTheBagWindows) {
    // The windows must exist before the page arrives, since the test checks what they are told.
    ItemBagsUI* bags = ItemBagsUI::GetInstance();
    NewSkillUI* bar = NewSkillUI::GetInstance();
    NewGodSkillUI* godBar = NewGodSkillUI::GetInstance();
    bar->slotItems[3] = 4001;
    bar->slotSkills[3] = 9001;
    // Item 4101 is not among the items sent below, so this slot is the one expected to empty.
    godBar->SetSlot(4101, 9010);
    // A page slot counts from the message's first slot. With the page starting at slot 4, the
    // potions at 0 land in slot 4 and the sword at 2 in slot 6.
    peer::BagItem potions{.pageSlot = 0, .itemId = 4001, .count = 20};
    peer::BagItem sword{.pageSlot = 2, .itemId = 1004, .level = 3, .appendLevel = 2, .bind = 1};
    sword.appends[1] = 101;
    ASSERT_EQ(Receive(peer::Kitbag(2, 1, 4, {potions, sword})), 1);

    EXPECT_EQ(MainPlayer->bagCount, 2);
    EXPECT_EQ(MainPlayer->bags[1].enabled, 1);
    EXPECT_EQ(MainPlayer->bags[2].enabled, 0);
    const ItemRecord* first = MainPlayer->GetBagItem(1, 4);
    const ItemRecord* third = MainPlayer->GetBagItem(1, 6);
    ASSERT_TRUE(first->base && third->base);
    EXPECT_EQ(first->base->id, 4001);
    EXPECT_EQ(first->count, 20);
    EXPECT_EQ(third->base->id, 1004);
    EXPECT_EQ(third->level, 3);
    EXPECT_EQ(third->appendLevel, 2);
    EXPECT_EQ(third->bind, 1);
    ASSERT_NE(third->appends[1], nullptr);
    // Appends keep their index: 101 was put at 1, so index 0 stays null instead of the list
    // closing up.
    EXPECT_EQ(third->appends[0], nullptr);
    // Slot 5 lies between the two items but no entry names it, so it stays empty.
    EXPECT_EQ(MainPlayer->GetBagItem(1, 5)->base, nullptr);
    EXPECT_EQ(bags->GetRefreshCount(), 1);
    EXPECT_TRUE(bags->IsSyncPending());
    // The snapshot runs through the bags in one row of 24 slots each, so slot 6 of bag 1 is at 24
    // + 6 = 30.
    EXPECT_EQ(bags->GetSnapshot(24 + 6).base, third->base) << "the snapshot holds the page";
    EXPECT_EQ(bar->slotTexts[3], L"20");
    EXPECT_EQ(godBar->slotItem, -1) << "a slot whose item is not in the bags empties";

    // A new bag enables its tab.
    ASSERT_EQ(Receive(peer::KitbagNewBag(3)), 1);
    EXPECT_EQ(MainPlayer->bags[2].enabled, 1);
    EXPECT_EQ(bags->GetEnabledBags(), 3);
    EXPECT_EQ(bags->GetRefreshCount(), 2);

    // Hostile forms change no bag: counts outside 1 to 4, a bag or first slot outside, a mask
    // that names more entries than the message holds (the entries that are there still land).
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
        int32_t bagCount;
    };
    // Of the two entries in bag 0, the cut keeps the 24-byte head, the whole 32-byte potions entry
    // and 16 bytes of the sword's: 72 bytes. That fits in the size's low byte, so one byte is
    // rewritten.
    std::vector<uint8_t> cut = peer::Kitbag(3, 0, 0, {potions, sword});
    cut.resize(24 + 32 + 16);
    cut[0] = static_cast<uint8_t>(cut.size());
    const Case cases[] = {
        {"no bags", peer::Kitbag(0, 0, 0, {sword}), 3},
        {"five bags", peer::Kitbag(5, 0, 0, {sword}), 3},
        {"bag 4", peer::Kitbag(3, 4, 0, {sword}), 3},
        {"bag -1", peer::Kitbag(3, -1, 0, {sword}), 3},
        {"first slot 24", peer::Kitbag(3, 0, 24, {sword}), 3},
        {"first slot -1", peer::Kitbag(3, 0, -1, {sword}), 3},
        {"a mask past the message", cut, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReceiveLogged(c.message);
        EXPECT_EQ(MainPlayer->bagCount, c.bagCount);
        // The sword from the first page stays the only one. In the cut message its entry is the
        // incomplete one, so it must not add a second.
        EXPECT_EQ(MainPlayer->CountItemById(1004), 1);
    }
    // The 20 potions in bag 1 and the 20 that arrived whole for bag 0 make 40.
    EXPECT_EQ(MainPlayer->CountItemById(4001), 40) << "the cut page's whole entry landed";
    // A page that reaches past the bag's last slot keeps what fits.
    peer::BagItem last{.pageSlot = 3, .itemId = 4101, .count = 5};
    // First slot 21 plus page slot 3 is 24, one past the last slot 23, so the entry is dropped.
    // From first slot 20 the same entry lands in slot 23.
    ReceiveLogged(peer::Kitbag(3, 2, 21, {last}));
    EXPECT_EQ(MainPlayer->CountItemById(4101), 0);
    ReceiveLogged(peer::Kitbag(3, 2, 20, {last}));
    EXPECT_EQ(MainPlayer->GetBagItem(2, 23)->count, 5);
    ItemBagsUI::DestroyInstance();
    NewSkillUI::DestroyInstance();
    NewGodSkillUI::DestroyInstance();
}

// A page sent again as it was leaves the bags' stamp, so the bag window keeps its copy; a changed
// entry moves it and is copied.
TEST_F(PlayerMessagesTest, AKitbagPageSentAgainUnchangedLeavesTheBagsStamp) {
    ItemBagsUI* bags = ItemBagsUI::GetInstance();
    peer::BagItem potions{.pageSlot = 0, .itemId = 4001, .count = 20};
    ASSERT_EQ(Receive(peer::Kitbag(2, 1, 4, {potions})), 1);
    // The stamp is read after the first page is stored, so the comparisons below see only what the
    // repeated pages do.
    const uint64_t stamp = MainPlayer->GetBagsStamp();
    ASSERT_EQ(Receive(peer::Kitbag(2, 1, 4, {potions})), 1);
    EXPECT_EQ(MainPlayer->GetBagsStamp(), stamp);
    // A single changed count is enough to make the page differ from what the bag holds.
    potions.count = 19;
    ASSERT_EQ(Receive(peer::Kitbag(2, 1, 4, {potions})), 1);
    EXPECT_NE(MainPlayer->GetBagsStamp(), stamp);
    EXPECT_EQ(MainPlayer->GetBagItem(1, 4)->count, 19);
    // Slot 4 of bag 1 is at 24 + 4 = 28 in the snapshot, and the new count there shows that the
    // window copied the bags again.
    EXPECT_EQ(bags->GetSnapshot(24 + 4).count, 19);
    ItemBagsUI::DestroyInstance();
}

}  // namespace
