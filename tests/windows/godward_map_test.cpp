// The world map on the content's layout: regions, overview, the player icon and the mouse.
#include "windows/status/godward_map.h"

#include <gtest/gtest.h>

#include "state/main_module_state.h"
#include "state/module_request.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_texture.h"
#include "ui/gui_window.h"
#include "ui/script_game.h"
#include "windows/map_window_fixture.h"
#include "windows/status/godward_points.h"
#include "windows/status/hot_key.h"

namespace {

using windowstest::MapWindowTest;

// The window stands in the middle of the 1024 x 768 screen; its picture frame 17 right and 72
// down from its corner.
constexpr int32_t kPictureLeft = 1024 / 2 - 273 + 17;
// The picture's corner comes out at (256, 159), from 512 - 273 + 17 and 384 - 297 + 72; 273 and
// 297 are half of the window's 546 x 594.
constexpr int32_t kPictureTop = 768 / 2 - 297 + 72;

// Each test starts with a map that is ready but closed. It opens on Athens until the test changes
// g_strRegionName.
class GodwardMapTest : public MapWindowTest {
protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        markers = CWorldMapSetUI::GetInstance();
        ASSERT_TRUE(markers->Load());
        map = CGodwardMap::GetInstance();
        ASSERT_TRUE(map->Init());
    }
    UI::IGUIElement* Element(int32_t id) { return fixture.gui->GetElementById(id, true); }
    // A missing picture and a picture without a texture both give an empty string, so a comparison
    // with a path fails cleanly instead of reading through null.
    std::string PictureTexture(size_t index) {
        UI::GUIText* picture = map->RegionPicture(index);
        return picture && picture->texture ? picture->texture->name : "";
    }
    bool IconShown() { return map->PlayerIcon().GetWindow()->visible; }
    // Each time a walk starts it takes the button hold off the main module.
    bool Walked() {
        // Reading the flag also arms it again, so each call reports only the time since the call
        // before. A test must set buttonHeld to true once before its first click, or that first
        // answer means nothing.
        const bool walked = !GetMainModuleState().buttonHeld;
        GetMainModuleState().buttonHeld = true;
        return walked;
    }

    CWorldMapSetUI* markers = nullptr;
    CGodwardMap* map = nullptr;
};

TEST_F(GodwardMapTest, InitPlacesTheWindowAndNeedsItsFrames) {
    EXPECT_TRUE(map->IsReady());
    EXPECT_FALSE(map->IsShown());
    // The window is centred: 512 - 273 = 239 and 384 - 297 = 87.
    const UI::GUIRect window = map->GetFrame()->GetAbsoluteRect();
    EXPECT_EQ(window.left, 239.0f);
    EXPECT_EQ(window.top, 87.0f);
    EXPECT_EQ(window.Width(), 546.0f);
    EXPECT_EQ(window.Height(), 594.0f);
    // All three frames share one corner, so a position measured inside one of them holds in the
    // other two.
    for (UI::IGUIElement* frame : {map->ButtonFrame(), map->HintFrame(), map->PictureFrame()}) {
        const UI::GUIRect r = frame->GetAbsoluteRect();
        EXPECT_EQ(r.left, kPictureLeft);
        EXPECT_EQ(r.top, kPictureTop);
    }
    EXPECT_EQ(map->ShownRegion(), Text("Athens"));
    const UI::GUIText* label = map->HoverLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->visible);
    // As a child of the hint frame, the label has a relative rectangle that counts from the
    // picture's corner.
    EXPECT_EQ(label->parent, map->HintFrame());
    EXPECT_EQ(map->PlayerIcon().FrameCount(), 4);
}

