/*
 * Drives the target window without drawing it: a test selects an object for the hero, lets Update
 * carry its values into the window, hands notices to OnEvent, and then reads the elements, the
 * shown states and the messages recorded by a fake connection. The fixture's Select, Event and
 * OpenMenu carry that path. The main player, the connection, the status file and the window
 * singletons are globals that SetUp fills and TearDown clears. A value changed on a player or
 * monster needs another update before it is checked. Several tests run a table of rows through one
 * window, so a row starts from what the row before it left.
 */
#include "windows/status/target_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "peer/byte_writer.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "support/temp_dir.h"
#include "ui/gui_element.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "windows/login_stage_screen.h"
#include "windows/services/suspend_win.h"
#include "windows/social/chat_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/state_info.h"
#include "windows/window_test_support.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kHeroId = 7;
constexpr int32_t kAnnId = 300;
// Following uses both of Ann's numbers: the server id finds the player, and the role id tells
// whether it is still the same one.
constexpr int32_t kAnnRole = 3000;
constexpr int32_t kZedId = 301;
constexpr int32_t kWolfId = 10001;

// States 1 to 13 are beneficial, 20 ("A") and 21 ("B") harmful; 99 has no section.
std::string TargetStatusFile() {
    std::string file;
    // Each state gets its own column, 36 apart: state 2 lies at 72, state 13 at 468, and A and B
    // at 720 and 756. The left edge of an icon's cell is therefore enough to tell which state it
    // shows.
    for (int id = 1; id <= 13; ++id)
        file += "[" + std::to_string(id) + "]\nName=Boon" + std::to_string(id) +
                "\nStyle=1\nTime=30\nIconPos=" + std::to_string(36 * id) + ",400\nNote=Good\n";
    file += "[20]\nName=A\nStyle=0\nTime=8\nIconPos=720,400\nNote=Hurts\n";
    file += "[21]\nName=B\nStyle=0\nTime=9\nIconPos=756,400\nNote=Stings\n";
    return file;
}

