#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "data/text_table.h"
#include "effects/spell_manager.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/gui_screen_gl_fixture.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"

namespace windowstest {

// The shared GL screen with the content tree's texts, fonts, colours, scripts and templates, as
// the game's windows find them; a test builds its window on it.
class ContentScreenGl : public uitest::GuiScreenGl {
protected:
    void SetUp() override {
        uitest::GuiScreenGl::SetUp();
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        const fs::path content = fs::canonical(testsupport::ContentDir());
        fs::create_directory_symlink(content / "Localization", directory.path() / "Localization");
        fs::create_directory_symlink(content / "Fonts", directory.path() / "Fonts");
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        ASSERT_TRUE(TextTable::Instance()->Load());
        g_pGUIManager = gui;
        LuaSystem::Instance()->Open();
        UI::RegisterUIScriptAPI(LuaSystem::Instance()->GetState());
        gui->SetScriptSystem(LuaSystem::Instance());
        InterfaceMgr* loader = InterfaceMgr::GetInstance();
        ASSERT_TRUE(loader->LoadUI("./Localization/zh_cn/UI/Base/base.xml", false));
        ASSERT_TRUE(loader->LoadUI("./Localization/zh_cn/UI/Base/template.xml", false));
    }
    // The window's own objects go first, in the test's TearDown, then this.
    void TearDown() override {
        // A window that reached for a skill made the manager on whatever magic table there was;
        // its spells live in the engine's scene, which goes next.
        SpellManager::Release();
        InterfaceMgr::Release();
        ReleaseGui();
        g_pGUIManager = nullptr;
        LuaSystem::Release();
        delete TextTable::Instance();
        ReleaseEngine();
    }
    // A click on the element, in the window's pixels (the GUI's design screen is 1024 x 768).
    void ClickElement(const char* name) {
        UI::IGUIElement* element = gui->GetElementByName(name, true);
        ASSERT_NE(element, nullptr) << name;
        const UI::GUIRect& r = element->absoluteRect;
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

}  // namespace windowstest
