/*
 * Builds, fills, sizes and places the shared hover tooltip. A caller adds its text first and then
 * calls ShowAt: Place picks a side from the anchor's screen quarter, and Resize computes the box
 * from the measured width and the text's height, then shows it. The width grows with each measured
 * line until Clear resets it, so Clear has to come between two tooltips. The constructor's Left
 * handler does that once Init has registered the box as leave watcher.
 */
#include "windows/services/suspend_win.h"

#include <algorithm>
#include <limits>
#include <string>

#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/interface_mgr.h"
#include "windows/services/design_scale.h"

bool CSuspendWin::Init() {
    if (!g_pGUIManager) return false;
    // A second call keeps the window already built.
    if (window_) return true;
    // Built at the design size, then scaled with the rest of the GUI.
    const UI::GUIScale scale = EnterDesignScale();

    const WidgetTemplate* hovering = InterfaceMgr::GetInstance()->GetTemplate("T_Hovering");
    UI::GUIFont* font = hovering ? hovering->GetFont() : nullptr;
    // Kept for Measure. Without the template it stays null, nothing is measured and the width
    // remains 0.
    font_ = font;
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    UI::GUIWindow* window =
        g_pGUIManager->AddWindow(UI::GUIRect{0.0f, kHeight, 0.0f, kWidth}, false, 0, nullptr, -1);
    window_ = UI::ElementRef<UI::GUIWindow>(window);
    window->CreateFrame(atlas.c_str(), 7, 7, font, white);
    // Texture positions in the atlas, one for each frame piece; the row order must follow the
    // numbering of GetFramePiece.
    static constexpr float cells[UI::IGUIWindow::kFramePieces][2] = {
        {110, 204}, {120, 204}, {110, 214}, {120, 214}, {116, 210},
        {130, 205}, {110, 224}, {120, 224}, {130, 215},
    };
    for (int32_t piece = 0; piece < UI::IGUIWindow::kFramePieces; ++piece)
        if (UI::GUIText* image = window->GetFramePiece(piece))
            image->SetTexturePos(cells[piece][0], cells[piece][1]);
    window->SetEnable(false);
    window->SetVisible(false);
    // Neither the window nor its text answers the mouse, so the box does not compete with the
    // element it explains.
    window->SetResponseMouse(false);

    UI::GUIText* text = g_pGUIManager->AddText(UI::GUIRect{5.0f, 394.0f, 7.0f, 234.0f}, window, -1);
    text->Create(nullptr, font, white);
    // Each added line starts a line of its own on the screen, as it does in the measure.
    text->textFormat = UI::TextMultiLine;
    text->SetTexturePos(115.0f, 209.0f);
    text->SetVisible(true);
    text->Clear();
    text->SetResponseMouse(false);
    text_ = UI::ElementRef<UI::GUIText>(text);

    // Puts back the scale that EnterDesignScale returned; it must follow the creation of both
    // elements so that they are scaled too.
    g_pGUIManager->Scale(scale.x, scale.y);
    window->UpdateRenderBuffer();
    SetFrame(window);
    // Most elements a window explains send their Left to that window alone; the box hears every
    // Left, so it goes with the element it explained, however the mouse left it (by moving, or
    // by the element's window closing under it), whichever window showed it.
    g_pGUIManager->SetLeaveWatcher(this);
    return true;
}

UI::GUIWindow* CSuspendWin::GetWindow() const { return window_.Get(); }
UI::GUIText* CSuspendWin::GetText() const { return text_.Get(); }

void CSuspendWin::Measure(const wchar_t* text) {
    if (!font_) return;
    const int32_t width = font_->GetTextWidth(text);
    // Keeps the widest line, capped: widths 90, 150 and 120 leave 150, and a width of 300 leaves
    // 228.
    if (width > textWidth_) textWidth_ = std::min(width, kMaxTextWidth);
}

void CSuspendWin::AddLine(const wchar_t* text) {
    UI::GUIText* lines = text_.Get();
    if (!lines || !text) return;
    Measure(text);
    lines->AddText(text);
}

void CSuspendWin::AddText(const wchar_t* text) {
    UI::GUIText* lines = text_.Get();
    if (!lines || !text) return;
    // Clearing the lines below does not lower this width, so a short replacement keeps the box as
    // wide as the longest earlier line.
    Measure(text);
    lines->Clear();
    lines->AddText(text);
}

