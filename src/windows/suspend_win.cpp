/*
 * Builds one hidden tooltip window and lets other windows fill, place and empty it. Init creates
 * the frame and its text once; callers then add lines with AddText, bring the box up with ShowAt,
 * and Clear drops the lines and hides it again. Until Init has succeeded these calls do nothing to
 * the elements, since each looks its element up and checks it first.
 */
#include "windows/suspend_win.h"

#include <string>

#include "core/application.h"
#include "sbase/data_root.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"

bool CSuspendWin::Init() {
    if (!g_pGUIManager) return false;
    if (window_) return true;
    // Built at the design size, then scaled with the rest of the GUI.
    UI::GUIScale scale = g_pGUIManager->GetScale();
    // A zero factor would make the division below fail, so the default scale stands in for it.
    if (scale.x == 0.0f || scale.y == 0.0f) scale = UI::GUIScale{};
    // Undoes the current scale while the elements are made, for example 1.25 times 0.8 gives 1.
    // The Scale call near the end restores it, so a return added in between would leave the whole
    // GUI at the wrong size.
    g_pGUIManager->Scale(1.0f / scale.x, 1.0f / scale.y);

    const WidgetTemplate* hovering = InterfaceMgr::GetInstance()->GetTemplate("T_Hovering");
    UI::GUIFont* font = hovering ? hovering->GetFont() : nullptr;
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    UI::GUIWindow* window =
        g_pGUIManager->AddWindow(UI::GUIRect{0.0f, kHeight, 0.0f, kWidth}, false, 0, nullptr, -1);
    window_ = UI::ElementRef<UI::GUIWindow>(window);
    window->CreateFrame(atlas.c_str(), 7, 7, font, white);
    static constexpr float cells[UI::IGUIWindow::kFramePieces][2] = {
        {110, 204}, {120, 204}, {110, 214}, {120, 214}, {116, 210},
        {130, 205}, {110, 224}, {120, 224}, {130, 215},
    };
    for (int32_t piece = 0; piece < UI::IGUIWindow::kFramePieces; ++piece)
        if (UI::GUIText* image = window->GetFramePiece(piece))
            image->SetTexturePos(cells[piece][0], cells[piece][1]);
    window->SetEnable(false);
    window->SetVisible(false);
    window->SetResponseMouse(false);

    UI::GUIText* text = g_pGUIManager->AddText(UI::GUIRect{5.0f, 394.0f, 7.0f, 234.0f}, window, -1);
    text->Create(nullptr, font, white);
    text->SetTexturePos(115.0f, 209.0f);
    text->SetVisible(true);
    text->Clear();
    text->SetResponseMouse(false);
    text_ = UI::ElementRef<UI::GUIText>(text);

    g_pGUIManager->Scale(scale.x, scale.y);
    window->UpdateRenderBuffer();
    SetFrame(window);
    return true;
}

UI::GUIWindow* CSuspendWin::GetWindow() const { return window_.Get(); }
UI::GUIText* CSuspendWin::GetText() const { return text_.Get(); }

void CSuspendWin::AddText(const wchar_t* text) {
    if (UI::GUIText* lines = text_.Get(); lines && text) lines->AddText(text);
}

void CSuspendWin::ShowAt(const UI::GUIRect& rect, int32_t) {
    UI::GUIWindow* window = window_.Get();
    if (!window || !g_pGUIManager) return;
    const UI::GUIRect own = window->GetAbsoluteRect();
    const float screenRight = g_pGUIManager->GetRect().right;
    // With a 240 wide box and a screen ending at 1024, a rectangle from 760 to 800 would need 1040
    // on its right, so the box goes to 760 - 240 = 520. The clamp below keeps it from starting
    // left of the screen.
    const float left = rect.right + own.Width() <= screenRight ? rect.right : rect.left - own.Width();
    window->SetPosition(left < 0.0f ? 0.0f : left, rect.top);
    Show(true);
}

void CSuspendWin::Clear() {
    if (UI::GUIText* lines = text_.Get()) lines->Clear();
    Show(false);
}
