#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_event.h"
#include "ui/gui_rect.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

// Where a frame animation takes its pictures: frame i is the file textureBase + i + "." +
// extension under the data root, drawn in a window of the given name and rectangle.
struct GUIPlayerNames {
    std::string framePath;
    std::string textureBase;
    std::string extension;
    std::string windowName;
    UI::GUIRect rect;
    // The GUI layer of the sequence's window: its owner's, so that a window opened after the
    // owner lies in front of both.
    int32_t layer = 0;
};

// A looping sequence of pictures shown one at a time in a small window of its own, each for an
// equal share of the loop's period. Its owner creates it, sets the period and the flags and
// steps it once per frame.
class CCGUIPlayer : public UI::IEventReceiver {
public:
    static constexpr int32_t kMaxFrames = 1000;

    CCGUIPlayer() = default;
    // The window and its frames go back to the GUI with the player.
    ~CCGUIPlayer() override;
    CCGUIPlayer(const CCGUIPlayer&) = delete;
    CCGUIPlayer& operator=(const CCGUIPlayer&) = delete;

    bool OnEvent(UI::GUIEvent*) override { return false; }

    // Makes the hidden window and its hidden frames; a count outside 1 to 1000 makes nothing.
    bool Create(int32_t count, const GUIPlayerNames& names);
    // Moves the window to the whole parts of (x, y).
    void SetPosition(float x, float y);
    // Not playing: the current frame and the window are hidden. Holding: the current frame
    // stays. Otherwise the frame the time since the last step reaches is shown.
    void Update();
    // The frame shown while holding and the one the next step hides.
    void SetCurrentFrame(int32_t index);

    bool IsCreated() const { return created_; }
    int32_t FrameCount() const { return count_; }
    int32_t CurrentFrame() const { return current_; }
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    UI::GUIWindow* GetWindow() const { return window_.Get(); }
    UI::GUIText* GetFrame(int32_t index) const;

    // The length of one loop in milliseconds; 0 or less keeps the current frame.
    int32_t period = 0;
    bool hold = false;
    bool playing = false;

private:
    void ShowFrame(int32_t index, bool show);

    bool created_ = false;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t count_ = 0;
    int32_t current_ = 0;
    uint32_t last_ = 0;
    // Time into the current loop; kept below the period so that it never wraps.
    uint32_t accumulated_ = 0;
    UI::ElementRef<UI::GUIWindow> window_;
    std::vector<UI::ElementRef<UI::GUIText>> frames_;
};
