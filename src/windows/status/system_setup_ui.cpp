/*
 * Runs the system menu's two panels, carries the volumes between settings file, scroll bars and
 * audio objects, and counts down to the client's exit. The globals g_dMusicVolume and
 * g_dSoundVolume stand in the middle: a moved bar writes its global and, while sound is on, the
 * audio objects; OK saves the globals and cancel reads them back from the file. They should hold
 * the saved values before Load, which sets the bars from them. RequestExit starts the countdown,
 * UpdateExit renews its box and quits at the deadline, and CancelExit stops it.
 */
#include "windows/status/system_setup_ui.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/text_table.h"
#include "platform/audio/sound_object.h"
#include "platform/audio/sound_stream.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "platform/win/message_loop.h"
#include "protocol/exit_game_request.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "state/main_module_state.h"
#include "ui/gui_button.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/user_settings_file.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/message_box_actions.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/social/special_msg_ui.h"

namespace {

// An attribute read into the volume; a present value outside 0 to 1, or not a number at all
// ("abc" as much as NaN), reads as full volume, a missing one leaves the volume.
void ReadVolume(const TiXmlElement* settings, const char* name, double& volume) {
    double value = 0.0;
    const int read = settings->QueryDoubleAttribute(name, &value);
    if (read == TIXML_NO_ATTRIBUTE) return;
    // The query reports a missing attribute apart from an unreadable one, and only the latter gets
    // this far. "0.25" is taken as 0.25, while "1.5" and "-1" both become 1.0.
    volume = read == TIXML_SUCCESS && std::isfinite(value) && value >= 0.0 && value <= 1.0 ? value : 1.0;
}

// Six decimals, as the file has always been written; this XML library's own double format
// would shorten them.
std::string VolumeText(double volume) {
    // A volume of 0.5 becomes "0.500000". Values from 0 to 1 need eight characters and the
    // terminator, well within the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%f", volume);
    return text;
}

// Serves both as the length that sets the deadline and as the number the displayed seconds count
// down from, so the two stay in agreement.
constexpr int32_t kExitSeconds = 20;

// The same message announces the exit and takes it back: RequestExit sends 0, CancelExit sends 1.
void SendExitGame(uint32_t cancel) {
    auto request = MakeRequest<MsgExitGame>(MSG_EXIT_GAME);
    request.cancel = cancel;
    SendRequest(request);
}

// The client leaves: every question the player left unanswered, in the box's line or among the
// invitations, is declined as its Cancel would, so that whoever asked hears the refusal.
void DeclineUnanswered() {
    if (MessageBoxUI* box = MessageBoxUI::Find()) box->DeclineWaiting();
    // Without a stack of invitations only the box's waiting questions are declined.
    if (PendingRequestStack* requests = GetMainModuleState().pendingRequests)
        DeclinePendingRequests(*requests);
}

}  // namespace

// The box's OK and Cancel are registered under the box type, not on one particular box, so they
// work for each Pin of MSGBOX_EXIT_GAME. OK ends the game at once, without waiting for the
// countdown.
CSystemSetupUI::CSystemSetupUI() {
    MessageBoxActions::Register(
        MSGBOX_EXIT_GAME,
        [](MessageBoxUI&) {
            // The refusals go out before the quit is posted, while the client is still running.
            DeclineUnanswered();
            platform::PostQuitMessage(0);
            return false;
        },
        [this](MessageBoxUI&) {
            CancelExit();
            return false;
        });
}

// The registered Cancel action holds this object's pointer, so it has to be removed before the
// object is gone.
CSystemSetupUI::~CSystemSetupUI() { MessageBoxActions::Unregister(MSGBOX_EXIT_GAME); }

// Calling it while a countdown runs starts the 20 seconds again, since both start times are
// overwritten.
void CSystemSetupUI::RequestExit() {
    SendExitGame(0);
    exitRunning_ = 1;
    exitLength_ = kExitSeconds;
    // Two clocks are kept: calendar time decides when to quit, the millisecond timer gives the
    // seconds shown in the box.
    exitStartTime_ = platform::CalendarTime();
    exitStartTick_ = platform::timeGetTime();
    // A countdown running behind another question would end the game unseen and uncancellable:
    // it holds the box, and what else asks meanwhile waits behind it.
    if (MessageBoxUI* box = MessageBoxUI::Find()) box->Pin(MSGBOX_EXIT_GAME, MSGBOX_OK_CANCEL, L"");
}