// The target window from the content's layout on the login stage's screen, over the main player
// "Hero" (camp 0) with the players Ann (camp 0, server id 300) and Zed (camp 1) and a wolf in the
// scene; requests go to a fake connection.
class TargetInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written first, because the status file is opened below by its relative path.
        dir.Write("status.ini", TargetStatusFile());
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // The assertions inside Open return only from Open, so its failure must stop this function
        // too.
        if (HasFatalFailure()) return;
        g_pStatusIni = new sbase::CIni("./status.ini", false);
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        // The chat and the character sheet are created here because the tests later fetch them
        // with Find, to read the whisper name and the count of refreshes.
        CChatUI::GetInstance();
        CPersonalInfoUI::GetInstance();
        g_pNetClient = &client;
        SceneRegistry& registry = GetMainModuleState().registry;
        hero = registry.AddPlayer(kHeroId, "Hero", 0.0f, 0.0f, 1);
        MainPlayer = hero;
        ann = registry.AddPlayer(kAnnId, "Ann", 3.0f, 4.0f, 0);
        ann->roleId = kAnnRole;
        zed = registry.AddPlayer(kZedId, "Zed", -3.0f, 4.0f, 1);
        // The camp is this field and not the last argument of AddPlayer: Hero is added with 1 and
        // Ann with 0, yet the two share a camp.
        zed->faction = 1;
        wolf = new CMonster();
        wolf->SetID(kWolfId);
        wolf->SetName("Wolf");
        // A faction of 2 is neutral, so neither of the two camp marks is shown for the wolf.
        wolf->faction = 2;
        registry.AddMonster(wolf);
        info = TargetInfo::GetInstance();
        ASSERT_TRUE(info->Load());
    }
    void TearDown() override {
        // The windows are destroyed while the players and the connection still exist; only then
        // are the registry and the global pointers cleared.
        TargetInfo::DestroyInstance();
        CChatUI::DestroyInstance();
        CPersonalInfoUI::DestroyInstance();
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        // The connection is a member of the fixture, so the global pointer must not outlive it.
        g_pNetClient = nullptr;
        delete g_pStatusIni;
        g_pStatusIni = nullptr;
        screen.Close();
    }

    // Clears the old target first, so that null leaves the hero with none. The update at the end
    // makes the window take the new target at once, and callers can check it straight away.
    void Select(CGameObject* object) {
        hero->ClearTarget();
        if (object) hero->SetTarget(object);
        info->Update();
    }
    // Hands the notice straight to the window and returns whether the window took it. False does
    // not mean that nothing happened: hovering over a state returns false and still shows the
    // tooltip.
    bool Event(int32_t kind, UI::IGUIElement* caller) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return info->OnEvent(&event);
    }
    UI::IGUIElement* Element(int32_t id) const { return g_pGUIManager->GetElementById(id, true); }
    // Opens the menu through the portrait, with the connection's record emptied first.
    void OpenMenu() {
        // The portrait toggles the menu, so a click with the menu still open would close it.
        if (info->IsPopupMenuShown()) info->HidePopupMenu();
        client.sent.clear();
        ASSERT_TRUE(Event(UI::Clicked, Element(TargetInfo::kPortrait)));
        ASSERT_TRUE(info->IsPopupMenuShown());
    }
    // Returns the state ids in the order of their places and checks each icon on the way. Empty
    // places are skipped, so a gap between two states would not show in the result.
    std::vector<int32_t> ShownStates() const {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < TargetInfo::kStateSlots; ++i) {
            const TargetInfo::StateSlot& slot = info->GetStateSlot(i);
            UI::IGUIElement* icon = slot.icon.Get();
            // An id of -1 marks an empty place.
            if (slot.id == -1) {
                EXPECT_FALSE(icon->visible) << "an empty place's icon is hidden";
                continue;
            }
            EXPECT_TRUE(icon->visible);
            EXPECT_EQ(icon->textureRect.left, slot.iconPos[0]) << "the icon shows its state's cell";
            ids.push_back(slot.id);
        }
        return ids;
    }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient client;
    CPlayer* hero = nullptr;
    CPlayer* ann = nullptr;
    CPlayer* zed = nullptr;
    CMonster* wolf = nullptr;
    TargetInfo* info = nullptr;
};

// Expected texts are fetched by key from the same table as the window's, so a test does not depend
// on their wording.
std::wstring Text(const char* key) { return TextTable::Instance()->GetMessage(key); }

TEST_F(TargetInfoTest, TheWindowShowsTheSelectedObjectAndGoesWithIt) {
    UI::IGUIElement* window = info->GetFrame();
    Select(nullptr);
    EXPECT_FALSE(window->visible);

    wolf->level = 9;
    Select(wolf);
    EXPECT_TRUE(window->visible);
    EXPECT_EQ(info->GetTarget(), wolf);
    EXPECT_EQ(Element(TargetInfo::kNameText)->GetText(), L"Wolf");
    EXPECT_EQ(Element(TargetInfo::kLevelText)->GetText(), L"9");
    EXPECT_FALSE(Element(TargetInfo::kCampIcons[0])->visible) << "a neutral camp shows no mark";
    EXPECT_FALSE(Element(TargetInfo::kCampIcons[1])->visible);

    Select(zed);
    EXPECT_FALSE(Element(TargetInfo::kCampIcons[0])->visible);
    EXPECT_TRUE(Element(TargetInfo::kCampIcons[1])->visible);
    // The level is changed without selecting Zed again, so the window has to notice a new value on
    // an unchanged target.
    zed->level = 14;
    info->Update();
    EXPECT_EQ(Element(TargetInfo::kLevelText)->GetText(), L"14") << "a new level shows at the next update";

    Select(nullptr);
    EXPECT_FALSE(window->visible);
}

