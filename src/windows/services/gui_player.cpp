/*
 * Plays numbered pictures as a looping animation driven by the clock rather than by a count of
 * steps. Create builds a hidden window with one hidden text element per picture and starts the
 * clock; until it succeeds Update does nothing. A running step turns the time since the last one
 * into a place in the loop and swaps the visible frame. Update hides the window when playing stops
 * but does not show it again, so starting to play also takes showing it through GetWindow.
 */
#include "windows/services/gui_player.h"

#include "platform/win/clock.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/color.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"

CCGUIPlayer::~CCGUIPlayer() {
    if (UI::GUIWindow* window = window_.Get()) {
        window->Remove();
        window->Release();
    }
}

bool CCGUIPlayer::Create(int32_t count, const GUIPlayerNames& names) {
    if (count < 1 || count > kMaxFrames || !g_pGUIManager) return false;
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_Window");
    UI::GUIFont* font = look ? look->GetFont() : nullptr;
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    UI::GUIWindow* window = g_pGUIManager->AddWindow(names.rect, false, names.layer, nullptr, -1);
    window->Create(nullptr, font, white);
    window->SetName(names.windowName);
    if (UI::GUIButton* close = window->GetCloseButton()) {
        close->SetVisible(false);
        close->SetEnable(false);
    }
    window->SetVisible(false);
    window->SetEnable(false);
    window->SetResponseMouse(false);
    window_ = UI::ElementRef<UI::GUIWindow>(window);

    // The members run top, bottom, left, right: a rectangle at 0, 0 with the window's size.
    const UI::GUIRect frameRect{0.0f, names.rect.bottom - names.rect.top, 0.0f,
                                names.rect.right - names.rect.left};
    frames_.clear();
    for (int32_t i = 0; i < count; ++i) {
        const std::string file =
            sbase::GetLocalizationRoot() + names.textureBase + std::to_string(i) + "." + names.extension;
        UI::GUIText* frame = g_pGUIManager->AddText(frameRect, window, -1);
        frame->Create(file.c_str(), font, white);
        frame->SetVisible(false);
        frame->SetResponseMouse(false);
        frames_.emplace_back(frame);
    }
    count_ = count;
    current_ = 0;
    accumulated_ = 0;
    last_ = platform::timeGetTime();
    created_ = true;
    return true;
}

void CCGUIPlayer::SetPosition(float x, float y) {
    x_ = static_cast<int32_t>(x);
    y_ = static_cast<int32_t>(y);
    if (UI::GUIWindow* window = window_.Get())
        window->SetPosition(static_cast<float>(x_), static_cast<float>(y_));
}

UI::GUIText* CCGUIPlayer::GetFrame(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(frames_.size())
               ? frames_[static_cast<size_t>(index)].Get()
               : nullptr;
}

void CCGUIPlayer::SetCurrentFrame(int32_t index) {
    if (index >= 0 && index < count_) current_ = index;
}

void CCGUIPlayer::ShowFrame(int32_t index, bool show) {
    if (UI::GUIText* frame = GetFrame(index)) frame->SetVisible(show);
}

void CCGUIPlayer::Update() {
    if (!created_) return;
    if (!playing) {
        ShowFrame(current_, false);
        if (UI::GUIWindow* window = window_.Get()) window->SetVisible(false);
        return;
    }
    // Returns before last_ is renewed, so the first running step after a hold also counts the time
    // held. A frame set by SetCurrentFrame lasts only until then, as accumulated_ decides the next
    // one.
    if (hold || period <= 0) {
        ShowFrame(current_, true);
        return;
    }
    const uint32_t now = platform::timeGetTime();
    // Unsigned subtraction keeps the difference right when the 32-bit millisecond clock wraps to
    // 0.
    const uint32_t delta = now - last_;
    last_ = now;
    const uint32_t loop = static_cast<uint32_t>(period);
    accumulated_ = static_cast<uint32_t>((static_cast<uint64_t>(accumulated_) + delta) % loop);
    // With a period of 1000 and 8 frames, 300 ms gives 300 * 8 / 1000 = frame 2. As accumulated_
    // is below the period, the index stays below count_; the 64-bit product cannot overflow.
    const int32_t index =
        static_cast<int32_t>(static_cast<uint64_t>(accumulated_) * static_cast<uint32_t>(count_) / loop);
    // Hiding comes first: when index equals current_, the reverse order would leave no frame
    // visible.
    ShowFrame(current_, false);
    ShowFrame(index, true);
    current_ = index;
}
