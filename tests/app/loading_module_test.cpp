// The loading screen's map change on the started client (null device): the sample maps and
// effect files, the map list, the region names and the music with its fallback.
#include "app/loading_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/client_state.h"
#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "login/login_scene.h"
#include "platform/audio/sound_stream.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/code_page.h"
#include "platform/win/message_box.h"
#include "scene/terrain.h"
#include "state/global_sound.h"
#include "state/map_names.h"
#include "state/required_effect_files.h"
#include "state/scene_registry.h"
#include "support/content_view.h"
#include "support/temp_dir.h"
#include "ui/gui_manager.h"
#include "ui/igui_manager.h"
#include "v3d/core/camera.h"
#include "v3d/scene/octree_scene_node.h"
#include "windows/status/godward_map.h"
#include "world/player.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kAthens = 0;
constexpr int32_t kSparta = 1;

::testing::AssertionResult At(const v3d::Vector3& v, float x, float y, float z) {
    if (v.x == x && v.y == y && v.z == z) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

class LoadingModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMessageBoxService(&boxes);
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        const fs::path content = fs::canonical(testsupport::ContentDir());
        fs::copy_file(content / "gpu_vs_sm.code", dir.path() / "gpu_vs_sm.code");
        fs::create_directory(dir.path() / "Fonts");
        fs::create_symlink(content / "Fonts" / "MainFont.ttf", dir.path() / "Fonts" / "MainFont.ttf");
        testsupport::LinkLocalization(dir.path());
        for (const char* folder : {"Characters", "Map", "Effect"})
            fs::create_directory_symlink(content / folder, dir.path() / folder);
        // Only the fallback tune: each test writes the maps' own music it needs.
        fs::create_directory(dir.path() / "BGM");
        fs::create_symlink(content / "BGM" / "Athens.ogg", dir.path() / "BGM" / "Athens.ogg");
        dir.Write("config.ini",
                  "[SYSTEM]\nSCREENWIDTH=1024\nSCREENHEIGHT=768\nISWINDOWS=1\nSOUND=1\nLocals=zh_cn\n");
        ASSERT_TRUE(InitApplication());
        ASSERT_EQ(g_vecMapNames.size(), 20u);
        player = std::make_unique<CPlayer>();
        MainPlayer = player.get();
        pages = CLoginModuleManager::GetInstance();
        pages->SetPage(LOGIN_PAGE_ENTER_GAME);
    }
    void TearDown() override {
        MainPlayer = nullptr;
        player.reset();
        ResetClientState();
        platform::SetMessageBoxService(nullptr);
    }

    // One frame of the loading screen, with the switch it asks for cleared again.
    void Render(int32_t mapIndex) {
        g_nMapIndex = mapIndex;
        g_bSwitchModule = false;
        g_nNextModuleID = MODULE_NULL;
        loading.Render();
    }
    static std::wstring Text(const char* key) { return TextTable::Instance()->GetMessage(key); }
    static bool MusicPlaying() { return g_pMusicStream && g_pMusicStream->is_playing(); }
    // The scene entry made for the map's first object; a new one after every load.
    static const SceneEntry* FirstObject() {
        for (const auto& [name, entry] : g_pTerrain->GetSceneEntries())
            if (entry->node) return entry.get();
        return nullptr;
    }
    static bool NoMap() {
        if (g_pTerrain->GetHeader().width != 0 || FirstObject() != nullptr) return false;
        for (uint32_t i = 0; i < kCoarseGridBytes; ++i)
            if (g_pTerrain->GetCoarseWalkGrid()[i] != 1) return false;
        return true;
    }

    testsupport::ScopedTempDir dir;
    platform::MessageBoxRecorder boxes;
    std::unique_ptr<CPlayer> player;
    CLoginModuleManager* pages = nullptr;
    CLoadingModule loading;
};

