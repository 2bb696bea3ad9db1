/*
 * Checks how hot keys are read from an XML file and what running them does. A binding is found by
 * one number, the key code plus 1024 for Control, 2048 for Shift and 4096 for Alt, and it runs
 * when the key is let go. The dispatch tests write a small table, set the current module, feed
 * hand-made key events to the table and then look at an outward effect: the GUI's visibility, a
 * window, a refresh count or the bytes sent. The table, the module id and the GUI manager are
 * shared by the whole process, so the module must be set before a key is fed and the fixture
 * resets them afterwards.
 */
#include "windows/status/hot_key.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/manage_base.h"
#include "app/module_switch.h"
#include "login/login_module.h"
#include "login/login_module_manager.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "support/temp_dir.h"
#include "ui/gui_fake_engine.h"
#include "ui/interface_mgr.h"
#include "windows/items/mall.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/system_setup_ui.h"

namespace {

TEST(HotKey, ReadsKnownActionsUnderTheKeyAndModifierCode) {
    testsupport::ScopedTempDir dir;
    sbase::SetLocalizationRoot((dir.path() / "root").string());
    HotKey* keys = HotKey::GetInstance();
    // No file: no bindings.
    keys->Init();
    EXPECT_EQ(keys->GetBindingCount(), 0u);

    dir.Write("root/UI/XML/HotKey.xml",
              "<HotKey>"
              "<ItemBags Key='65' Ctrl='1'/>"
              "<Quest Key='81' Shift='1' Alt='2' Colour='red'/>"
              "<ScreensHot Key='44'/>"
              "<SkillView Key='44'/>"
              "<Teleport Key='84'/>"
              "<Skill1 Key='300'/><Skill2 Key='-1'/><Skill3/>"
              "</HotKey>");
    // The same instance reads again, now that the file exists; Init may be called repeatedly and
    // takes the file as it is at that moment.
    keys->Init();
    ASSERT_NE(keys->GetAction(65 + 1024), nullptr);
    EXPECT_EQ(*keys->GetAction(65 + 1024), "ItemBags");
    // The modifiers are part of the code: Control+A is 65 + 1024 = 1089, so a bare 65 finds
    // nothing.
    EXPECT_EQ(keys->GetAction(65), nullptr);
    // Alt='2' counts as held like a 1 would, and the unknown Colour attribute does no harm: 81 +
    // 2048 + 4096 = 6225.
    EXPECT_EQ(*keys->GetAction(81 + 2048 + 4096), "Quest");
    // A later binding of the same code replaces the earlier one.
    EXPECT_EQ(*keys->GetAction(44), "SkillView");
    // Unknown names and keys no event carries bind nothing; a missing key is key 0.
    EXPECT_EQ(keys->GetAction(84), nullptr);
    EXPECT_EQ(*keys->GetAction(0), "Skill3");
    // Eight elements leave four codes, 1089, 6225, 44 and 0: one of the two on 44 was replaced,
    // and Teleport, 300 and -1 bound nothing.
    EXPECT_EQ(keys->GetBindingCount(), 4u);
    HotKey::DestroyInstance();
    EXPECT_FALSE(HotKey::HasInstance());
}

// The table read from a test file, on the GUI over the fake engine; the game screen offers
// the keys to the table directly, the login pages through their module.
class HotKeyDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path() / "root";
        sbase::SetLocalizationRoot(root.string());
        g_pGUIManager = fixture.gui;
        // GUIManager is bound twice because its action flips the GUI's visibility, which a test
        // can read without making any window.
        dir.Write("root/UI/XML/HotKey.xml",
                  "<HotKey><GUIManager Key='65' Ctrl='1'/><GUIManager Key='44'/>"
                  "<SystemSetup Key='79'/><Quest Key='81'/></HotKey>");
        keys = HotKey::GetInstance();
        ASSERT_TRUE(keys->Init());
    }
    // The instances go while g_pGUIManager is still set; it is cleared last, and the GUI itself
    // lives on in the fixture member until after this.
    void TearDown() override {
        CLoginModuleManager::DestroyAll();
        HotKey::DestroyInstance();
        CSystemSetupUI::DestroyInstance();
        InterfaceMgr::Release();
        g_nCurModuleID = MODULE_NULL;
        g_pGUIManager = nullptr;
    }
    // The defaults describe a release without modifiers, the event that runs a binding.
    static UI::GUIEvent Key(int32_t code, bool down = false, bool ctrl = false, bool shift = false) {
        UI::GUIEvent event;
        event.type = UI::GUIEventKey;
        event.keyCode = code;
        event.keyDown = down ? 1 : 0;
        event.ctrl = ctrl ? 1 : 0;
        event.shift = shift ? 1 : 0;
        return event;
    }

    testsupport::ScopedTempDir dir;
    std::filesystem::path root;
    uitest::GUIFixture fixture;
    HotKey* keys = nullptr;
};

