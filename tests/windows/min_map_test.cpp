/*
 * Checks the mini map's refresh, ping, hover label, click-to-walk and world map button by what
 * they leave in the GUI, the module state and a fake network client. Time is a manual clock: a
 * test advances it and runs the update, which refreshes picture and coordinates and sends a ping
 * when one is due. Mouse events and element notices go straight to the map's OnEvent, except in
 * one test that posts them through the GUI. Player, region name and connection are globals, which
 * the fixture sets before it builds the map and clears after destroying it.
 */
#include "windows/status/min_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "platform/win/clock.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_texture.h"
#include "ui/gui_window.h"
#include "windows/login_stage_screen.h"
#include "windows/services/suspend_win.h"
#include "windows/status/godward_map.h"
#include "windows/window_test_support.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::wstring Text(const char* key) { return TextTable::Instance()->GetMessage(key); }

// The mini map from the content's layouts on the login stage's screen (null device), with the
// sample maps' pictures, a main player and a network client that keeps what is sent.
class MinMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetClockSource(&clock);
        clock.Set(100000);
        std::filesystem::create_directory_symlink(
            std::filesystem::canonical(testsupport::ContentDir() / "Map"), dir.path() / "Map");
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A fatal assertion in a called function returns from that function alone, so SetUp has to
        // stop by itself.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        g_vecMapNames = {"Athens", "Sparta"};
        g_strRegionName = Text("Sparta");
        g_pNetClient = &net;
        player.SetPosition(0.0f, 0.0f);
        MainPlayer = &player;
        Make();
    }
    void TearDown() override {
        // Both maps go while the player and the screen are still there; the globals are then
        // cleared before the fixture's members they point to are destroyed.
        CMinMap::DestroyInstance();
        CGodwardMap::DestroyInstance();
        MainPlayer = nullptr;
        g_pNetClient = nullptr;
        g_strRegionName.clear();
        g_vecMapNames.clear();
        screen.Close();
        platform::SetClockSource(nullptr);
    }
    // Separate from SetUp so that a test can destroy the map and build another; the member `map`
    // dangles until this has run again.
    void Make() {
        map = CMinMap::GetInstance();
        ASSERT_TRUE(map->Init());
    }
    // Runs the per-frame update `ms` after the last one.
    void UpdateAfter(uint64_t ms) {
        clock.Advance(ms);
        map->Update();
    }
    // Goes past the GUI's own search for the element under the mouse and returns whether the map
    // took the event. Coordinates are cut to whole pixels.
    bool Mouse(int32_t kind, float x, float y) {
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = kind;
        event.mouseX = static_cast<int32_t>(x);
        event.mouseY = static_cast<int32_t>(y);
        return map->OnEvent(&event);
    }
    bool Notice(int32_t kind, int32_t id) {
        UI::GUIEvent event = windowstest::GuiNotice(screen.gui->GetElementById(id, true), kind);
        EXPECT_NE(event.caller, nullptr) << id;
        return map->OnEvent(&event);
    }
    // The front frame's point (mx, my) on the screen.
    float ScreenX(float mx) const { return map->GetFront()->absoluteRect.left + mx; }
    float ScreenY(float my) const { return map->GetFront()->absoluteRect.top + my; }
    std::wstring Tooltip() const { return CSuspendWin::Find()->GetText()->GetText(); }
    // The texture's name, as the texture manager keeps it: in lower case.
    std::string PictureFile() const {
        UI::GUITexture* texture = map->GetPicture()->texture;
        return texture ? texture->name : std::string();
    }
    // Whether a click started a walk: the walk's start ends the automatic fight.
    bool Walked() {
        // Reading sets the flag again, so each call covers the clicks since the last one. A test
        // has to set it to true before its first click, or a walk that never began would be
        // reported.
        const bool walked = !GetMainModuleState().IsAutoFighting();
        GetMainModuleState().SetAutoFighting(true);
        return walked;
    }

    platform::ManualClock clock;
    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient net;
    CPlayer player;
    CMinMap* map = nullptr;
};

TEST_F(MinMapTest, InitShowsBothFramesWithThePlayersMarkerAtTheCentre) {
    EXPECT_TRUE(map->GetFront()->visible);
    EXPECT_TRUE(map->GetBack()->visible);
    EXPECT_FALSE(map->GetHoverLabel()->visible);
    UI::GUIText* marker = map->GetPlayerMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->visible);
    EXPECT_FLOAT_EQ(marker->absoluteRect.left, ScreenX(77));
    EXPECT_FLOAT_EQ(marker->absoluteRect.top, ScreenY(100));
    EXPECT_FLOAT_EQ(marker->absoluteRect.right, ScreenX(89));
    EXPECT_FLOAT_EQ(marker->absoluteRect.bottom, ScreenY(112));
    EXPECT_FLOAT_EQ(marker->textureRect.left, 162.0f);
    EXPECT_FLOAT_EQ(marker->textureRect.top, 186.0f);
}