void CSuspendWin::ShowAt(bool wrap, const UI::GUIRect& anchor) { Place(wrap, anchor); }

// Only the anchor's left and top choose the quarter. On a 1024 by 768 screen the centre is (512,
// 384), so an anchor at left 700, top 100 gets the box to its left and below, starting from its
// bottom left corner.
void CSuspendWin::Place(bool wrap, const UI::GUIRect& anchor) {
    if (!g_pGUIManager) return;
    const UI::GUIRect screen = g_pGUIManager->GetRect();
    const auto hw = static_cast<int32_t>(screen.Width() / 2.0f);
    const auto hh = static_cast<int32_t>(screen.Height() / 2.0f);
    const auto left = static_cast<int32_t>(anchor.left);
    const auto top = static_cast<int32_t>(anchor.top);
    const auto right = static_cast<int32_t>(anchor.right);
    const auto bottom = static_cast<int32_t>(anchor.bottom);
    // An anchor on a centre line counts as the upper left quarter's.
    if (left > hw && top < hh)
        Resize(LeftBelow, wrap, left, bottom);
    else if (left < hw && top > hh)
        Resize(RightAbove, wrap, right, top);
    else if (left > hw && top > hh)
        Resize(LeftAbove, wrap, left, top);
    else
        Resize(RightBelow, wrap, right, bottom);
}

void CSuspendWin::Resize(Side side, bool wrap, int32_t x, int32_t y) {
    UI::GUIWindow* window = window_.Get();
    UI::GUIText* lines = text_.Get();
    // Returns before anything changes, so the box keeps its former size and visibility.
    if (!window || !lines || !lines->font) return;
    const std::wstring text = lines->GetText();
    // Unwrapped, the text stands in its own lines, however wide.
    const int32_t layoutWidth =
        wrap ? static_cast<int32_t>(lines->textRect.Width()) : std::numeric_limits<int32_t>::max();
    // The height comes from the text already added, so lines added later need another ShowAt.
    textHeight_ = lines->font->GetTextHeight(text.c_str(), layoutWidth);

    const auto w = static_cast<float>(textWidth_ + kBorder);
    const auto h = static_cast<float>(textHeight_ + kBorder);
    UI::GUIRect rect;
    // The box stands one pixel off its point. For RightAbove at (100, 500) with text 150 by 40,
    // the border makes it 162 by 52: left 101, right 263, bottom 499, top 447.
    if (side == RightAbove || side == RightBelow) {
        rect.left = static_cast<float>(x + 1);
        rect.right = rect.left + w;
    } else {
        rect.right = static_cast<float>(x - 1);
        rect.left = rect.right - w;
    }
    if (side == LeftBelow || side == RightBelow) {
        rect.top = static_cast<float>(y + 1);
        rect.bottom = rect.top + h;
    } else {
        rect.bottom = static_cast<float>(y - 1);
        rect.top = rect.bottom - h;
    }
    window->SetBaseRect(rect);
    window->SetRect(rect);
    window->SetVisible(true);
    g_pGUIManager->BringToTop(window);
}

void CSuspendWin::Clear() {
    if (UI::GUIText* lines = text_.Get()) {
        lines->Clear();
        lines->SetRect(UI::GUIRect{5.0f, 394.0f, 7.0f, 234.0f});
    }
    // Without this reset a tooltip 60 wide shown after one 200 wide would still get a box of 212.
    textWidth_ = 0;
    textHeight_ = 0;
    if (UI::GUIWindow* window = window_.Get()) window->SetVisible(false);
}

CSuspendWin::~CSuspendWin() {
    // The GUI manager holds a plain pointer to this object, which must not outlive it. The
    // comparison leaves a watcher set by someone else in place.
    if (g_pGUIManager && g_pGUIManager->GetLeaveWatcher() == this) g_pGUIManager->SetLeaveWatcher(nullptr);
}

CSuspendWin::CSuspendWin() {
    OnAny(UI::Left, [this](UI::GUIEvent&) {
        Clear();
        // False leaves the event unhandled, so clearing the box does not use it up.
        return false;
    });
}