TEST_F(LoadingModuleTest, AMapChangeLoadsTheMapAndTheSameMapIsNotLoadedAgain) {
    player->SetPosition(10.0f, -20.0f);
    g_fCameraDistance = 15.0f;
    Render(kSparta);
    EXPECT_TRUE(g_bLoginSceneReleased);
    EXPECT_EQ(g_nLoadedMapIndex, kSparta);
    EXPECT_EQ(g_pTerrain->GetHeader().width, 128u);
    const SceneEntry* sparta = FirstObject();
    ASSERT_NE(sparta, nullptr);
    EXPECT_EQ(g_strRegionName, Text("Sparta"));
    EXPECT_NE(g_strRegionName, L"Sparta") << "the region name is the key's text";
    EXPECT_TRUE(g_bSwitchModule);
    EXPECT_EQ(g_nNextModuleID, MODULE_MAIN);
    EXPECT_FLOAT_EQ(g_pCamera->get_fov(), 0.5235988f);
    EXPECT_TRUE(At(g_pCamera->get_position(), 25.0f, 15.0f, -35.0f));
    EXPECT_TRUE(At(g_pCamera->get_target(), 10.0f, 0.0f, -20.0f));

    // The same map again: nothing is loaded or renamed (a load would show the map again), but
    // the module is asked for and the camera follows the player.
    g_pTerrain->SetVisible(false);
    g_strRegionName = L"kept";
    player->SetPosition(-30.0f, 40.0f);
    Render(kSparta);
    EXPECT_EQ(FirstObject(), sparta);
    EXPECT_EQ(sparta->node->is_visible(), 0);
    EXPECT_EQ(g_strRegionName, L"kept");
    EXPECT_EQ(g_nNextModuleID, MODULE_MAIN);
    EXPECT_TRUE(At(g_pCamera->get_position(), -15.0f, 15.0f, 25.0f));
    EXPECT_TRUE(At(g_pCamera->get_target(), -30.0f, 0.0f, 40.0f));

    Render(kAthens);
    EXPECT_EQ(g_nLoadedMapIndex, kAthens);
    EXPECT_EQ(g_strRegionName, Text("Athens"));
    EXPECT_NE(FirstObject(), nullptr);
    EXPECT_FALSE(CGodwardMap::HasInstance()) << "a world map the game never made is left alone";
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LoadingModuleTest, EveryPageButEnteringTheGameStaysOnTheLoadingScreen) {
    for (int32_t page :
         {LOGIN_PAGE_LOGIN, LOGIN_PAGE_WAIT, LOGIN_PAGE_SERVER, LOGIN_PAGE_ROLE, LOGIN_PAGE_CREATE_ROLE}) {
        pages->SetPage(page);
        Render(kSparta);
        EXPECT_FALSE(g_bSwitchModule) << page;
        EXPECT_FALSE(g_bLoginSceneReleased) << page;
        EXPECT_EQ(g_nLoadedMapIndex, -1) << page;
    }
}

TEST_F(LoadingModuleTest, AMapIndexOutsideTheListIsTheMissingMapsCase) {
    for (int32_t index : {20, 1000, 65535, -1}) {
        SCOPED_TRACE(index);
        Render(kSparta);
        ASSERT_NE(FirstObject(), nullptr);
        boxes.boxes.clear();
        Render(index);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(platform::Utf8ToWideText(boxes.boxes[0].text), Text("FileError"));
        EXPECT_EQ(platform::Utf8ToWideText(boxes.boxes[0].caption), Text("Error"));
        EXPECT_TRUE(NoMap()) << "the previous map is gone and nothing is walkable";
        EXPECT_EQ(g_nLoadedMapIndex, index);
        EXPECT_TRUE(g_strRegionName.empty());
        EXPECT_TRUE(MusicPlaying()) << "the fallback tune plays";
        EXPECT_EQ(g_nNextModuleID, MODULE_MAIN) << "the road goes on";
        // Not asked again while the server keeps the index.
        Render(index);
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }
}

TEST_F(LoadingModuleTest, AListedMapWhoseFileDoesNotLoadShowsTheFileErrorWithTheInterfaceUp) {
    Render(kSparta);
    ASSERT_NE(FirstObject(), nullptr);
    EXPECT_FALSE(g_pGUIManager->IsVisible()) << "the interface goes once the map is read";
    EXPECT_TRUE(boxes.boxes.empty());

    const std::string athens = g_vecMapNames[kAthens];
    g_vecMapNames[kAthens] = "Nowhere";
    Render(kAthens);
    g_vecMapNames[kAthens] = athens;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(platform::Utf8ToWideText(boxes.boxes[0].text), Text("FileError"));
    EXPECT_TRUE(NoMap());
    EXPECT_TRUE(g_pGUIManager->IsVisible()) << "the interface stays up over the missing map";
    EXPECT_EQ(g_nNextModuleID, MODULE_MAIN);
}