TEST_F(MinMapTest, NamePictureAndCoordinatesRefreshEvery250Milliseconds) {
    player.SetPosition(-12.7f, 30.2f);
    UI::IGUIElement* city = screen.gui->GetElementByName("CityText", true);
    UI::IGUIElement* position = screen.gui->GetElementByName("PositionText", true);
    UpdateAfter(249);
    EXPECT_TRUE(position->GetText().empty()) << "nothing changes between refreshes";
    EXPECT_EQ(PictureFile(), "");

    UpdateAfter(1);
    EXPECT_EQ(city->GetText(), Text("Sparta"));
    EXPECT_EQ(PictureFile(), "./map/sparta/sparta_map.rvo");
    EXPECT_TRUE(map->GetPicture()->visible);
    // Coordinates are cut towards zero, not rounded down: -12.7 reads -12 and 30.2 reads 30.
    EXPECT_EQ(position->GetText(), L"-12,30");

    player.SetPosition(0.0f, 0.0f);
    UpdateAfter(249);
    EXPECT_EQ(position->GetText(), L"-12,30");
    UpdateAfter(1);
    EXPECT_EQ(position->GetText(), L"0,0");
    // The view of the picture is centred on the player's pixel (256, 260).
    EXPECT_FLOAT_EQ(map->GetPicture()->textureRect.left, 176.0f);
    // Half the 160-pixel view is taken off each coordinate: 256 - 80 = 176 and 260 - 80 = 180.
    EXPECT_FLOAT_EQ(map->GetPicture()->textureRect.top, 180.0f);
}

TEST_F(MinMapTest, AMapNameWithoutItsOwnPictureShowsAthens) {
    // Set before the first update, so no earlier picture is there to stay on. Only the picture
    // falls back; the name is kept.
    g_strRegionName = L"Nowhere";
    UpdateAfter(250);
    EXPECT_EQ(map->GetRegionName(), L"Nowhere");
    EXPECT_EQ(PictureFile(), "./map/athens/athens_map.rvo");
}

TEST_F(MinMapTest, ANewGamesMiniMapShowsThePictureOfTheSameMap) {
    UpdateAfter(250);
    ASSERT_EQ(PictureFile(), "./map/sparta/sparta_map.rvo");
    // The region name is the same for both maps, so the new one has to load its picture on its own
    // first refresh rather than wait for the name to change.
    CMinMap::DestroyInstance();
    Make();
    UpdateAfter(250);
    EXPECT_EQ(PictureFile(), "./map/sparta/sparta_map.rvo");
    EXPECT_TRUE(map->GetPicture()->visible);
}

TEST_F(MinMapTest, NoSecondPingLeavesBeforeTheAnswer) {
    // Before any answer the net speed reads 0.
    EXPECT_TRUE(Notice(UI::Hovered, CMinMap::kNetStatus));
    EXPECT_EQ(Tooltip(), Text("NetSpeed") + L":0 " + Text("MSecond"));

    UpdateAfter(2499);
    EXPECT_TRUE(net.sent.empty());
    UpdateAfter(1);
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], (Bytes{4, 0, 0x1C, 0x27}));
    // The connection waits for its answer: the server's silence meanwhile is its loss.
    EXPECT_EQ(net.awaited, (std::vector<uint16_t>{MSG_PING}));
    // However long the answer takes.
    for (int i = 0; i < 40; ++i) UpdateAfter(2500);
    EXPECT_EQ(net.sent.size(), 1u);

    // The ping left at 102500, which is 2500 after the clock's start at 100000. The forty updates
    // bring the clock to 202500 and this step to 202507, so the answer took 202507 - 102500 =
    // 100007 ms.
    clock.Advance(7);
    map->OnPingAnswer();
    EXPECT_EQ(map->GetPingTime(), 100007);
    // An answer nobody waits for changes nothing.
    clock.Advance(500);
    map->OnPingAnswer();
    EXPECT_EQ(map->GetPingTime(), 100007);
    EXPECT_TRUE(Notice(UI::Hovered, CMinMap::kNetStatus));
    EXPECT_EQ(Tooltip(), Text("NetSpeed") + L":100007 " + Text("MSecond"));

    // The ping timer stood while the answer was awaited: the next ping leaves at once.
    UpdateAfter(1);
    EXPECT_EQ(net.sent.size(), 2u);
    EXPECT_EQ(net.awaited.size(), 2u);
}

