// The map view settings: boxes, the per-character file and the world map's markers.
#include "windows/status/world_map_set_ui.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ui/gui_check_box.h"
#include "ui/gui_text.h"
#include "ui/xml_base.h"
#include "windows/map_window_fixture.h"
#include "windows/status/min_map.h"
#include "world/game_object.h"

namespace {

using windowstest::MapWindowTest;
using Kind = MapMarkers::Kind;

// Relative to the test's temporary folder; Saved and FileExists join it to dir.path().
constexpr const char* kFile = "root/Settings/User/MapViewSet.xml";

// Each box by id, the map whose option it sets and the kind: written from the panel's rows.
struct BoxRow {
    int32_t id;
    bool world;
    Kind kind;
    bool initially;
};
// The rows come in pairs of one kind, world map first and mini map second. The first test finds a
// row's partner by its index, and a row's index is also the option number SetViewOption takes, so
// the order must be kept.
constexpr BoxRow kBoxes[] = {
    {440220, true, MapMarkers::kNpc, true},
    {440221, false, MapMarkers::kNpc, true},
    {440222, true, MapMarkers::kSameCampPlayer, false},
    {440223, false, MapMarkers::kSameCampPlayer, false},
    {440224, true, MapMarkers::kOtherCampPlayer, false},
    {440225, false, MapMarkers::kOtherCampPlayer, false},
    {440226, true, MapMarkers::kSameCampMonster, false},
    {440227, false, MapMarkers::kSameCampMonster, false},
    {440228, true, MapMarkers::kOtherCampMonster, true},
    {440229, false, MapMarkers::kOtherCampMonster, false},
    {440230, true, MapMarkers::kMonster, true},
    {440231, false, MapMarkers::kMonster, false},
};

// The settings window holds the world map's options and the mini map its own, so both are needed
// to check one panel of boxes.
class WorldMapSetUITest : public MapWindowTest {
protected:
    void SetUp() override {
        MapWindowTest::SetUp();
        if (HasFatalFailure()) return;
        mini = CMinMap::GetInstance();
        settings = CWorldMapSetUI::GetInstance();
        ASSERT_TRUE(settings->Load());
    }
    void TearDown() override {
        CMinMap::DestroyInstance();
        MapWindowTest::TearDown();
    }
    bool MapOption(const BoxRow& row) {
        return row.world ? settings->Option(row.kind) : mini->Option(row.kind);
    }
    UI::GUICheckBox* Box(int32_t id) {
        // Null both for an unknown id and for an element that is not a check box.
        return dynamic_cast<UI::GUICheckBox*>(fixture.gui->GetElementById(id, true));
    }
    // The attribute of a character's element in the file, or "" when there is none.
    std::string Saved(const char* element, const char* attribute) {
        // Loads the file anew at each call, so the answer is what lies on disk and not what the
        // window remembers.
        XMLBase file;
        if (!file.Load((dir.path() / kFile).c_str())) return "";
        TiXmlElement* root = file.RootElement();
        TiXmlElement* found = root ? root->FirstChildElement(element) : nullptr;
        const char* value = found ? found->Attribute(attribute) : nullptr;
        // The value points into the loaded document, so it is copied into the string before the
        // document ends with this function.
        return value ? value : "";
    }
    bool FileExists() { return std::filesystem::exists(dir.path() / kFile); }

    CMinMap* mini = nullptr;
    CWorldMapSetUI* settings = nullptr;
};

TEST_F(WorldMapSetUITest, EachBoxSetsItsMapsOptionOfItsKind) {
    for (const BoxRow& row : kBoxes) {
        SCOPED_TRACE(row.id);
        UI::GUICheckBox* box = Box(row.id);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->IsChecked(), row.initially);
        EXPECT_EQ(MapOption(row), row.initially);
        // Only the box changes here; the option has to follow from the notice sent next.
        box->SetChecked(!row.initially);
        UI::GUIEvent changed = Notice(box, UI::CheckChanged);
        EXPECT_FALSE(settings->OnEvent(&changed)) << "the change is not consumed";
        EXPECT_EQ(MapOption(row), !row.initially);
        // The other map's option of the kind stays.
        const BoxRow& twin = kBoxes[(&row - kBoxes) ^ 1];
        // The index with its lowest bit flipped gives the other row of the pair: 0 and 1, 2 and 3.
        // It is compared with its box rather than its initial value, because an earlier pass may
        // have switched it: at row 1, row 0 is already changed.
        EXPECT_EQ(twin.world ? settings->Option(twin.kind) : mini->Option(twin.kind),
                  Box(twin.id)->IsChecked());
    }
}