TEST_F(LoadingModuleTest, AMapsOwnMusicPlaysWhenItOpensElseTheAthensTune) {
    EXPECT_EQ(RegionMusicPath("Sparta"), "./BGM/Athens.ogg");
    EXPECT_EQ(RegionMusicPath(""), "./BGM/Athens.ogg");
    Render(kSparta);
    EXPECT_TRUE(MusicPlaying()) << "no Sparta.ogg: the Athens tune";

    // A Sparta.ogg that opens is played even when it cannot be decoded: no fallback then.
    dir.Write("BGM/Sparta.ogg", "not a tune");
    EXPECT_EQ(RegionMusicPath("Sparta"), "./BGM/Sparta.ogg");
    Render(kAthens);
    EXPECT_TRUE(MusicPlaying());
    Render(kSparta);
    EXPECT_FALSE(MusicPlaying());

    // A map named Athens without its tune tries the same file as the fallback.
    fs::remove(dir.path() / "BGM" / "Athens.ogg");
    EXPECT_EQ(RegionMusicPath("Athens"), "./BGM/Athens.ogg");
    Render(kAthens);
    EXPECT_FALSE(MusicPlaying());
}

// The role page stands until the map is there; once the game is entered none of the login
// stage's windows (whichever page was up, and the interface list beside them) is seen again,
// neither after a move to another map nor after one to the same map.
TEST_F(LoadingModuleTest, EnteringTheGamePutsAwayEveryLoginWindowForGood) {
    auto* gui = dynamic_cast<UI::GUIManager*>(g_pGUIManager);
    ASSERT_NE(gui, nullptr);
    const std::vector<UI::IGUIElement*> before = gui->children;
    ASSERT_TRUE(pages->Init());
    std::vector<UI::IGUIElement*> loginWindows;
    for (UI::IGUIElement* element : gui->children)
        if (std::find(before.begin(), before.end(), element) == before.end()) loginWindows.push_back(element);
    ASSERT_GE(loginWindows.size(), 10u) << "every page's windows and the interface list";
    const auto shown = [&] {
        std::vector<std::string> names;
        for (UI::IGUIElement* window : loginWindows)
            if (window->visible) names.push_back(window->GetName());
        return names;
    };

    for (int32_t page : {LOGIN_PAGE_SERVER, LOGIN_PAGE_CREATE_ROLE, LOGIN_PAGE_ROLE}) pages->SetPage(page);
    pages->SetPage(LOGIN_PAGE_ENTER_GAME);
    EXPECT_EQ(shown(), (std::vector<std::string>{"SelectRoleBackground", "SelectRoleWin"}))
        << "entering the game leaves the role page up on the loading screen";

    for (int32_t map : {kSparta, kAthens, kAthens}) {
        SCOPED_TRACE(map);
        Render(map);
        EXPECT_EQ(g_nNextModuleID, MODULE_MAIN);
        EXPECT_EQ(shown(), std::vector<std::string>{});
    }
}

TEST_F(LoadingModuleTest, AMissingEffectFileEndsTheClientNamingTheFirstOneMissing) {
    // The audio thread runs: the child starts afresh rather than from a fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::remove(dir.path() / "Effect");
    for (size_t i = 0; i < kRequiredEffectFiles.size(); ++i)
        if (i != 40 && i != 77)
            dir.Write(std::string("Effect/") + kRequiredEffectFiles[i], std::string(12, '\0'));
    // The child has no recorder: its box goes to standard error, where the parent reads it.
    platform::SetMessageBoxService(nullptr);
    const std::string first = std::string("File Error: ./Effect/") + kRequiredEffectFiles[40] + "\n";
    EXPECT_EXIT(Render(kSparta), ::testing::ExitedWithCode(1), "\\[message box\\] " + first + "$");
    platform::SetMessageBoxService(&boxes);
    EXPECT_EQ(g_nLoadedMapIndex, -1) << "only the child went on";

    dir.Write(std::string("Effect/") + kRequiredEffectFiles[40], std::string(12, '\0'));
    const std::string second = std::string("File Error: ./Effect/") + kRequiredEffectFiles[77];
    platform::SetMessageBoxService(nullptr);
    EXPECT_EXIT(Render(kSparta), ::testing::ExitedWithCode(1), second);
    platform::SetMessageBoxService(&boxes);
}

}  // namespace