TEST_F(MinMapTest, WithoutAConnectionNoPingIsAwaited) {
    // The ping falls due with no client to send it. Marking it as outstanding would leave the map
    // waiting for an answer that cannot come, and no further ping would leave.
    g_pNetClient = nullptr;
    UpdateAfter(2500);
    EXPECT_FALSE(map->IsPingOutstanding());
    g_pNetClient = &net;
    // The due time was not used up while there was no client, so 1 ms is enough instead of another
    // 2500.
    UpdateAfter(1);
    EXPECT_EQ(net.sent.size(), 1u);
}

TEST_F(MinMapTest, TheHoverLabelStandsAwayFromTheNearerPictureEdges) {
    // The picture is 160 pixels square: its halves end at 80.
    struct Case {
        int32_t mx, my;
        UI::GUIRect rect;  // top, bottom, left, right
        uint32_t format;
    };
    // The label is 90 by 20 pixels and stands 10 pixels to the side of the mouse, towards the
    // other half; in the lower half it ends at the mouse's height instead of starting there. For
    // (120, 120) that is left 20, right 110, top 100, bottom 120. A coordinate of exactly 80
    // counts as neither half, and the label then goes right and down whatever the other one is:
    // (80, 120) gives left 90, top 120.
    const Case cases[] = {
        {10, 10, {10, 30, 20, 110}, 5},    {120, 10, {10, 30, 20, 110}, 2},
        {10, 120, {100, 120, 20, 110}, 0}, {120, 120, {100, 120, 20, 110}, 2},
        {80, 120, {120, 140, 90, 180}, 5}, {120, 80, {80, 100, 130, 220}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mx << "," << c.my);
        map->ShowHoverLabel(c.mx, c.my, L"label");
        UI::GUIText* label = map->GetHoverLabel();
        EXPECT_TRUE(label->visible);
        EXPECT_EQ(label->GetText(), L"label");
        EXPECT_EQ(label->textFormat, c.format);
        EXPECT_FLOAT_EQ(label->absoluteRect.top, ScreenY(c.rect.top));
        EXPECT_FLOAT_EQ(label->absoluteRect.bottom, ScreenY(c.rect.bottom));
        EXPECT_FLOAT_EQ(label->absoluteRect.left, ScreenX(c.rect.left));
        EXPECT_FLOAT_EQ(label->absoluteRect.right, ScreenX(c.rect.right));
        // Drawn above everything else of the front frame.
        EXPECT_EQ(map->GetFront()->children.back(), label);
    }
    // The notice that the mouse left the element hides the label, yet is reported as not handled.
    EXPECT_FALSE(Notice(UI::Left, CMinMap::kNetStatus));
    EXPECT_FALSE(map->GetHoverLabel()->visible);
}