TEST_F(WorldMapSetUITest, TheFileKeepsEachCharactersOptions) {
    settings->LoadSettings();
    EXPECT_FALSE(FileExists()) << "reading writes nothing";
    for (const BoxRow& row : kBoxes) EXPECT_EQ(MapOption(row), row.initially) << row.id;

    // The numbers are row indexes: 2 is box 440222 and 1 is box 440221. Both options move away
    // from their defaults, so the file cannot match by chance.
    settings->SetViewOption(2, true);   // SPlayerW
    settings->SetViewOption(1, false);  // NPCM
    settings->SaveConfig();
    const std::string text = dir.Read(kFile);
    EXPECT_NE(text.find("<!--this is MapViewConfig-->"), std::string::npos) << text;
    // Matched as one piece, which fixes the edition and the order of the attributes too.
    EXPECT_NE(text.find("<player1234 edition=\"1005\" NPCW=\"1\" NPCM=\"0\" SPlayerW=\"1\" SPlayerM=\"0\" "
                        "DPlayerW=\"0\" DPlayerM=\"0\" SMonsterW=\"0\" SMonsterM=\"0\" DMonsterW=\"1\" "
                        "DMonsterM=\"0\" MonsterW=\"1\" MonsterM=\"0\""),
              std::string::npos)
        << text;

    // Another character's element is added beside the first, which stays as it was.
    player.roleId = 77;
    // The element is named after roleId, so this save goes to player77. The option is turned off
    // again to make the two characters differ.
    settings->SetViewOption(2, false);
    settings->SaveConfig();
    EXPECT_EQ(Saved("player1234", "SPlayerW"), "1");
    EXPECT_EQ(Saved("player77", "SPlayerW"), "0");

    // Read back for the first character.
    player.roleId = 1234;
    // Options 1 and 2 now both differ from what player1234 saved, so only a real load can bring
    // them back, in the maps and in the boxes.
    settings->SetViewOption(1, true);
    settings->LoadSettings();
    EXPECT_TRUE(settings->Option(MapMarkers::kSameCampPlayer));
    EXPECT_FALSE(mini->Option(MapMarkers::kNpc));
    EXPECT_FALSE(Box(440221)->IsChecked());
    EXPECT_TRUE(Box(440222)->IsChecked());
}

TEST_F(WorldMapSetUITest, AMissingAttributeReadsAsOff) {
    dir.Write(kFile,
              "<MapViewConfig><player1234 edition=\"1005\" NPCM=\"1\" SPlayerW=\"2\" DMonsterW=\"0\" "
              "MonsterW=\"x\"/></MapViewConfig>");
    // NPCW, DMonsterW and MonsterW are on by default, so finding them off shows that the file
    // decided: by a missing attribute, by 0 and by a text that is no number.
    settings->LoadSettings();
    EXPECT_FALSE(settings->Option(MapMarkers::kNpc));
    EXPECT_FALSE(Box(440220)->IsChecked());
    EXPECT_TRUE(mini->Option(MapMarkers::kNpc));
    EXPECT_TRUE(settings->Option(MapMarkers::kSameCampPlayer)) << "any number but 0 is on";
    EXPECT_FALSE(settings->Option(MapMarkers::kOtherCampMonster));
    EXPECT_FALSE(settings->Option(MapMarkers::kMonster)) << "no number reads as 0";
}

