/*
 * Runs the first screen of the client. Entering it builds the login pages and fills the global
 * tables and avatar data; each frame then draws the title texts and, when there is one, the logo
 * overlay after them. Input goes straight to the login page manager. The interface step pumps the
 * network messages and watches which page is current: the server page is the signal to request the
 * login module.
 */
#include "app/logo_module.h"

#include <string>

#include "app/title_music.h"
#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "login/login_previews.h"
#include "login/wait_login_page_ui.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/client_version.h"
#include "state/debug_text.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "state/module_request.h"
#include "v3d/d3d9/overlay.h"
#include "world/avatar_model.h"
#include "world/avatar_skin_rects.h"
#include "world/npc.h"

sbase::CIni* g_pPetIni = nullptr;

namespace {

// A text of the text tables in the system code page, cut to 512 bytes on a whole character.
std::string TextInCodePage(const char* key) {
    std::string text = platform::WideToAnsiText(TextTable::Instance()->GetMessage(key));
    // 511 bytes of text and a terminator make up the 512; a character that would straddle the
    // limit is dropped whole.
    text.resize(platform::AnsiPrefixLength(text, 511));
    return text;
}

// Frees the table held so far before reading the new one, so entering the screen again leaks
// nothing; null is fine for the first time. The caller must store the result over the old pointer,
// which is dead after this.
sbase::CIni* ReadCriticalTable(sbase::CIni* previous, const char* path) {
    delete previous;
    return new sbase::CIni((sbase::GetLocalizationRoot() + path).c_str(), true);
}

}  // namespace

CLogoModule::CLogoModule() {
    loginThrottle.seconds = 3;
    loginThrottle.start = platform::CalendarTime();
    g_nClientVersion = ReadClientVersion("patch.vn");
}

bool CLogoModule::OnEvent(UI::GUIEvent* event) {
    CLoginModuleManager::GetInstance()->OnKey(event);
    return false;
}

void CLogoModule::Enter() {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    pages->Init();
    pages->SetPage(LOGIN_PAGE_LOGIN);
    ready = true;
    g_pNpcIni = ReadCriticalTable(g_pNpcIni, "/Settings/Sys/NPC.ini");
    g_pPetIni = ReadCriticalTable(g_pPetIni, "/Settings/Sys/Pet.ini");
    delete g_pAvatarSkinRects;
    g_pAvatarSkinRects = new AvatarSkinRects();
    LoadAvatarBaseModels();
    PlayTitleMusic();
}

void DrawTitleTexts() {
    std::string logoText = TextInCodePage("LogoText");
    // Four half-transparent black copies, each one pixel off (320, 745) on one side, make the
    // outline. The yellow text has to be drawn after them or they would darken it.
    for (auto [x, y] : {std::pair{319, 745}, {321, 745}, {320, 744}, {320, 746}})
        DrawDebugText(x, y, 0.0f, 0.0f, 0.0f, 0.5f, "%s", logoText.c_str());
    DrawDebugText(320, 745, 1.0f, 1.0f, 0.0f, 1.0f, "%s", logoText.c_str());
    std::string version = FormatClientVersion(TextInCodePage("Vertion").c_str(), g_nClientVersion);
    DrawDebugText(20, 750, 1.0f, 1.0f, 1.0f, 1.0f, "%s", version.c_str());
}

void CLogoModule::Render() {
    DrawTitleTexts();
    if (g_pLogoOverlay) g_pLogoOverlay->render();
}

void CLogoModule::TickUI() {
    ProcessNetMessages();
    if (CWaitLoginPageUI* wait = CWaitLoginPageUI::Find()) wait->Update();
    // Tested after the message pump, so a page change made by a message of this same step is acted
    // on at once.
    if (CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_SERVER) RequestModule(MODULE_LOGIN);
}
