/*
 * Runs the countdown to leaving the game and keeps the two volumes. RequestExit tells the server
 * and stamps two clocks; UpdateExit then uses the calendar clock to decide when to quit and the
 * millisecond timer for the number shown, until CancelExit stops it. LoadConfig only fills the
 * global volumes, so the Apply methods must run afterwards for the audio objects to take them.
 */
#include "windows/system_setup_ui.h"

#include <cmath>
#include <string>

#include "core/global_sound.h"
#include "data/text_table.h"
#include "msg/exit_game_request.h"
#include "msg/message_id.h"
#include "msg/request.h"
#include "platform/audio/sound_object.h"
#include "platform/audio/sound_stream.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "platform/win/message_loop.h"
#include "ui/user_settings_file.h"
#include "windows/message_box_actions.h"
#include "windows/message_box_ui.h"

double g_dMusicVolume = 1.0;
double g_dSoundVolume = 1.0;

namespace {

// An attribute read into the volume; a present value outside 0 to 1, or not a number at all,
// reads as full volume, a missing one leaves the volume.
void ReadVolume(const TiXmlElement* settings, const char* name, double& volume) {
    double value = 0.0;
    if (settings->QueryDoubleAttribute(name, &value) == TIXML_NO_ATTRIBUTE) return;
    // Out of range values are not clamped to the nearer end: -0.2 and 1.5 both give 1.0.
    volume = std::isfinite(value) && value >= 0.0 && value <= 1.0 ? value : 1.0;
}

constexpr int32_t kExitSeconds = 20;

void SendExitGame(uint32_t cancel) {
    auto request = MakeRequest<MsgExitGame>(MSG_EXIT_GAME);
    request.cancel = cancel;
    SendRequest(request);
}

}  // namespace

CSystemSetupUI::CSystemSetupUI() {
    MessageBoxActions::Register(
        MSGBOX_EXIT_GAME,
        [](MessageBoxUI&) {
            platform::PostQuitMessage(0);
            return false;
        },
        [this](MessageBoxUI&) {
            CancelExit();
            return false;
        });
}

// The cancel handler captures this window, so it must not stay registered once the window is gone.
CSystemSetupUI::~CSystemSetupUI() { MessageBoxActions::Unregister(MSGBOX_EXIT_GAME); }

void CSystemSetupUI::RequestExit() {
    SendExitGame(0);
    exitRunning_ = 1;
    exitLength_ = kExitSeconds;
    exitStartTime_ = platform::CalendarTime();
    exitStartTick_ = platform::timeGetTime();
    MessageBoxUI* box = MessageBoxUI::Find();
    // Another question keeps the box; the countdown still runs and writes into it.
    if (!box || box->IsShown()) return;
    // The text starts empty because UpdateExit writes the seconds and the notice on each step.
    box->Open(MSGBOX_EXIT_GAME, MSGBOX_OK_CANCEL, L"");
}

void CSystemSetupUI::CancelExit() {
    SendExitGame(1);
    exitRunning_ = 0;
    exitLength_ = 0;
    exitStartTime_ = 0;
}

void CSystemSetupUI::UpdateExit() {
    MessageBoxUI* box = MessageBoxUI::Find();
    // Call this only while the countdown runs: CancelExit sets start and length to 0, so this test
    // would pass at once and quit the client.
    if (platform::CalendarTime() >= exitStartTime_ + exitLength_) {
        platform::PostQuitMessage(0);
        if (box) box->Show(false);
    }
    if (!box) return;
    // Unsigned subtraction keeps the elapsed time right when the timer wraps. After 7400 ms the
    // division gives 7, so 13 is shown.
    const auto remaining =
        kExitSeconds - static_cast<int32_t>((platform::timeGetTime() - exitStartTick_) / 1000);
    std::string notice = platform::WideToAnsiText(TextTable::Instance()->GetMessage("ExitGame"));
    notice.resize(platform::AnsiPrefixLength(notice, 31));
    std::wstring text = std::to_wstring(remaining) + platform::AnsiToWideText(notice);
    box->SetText(text.c_str());
}

void CSystemSetupUI::LoadConfig() {
    {
        // The read attempt has its own scope, so this file object is destroyed before a second one
        // opens the same file for writing.
        UserSettingsFile file(kFileName, "SystemSetup", kEdition);
        if (TiXmlElement* settings = file.OpenForReading("System")) {
            ReadVolume(settings, "MUSIC", g_dMusicVolume);
            ReadVolume(settings, "SOUND", g_dSoundVolume);
            return;
        }
    }
    UserSettingsFile file(kFileName, "SystemSetup", kEdition);
    TiXmlElement* settings = file.OpenForWriting("System");
    // Six decimals, as the file has always been written; this XML library's own double
    // format would shorten them.
    settings->SetAttribute("MUSIC", "1.000000");
    settings->SetAttribute("SOUND", "1.000000");
    g_dMusicVolume = 1.0;
    g_dSoundVolume = 1.0;
    file.Save();
}

void CSystemSetupUI::ApplyMusicVolume() {
    if (g_pMusicStream) g_pMusicStream->set_volume(static_cast<float>(g_dMusicVolume));
}

void CSystemSetupUI::ApplySoundVolume() {
    for (platform::SoundObject* sound : g_pSoundTable)
        if (sound) sound->set_volume(static_cast<float>(g_dSoundVolume));
}
