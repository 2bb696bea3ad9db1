#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"

namespace UI {
class GUIButton;
class GUIScrollBar;
class GUIText;
}  // namespace UI

// The system menu of the game screen: a main panel (audio settings, notice settings, leaving
// the game, back to the game) and an audio panel with the music and the sound volume. The
// volumes are kept in "SystemSetup.xml" under the data root's "/Settings/User/"; leaving the
// game runs a 20-second countdown in the confirmation box.
class CSystemSetupUI : public GameWindowOf<CSystemSetupUI> {
public:
    // The ids the layout gives the main panel's buttons and the audio panel's elements.
    enum ElementId : int32_t {
        kGraphicButton = 240001,
        kAudioButton = 240002,
        kGameButton = 240003,
        kKeyBoardButton = 240004,
        kExitButton = 240006,
        kReturnGameButton = 240007,
        kCloseButton = 240008,
        kAudioOK = 240205,
        kAudioCancel = 240206,
        kAudioClose = 240207,
        kMusicBar = 240208,
        kSoundBar = 240209,
        kMusicLeft = 240210,
        kMusicRight = 240211,
        kSoundLeft = 240212,
        kSoundRight = 240213,
    };
    // How far one arrow press moves a volume bar: seven presses cross it.
    static constexpr float kArrowStep = 0.143f;

    // Builds both panels from "/UI/XML/SystemSetupUI.xml", hidden; false when an element they
    // need is missing (the window then stays inert).
    bool Load();
    // Shows or hides the main panel; asked to show while shown, it stays as it is.
    void Show(bool show) override;
    bool IsAudioPanelShown() const;

    // The bars run from 0 to 1 over the audible half of the volume: a volume below 0.01 is off
    // (bar at 0), and 0.5 to 1 maps onto the bar's whole length.
    static float PositionFromVolume(double volume);
    static double VolumeFromPosition(float position);

    // The player asked to leave the game: the server is told, and a 20-second countdown runs
    // in the confirmation box, pinned there, until the client quits; a question open there and
    // those asked meanwhile wait behind it.
    void RequestExit();
    // Cancel of the countdown's box: the server is told the player stays, and the questions that
    // waited show one after the other.
    void CancelExit();
    // Every interface step while the countdown runs: shows the box again where something closed
    // or changed it, writes the seconds left into it, and quits once the time is up. Quitting, by
    // the time or the box's OK, declines every question and invitation still unanswered.
    void UpdateExit();
    bool IsExitRunning() const { return exitRunning_ != 0; }
    void UpdatePerStep() override {
        if (IsExitRunning()) UpdateExit();
    }

    // Reads both volumes from the user's file. A missing or damaged file, or one written by
    // another edition, is replaced by one with both volumes at 1; a value outside 0 to 1, or
    // not a number, reads as 1.
    // The title screen reads them before any window exists.
    static void LoadConfig();
    // Writes both volumes into the user's file, keeping whatever else it holds.
    static void SaveConfig();
    // The music volume to the music stream, when there is one.
    static void ApplyMusicVolume();
    // The sound volume to every loaded sound effect.
    static void ApplySoundVolume();

    static constexpr int kEdition = 1005;
    static constexpr const char* kFileName = "SystemSetup.xml";

private:
    friend class GameWindowOf<CSystemSetupUI>;
    // The window owns what the exit countdown's box does while it exists.
    CSystemSetupUI();
    ~CSystemSetupUI() override;

    bool InitMainPanel();
    bool InitAudioPanel();
    // Both panels hidden.
    void HidePanels();
    // The audio panel's cancel: the saved volumes back on the bars and in the mixer.
    void RestoreVolumes();
    // An arrow press: the bar moved by `step` (to an end once it would reach or pass it), then
    // the bar's volume taken.
    void StepBar(UI::GUIScrollBar* bar, float step, double& volume, void (*apply)());
    // The bar's position into its volume, applied while sound is on.
    static void TakeBar(const UI::GUIScrollBar* bar, double& volume, void (*apply)());

    UI::ElementRef<UI::IGUIElement> audioPanel_;
    UI::ElementRef<UI::GUIButton> graphicButton_;
    UI::ElementRef<UI::GUIButton> audioButton_;
    UI::ElementRef<UI::GUIButton> gameButton_;
    UI::ElementRef<UI::GUIButton> keyBoardButton_;
    UI::ElementRef<UI::GUIButton> exitButton_;
    UI::ElementRef<UI::GUIButton> returnGameButton_;
    UI::ElementRef<UI::GUIButton> closetButton_;
    UI::ElementRef<UI::GUIScrollBar> musicBar_;
    UI::ElementRef<UI::GUIScrollBar> soundBar_;
    UI::ElementRef<UI::GUIButton> okButton_;
    UI::ElementRef<UI::GUIButton> cancelButton_;
    UI::ElementRef<UI::GUIButton> closeButton_;
    UI::ElementRef<UI::GUIButton> soundLeft_;
    UI::ElementRef<UI::GUIButton> soundRight_;
    UI::ElementRef<UI::GUIButton> musicLeft_;
    UI::ElementRef<UI::GUIButton> musicRight_;

    // The exit countdown: running, its length in seconds, when it started on the calendar clock
    // and on the multimedia timer.
    uint8_t exitRunning_ = 0;
    int32_t exitLength_ = 0;
    int64_t exitStartTime_ = 0;
    uint32_t exitStartTick_ = 0;
};