// Each layout leaves out one of the three required elements: first the window with ID 410000, then
// GodwardButMap, then GodwardHintWin.
TEST(GodwardMapFramesTest, WithoutItsWindowOrEitherTopLevelFrameTheMapIsNotReady) {
    const char* const layouts[] = {
        "<GodwardButMap Type='Window' Rectangle='0,0,9,9'/><GodwardHintWin Type='Window' "
        "Rectangle='0,0,9,9'/>",
        "<W Type='Window' ID='410000' Rectangle='0,0,9,9'/><GodwardHintWin Type='Window' "
        "Rectangle='0,0,9,9'/>",
        "<W Type='Window' ID='410000' Rectangle='0,0,9,9'/><GodwardButMap Type='Window' "
        "Rectangle='0,0,9,9'/>",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        testsupport::ScopedTempDir dir;
        uitest::GUIFixture fixture;
        g_pGUIManager = fixture.gui;
        sbase::SetLocalizationRoot(".");
        dir.Write("UI/XML/GodwardMapUI.xml", layout);
        CGodwardMap* map = CGodwardMap::GetInstance();
        EXPECT_FALSE(map->Init());
        EXPECT_FALSE(map->IsReady());
        // Show and Update are called on purpose after the failed Init: a map that is not ready
        // must stay closed and must not touch the frames it never found.
        map->Show(true);
        EXPECT_FALSE(map->IsShown());
        map->Update();
        // The map goes first, then the interface manager, then the global pointer, all before the
        // local fixture leaves scope. Without this the next layout would meet the instance left by
        // the last one.
        CGodwardMap::DestroyInstance();
        InterfaceMgr::Release();
        g_pGUIManager = nullptr;
    }
}

TEST_F(GodwardMapTest, OpeningShowsThePlayersRegionAndReopeningMakesItsPictureAnew) {
    map->Show(true);
    EXPECT_TRUE(map->IsShown());
    EXPECT_TRUE(map->ButtonFrame()->visible);
    EXPECT_TRUE(markers->MarkerFrame()->visible);
    UI::GUIText* first = map->RegionPicture(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PictureTexture(0), "./map/athens/athens_map.rvo");
    EXPECT_EQ(map->RegionPicture(1), nullptr);
    map->Update();
    EXPECT_EQ(map->RegionPicture(0), first) << "a shown region's picture is not made again";
    EXPECT_TRUE(IconShown());

    map->Show(false);
    EXPECT_FALSE(map->IsShown());
    EXPECT_EQ(map->RegionPicture(0), nullptr) << "closing releases the picture";
    EXPECT_FALSE(IconShown());
    EXPECT_FALSE(markers->MarkerFrame()->visible);

    // The region changes while the map is closed, because opening is what picks up the player's
    // region. Slot 0 then stays empty and slot 1 is filled, as a picture's index is its key's
    // place in g_vecMapNames.
    g_strRegionName = Text("Sparta");
    map->Show(true);
    EXPECT_EQ(map->RegionPicture(0), nullptr);
    ASSERT_NE(map->RegionPicture(1), nullptr);
    EXPECT_EQ(PictureTexture(1), "./map/sparta/sparta_map.rvo");
    EXPECT_EQ(map->ShownRegion(), Text("Sparta"));
}

TEST_F(GodwardMapTest, ARegionNoKeyNamesShowsAthens) {
    g_strRegionName = L"无名之地";
    map->Show(true);
    EXPECT_EQ(PictureTexture(0), "./map/athens/athens_map.rvo");
    for (size_t i = 1; i < g_vecMapNames.size(); ++i) EXPECT_EQ(map->RegionPicture(i), nullptr) << i;
    // A key beyond the picture slots has no picture; its name's other keys still get theirs.
    g_vecMapNames.resize(CGodwardMap::kRegionPictures + 1, "Corinth");
    // After the resize the last index equals kRegionPictures, one past the last picture slot, so
    // this entry must be passed over without writing outside the slots.
    g_vecMapNames.back() = "Delos";
    map->ShowRegion(Text("Delos"));
    EXPECT_NE(map->RegionPicture(19), nullptr);
}

