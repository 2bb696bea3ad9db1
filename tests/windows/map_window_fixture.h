/*
 * Loads the real content tree's texts, map names and base layout onto the fake GUI through a
 * localization root that exists only for one test. That root is a temporary folder of symbolic
 * links into the content, so the content itself is not copied. SetUp then publishes the GUI
 * manager, the main player and the region name through globals. TearDown destroys the two map
 * windows first and clears those globals afterwards. The static helpers build the texts and events
 * that tests feed in or compare against.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/text_table.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_fake_engine.h"
#include "ui/interface_mgr.h"
#include "windows/status/godward_map.h"
#include "windows/status/world_map_set_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"

namespace windowstest {

// The world map and its view settings built from the content's layouts, texts and map list on
// the fake GUI, with a main player at the origin of the first map. The settings file goes to a
// folder of the test's own.
class MapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path content = fs::canonical(testsupport::ContentDir());
        fs::create_directories(dir.path() / "root");
        for (const char* folder : {"UI", "Text"})
            fs::create_directory_symlink(content / "Localization" / "zh_cn" / folder,
                                         dir.path() / "root" / folder);
        // Settings is a real folder and only Sys inside it is a link, so a file written straight
        // into Settings lands in the temporary folder and not in the content tree.
        fs::create_directories(dir.path() / "root" / "Settings");
        fs::create_directory_symlink(content / "Localization" / "zh_cn" / "Settings" / "Sys",
                                     dir.path() / "root" / "Settings" / "Sys");
        sbase::SetLocalizationRoot((dir.path() / "root").string());
        // Comes after the root is set and before GetMessage at the end of SetUp, which needs the
        // loaded table.
        ASSERT_TRUE(TextTable::Instance()->Load());
        LoadMapNames();
        g_pGUIManager = fixture.gui;
        const std::string root = sbase::GetLocalizationRoot();
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI(root + "/UI/Base/template.xml", false));
        player.roleId = 1234;
        player.mapId = 0;
        MainPlayer = &player;
        g_strRegionName = TextTable::Instance()->GetMessage("Athens");
    }
    void TearDown() override {
        CGodwardMap::DestroyInstance();
        CWorldMapSetUI::DestroyInstance();
        MainPlayer = nullptr;
        g_strRegionName.clear();
        g_vecMapNames.clear();
        InterfaceMgr::Release();
        g_pGUIManager = nullptr;
        delete TextTable::Instance();
    }
    static std::wstring Text(const char* key) { return TextTable::Instance()->GetMessage(key); }
    static UI::GUIEvent Notice(UI::IGUIElement* caller, int32_t kind) { return GuiNotice(caller, kind); }
    static UI::GUIEvent Mouse(int32_t kind, int32_t x, int32_t y) {
        UI::GUIEvent event;
        event.type = UI::GUIEventMouse;
        event.mouseKind = kind;
        event.mouseX = x;
        event.mouseY = y;
        return event;
    }

    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
    CPlayer player;
};

}  // namespace windowstest
