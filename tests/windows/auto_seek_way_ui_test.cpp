/*
 * Checks how the path-seeking window loads a map's destinations, lists them and starts a walk to
 * the chosen one. Load sets the map and faction on the main player and has the window read its
 * configuration, either from the sample data or from a data root that OwnConfig writes. The
 * results are read from the list's rows, the list window's bottom edge, the files in Log and the
 * notices sent to the player. Clicks are posted to the GUI as mouse events, and the walks they
 * start end in RecordWalk, which appends them to g_walks. The localization root, MainPlayer and
 * g_walks outlive a single test, so the fixture has to clear or restore them around each one.
 */
#include "windows/status/auto_seek_way_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "peer/walk_checker.h"
#include "sbase/data_root.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "windows/login_stage_screen.h"
#include "world/player.h"
#include "world/world_events.h"

namespace fs = std::filesystem;

namespace {

// RecordWalk is a free function that cannot reach the fixture, so the walks are kept here; SetUp
// empties them for each test.
std::vector<std::pair<float, float>> g_walks;
void RecordWalk(float x, float z) { g_walks.emplace_back(x, z); }

// A destination file's section as the data tree writes it.
std::string Section(const char* faction, const std::vector<std::string>& lines) {
    std::string text = std::string("[") + faction + "]\n";
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The window from the content's layout on the login stage's screen, with the main player on a
// map of the sample data; the walks it starts are recorded instead of run.
class AutoSeekWayUITest : public ::testing::Test {
protected:
    void SetUp() override {
        // LogText iterates over this directory and would throw if it did not exist.
        fs::create_directory("Log");
        screen.Open(dir.path(), LoginStageScreen::Scripts::Off);
        if (HasFatalFailure()) return;
        seek = CAutoSeekWayUI::GetInstance();
        ASSERT_TRUE(seek->Init());
        // Has to be in place before the first click on a row, or the choice would start a real
        // walk.
        seek->SetWalkStarter(&RecordWalk);
        g_walks.clear();
        player = std::make_unique<CPlayer>();
        // MainPlayer is a plain pointer; the fixture's unique_ptr owns the player.
        MainPlayer = player.get();
    }
    // MainPlayer is cleared before its player is destroyed, and the window goes while the screen
    // it was built on is still open. The localization root is put back because OwnConfig leaves it
    // at ./own, which vanishes with the temporary directory.
    void TearDown() override {
        MainPlayer = nullptr;
        CAutoSeekWayUI::DestroyInstance();
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        screen.Close();
    }

    // A data root of the test's own whose AddressConfig.ini names `file` for map 0, written with
    // `destinations`; the GUI's textures and templates stay the sample data's.
    void OwnConfig(const std::string& addresses, const std::string& destinations) {
        dir.Write("own/Settings/Sys/AddressConfig.ini", addresses);
        // Empty destinations write nothing and do not delete an earlier places.ini, so tests that
        // loop over cases remove that file first.
        if (!destinations.empty()) dir.Write("own/places.ini", destinations);
        // The link is made once per test, as creating it a second time would throw. It comes after
        // the write above because own has to exist before anything can be linked into it.
        if (!fs::exists("own/UI"))
            fs::create_directory_symlink(dir.path() / "Localization/zh_cn/UI", "own/UI");
        sbase::SetLocalizationRoot("./own");
    }
    // LoadAddressConfig takes no arguments: the map and faction reach it through the main player,
    // so they are set first.
    void Load(uint16_t map, uint8_t faction) {
        player->mapId = map;
        player->faction = faction;
        seek->LoadAddressConfig();
    }
    std::vector<std::wstring> Rows() const {
        std::vector<std::wstring> names;
        UI::GUIListBox* list = seek->GetList();
        for (int32_t i = 0; i < list->GetItemCount(); ++i) {
            // A row's name is the last child of its list item. If that child is not a text, "?" is
            // returned in its place, so a changed item layout shows up as a wrong name.
            auto* text =
                dynamic_cast<UI::GUIText*>(list->GetItem(i)->GetChild(list->GetItem(i)->children.size() - 1));
            names.push_back(text ? text->GetText() : L"?");
        }
        return names;
    }
    // The list window grows by 20 for each entry counted in the file, from a base of 241: three
    // entries put the bottom at 301.
    float ListBottom() const { return seek->GetListWindow()->GetRelativeRect().bottom; }
    // Joins all files in Log in whatever order the directory gives them, so callers search for a
    // piece of text or compare with the empty string, and do not rely on order.
    static std::string LogText() {
        std::string text;
        for (const auto& entry : fs::directory_iterator("Log")) {
            std::ifstream in(entry.path());
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return text;
    }
    static void ClearLog() {
        fs::remove_all("Log");
        fs::create_directory("Log");
    }

    // Posts one mouse event at the middle of the rectangle, through the GUI, which decides which
    // element receives it.
    void Mouse(int32_t kind, UI::GUIRect at) {
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = kind;
        event.mouseX = static_cast<int32_t>((at.left + at.right) / 2);
        event.mouseY = static_cast<int32_t>((at.top + at.bottom) / 2);
        screen.gui->PostEvent(&event);
    }
    void Click(UI::IGUIElement* element) {
        // The rectangle is read once, so all three events land on the same point even if the
        // element moves or hides in between.
        const UI::GUIRect at = element->GetAbsoluteRect();
        Mouse(UI::MouseMove, at);
        Mouse(UI::MouseLeftDown, at);
        Mouse(UI::MouseLeftUp, at);
    }
    void ClickOpenButton() { Click(screen.gui->GetElementById(CAutoSeekWayUI::kOpenButton, true)); }

    // Members are destroyed in reverse order, so the directory outlives the screen and the player
    // that may still use files in it.
    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    CAutoSeekWayUI* seek = nullptr;
    std::unique_ptr<CPlayer> player;
};

TEST_F(AutoSeekWayUITest, InitLeavesBothWindowsHiddenAndFixedWithOnlyTheListClosable) {
    UI::IGUIElement* frame = seek->GetFrame();
    UI::IGUIElement* listWindow = seek->GetListWindow();
    EXPECT_FALSE(frame->visible);
    EXPECT_FALSE(listWindow->visible);
    EXPECT_FALSE(frame->IsEnable());
    EXPECT_FALSE(listWindow->IsEnable());
    EXPECT_FALSE(static_cast<UI::GUIWindow*>(frame)->GetCloseButton()->visible);
    EXPECT_TRUE(static_cast<UI::GUIWindow*>(listWindow)->GetCloseButton()->visible);
    EXPECT_EQ(frame->texture, nullptr);
    EXPECT_EQ(seek->GetList()->GetItemCount(), 0);
    // -1 means no active row; a choice must bring the list back to this state too.
    EXPECT_EQ(seek->GetList()->GetActive(), -1);
}

// Every destination the sample data offers is listed, for both camps on both maps, and lies on
// ground a player can stand on, so that a walk there can end on it.
TEST_F(AutoSeekWayUITest, TheSampleMapsListEveryDestinationOnOpenGround) {
    // Each map is loaded for both camps, and the counts differ between them, which shows that the
    // faction selects the section. The height map named here is read separately and serves only to
    // test the ground.
    const struct {
        uint16_t map;
        const char* walkMap;
        uint8_t camp;
        size_t count;
    } cases[] = {
        {0, "Map/Athens.hmp", 0, 3},
        {0, "Map/Athens.hmp", 1, 2},
        {1, "Map/Sparta.hmp", 0, 2},
        {1, "Map/Sparta.hmp", 1, 3},
    };
    for (const auto& c : cases) {
        // The braces turn the uint8_t into an int; streamed as it is, it would print as a
        // character.
        SCOPED_TRACE(testing::Message() << "map " << c.map << ", camp " << int{c.camp});
        peer::WalkGrid ground;
        std::string error;
        ASSERT_TRUE(ground.Load((testsupport::ContentDir() / c.walkMap).string(), &error)) << error;
        // The log is emptied after the previous case so that the check for an empty one covers
        // this load alone.
        ClearLog();
        Load(c.map, c.camp);
        EXPECT_EQ(Rows().size(), c.count);
        EXPECT_EQ(ListBottom(), 241.0f + 20.0f * static_cast<float>(c.count));
        EXPECT_EQ(LogText(), "") << "nothing refused, nothing left out";
        // A walk goes to the coordinates cut toward zero, so the ground is tested at that point
        // and not at the exact one in the file.
        for (const auto& [row, place] : seek->GetDestinations())
            EXPECT_FALSE(ground.IsBlocked(std::trunc(place.x), std::trunc(place.y))) << place.name;
    }
    // The loop compares only counts; this fixes the names and their order for one map and camp.
    Load(0, 0);
    EXPECT_EQ(Rows(),
              (std::vector<std::wstring>{L"\u795e\u6bbf\u524d", L"\u4e1c\u5357\u89d2", L"\u5e7f\u573a"}));
}

// A load that went wrong is told to the player when the list is opened, not only logged; a load
// that went right tells nothing.
TEST_F(AutoSeekWayUITest, OpeningTheListAfterAFailedLoadTellsThePlayerWhy) {
    const std::string addresses = "[Address]\nAddress0=./own/places.ini\n";
    // The entry off the map stands beside a good one: a single refused entry is enough for the
    // notice, even though the list still has a row to show. Coordinate 300 is refused because the
    // map ends at 256.
    const struct {
        const char* what;
        std::string addresses, destinations;
        const char* told;  // null: nothing
    } cases[] = {
        {"no key for the map", "[Address]\n", "", "SeekWayNoPlaces"},
        {"a destination file that is missing", "[Address]\nAddress0=./own/gone.ini\n", "",
         "SeekWayUnreadable"},
        {"a count of 0", addresses, Section("0", {"AddressCount=0"}), "SeekWayNoPlaces"},
        {"an entry off the map", addresses,
         Section("0", {"AddressCount=2", "Coordinate1=300,0", "AddressName1=a", "Coordinate2=1,2",
                       "AddressName2=b"}),
         "SeekWayUnreadable"},
        {"every entry read", addresses, Section("0", {"AddressCount=1", "Coordinate1=1,2", "AddressName1=b"}),
         nullptr},
        // A nameless entry is left out without a word, as a missing one is.
        {"an entry without a name", addresses,
         Section("0", {"AddressCount=2", "Coordinate1=1,1", "Coordinate2=1,2", "AddressName2=b"}), nullptr},
    };
    std::vector<std::string> told;
    // Declared after told, so the subscription ends before the vector its callback writes to. A
    // notice without a key is recorded as "(text)", which matches no expected key and so fails the
    // case.
    Subscription notices = WorldEvents().Subscribe<PlayerNotice>(
        [&](const PlayerNotice& notice) { told.push_back(notice.key ? notice.key : "(text)"); });
    // The button can only be clicked while its window is shown.
    seek->Show(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        // A case without destinations would otherwise find the file of the case before it.
        if (fs::exists("own/places.ini")) fs::remove("own/places.ini");
        OwnConfig(c.addresses, c.destinations);
        Load(0, 0);
        EXPECT_TRUE(told.empty()) << "the player is told when he opens the list";
        ClickOpenButton();
        ASSERT_TRUE(seek->GetListWindow()->visible);
        EXPECT_EQ(told, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
        // The second click closes the list, so the next case's click opens it again.
        ClickOpenButton();
    }
}

TEST_F(AutoSeekWayUITest, EachFailureIsLoggedAndLeavesNoRowOfTheMapBefore) {
    const std::string addresses = "[Address]\nAddress0=./own/places.ini\n";
    // The cases stop the load at successive points: the faction, the key for the map, the
    // destination file, then its count. A missing section behaves like a count of 0: no rows and
    // no required log text.
    const struct {
        const char* what;
        uint16_t map;
        uint8_t faction;
        std::string addresses, destinations;
        const char* logged;  // null: nothing
        bool resized;        // the list window took the count's size
    } cases[] = {
        {"a faction above 1", 0, 2, addresses, Section("2", {"AddressCount=1"}), "Error: Faction is error.",
         false},
        {"no key for the map", 3, 0, addresses, Section("0", {"AddressCount=1"}),
         "path is null: ./own/Settings/Sys/AddressConfig.ini", false},
        {"an empty value", 0, 0, "[Address]\nAddress0=\n", "", "path is null", false},
        // The file that does not open is the one named, not the configuration naming it.
        {"a destination file that is missing", 0, 0, "[Address]\nAddress0=./own/gone.ini\n", "",
         "path is error: ./own/gone.ini", false},
        {"a negative count", 0, 0, addresses, Section("0", {"AddressCount=-1"}),
         "AddressCount Error: ./own/places.ini", false},
        {"a count of 0", 0, 0, addresses, Section("0", {"AddressCount=0"}), nullptr, false},
        {"no section for the faction", 0, 1, addresses, Section("0", {"AddressCount=1"}), nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first loads the three sample rows from the normal data root. Empty results
        // afterwards therefore prove that the failed load removed them, and not that there was
        // nothing to remove.
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        Load(0, 0);
        ASSERT_EQ(Rows().size(), 3u);
        // With three sample entries this is 301. A failed load must leave it there and not shrink
        // the window to the base size.
        const float before = ListBottom();
        ClearLog();
        if (fs::exists("own/places.ini")) fs::remove("own/places.ini");
        OwnConfig(c.addresses, c.destinations);
        Load(c.map, c.faction);
        EXPECT_TRUE(Rows().empty());
        EXPECT_TRUE(seek->GetDestinations().empty());
        EXPECT_EQ(ListBottom(), before);
        if (c.logged) {
            EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
        }
    }
}

TEST_F(AutoSeekWayUITest, EntriesThatDoNotGiveAPlaceOnTheMapAreLeftOutAndTheRestKept) {
    // The limits are inclusive: 256 and -256 are kept and half a unit beyond is refused. nan has a
    // row of its own because every ordered comparison with it is false, so a check for being
    // outside the range would let it through. The last two rows lie on either side of the length
    // cut.
    const struct {
        const char* coordinate;
        bool listed;
        const char* logged;
    } cases[] = {
        {"256,-256", true, nullptr},
        {"-256.0,256.0", true, nullptr},
        {"256.5,0", false, "Coordinate Error"},
        {"0,-256.5", false, "Coordinate Error"},
        {"nan,0", false, "Coordinate Error"},
        {"12", false, "is not two numbers"},
        {"east,west", false, "is not two numbers"},
        // Cut at 31 characters, the second number is lost.
        {"1.00000000000000000000000000000,2", false, "is not two numbers"},
        {"1.000000000000000000000000000,2", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coordinate);
        ClearLog();
        OwnConfig("[Address]\nAddress0=./own/places.ini\n",
                  Section("0", {"AddressCount=2", std::string("Coordinate1=") + c.coordinate,
                                "AddressName1=a", "Coordinate2=1,2", "AddressName2=b"}));
        Load(0, 0);
        // The second entry is valid in every case, so b must follow whether or not the first is
        // refused.
        const std::vector<std::wstring> listed =
            c.listed ? std::vector<std::wstring>{L"a", L"b"} : std::vector<std::wstring>{L"b"};
        EXPECT_EQ(Rows(), listed);
        // The size follows AddressCount and not the rows listed: two counted entries give 281 even
        // when only b is shown.
        EXPECT_EQ(ListBottom(), 241.0f + 40.0f);
        if (c.logged) {
            EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
        }
    }
}

TEST_F(AutoSeekWayUITest, ACountAbove64ReadsTheFirst64AndSizesTheWindowForThem) {
    std::vector<std::string> lines{"AddressCount=70"};
    // The coordinates run from 1 to 70 and stay within the map, so the limit of 64 is the only
    // reason for an entry to be missing.
    for (int n = 1; n <= 70; ++n) {
        lines.push_back("Coordinate" + std::to_string(n) + "=" + std::to_string(n) + ",0");
        lines.push_back("AddressName" + std::to_string(n) + "=p" + std::to_string(n));
    }
    OwnConfig("[Address]\nAddress0=./own/places.ini\n", Section("0", lines));
    Load(0, 0);
    EXPECT_EQ(Rows().size(), 64u);
    EXPECT_EQ(Rows().back(), L"p64");
    // The window is sized for the 64 entries read, 241 + 1280 = 1521, and not for the 70 in the
    // file.
    EXPECT_EQ(ListBottom(), 241.0f + 20.0f * 64);
    EXPECT_NE(LogText().find("AddressCount 70, only the first 64"), std::string::npos);
}

TEST_F(AutoSeekWayUITest, LongNamesAreCutAt63BytesOnAWholeCharacter) {
    // 32 two-byte characters (64 bytes) keep 31; 64 one-byte ones keep 63.
    std::string wide;
    // Each pair of bytes is one character in the data's encoding, the one Rows gives back as
    // U+5730.
    for (int i = 0; i < 32; ++i) wide += "\xb5\xd8";
    OwnConfig("[Address]\nAddress0=./own/places.ini\n",
              Section("0", {"AddressCount=2", "Coordinate1=1,1", "AddressName1=" + wide, "Coordinate2=2,2",
                            "AddressName2=" + std::string(64, 'n')}));
    Load(0, 0);
    ASSERT_EQ(Rows().size(), 2u);
    // The 63rd byte would be the first half of the 32nd character, so the cut falls back to 62
    // bytes, which are 31 whole characters.
    EXPECT_EQ(seek->GetDestinations().at(0).name.size(), 62u);
    EXPECT_EQ(Rows()[0], std::wstring(31, L'\u5730'));
    EXPECT_EQ(Rows()[1], std::wstring(63, L'n'));
}

TEST_F(AutoSeekWayUITest, TheButtonTogglesTheListAndAChoiceWalksThereAndResetsTheList) {
    Load(0, 0);
    seek->Show(true);
    UI::IGUIElement* listWindow = seek->GetListWindow();
    ClickOpenButton();
    EXPECT_TRUE(listWindow->visible);
    ClickOpenButton();
    EXPECT_FALSE(listWindow->visible);

    ClickOpenButton();
    // One click on a row does three things, checked below: it starts the walk, hides the list and
    // clears the active row.
    Click(seek->GetList()->GetItem(0));
    // Whole numbers toward zero.
    EXPECT_EQ(g_walks, (std::vector<std::pair<float, float>>{{12.0f, -3.0f}}));
    EXPECT_FALSE(listWindow->visible);
    EXPECT_EQ(seek->GetList()->GetActive(), -1);

    // The next open shows no active row, and the same row chosen again walks again.
    ClickOpenButton();
    EXPECT_EQ(seek->GetList()->GetActive(), -1);
    // Row 2 starts the second walk and hides the list. The click on row 0 then lands where the row
    // used to be and starts nothing, so the count stays at two and the last walk is row 2's.
    Click(seek->GetList()->GetItem(2));
    Click(seek->GetList()->GetItem(0));
    EXPECT_EQ(g_walks.size(), 2u) << "the list was hidden by the first choice";
    EXPECT_EQ(g_walks.back(), std::make_pair(-14.0f, 10.0f));
}

// The notice is handed straight to OnEvent, since a real click on a row would make that row active
// first. After a load the active row is -1, so the notice names no destination; it has to be
// reported as not handled, and no walk is recorded.
TEST_F(AutoSeekWayUITest, WithoutAnActiveRowAListNoticeStartsNoWalk) {
    Load(0, 0);
    UI::GUIEvent event;
    event.type = UI::GUIEventGUI;
    event.guiKind = UI::ItemClicked;
    event.caller = seek->GetList();
    EXPECT_FALSE(seek->OnEvent(&event));
    EXPECT_TRUE(g_walks.empty());
}

}  // namespace