TEST_F(TargetInfoTest, TheBarNarrowsItsCellAndReadsThePercentage) {
    struct Case {
        int32_t hp, maxHp;
        bool dead;
        float fill;
        const wchar_t* text;
    };
    // A living target never reads below 1%: 1 of 300 is a third of a percent and 0 of 100 is
    // nothing, yet both read 1%, and 0% is kept for the dead. Health above the maximum, as 150 of
    // 100, and a maximum of 0 both count as full, while negative health leaves the bar empty. The
    // fill is not rounded with the text: 1 of 300 keeps 1/300 of the width.
    const Case cases[] = {
        {50, 100, false, 0.5f, L"50%"}, {1, 300, false, 1.0f / 300, L"1%"}, {0, 100, false, 0.0f, L"1%"},
        {0, 100, true, 0.0f, L"0%"},    {150, 100, false, 1.0f, L"100%"},   {5, 0, false, 1.0f, L"100%"},
        {0, 0, false, 1.0f, L"100%"},   {-5, 100, false, 0.0f, L"1%"},
    };
    UI::IGUIElement* bar = info->GetHpBar();
    // The cell and the width are taken before the first update, while the bar still has its full
    // size from the layout. Taken later, they would measure a bar that is already narrowed.
    const UI::GUIRect cell = bar->textureRect;
    const float width = bar->GetRelativeRect().Width();
    Select(wolf);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " of " << c.maxHp << (c.dead ? " dead" : ""));
        wolf->hp = c.hp;
        wolf->maxHp = c.maxHp;
        wolf->state = c.dead ? STATE_DEAD : STATE_STAND;
        info->Update();
        EXPECT_EQ(bar->GetText(), c.text);
        EXPECT_FLOAT_EQ(bar->textureRect.right - bar->textureRect.left, width * c.fill);
        EXPECT_EQ(bar->textureRect.left, cell.left) << "the cell keeps its corner";
        EXPECT_EQ(bar->textureRect.top, cell.top);
    }
}