// The buttons' ids against the keys they name, written from the table the overview is drawn by.
TEST_F(GodwardMapTest, EachRegionButtonShowsItsKeysRegion) {
    // The order matters: entry i belongs to the button with id kFirstRegionButton + i. Sparta is
    // therefore the first button and Delos is the one at + 5, which the tests rely on further
    // down.
    const char* const keys[CGodwardMap::kRegionButtons] = {"Sparta", "Athens", "Corinth", "Plataea", "Thebes",
                                                           "Delos",  "Naxos",  "Rhodes",  "Crete",   "Ithaca",
                                                           "Delphi", "Tiryns", "Argos"};
    map->Show(true);
    // One event serves every pass. Region buttons show only on the overview, so each pass has to
    // return there before it can press the next one.
    UI::GUIEvent overview = Notice(Element(CGodwardMap::kOverviewButton), UI::Clicked);
    for (int32_t i = 0; i < CGodwardMap::kRegionButtons; ++i) {
        SCOPED_TRACE(keys[i]);
        // A button notice answers false even though the map acts on it, so the return value does
        // not tell whether the press had an effect.
        EXPECT_FALSE(map->OnEvent(&overview));
        ASSERT_TRUE(map->IsOverview());
        UI::IGUIElement* button = Element(CGodwardMap::kFirstRegionButton + i);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->visible);
        EXPECT_EQ(button->parent, map->ButtonFrame());
        EXPECT_EQ(button->GetText(), Text(keys[i])) << "the caption comes from the map list";
        UI::GUIEvent click = Notice(button, UI::Clicked);
        EXPECT_FALSE(map->OnEvent(&click));
        EXPECT_FALSE(map->IsOverview());
        EXPECT_EQ(map->ShownRegion(), Text(keys[i]));
        EXPECT_FALSE(button->visible);
        // Leaving the overview releases its picture, whereas going to the overview only hides the
        // region's picture.
        EXPECT_EQ(map->OverviewPicture(), nullptr);
    }
    // A map list too short for a button's key leaves that region to Athens' picture.
    g_vecMapNames.resize(2);
    // With two entries left, only the keys of slots 0 and 1 can still be found. The button at + 5
    // names Delos, which is no longer in the list, so the map falls back to Athens.
    EXPECT_FALSE(map->OnEvent(&overview));
    UI::GUIEvent delos = Notice(Element(CGodwardMap::kFirstRegionButton + 5), UI::Clicked);
    map->OnEvent(&delos);
    EXPECT_EQ(map->ShownRegion(), Text("Athens"));
    EXPECT_EQ(PictureTexture(0), "./map/athens/athens_map.rvo");
}

TEST_F(GodwardMapTest, TheOverviewHidesTheIconAndTheMarkers) {
    map->Show(true);
    map->Update();
    EXPECT_TRUE(IconShown());
    EXPECT_TRUE(map->HintFrame()->visible);

    UI::GUIEvent overview = Notice(Element(CGodwardMap::kOverviewButton), UI::Clicked);
    map->OnEvent(&overview);
    UI::GUIText* picture = map->OverviewPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture->name, "./map/overview/overview_map.rvo");
    // The region's picture still exists here and is merely hidden; closing the map is what
    // releases it.
    EXPECT_FALSE(map->RegionPicture(0)->visible);
    EXPECT_FALSE(Element(CGodwardMap::kOverviewButton)->visible);
    // Update runs twice to show that a later frame neither builds a second overview picture nor
    // brings back the icon, the hints or the markers.
    map->Update();
    map->Update();
    EXPECT_EQ(map->OverviewPicture(), picture) << "the overview is made once";
    EXPECT_FALSE(IconShown());
    EXPECT_FALSE(map->HintFrame()->visible);
    EXPECT_FALSE(markers->MarkerFrame()->visible);

    // Another region than the player's: still no icon, no markers, no coordinates.
    UI::GUIEvent sparta = Notice(Element(CGodwardMap::kFirstRegionButton), UI::Clicked);
    map->OnEvent(&sparta);
    map->Update();
    EXPECT_FALSE(IconShown());
    EXPECT_FALSE(markers->MarkerFrame()->visible);
    // This is the same point that gives the label \"-30,0\" on the player's own region, so it is
    // the region and not the position that keeps the label hidden.
    UI::GUIEvent move = Mouse(UI::MouseMove, 497, 399);
    EXPECT_FALSE(map->OnEvent(&move));
    EXPECT_FALSE(map->HoverLabel()->visible);

    UI::GUIEvent close = Notice(Element(CGodwardMap::kCloseButton), UI::Clicked);
    map->OnEvent(&close);
    EXPECT_FALSE(map->IsShown());
}