TEST_F(WorldMapSetUITest, AnotherEditionDeletesTheWholeFile) {
    // An older edition and a missing one are treated alike. The file goes as a whole, although
    // player77 has the current edition.
    for (const char* edition : {"edition=\"1004\"", ""}) {
        SCOPED_TRACE(edition);
        dir.Write(kFile,
                  std::string("<MapViewConfig><player1234 ") + edition +
                      " NPCW=\"0\" SPlayerW=\"1\"/><player77 edition=\"1005\" NPCW=\"0\"/></MapViewConfig>");
        settings->LoadSettings();
        EXPECT_FALSE(FileExists());
        // The file holds the opposite of both defaults, so unchanged options show that nothing was
        // taken from it.
        EXPECT_TRUE(settings->Option(MapMarkers::kNpc)) << "the defaults stay";
        EXPECT_FALSE(settings->Option(MapMarkers::kSameCampPlayer));
    }
    settings->SaveConfig();
    EXPECT_EQ(Saved("player1234", "edition"), "1005");
    EXPECT_EQ(Saved("player77", "NPCW"), "") << "the other character's element went with the file";
}

TEST_F(WorldMapSetUITest, NoMainPlayerNoFile) {
    dir.Write(kFile, "<MapViewConfig><player1234 edition=\"1005\" NPCW=\"0\"/></MapViewConfig>");
    MainPlayer = nullptr;
    settings->LoadSettings();
    // The file turns this option off; that it is still on shows the file was not applied.
    EXPECT_TRUE(settings->Option(MapMarkers::kNpc));
    // Removed first, so that a file written by the save would be noticed.
    std::filesystem::remove(dir.path() / kFile);
    settings->SaveConfig();
    EXPECT_FALSE(FileExists());
}

// The marker frame lies over the picture at (256, 159); a marker's centre is its picture pixel
// (px, py) taken to ((px - 24) x 1.1, (py - 24) x 1.105).
TEST_F(WorldMapSetUITest, AnNpcStaysWhereFirstSeenAndNamesItselfUnderTheMouse) {
    CGodwardMap* map = CGodwardMap::GetInstance();
    ASSERT_TRUE(map->Init());
    map->Show(true);
    map->Update();

    CGameObject npc;
    npc.SetID(5001);
    npc.position = v3d::Vector3(0.0f, 0.0f, 0.0f);  // the picture's (256, 260)
    npc.SetName("\xcc\xfa\xbd\xb3");
    settings->AddNpcMarker(&npc);
    // The NPC moves, but the marker must keep the place where it was added.
    npc.position = v3d::Vector3(40.0f, 0.0f, 40.0f);
    settings->MoveNpcMarker(&npc);
    const MapMarkers::Marker* marker = settings->FindMarker(MapMarkers::kNpc, 5001);
    ASSERT_NE(marker, nullptr);
    // (256 - 24) x 1.1 = 255.2 and (260 - 24) x 1.105 = 260.78, both cut down to whole pixels.
    EXPECT_EQ(marker->centre, (MapPoint{255, 260}));
    EXPECT_TRUE(marker->shown);

    // The frame's corner plus the marker's centre gives the screen point (511, 419).
    UI::GUIEvent over = Mouse(UI::MouseMove, 256 + 255, 159 + 260);
    EXPECT_TRUE(settings->OnEvent(&over));
    EXPECT_TRUE(map->HoverLabel()->visible);
    EXPECT_EQ(map->HoverLabel()->GetText(), L"铁匠");

    // 20 pixels to the right of the centre is already off the marker, so the event is left to
    // others.
    UI::GUIEvent beside = Mouse(UI::MouseMove, 256 + 275, 159 + 260);
    EXPECT_FALSE(settings->OnEvent(&beside));

    // With the world map closed its markers are not under the mouse.
    map->Show(false);
    // The same event that hit the marker before is now refused, so the closed map alone makes the
    // difference.
    EXPECT_FALSE(settings->OnEvent(&over));
}

}  // namespace