TEST_F(HotKeyDispatchTest, AReleaseRunsItsBindingInTheGameAndOnlyPrintScreenOnTheLoginPages) {
    const struct {
        const char* label;
        int32_t module;
        UI::GUIEvent event;
        bool runs;
    } cases[] = {
        {"Control+A released", MODULE_MAIN, Key(65, false, true), true},
        {"A alone", MODULE_MAIN, Key(65), false},
        {"Control+Shift+A", MODULE_MAIN, Key(65, false, true, true), false},
        {"Control+A pressed (or held)", MODULE_MAIN, Key(65, true, true), false},
        {"Print Screen", MODULE_MAIN, Key(44), true},
        {"Control+A on the login pages", MODULE_LOGIN, Key(65, false, true), false},
        {"Print Screen on the login pages", MODULE_LOGIN, Key(44), true},
    };
    CLoginModule login;
    // Copied, not referenced: the table is const, while OnEvent takes a pointer to an event it may
    // change.
    for (auto c : cases) {
        SCOPED_TRACE(c.label);
        g_nCurModuleID = c.module;
        // Read afresh for each case, because a case that runs leaves the visibility flipped for
        // the next.
        const bool before = fixture.gui->IsVisible();
        // Either way the key goes on to the module.
        if (c.module == MODULE_MAIN)
            EXPECT_FALSE(keys->OnEvent(&c.event));
        else
            login.OnEvent(&c.event);
        EXPECT_EQ(fixture.gui->IsVisible() != before, c.runs);
    }
    // A character event of the same key runs nothing.
    g_nCurModuleID = MODULE_MAIN;
    // It looks just like the Print Screen release that ran above, except for isChar, so that flag
    // alone must stop it.
    UI::GUIEvent character = Key(44);
    character.isChar = 1;
    const bool before = fixture.gui->IsVisible();
    keys->OnEvent(&character);
    EXPECT_EQ(fixture.gui->IsVisible(), before);
}

// The press stores code 1089, and the release arrives as a bare 65 that has no binding of its own.
// The table has to remember what the key was pressed with, and forget it once used.
TEST_F(HotKeyDispatchTest, AKeyLetGoAfterItsModifierRunsTheBindingItWasPressedWith) {
    g_nCurModuleID = MODULE_MAIN;
    const bool before = fixture.gui->IsVisible();
    UI::GUIEvent pressed = Key(65, true, true);
    UI::GUIEvent released = Key(65);
    keys->OnEvent(&pressed);
    keys->OnEvent(&released);
    EXPECT_NE(fixture.gui->IsVisible(), before) << "Control let go before A: Control+A still runs";
    // Once: a later A alone runs nothing, and neither does A pressed alone.
    keys->OnEvent(&released);
    UI::GUIEvent alone = Key(65, true);
    keys->OnEvent(&alone);
    keys->OnEvent(&released);
    // One flip leaves the visibility different from before; a second would bring it back and fail
    // here.
    EXPECT_NE(fixture.gui->IsVisible(), before);
}

TEST_F(HotKeyDispatchTest, AWindowsKeyOpensAndClosesItAndAWindowNotMadeStaysUnmade) {
    // The temporary root holds no templates, so the content's are linked in. The target is made
    // canonical because a relative link would be resolved from the link's own folder.
    std::filesystem::create_directory_symlink(
        std::filesystem::canonical(testsupport::ContentDir() / "Localization" / "zh_cn" / "UI" / "Base"),
        root / "UI" / "Base");
    std::filesystem::copy_file(
        testsupport::ContentDir() / "Localization" / "zh_cn" / "UI" / "XML" / "SystemSetupUI.xml",
        root / "UI" / "XML" / "SystemSetupUI.xml");
    ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI(root.string() + "/UI/Base/template.xml", false));
    CSystemSetupUI* setup = CSystemSetupUI::GetInstance();
    ASSERT_TRUE(setup->Load());
    g_nCurModuleID = MODULE_MAIN;
    UI::GUIEvent o = Key(79);
    keys->OnEvent(&o);
    EXPECT_TRUE(setup->IsShown());
    keys->OnEvent(&o);
    EXPECT_FALSE(setup->IsShown());

    UI::GUIEvent q = Key(81);
    keys->OnEvent(&q);
    // Asked through HasInstance, since GetInstance would itself make the window.
    EXPECT_FALSE(QuestInfoUI::HasInstance()) << "a hot key makes no window";
}

TEST_F(HotKeyDispatchTest, TheGuildKeyAsksForTheGuildGoodsOnce) {
    dir.Write("root/UI/XML/HotKey.xml", "<HotKey><Consortia Key='71'/></HotKey>");
    ASSERT_TRUE(keys->Init());
    FakeNetClient net;
    g_pNetClient = &net;
    // The shop window is made by hand because a hot key does not make one.
    CMall::GetInstance();
    g_nCurModuleID = MODULE_MAIN;
    UI::GUIEvent g = Key(71);
    keys->OnEvent(&g);
    keys->OnEvent(&g);
    // Two releases, one message: size 8, then type 0x27A2 with its low byte first, then four zero
    // bytes.
    EXPECT_EQ(net.sent, (std::vector<std::vector<unsigned char>>{{8, 0, 0xA2, 0x27, 0, 0, 0, 0}}));
    CMall::DestroyInstance();
    // The client is a local of this test and the fixture does not clear the pointer, so it must
    // not outlive the function.
    g_pNetClient = nullptr;
}

TEST_F(HotKeyDispatchTest, TheSheetKeyRefreshesTheSheetAsItsButtonDoes) {
    dir.Write("root/UI/XML/HotKey.xml", "<HotKey><PersonalInfo Key='67'/></HotKey>");
    ASSERT_TRUE(keys->Init());
    CPersonalInfoUI* sheet = CPersonalInfoUI::GetInstance();
    g_nCurModuleID = MODULE_MAIN;
    UI::GUIEvent c = Key(67);
    keys->OnEvent(&c);
    // The sheet only has to exist: it is never initialised, and the count shows that the key
    // reached its refresh.
    EXPECT_EQ(sheet->GetRefreshes(), 1);
    CPersonalInfoUI::DestroyInstance();
}

}  // namespace
