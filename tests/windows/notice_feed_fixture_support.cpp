#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "data/text_table.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "support/temp_dir.h"
#include "ui/gui_element.h"
#include "ui/gui_fake_engine.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "windows/notice_feed_fixture.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"

namespace worldtest {

namespace {

// The GUI made for the window while the test had none, and the message box service the test
// had installed, which that GUI's recorder must not replace.
struct OwnGui {
    std::unique_ptr<uitest::GUIFixture> fixture;
    platform::MessageBoxService* boxes = nullptr;
    // The notice feed and the chat made on it: the GUI goes with the last of them.
    int users = 0;
};

OwnGui& Own() {
    static OwnGui own;
    return own;
}

void UseGui() {
    OwnGui& own = Own();
    if (!g_pGUIManager) {
        own.boxes = &platform::GetMessageBoxService();
        own.fixture = std::make_unique<uitest::GUIFixture>();
        platform::SetMessageBoxService(own.boxes);
        g_pGUIManager = own.fixture->gui;
    }
    ++own.users;
}

// The windows' elements go back to the GUI's pools; the GUI goes with its last user when it
// was made here.
void LeaveGui(std::initializer_list<const char*> windows) {
    OwnGui& own = Own();
    --own.users;
    if (!own.fixture || own.users > 0) {
        // The GUI stays for the test: the next window is built from a fresh copy of the layout,
        // and the old one goes back to the GUI's pools, which free it with the GUI.
        if (g_pGUIManager)
            for (const char* name : windows)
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

bool IsWelcome(const CChatUI::ChatLine& line) {
    if (line.kind != CHAT_SYSTEM || !line.name.empty()) return false;
    for (int i = 0; i < 9; ++i)
        if (line.text == TextTable::Instance()->GetMessage(("ChatNotice" + std::to_string(i)).c_str()))
            return true;
    return false;
}

}  // namespace

void MakeNoticeFeed() {
    UseGui();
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
    LeaveGui({"PersonalMessageWin", "WorldMessageWin", "PersonalMsgSetWin"});
}

void MakeChat() {
    UseGui();
    const std::string previousRoot = sbase::GetLocalizationRoot();
    sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
    const bool made = CChatUI::GetInstance()->Init();
    sbase::SetLocalizationRoot(previousRoot);
    EXPECT_TRUE(made) << "the chat did not build from its layout";
}

void DropChat() {
    CChatUI::DestroyInstance();
    LeaveGui({"SystemMessageWin", "HistoryMessageWin", "RecentMessageWin", "EditWinUI", "ChannelSelectWin",
              "ChatPopMenu", "BtnWin"});
}

std::vector<std::wstring> ChatLines() {
    std::vector<std::wstring> lines;
    const CChatUI* chat = CChatUI::Find();
    if (!chat) return lines;
    // The welcome lines that Init shows are the history's own, not a handler's.
    for (const CChatUI::ChatLine& line : chat->GetLines())
        if (!IsWelcome(line)) lines.push_back(line.text);
    return lines;
}

std::vector<std::wstring> SystemLines() {
    const CChatUI* chat = CChatUI::Find();
    return chat ? chat->GetSystemLines() : std::vector<std::wstring>{};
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