void CSystemSetupUI::CancelExit() {
    SendExitGame(1);
    // Clearing this flag is what stops UpdatePerStep from calling UpdateExit. The start tick can
    // stay as it is, because RequestExit sets it again before it is next read.
    exitRunning_ = 0;
    exitLength_ = 0;
    exitStartTime_ = 0;
    if (MessageBoxUI* box = MessageBoxUI::Find()) box->Unpin();
}

void CSystemSetupUI::UpdateExit() {
    MessageBoxUI* box = MessageBoxUI::Find();
    // The deadline is tested before the box is needed, so the client also quits on time when there
    // is no box. With a start at 1000 and a length of 20, the first step at 1020 or later quits.
    if (platform::CalendarTime() >= exitStartTime_ + exitLength_) {
        DeclineUnanswered();
        platform::PostQuitMessage(0);
        if (box) box->Unpin();
        return;
    }
    if (!box) return;
    // Only whole seconds count: 7400 milliseconds after the start, 7400 / 1000 gives 7 and the box
    // shows 13.
    const auto remaining =
        kExitSeconds - static_cast<int32_t>((platform::timeGetTime() - exitStartTick_) / 1000);
    std::string notice = platform::WideToAnsiText(TextTable::Instance()->GetMessage("ExitGame"));
    // The limit of 31 applies to the notice in the code page and not to wide characters, hence the
    // conversion there and back. The number put in front of it is not counted.
    notice.resize(platform::AnsiPrefixLength(notice, 31));
    std::wstring text = std::to_wstring(remaining) + platform::AnsiToWideText(notice);
    // Whatever closed or changed the box since (a scene change among them), the player keeps the
    // countdown in sight and its Cancel at hand until it ends.
    box->Pin(MSGBOX_EXIT_GAME, MSGBOX_OK_CANCEL, text.c_str());
}

void CSystemSetupUI::LoadConfig() {
    {
        // The inner block ends this object's life before SaveConfig opens the same file for
        // writing.
        UserSettingsFile file(kFileName, "SystemSetup", kEdition);
        if (TiXmlElement* settings = file.OpenForReading("System")) {
            ReadVolume(settings, "MUSIC", g_dMusicVolume);
            ReadVolume(settings, "SOUND", g_dSoundVolume);
            // A file that could be opened is not rewritten here, even when ReadVolume replaced a
            // bad value; the correction reaches the disk with the next SaveConfig.
            return;
        }
    }
    g_dMusicVolume = 1.0;
    g_dSoundVolume = 1.0;
    SaveConfig();
}

void CSystemSetupUI::SaveConfig() {
    UserSettingsFile file(kFileName, "SystemSetup", kEdition);
    TiXmlElement* settings = file.OpenForWriting("System");
    // Without the element there is nowhere to put the volumes, and Save is not called.
    if (!settings) return;
    settings->SetAttribute("MUSIC", VolumeText(g_dMusicVolume).c_str());
    settings->SetAttribute("SOUND", VolumeText(g_dSoundVolume).c_str());
    file.Save();
}

// Does not look at g_bSoundEnabled itself; TakeBar and RestoreVolumes test it before they call
// this or ApplySoundVolume.
void CSystemSetupUI::ApplyMusicVolume() {
    if (g_pMusicStream) g_pMusicStream->set_volume(static_cast<float>(g_dMusicVolume));
}

void CSystemSetupUI::ApplySoundVolume() {
    // The table can have empty slots, which are passed over.
    for (platform::SoundObject* sound : g_pSoundTable)
        if (sound) sound->set_volume(static_cast<float>(g_dSoundVolume));
}

// A volume of 0.75 gives (0.75 - 0.5) * 2 = 0.5, the middle of the bar, and 1 gives its far end.
float CSystemSetupUI::PositionFromVolume(double volume) {
    return volume < 0.01 ? 0.0f : static_cast<float>((volume - 0.5) * 2.0);
}

// The volume jumps at the low end: below 0.01 it is 0, while 0.01 itself already gives 0.505.
// Position 0.5 gives 0.75, the reverse of PositionFromVolume.
double CSystemSetupUI::VolumeFromPosition(float position) {
    return position < 0.01f ? 0.0 : position * 0.5 + 0.5;
}

bool CSystemSetupUI::Load() {
    if (!LoadLayout("SystemSetupUI.xml", "SystemSetupBack")) return false;
    // Both panels are set up before the results are combined; joining the calls directly with &&
    // would skip the audio panel once the main one had failed.
    const bool main = InitMainPanel();
    const bool audio = InitAudioPanel();
    return main && audio && !IsInert();
}