TEST_F(TargetInfoTest, BeneficialStatesComeFirstAndHarmfulOnesFollowFromTheLast) {
    struct Case {
        const char* name;
        std::vector<int32_t> listed;
        std::vector<int32_t> shown;
    };
    // In the first row 1, 2 and 3 keep their listed order, then the harmful ones are read from the
    // end of the list, 21 before 20. The row of icons has twelve places and beneficial states take
    // them first, so the thirteenth boon is dropped, and with twelve boons state 20 finds no place
    // although it is listed first. State 99 has no section, counts as beneficial and so comes
    // before 20.
    const Case cases[] = {
        {"three boons, then A and B", {1, 20, 2, 21, 3}, {1, 2, 3, 21, 20}},
        {"thirteen boons",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a full row of boons leaves no place for a harm",
         {20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // The server lists up to twenty: the window's copy grows with the list.
        {"twenty listed",
         {20, 21, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 21, 1, 2, 3},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a state the file lacks counts as beneficial", {20, 99}, {99, 20}},
        {"none", {}, {}},
    };
    Select(ann);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ann stays selected, so each row replaces the list before it, and the empty last row
        // proves that old icons are taken away.
        ann->status.stateIds = c.listed;
        info->Update();
        // This is the window's copy of the whole list, neither sorted nor cut to the twelve
        // places, unlike the icons checked next.
        EXPECT_EQ(info->GetShownStateIds(), c.listed);
        EXPECT_EQ(ShownStates(), c.shown);
    }
}

TEST_F(TargetInfoTest, UnchangedStatesReadNothingAndAnotherTargetStartsAfresh) {
    ann->status.stateIds = {1, 20};
    zed->status.stateIds = {1, 20};
    Select(ann);
    ASSERT_EQ(ShownStates(), (std::vector<int32_t>{1, 20}));
    // Counted only after the first showing, which had to look the states up; from here an update
    // with an unchanged list must not raise the number.
    const uint64_t reads = StateInfoReads();
    for (int i = 0; i < 5; ++i) info->Update();
    EXPECT_EQ(StateInfoReads(), reads);

    // A target with the same list shows it too: the icons were cleared with the old target.
    Select(zed);
    EXPECT_EQ(ShownStates(), (std::vector<int32_t>{1, 20}));
    zed->status.stateIds.clear();
    // Called without a full update, to show that this step alone empties the places.
    info->UpdateStateIcons();
    EXPECT_EQ(ShownStates(), std::vector<int32_t>{});
}

TEST_F(TargetInfoTest, AStateTooltipNamesItsStateInItsRowsColour) {
    ann->status.stateIds = {2, 21};
    Select(ann);
    ASSERT_EQ(ShownStates(), (std::vector<int32_t>{2, 21}));
    CSuspendWin* tooltip = CSuspendWin::Find();
    struct Case {
        int32_t slot;
        const wchar_t* name;
        const wchar_t* colour;
        const wchar_t* note;
        const char* seconds;
    };
    // The numbers in the colour marks are padded with a space and not with a zero. After the c
    // come ff, 0, ff, 0 for the beneficial state and ff, ff, 0, 0 for the harmful one, so the
    // spaces in these strings are part of the match.
    const Case cases[] = {
        {0, L"Boon2", L"|cff 0ff 0", L"Good", "30"},
        {1, L"B", L"|cffff 0 0", L"Stings", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Hovering and leaving both return false, so the notice is not used up, although the
        // tooltip appears and goes.
        EXPECT_FALSE(Event(UI::Hovered, info->GetStateSlot(c.slot).icon.Get()));
        const std::wstring text = tooltip->GetText()->GetText();
        EXPECT_NE(text.find(std::wstring(c.colour) + c.name), std::wstring::npos) << text.c_str();
        EXPECT_NE(text.find(c.note), std::wstring::npos);
        // The expected line is the number between two table texts. The seconds hold digits only,
        // so widening them character by character is enough.
        const std::wstring time = Text("ContinuedTime") +
                                  std::wstring(c.seconds, c.seconds + std::strlen(c.seconds)) +
                                  Text("Second");
        EXPECT_NE(text.find(time), std::wstring::npos);
        EXPECT_TRUE(tooltip->GetWindow()->visible);
        EXPECT_FALSE(Event(UI::Left, info->GetStateSlot(c.slot).icon.Get()));
        EXPECT_FALSE(tooltip->GetWindow()->visible);
    }
}

TEST_F(TargetInfoTest, TheMenuOffersWhatSuitsTheTarget) {
    // The main player leads in a guild, so the invitation is open to him.
    hero->consortia = std::make_unique<Consortia>();
    ConsortiaMember own;
    std::strcpy(own.name, "Hero");
    own.duty = ConsortiaMember::kChairman;
    hero->consortia->SetMember(own);
    // The enabled flags follow the button ids upward from kMenuDetails. A null teamText leaves the
    // team button's text unchecked, and queried tells whether opening the menu sends a message
    // about the target.
    struct Case {
        const char* name;
        CGameObject* target;
        bool enabled[TargetInfo::kMenuButtons];
        const char* teamText;
        bool queried;
    };
    // Opening the menu on a player of his own camp sends the query, and that includes the hero
    // himself, for whom only the details are open. A monster or a player of the other camp sends
    // nothing.
    const Case cases[] = {
        {"monster", wolf, {false, false, false, false, false, false, false}, "TeamDis", false},
        {"same camp", ann, {true, false, true, true, true, true, true}, "TeamState", true},
        {"other camp", zed, {true, false, true, false, true, false, true}, nullptr, false},
        {"himself", hero, {true, false, false, false, false, false, false}, "TeamDis", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.target);
        OpenMenu();
        for (int32_t i = 0; i < TargetInfo::kMenuButtons; ++i)
            EXPECT_EQ(info->GetMenuButton(TargetInfo::kMenuDetails + i)->IsEnable(), c.enabled[i])
                << 213001 + i;
        if (c.teamText) {
            EXPECT_EQ(info->GetMenuButton(TargetInfo::kMenuTeam)->GetText(), Text(c.teamText));
        }
        // These rows leave the menu open; OpenMenu closes it at the start of the next row.
        if (!c.queried) {
            EXPECT_TRUE(client.sent.empty());
            continue;
        }
        ASSERT_EQ(client.sent.size(), 1u);
        // The message is compared byte for byte: a 1 at offset 4, then the name in 64 bytes from
        // 5. That ends at 69, so the last three of the 72 bytes must match as well.
        EXPECT_EQ(client.sent[0],
                  peer::ByteWriter(10105, 72).U8(4, 1).Text(5, 64, c.target->GetName()).Take());
        // The portrait closes the menu again.
        EXPECT_TRUE(Event(UI::Clicked, Element(TargetInfo::kPortrait)));
        EXPECT_FALSE(info->IsPopupMenuShown());
    }
}

TEST_F(TargetInfoTest, EachActionSendsItsRequestAndClosesTheMenu) {
    hero->consortia = std::make_unique<Consortia>();
    std::strcpy(hero->consortia->name, "Oaks");
    ConsortiaMember own;
    std::strcpy(own.name, "Hero");
    // A rank of 4 is enough to invite, not only the chairman's used in the menu test.
    own.duty = 4;
    hero->consortia->SetMember(own);
    struct Case {
        int32_t button;
        Bytes request;
    };
    // An empty request stands for an action that sends nothing, as whispering and following do.
    // The fields fill their messages to the end, for example 84 + 64 = 148 for the trade. The
    // friend request is the exception: its names take 32 bytes each and end at 68 of 70.
    const Case cases[] = {
        {TargetInfo::kMenuDetails, peer::ByteWriter(10157, 72).I32(4, kHeroId).Text(8, 64, "Ann").Take()},
        {TargetInfo::kMenuTeam,
         peer::ByteWriter(10103, 136).I32(4, kHeroId).Text(8, 64, "Hero").Text(72, 64, "Ann").Take()},
        {TargetInfo::kMenuTrade, peer::ByteWriter(10087, 148)
                                     .I32(4, kHeroId)
                                     .I32(8, kAnnId)
                                     .I32(12, 1)
                                     .I32(16, 1)
                                     .Text(20, 64, "Hero")
                                     .Text(84, 64, "Ann")
                                     .Take()},
        {TargetInfo::kMenuFriend, peer::ByteWriter(10083, 70).Text(4, 32, "Hero").Text(36, 32, "Ann").Take()},
        {TargetInfo::kMenuWhisper, {}},
        {TargetInfo::kMenuFollow, {}},
        {TargetInfo::kMenuGuild,
         peer::ByteWriter(10121, 104).I32(4, kHeroId).Text(8, 32, "Ann").Text(40, 64, "Oaks").Take()},
    };
    Select(ann);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OpenMenu();
        // Opening the menu on Ann has already sent the team query, so the record is emptied again
        // and holds only what the button sends.
        client.sent.clear();
        EXPECT_TRUE(Event(UI::Clicked, info->GetMenuButton(c.button)));
        EXPECT_FALSE(info->IsPopupMenuShown());
        if (c.request.empty()) {
            EXPECT_TRUE(client.sent.empty());
        } else {
            EXPECT_EQ(client.sent, std::vector<Bytes>{c.request});
        }
    }
    // The lasting effects are checked after the loop, so they must also survive the actions of the
    // later rows: the details were opened first and are still open.
    EXPECT_TRUE(info->GetDetailsWindow()->visible);
    EXPECT_EQ(CChatUI::Find()->GetWhisperName(), L"Ann");
    EXPECT_TRUE(info->IsFollowing());
    EXPECT_EQ(info->GetFollowedServerId(), kAnnId);
}

TEST_F(TargetInfoTest, ActionsOnHimselfOrOutOfRankKeepTheMenu) {
    Select(hero);
    OpenMenu();
    // Opening the menu on himself sends a query too; without this the checks below would count it
    // as the buttons' doing.
    client.sent.clear();
    // The two refusals differ: the team button's notice is not taken, while the trade button's is
    // taken and then does nothing. Both leave the menu open and send no request.
    EXPECT_FALSE(Event(UI::Clicked, info->GetMenuButton(TargetInfo::kMenuTeam)));
    EXPECT_TRUE(Event(UI::Clicked, info->GetMenuButton(TargetInfo::kMenuTrade)));
    EXPECT_TRUE(info->IsPopupMenuShown());
    EXPECT_TRUE(client.sent.empty());
    // His own details are his character sheet.
    const int32_t refreshes = CPersonalInfoUI::Find()->GetRefreshes();
    EXPECT_TRUE(Event(UI::Clicked, info->GetMenuButton(TargetInfo::kMenuDetails)));
    EXPECT_EQ(CPersonalInfoUI::Find()->GetRefreshes(), refreshes + 1);
    EXPECT_TRUE(client.sent.empty());
    EXPECT_FALSE(info->GetDetailsWindow()->visible);

    // Without a guild rank, nobody is invited.
    Select(ann);
    OpenMenu();
    client.sent.clear();
    // The hero has no guild in this test, so the click is taken but nothing is sent and the menu
    // stays.
    EXPECT_TRUE(Event(UI::Clicked, info->GetMenuButton(TargetInfo::kMenuGuild)));
    EXPECT_TRUE(info->IsPopupMenuShown());
    EXPECT_TRUE(client.sent.empty());

    // Without a target the menu goes and nothing is taken.
    Select(nullptr);
    EXPECT_FALSE(Event(UI::Clicked, Element(TargetInfo::kPortrait)));
    EXPECT_FALSE(info->IsPopupMenuShown());
}

TEST_F(TargetInfoTest, TheTeamAnswerRelabelsTheTeamButton) {
    struct Case {
        int32_t kind;
        const char* text;
        bool enabled;
    };
    // The disabling answer comes first, so the next row also proves that a later answer enables
    // the button again.
    const Case cases[] = {{0, "Teamalready", false}, {1, "TeamInv", true}, {2, "TeamReq", true}};
    Select(ann);
    OpenMenu();
    UI::IGUIElement* team = info->GetMenuButton(TargetInfo::kMenuTeam);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Called directly in place of an answer from the server. The window's own flag must agree
        // with the button's state, so both are read.
        info->ShowTeamText(c.kind);
        EXPECT_EQ(team->GetText(), Text(c.text));
        EXPECT_EQ(team->IsEnable(), c.enabled);
        EXPECT_EQ(info->IsTeamButtonEnabled(), c.enabled);
    }
}

TEST_F(TargetInfoTest, FollowingStepsOnEveryFifteenthUpdateUntilTheRoleChanges) {
    Select(ann);
    info->StartFollowing(kAnnId, kAnnRole);
    MainModuleState& module = GetMainModuleState();
    module.moveIssued = false;
    // Starting at 1 gives one update less than the period, so the single update after the loop is
    // the one that steps.
    for (int i = 1; i < TargetInfo::kFollowPeriod; ++i) info->Update();
    EXPECT_NE(module.groundPoint.x, 3.0f) << "nothing before the fifteenth update";
    info->Update();
    // The step sets the ground point to Ann's position, 3 and 4, and puts the hero in motion.
    EXPECT_EQ(module.groundPoint.x, 3.0f);
    EXPECT_EQ(module.groundPoint.z, 4.0f);
    EXPECT_EQ(hero->state, STATE_MOVE);

    // Out of sight he is looked for again; under another role the following ends.
    ASSERT_EQ(module.registry.RemovePlayer(kAnnId), 1);
    // Two whole periods pass, so the search fails more than once and the following still goes on.
    for (int i = 0; i < 2 * TargetInfo::kFollowPeriod; ++i) info->Update();
    EXPECT_TRUE(info->IsFollowing());
    CPlayer* other = module.registry.AddPlayer(kAnnId, "Ann", 5.0f, 5.0f, 0);
    // The server id and the name are the same as before, so the role id alone ends the following.
    other->roleId = kAnnRole + 1;
    for (int i = 0; i < TargetInfo::kFollowPeriod; ++i) info->Update();
    EXPECT_FALSE(info->IsFollowing());
    EXPECT_EQ(info->GetFollowedServerId(), -1);
}

TEST_F(TargetInfoTest, TheDetailsShowThePlayersValuesAndEquipment) {
    ann->playerClass = 2;
    ann->duty = 3;
    ann->sheetValues.belief = 1;
    ann->sheetValues.credit = 120;
    ann->sheetValues.knightRank = 2;
    ann->sheetValues.unionValue = 40;
    ann->sheetValues.attack = 77;
    ann->sheetValues.healing = 1.5f;
    ann->sheetValues.magicBonus = 0.25f;
    ann->sheetValues.absorption = 9;
    Select(ann);
    OpenMenu();
    ASSERT_TRUE(Event(UI::Clicked, info->GetMenuButton(TargetInfo::kMenuDetails)));
    // No answer to the details request is delivered, so the texts and pictures come from Ann's own
    // fields at this update.
    info->Update();
    ASSERT_TRUE(info->GetDetailsWindow()->visible);
    // The first two entries are table texts, fetched by the keys B1 and 2; the others are numbers.
    // Ann's duty of 3 stands at index 5 and her attack of 77 at index 6. The healing at index 10
    // and the bonuses at 15 and 16 have two decimals, so 1.5 reads 1.50 and an unset bonus 0.00.
    // The other values not set above read 0.
    const std::wstring expected[TargetInfo::kDetailTexts] = {
        Text("B1"), Text("2"), L"120", L"2", L"40", L"3", L"77",   L"0",    L"0",
        L"0",       L"1.50",   L"0",   L"0", L"0",  L"0", L"0.00", L"0.25", L"9",
    };
    for (int32_t i = 0; i < TargetInfo::kDetailTexts; ++i)
        EXPECT_EQ(info->GetDetailText(i)->GetText(), expected[i]) << i;
    for (int32_t slot = 0; slot < TargetInfo::kEquipSlots; ++slot)
        EXPECT_EQ(info->GetEquipPicture(slot)->textureRect.top, 792.0f) << "an empty position shows its cell";
    // Empty positions share the row at 792 and differ in their column, so each position has a
    // picture of its own.
    EXPECT_EQ(info->GetEquipPicture(0)->textureRect.left, 648.0f);
    EXPECT_EQ(info->GetEquipPicture(1)->textureRect.left, 828.0f);
    // The ids of the extra places follow directly after those of the equipment positions, and
    // these places stay hidden.
    for (int32_t extra = 0; extra < TargetInfo::kExtraSlots; ++extra)
        EXPECT_FALSE(Element(TargetInfo::kFirstEquipSlot + TargetInfo::kEquipSlots + extra)->visible);

    // A worn item covers its position's cell until it is taken off.
    ItemBase helmet;
    helmet.icon[0] = 36.0f;
    helmet.icon[1] = 72.0f;
    ItemRecord worn;
    // The record only points at the local helmet, so it has to be taken off Ann again before the
    // test ends.
    worn.base = &helmet;
    *ann->GetEquipment(EQUIP_HEAD) = worn;
    info->Update();
    EXPECT_EQ(info->GetEquipPicture(0)->textureRect.left, 36.0f);
    EXPECT_EQ(info->GetEquipPicture(0)->textureRect.top, 72.0f);
    *ann->GetEquipment(EQUIP_HEAD) = ItemRecord();
    info->Update();
    EXPECT_EQ(info->GetEquipPicture(0)->textureRect.left, 648.0f);
    EXPECT_EQ(info->GetEquipPicture(0)->textureRect.top, 792.0f);

    // A monster has no details: the window goes at the next update.
    Select(wolf);
    EXPECT_FALSE(info->GetDetailsWindow()->visible);
}

}  // namespace