// The icon's window goes to (left + px - 41, top + py - 41) x 1.055 for the player's pixel
// (px, py) on the picture.
TEST_F(GodwardMapTest, TheIconFollowsThePlayer) {
    // Worked through for the first case: (256 + 256 - 41) x 1.055 = 496.9 and (159 + 260 - 41) x
    // 1.055 = 398.8, cut to 496 and 398. Ten units along z move the player 3 pixels right and 4
    // up, giving 500.07 and 394.57, cut to 500 and 394.
    const struct {
        float x, z;
        int32_t left, top;
    } cases[] = {
        {0.0f, 0.0f, 496, 398},   // (256, 260) on the picture
        {0.0f, 10.0f, 500, 394},  // (259, 256)
    };
    map->Show(true);
    for (const auto& c : cases) {
        ASSERT_TRUE(player.SetPosition(c.x, c.z));
        map->Update();
        EXPECT_EQ(map->PlayerIcon().X(), c.left) << c.z;
        EXPECT_EQ(map->PlayerIcon().Y(), c.top) << c.z;
        EXPECT_TRUE(map->PlayerIcon().playing);
        // Moving the window is not enough: the frame that CurrentFrame names must be visible too,
        // or the icon would be in place but empty.
        EXPECT_TRUE(map->PlayerIcon().GetFrame(map->PlayerIcon().CurrentFrame())->visible);
    }
}

TEST_F(GodwardMapTest, ScreenPointsTurnIntoWorldPointsInsideTheMap) {
    const struct {
        int32_t x, y;
        int32_t wx, wz;
        bool counts;
    } cases[] = {
        {497, 399, -30, 0, true},                     // the picture's (256, 260): the map's origin, shifted
        {kPictureLeft, kPictureTop, -596, 0, false},  // the picture's corner lies off the map
    };
    // Going back divides by 1.055: 497 / 1.055 + 41 - 256 is about 256, and 399 / 1.055 + 41 - 159
    // is about 260. The picture shows the world at a slant, so going equally far up and left to
    // its corner changes x alone, from -30 to -596. That lies below -256, so the point does not
    // count although its z is 0.
    for (const auto& c : cases) {
        const GodwardWorldPoint point = GodwardScreenToWorld(c.x, c.y, kPictureLeft, kPictureTop);
        EXPECT_EQ(point.x, c.wx) << c.x << "," << c.y;
        EXPECT_EQ(point.z, c.wz) << c.x << "," << c.y;
        EXPECT_EQ(point.counts, c.counts) << c.x << "," << c.y;
    }
    // Across the picture the points counted are those inside ±256, the shift included.
    for (int32_t y = kPictureTop; y < kPictureTop + 512; y += 7) {
        // Steps of 7 pixels sample 74 columns and 74 rows, from offset 0 to 511, so both edges of
        // the picture are included.
        for (int32_t x = kPictureLeft; x < kPictureLeft + 512; x += 7) {
            const GodwardWorldPoint point = GodwardScreenToWorld(x, y, kPictureLeft, kPictureTop);
            // Both limits belong to the map, and the flag is compared for equality, so a point
            // wrongly counted fails just like one wrongly left out.
            EXPECT_EQ(point.counts, point.x >= -256 && point.x <= 256 && point.z >= -256 && point.z <= 256);
        }
    }
}