bool CSystemSetupUI::InitMainPanel() {
    UI::IGUIElement* panel = GetFrame();
    panel->SetTexture(nullptr);
    Require(graphicButton_, panel, "GraphicBtn");
    Require(audioButton_, panel, "AudioBtn");
    Require(gameButton_, panel, "GameBtn");
    Require(keyBoardButton_, panel, "KeyBoardBtn");
    Require(exitButton_, panel, "ExitBtn");
    Require(returnGameButton_, panel, "ReturnGameBtn");
    Require(closetButton_, panel, "ClosetBtn");
    // The Get() results below are used without a null test, which holds only because a missing
    // button has already ended the method here.
    if (IsInert()) return false;
    Listen(panel);
    // The panel stays where it opens; it takes the clicks that land on it.
    panel->SetEnable(false);
    panel->SetResponseMouse(true);
    // The graphic and game buttons start disabled, though the handlers below are attached to them
    // as well.
    graphicButton_.Get()->SetEnable(false);
    gameButton_.Get()->SetEnable(false);
    audioButton_.Get()->SetEnable(true);
    exitButton_.Get()->SetEnable(true);
    returnGameButton_.Get()->SetEnable(true);

    auto hide = [this](UI::GUIEvent&) {
        if (UI::IGUIElement* main = GetFrame()) main->SetVisible(false);
        return false;
    };
    On(graphicButton_.Get(), UI::Clicked, hide);
    On(gameButton_.Get(), UI::Clicked, hide);
    On(audioButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        if (UI::IGUIElement* audio = audioPanel_.Get()) {
            audio->SetVisible(true);
            // The main panel is not hidden by this click, so the audio panel has to be raised
            // above it.
            if (g_pGUIManager) g_pGUIManager->BringToTop(audio);
        }
        return false;
    });
    On(keyBoardButton_.Get(), UI::Clicked, [](UI::GUIEvent&) {
        if (CSpecialMsgUI* notices = CSpecialMsgUI::Find()) notices->ShowFilterWindow();
        return false;
    });
    On(exitButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        // The panels go first, so they do not stay open beside the countdown's box.
        HidePanels();
        RequestExit();
        return false;
    });
    auto hideBoth = [this](UI::GUIEvent&) {
        HidePanels();
        return false;
    };
    On(returnGameButton_.Get(), UI::Clicked, hideBoth);
    On(closetButton_.Get(), UI::Clicked, hideBoth);
    CloseOnEsc(panel, closetButton_.Get());
    panel->UpdateRenderBuffer();
    return true;
}