TEST_F(MinMapTest, AClickOnThePictureWalksThereWithinTheMapsEdges) {
    // At the farthest east a player stands, the picture reaches well past the map's edge.
    ASSERT_TRUE(player.SetPosition(240.0f, 0.0f));
    UpdateAfter(250);
    GetMainModuleState().SetAutoFighting(true);
    const UI::GUIRect picture = map->GetPicture()->absoluteRect;
    const UI::GUIRect front = map->GetFront()->absoluteRect;
    struct Case {
        const char* where;
        float x, y;
        bool handled, walks;
    };
    // Handled and walking are separate answers: a press on the frame, or on a picture point past
    // the map's edge, is taken by the map but starts no walk. Offset 159 is the last pixel of the
    // 160-pixel picture.
    const Case cases[] = {
        {"outside the mini map", front.left - 5, front.top + 50, false, false},
        {"on the frame beside the picture", picture.left - 2, picture.top + 50, true, false},
        {"on the player", picture.left + 80, picture.top + 80, true, true},
        {"beyond the map's east edge", picture.left + 159, picture.top + 159, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(Mouse(UI::MouseLeftDown, c.x, c.y), c.handled);
        EXPECT_EQ(Walked(), c.walks);
    }
    EXPECT_FALSE(Mouse(UI::MouseMove, front.left - 5, front.top + 50));
    EXPECT_FALSE(Mouse(UI::MouseLeftUp, picture.left + 80, picture.top + 80));
}

TEST_F(MinMapTest, TheMouseOverThePictureReachesTheMiniMapThroughTheGui) {
    // The game screen stands behind the GUI's elements and offers the mini map what climbs to it.
    screen.gui->SetEventReceiver(map);
    UpdateAfter(250);
    GetMainModuleState().SetAutoFighting(true);
    const UI::GUIRect picture = map->GetPicture()->absoluteRect;
    UI::GUIEvent event;
    event.type = UI::GUIEventMouse;
    event.mouseKind = UI::MouseMove;
    event.mouseX = static_cast<int32_t>(picture.left + 30);
    event.mouseY = static_cast<int32_t>(picture.top + 30);
    EXPECT_TRUE(screen.gui->PostEvent(&event));
    EXPECT_TRUE(map->GetHoverLabel()->visible);
    event.mouseKind = UI::MouseLeftDown;
    EXPECT_TRUE(screen.gui->PostEvent(&event));
    EXPECT_TRUE(Walked());

    // From here on this rectangle hides the fixture's network client of the same name.
    const UI::GUIRect net = screen.gui->GetElementById(CMinMap::kNetStatus, true)->absoluteRect;
    event.mouseKind = UI::MouseMove;
    event.mouseX = static_cast<int32_t>((net.left + net.right) / 2);
    event.mouseY = static_cast<int32_t>((net.top + net.bottom) / 2);
    screen.gui->PostEvent(&event);
    EXPECT_TRUE(CSuspendWin::Find()->GetWindow()->visible);
    EXPECT_EQ(Tooltip(), Text("NetSpeed") + L":0 " + Text("MSecond"));
    // Taken off before TearDown destroys the map, so that the GUI does not keep a pointer to it.
    screen.gui->SetEventReceiver(nullptr);
}

TEST_F(MinMapTest, AClickAndTheHoverTakeThePictureBackToTheWorld) {
    // Over a fixed-seed spread of player positions, the point under the player's marker reads
    // back as the player's position, within what the projections cut off.
    std::mt19937 random(34);
    std::uniform_real_distribution<float> spread(-240.0f, 240.0f);
    for (int i = 0; i < 40; ++i) {
        const float x = spread(random);
        const float z = spread(random);
        SCOPED_TRACE(testing::Message() << x << "," << z);
        player.SetPosition(x, z);
        // The view follows the player only at a refresh, so each new position needs the full 250
        // ms; otherwise the point below would read back an earlier position.
        UpdateAfter(250);
        const UI::GUIRect picture = map->GetPicture()->absoluteRect;
        ASSERT_TRUE(Mouse(UI::MouseMove, picture.left + 80, picture.top + 80));
        const std::wstring label = map->GetHoverLabel()->GetText();
        int hx = 0, hz = 0;
        // Both numbers must be read, or the zeros set above could pass for a position near the
        // centre.
        ASSERT_EQ(std::swscanf(label.c_str(), L"%d,%d", &hx, &hz), 2) << label.size();
        EXPECT_LE(std::abs(hx - x), 5.0f);
        EXPECT_LE(std::abs(hz - z), 5.0f);
    }
}

TEST_F(MinMapTest, TheHoverNamesTheNpcOrTeamMemberUnderTheMouse) {
    UpdateAfter(250);
    // The same 1 that the team marker is moved with below, so that player and member agree on the
    // map.
    player.mapId = 1;
    CPlayer npc;
    npc.SetID(5001);
    npc.SetName("Smith");
    npc.SetPosition(0.0f, 10.0f);
    map->AddNpcMarker(&npc);
    map->MoveNpcMarker(&npc);
    map->SetTeamMember(20, 0);
    map->AddTeamMarker("Ally", 20, 10.0f, 0.0f);
    map->MoveTeamMarker(20, 1, 10.0f, 0.0f);

    // The NPC at (0, 10) is drawn about (86, 102), the member at (10, 0) about (87, 110).
    ASSERT_TRUE(Mouse(UI::MouseMove, ScreenX(86), ScreenY(98)));
    // Neither hover point is a marker's exact place. This one lies 4 pixels above the NPC and 12
    // above the member, the next one 5 below the member and 13 below the NPC, so each is clearly
    // nearer to the marker it should name.
    EXPECT_EQ(map->GetHoverLabel()->GetText(), L"Smith");
    ASSERT_TRUE(Mouse(UI::MouseMove, ScreenX(89), ScreenY(115)));
    EXPECT_EQ(map->GetHoverLabel()->GetText(), L"Ally");
    // Elsewhere the label gives the world point.
    ASSERT_TRUE(Mouse(UI::MouseMove, ScreenX(40), ScreenY(60)));
    EXPECT_EQ(map->GetHoverLabel()->GetText(), L"-108,3");
}

TEST_F(MinMapTest, TheMapButtonOpensAndClosesTheWorldMap) {
    CGodwardMap* world = CGodwardMap::GetInstance();
    ASSERT_TRUE(world->Init());
    // The click toggles the world map but is reported as not handled, whereas the hover below is.
    EXPECT_FALSE(Notice(UI::Clicked, CMinMap::kMapButton));
    EXPECT_TRUE(world->IsShown());
    EXPECT_FALSE(Notice(UI::Clicked, CMinMap::kMapButton));
    EXPECT_FALSE(world->IsShown());
    EXPECT_TRUE(Notice(UI::Hovered, CMinMap::kMapButton));
    EXPECT_EQ(Tooltip(), Text("OpenMap"));
}

}  // namespace
