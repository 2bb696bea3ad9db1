#include <gtest/gtest.h>

#include <memory>

#include "core/application.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "support/temp_dir.h"
#include "ui/gui_element.h"
#include "ui/gui_fake_engine.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "windows/special_msg_ui.h"
#include "world/notice_feed_fixture.h"

namespace worldtest {

namespace {

// The GUI made for the window while the test had none, and the message box service the test
// had installed, which that GUI's recorder must not replace.
struct OwnGui {
    std::unique_ptr<uitest::GUIFixture> fixture;
    platform::MessageBoxService* boxes = nullptr;
};

OwnGui& Own() {
    static OwnGui own;
    return own;
}

}  // namespace

void MakeNoticeFeed() {
    if (!g_pGUIManager) {
        OwnGui& own = Own();
        own.boxes = &platform::GetMessageBoxService();
        own.fixture = std::make_unique<uitest::GUIFixture>();
        platform::SetMessageBoxService(own.boxes);
        g_pGUIManager = own.fixture->gui;
    }
    const std::string previousRoot = sbase::GetLocalizationRoot();
    sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
    CSpecialMsgUI* notices = CSpecialMsgUI::GetInstance();
    const bool made = notices->Init();
    sbase::SetLocalizationRoot(previousRoot);
    EXPECT_TRUE(made) << "the notice window did not build from its layout";
    // Whatever filter an earlier test left saved for the character, every kind shows.
    for (int32_t kind = PERSONAL_MSG_TRADE; kind <= PERSONAL_MSG_OTHER; ++kind) notices->ShowKind(kind, true);
}

void DropNoticeFeed() {
    CSpecialMsgUI::DestroyInstance();
    OwnGui& own = Own();
    if (!own.fixture) {
        // The GUI stays for the test: the next window is built from a fresh copy of the layout,
        // and the old one goes back to the GUI's pools, which free it with the GUI.
        if (g_pGUIManager)
            for (const char* name : {"PersonalMessageWin", "WorldMessageWin", "PersonalMsgSetWin"})
                while (UI::IGUIElement* window = g_pGUIManager->GetElementByName(name, false)) {
                    window->Remove();
                    window->Release();
                }
        return;
    }
    InterfaceMgr::Release();
    g_pGUIManager = nullptr;
    own.fixture.reset();
    platform::SetMessageBoxService(own.boxes);
}

std::vector<std::wstring> NoticeLines() {
    const CSpecialMsgUI* notices = CSpecialMsgUI::Find();
    return notices ? notices->GetLines() : std::vector<std::wstring>{};
}

void ShowOnlyNoticeKind(int kind) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        for (int32_t k = PERSONAL_MSG_TRADE; k <= PERSONAL_MSG_OTHER; ++k) notices->ShowKind(k, k == kind);
}

}  // namespace worldtest
