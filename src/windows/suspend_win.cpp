#include "windows/suspend_win.h"

#include <string>

#include "core/application.h"
#include "sbase/data_root.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"

void CSuspendWin::Create() {
    if (!g_pGUIManager || window_) return;
    // Built at the design size, then scaled with the rest of the GUI.
    UI::GUIScale scale = g_pGUIManager->GetScale();
    if (scale.x == 0.0f || scale.y == 0.0f) scale = UI::GUIScale{};
    g_pGUIManager->Scale(1.0f / scale.x, 1.0f / scale.y);

    const WidgetTemplate* hovering = InterfaceMgr::GetInstance()->GetTemplate("T_Hovering");
    UI::GUIFont* font = hovering ? hovering->GetFont() : nullptr;
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    window_ = g_pGUIManager->AddWindow(UI::GUIRect{0.0f, kHeight, 0.0f, kWidth}, false, 0, nullptr, -1);
    window_->CreateFrame(atlas.c_str(), 7, 7, font, white);
    static constexpr float cells[UI::IGUIWindow::kFramePieces][2] = {
        {110, 204}, {120, 204}, {110, 214}, {120, 214}, {116, 210},
        {130, 205}, {110, 224}, {120, 224}, {130, 215},
    };
    for (int32_t piece = 0; piece < UI::IGUIWindow::kFramePieces; ++piece)
        if (UI::GUIText* image = window_->GetFramePiece(piece))
            image->SetTexturePos(cells[piece][0], cells[piece][1]);
    window_->SetEnable(false);
    window_->SetVisible(false);
    window_->SetResponseMouse(false);

    text_ = g_pGUIManager->AddText(UI::GUIRect{5.0f, 394.0f, 7.0f, 234.0f}, window_, -1);
    text_->Create(nullptr, font, white);
    text_->SetTexturePos(115.0f, 209.0f);
    text_->SetVisible(true);
    text_->Clear();
    text_->SetResponseMouse(false);

    g_pGUIManager->Scale(scale.x, scale.y);
    window_->UpdateRenderBuffer();
}

void CSuspendWin::AddText(const wchar_t* text) {
    if (text_ && text) text_->AddText(text);
}

void CSuspendWin::ShowAt(const UI::GUIRect& rect, int32_t) {
    if (!window_ || !g_pGUIManager) return;
    const UI::GUIRect own = window_->GetAbsoluteRect();
    const float screenRight = g_pGUIManager->GetRect().right;
    const float left = rect.right + own.Width() <= screenRight ? rect.right : rect.left - own.Width();
    window_->SetPosition(left < 0.0f ? 0.0f : left, rect.top);
    window_->SetVisible(true);
    g_pGUIManager->BringToTop(window_);
}

void CSuspendWin::Clear() {
    if (text_) text_->Clear();
    if (window_) window_->SetVisible(false);
}