bool CSystemSetupUI::InitAudioPanel() {
    // The search for the audio panel starts at the GUI manager and not at GetFrame(), because it
    // is not looked for inside the main panel.
    auto* root = dynamic_cast<UI::IGUIElement*>(g_pGUIManager);
    UI::IGUIElement* panel = Require(audioPanel_, root, "AudioSetupUI");
    Require(musicBar_, panel, "ScrollBar1");
    Require(soundBar_, panel, "ScrollBar2");
    Require(okButton_, panel, "ok");
    Require(cancelButton_, panel, "cancel");
    Require(closeButton_, panel, "close");
    Require(soundLeft_, panel, "SoundLeft");
    Require(soundRight_, panel, "SoundRight");
    Require(musicLeft_, panel, "MusicLeft");
    Require(musicRight_, panel, "MusicRight");
    // The panel pointer may be null up to this point; the test must stay ahead of its first use
    // below.
    if (IsInert()) return false;
    panel->SetVisible(false);
    panel->SetEnable(true);
    panel->SetResponseMouse(true);
    UI::GUIButton* close = closeButton_.Get();
    close->SetEnable(true);
    close->SetVisible(true);

    UI::GUIScrollBar* music = musicBar_.Get();
    UI::GUIScrollBar* sound = soundBar_.Get();
    music->SetStep(1);
    sound->SetStep(1);
    // The positions are set before the ScrollChanged handlers are attached further down, so this
    // cannot write back into the volumes through TakeBar.
    music->SetScrollPos(PositionFromVolume(g_dMusicVolume));
    sound->SetScrollPos(PositionFromVolume(g_dSoundVolume));
    // The bars draw only their thumbs, over the stretched tracks below them.
    music->SetTexture(nullptr);
    sound->SetTexture(nullptr);
    // The tracks, like the labels after them, are looked up without Require: a layout that lacks
    // one still loads.
    for (const char* track : {"SoundMid", "MusicMid"})
        if (UI::IGUIElement* piece = panel->GetChildByName(track, true)) piece->OnScale(202.0f, 1.0f);
    for (const char* label :
         {"SetSoundText", "SetMusicText", "MinTexttop", "MaxTexttop", "MinTextbtm", "MaxTextbtm"})
        if (UI::IGUIElement* piece = panel->GetChildByName(label, true)) piece->SetTexture(nullptr);

    On(okButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        // Only the file is written here, since the volumes already took effect as the bars moved.
        SaveConfig();
        if (UI::IGUIElement* audio = audioPanel_.Get()) audio->SetVisible(false);
        return false;
    });
    auto restore = [this](UI::GUIEvent&) {
        RestoreVolumes();
        return false;
    };
    On(cancelButton_.Get(), UI::Clicked, restore);
    On(close, UI::Clicked, restore);
    CloseOnEsc(panel, close);
    // The global volume goes in by reference together with its apply function, which lets one
    // StepBar serve both bars; the sign of the step gives the direction.
    On(musicLeft_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        StepBar(musicBar_.Get(), -kArrowStep, g_dMusicVolume, &ApplyMusicVolume);
        return false;
    });
    On(musicRight_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        StepBar(musicBar_.Get(), kArrowStep, g_dMusicVolume, &ApplyMusicVolume);
        return false;
    });
    On(soundLeft_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        StepBar(soundBar_.Get(), -kArrowStep, g_dSoundVolume, &ApplySoundVolume);
        return false;
    });
    On(soundRight_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        StepBar(soundBar_.Get(), kArrowStep, g_dSoundVolume, &ApplySoundVolume);
        return false;
    });
    On(music, UI::ScrollChanged, [this](UI::GUIEvent&) {
        TakeBar(musicBar_.Get(), g_dMusicVolume, &ApplyMusicVolume);
        return false;
    });
    On(sound, UI::ScrollChanged, [this](UI::GUIEvent&) {
        TakeBar(soundBar_.Get(), g_dSoundVolume, &ApplySoundVolume);
        return false;
    });
    panel->UpdateRenderBuffer();
    return true;
}

// A request to hide goes on to the base class even when the panel is already hidden; only a
// repeated request to show is dropped.
void CSystemSetupUI::Show(bool show) {
    UI::IGUIElement* panel = GetFrame();
    if (!panel || (show && panel->visible)) return;
    GameWindowBase::Show(show);
}

bool CSystemSetupUI::IsAudioPanelShown() const {
    const UI::IGUIElement* audio = audioPanel_.Get();
    return audio && audio->visible;
}

// Sets the visibility directly and does not pass through Show, so the base class's handling is
// left out.
void CSystemSetupUI::HidePanels() {
    if (UI::IGUIElement* main = GetFrame()) main->SetVisible(false);
    if (UI::IGUIElement* audio = audioPanel_.Get()) audio->SetVisible(false);
}

void CSystemSetupUI::RestoreVolumes() {
    // The file must be read first, because the bars and the audio objects are then set from the
    // globals it fills. If it cannot be read, LoadConfig puts both volumes at 1.
    LoadConfig();
    if (UI::GUIScrollBar* music = musicBar_.Get()) music->SetScrollPos(PositionFromVolume(g_dMusicVolume));
    if (UI::GUIScrollBar* sound = soundBar_.Get()) sound->SetScrollPos(PositionFromVolume(g_dSoundVolume));
    if (g_bSoundEnabled) {
        ApplyMusicVolume();
        ApplySoundVolume();
    }
    if (UI::IGUIElement* audio = audioPanel_.Get()) audio->SetVisible(false);
}

// A right press at 0.9 would reach 1.043 and stops at 1. From 0 the first press gives 0.143, which
// TakeBar turns into a volume of 0.5715.
void CSystemSetupUI::StepBar(UI::GUIScrollBar* bar, float step, double& volume, void (*apply)()) {
    if (!bar) return;
    float position = bar->GetScrollPos() + step;
    if (step < 0.0f && position <= 0.0f) position = 0.0f;
    if (step > 0.0f && position >= 1.0f) position = 1.0f;
    bar->SetScrollPos(position);
    TakeBar(bar, volume, apply);
}

void CSystemSetupUI::TakeBar(const UI::GUIScrollBar* bar, double& volume, void (*apply)()) {
    if (!bar) return;
    // The volume is stored even while sound is off, so OK still saves it; only the audio objects
    // are left alone.
    volume = VolumeFromPosition(bar->GetScrollPos());
    if (g_bSoundEnabled) apply();
}