TEST_F(GodwardMapTest, HoverLabelsAndClicksWalkOnlyOnTheMap) {
    map->Show(true);
    // Arms the flag that Walked reads, so that the first click below is judged correctly.
    GetMainModuleState().buttonHeld = true;

    UI::GUIEvent onMap = Mouse(UI::MouseMove, 497, 399);
    EXPECT_TRUE(map->OnEvent(&onMap));
    UI::GUIText* label = map->HoverLabel();
    EXPECT_TRUE(label->visible);
    EXPECT_EQ(label->GetText(), L"-30,0");
    // (241, 290) in the hint frame: the lower left quarter puts the label right of and above it.
    const UI::GUIRect r = label->GetRelativeRect();
    // The mouse is at 497 - 256 = 241 across the frame; the label starts 10 further right and is
    // 90 wide and 20 high.
    EXPECT_EQ(r.left, 251.0f);
    EXPECT_EQ(r.right, 341.0f);
    EXPECT_EQ(r.top, 270.0f);
    EXPECT_EQ(r.bottom, 290.0f);
    EXPECT_EQ(label->textFormat, 0u);

    // One pixel inside the picture's corner is still on the picture but off the map, so the move
    // is not taken and the label goes.
    UI::GUIEvent offMap = Mouse(UI::MouseMove, kPictureLeft + 1, kPictureTop + 1);
    EXPECT_FALSE(map->OnEvent(&offMap));
    EXPECT_FALSE(label->visible);
    // Brings the label back first; otherwise the check after leaving the window would pass on a
    // label that was already hidden.
    EXPECT_TRUE(map->OnEvent(&onMap));
    UI::GUIEvent outside = Mouse(UI::MouseMove, 10, 10);
    EXPECT_FALSE(map->OnEvent(&outside));
    EXPECT_FALSE(label->visible) << "leaving the window hides the label";

    UI::GUIEvent click = Mouse(UI::MouseLeftDown, 497, 399);
    EXPECT_TRUE(map->OnEvent(&click));
    EXPECT_TRUE(Walked());
    UI::GUIEvent clickOff = Mouse(UI::MouseLeftDown, kPictureLeft + 1, kPictureTop + 1);
    EXPECT_TRUE(map->OnEvent(&clickOff)) << "the window keeps the click";
    EXPECT_FALSE(Walked());
    // This point is inside the window, which begins at (239, 87), but above the picture, which
    // begins at 159. The click is kept from the world and starts no walk.
    UI::GUIEvent onStrip = Mouse(UI::MouseLeftDown, 300, 100);
    EXPECT_TRUE(map->OnEvent(&onStrip));
    EXPECT_FALSE(Walked());
    UI::GUIEvent clickOutside = Mouse(UI::MouseLeftDown, 10, 10);
    EXPECT_FALSE(map->OnEvent(&clickOutside));

    map->Show(false);
    // The same click that started a walk above must do nothing once the map is closed.
    EXPECT_FALSE(map->OnEvent(&click));
    EXPECT_FALSE(Walked());
}

// M ("WorldMap" in the content's hot-key table) opens and closes the map; a script opens it on
// the player's region whatever it showed.
TEST_F(GodwardMapTest, TheKeyTogglesTheMapAndAScriptOpensThePlayersRegion) {
    HotKey* keys = HotKey::GetInstance();
    ASSERT_TRUE(keys->Init());
    g_nCurModuleID = MODULE_MAIN;
    UI::GUIEvent m;
    m.type = UI::GUIEventKey;
    // 77 is the key code of the letter M. One event is sent twice, first to open and then to
    // close.
    m.keyCode = 77;
    keys->OnEvent(&m);
    EXPECT_TRUE(map->IsShown());
    keys->OnEvent(&m);
    EXPECT_FALSE(map->IsShown());
    // The module id is a global, so it is put back for the tests that follow.
    g_nCurModuleID = MODULE_NULL;
    HotKey::DestroyInstance();

    UI::IScriptWorldMap* script = WorldMapScriptPiece();
    // The overview is left open on purpose: the script's call must leave it and return to the
    // player's region, not just find the map already shown.
    map->Show(true);
    map->ShowWorld();
    script->Show(true);
    script->CreateWorldMap();
    EXPECT_TRUE(map->IsShown());
    EXPECT_FALSE(map->IsOverview());
    EXPECT_EQ(map->ShownRegion(), Text("Athens"));
    EXPECT_NE(map->RegionPicture(0), nullptr);
}

}  // namespace
