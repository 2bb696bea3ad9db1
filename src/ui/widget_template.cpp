/*
 * Turns the plain values of a template record into things the GUI uses: a font from the GUI
 * manager and the atlas positions of a framed window's pieces. It also holds the handler attribute
 * names, which share their order with the record's handler array.
 */
#include "ui/widget_template.h"

#include <cstdio>
#include <utility>

#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"

// The order must match TemplateHandler, since the index is the only link: entry 3 is "OnRClick"
// for HandlerOnRClick. A name left out would still compile, shifting the later ones and leaving a
// null at the end.
const char* const TemplateHandlerNames[kTemplateHandlers] = {
    "OnLoad",  "OnEvent",       "OnClick",    "OnRClick",     "OnChecked",   "OnSelected", "OnUpdate",
    "OnEnter", "OnChange",      "OnHovered",  "OnLeft",       "OnHotKey",    "OnSound",    "OnOpen",
    "OnClose", "OnTextHovered", "OnTextLeft", "OnTextSelect", "OnTabChange",
};

UI::GUIFont* WidgetTemplate::GetFont() const {
    if (font.name.empty() || font.path.empty()) return nullptr;
    // Glyph textures grow with the size; a slip in a script's font table must not ask for
    // glyphs of thousands of pixels.
    if (font.size < 1 || font.size > kMaxFontSize) {
        // Both ends of the range are allowed: 1 and 128 load, while 0 and 129 are reported and
        // give null.
        std::printf("Font %s size %d out of range\n", font.name.c_str(), font.size);
        return nullptr;
    }
    return UI::GUIManager::Instance()->LoadFreeTypeFont(font.name, font.path, font.size,
                                                        static_cast<uint32_t>(font.flag));
}

void WidgetTemplate::PlaceFramePieces(UI::IGUIWindow& window) const {
    // Pairs the window's piece numbers with the record's indices, so neither side depends on the
    // other's order.
    static constexpr std::pair<int32_t, TemplateFramePiece> kPieces[] = {
        {UI::IGUIWindow::FrameTopLeft, PieceTopLeft},
        {UI::IGUIWindow::FrameTopRight, PieceTopRight},
        {UI::IGUIWindow::FrameBottomLeft, PieceBottomLeft},
        {UI::IGUIWindow::FrameBottomRight, PieceBottomRight},
        {UI::IGUIWindow::FrameTop, PieceTop},
        {UI::IGUIWindow::FrameBottom, PieceBottom},
        {UI::IGUIWindow::FrameLeft, PieceLeft},
        {UI::IGUIWindow::FrameRight, PieceRight},
        {UI::IGUIWindow::FrameBody, PieceBody},
    };
    for (const auto& [piece, position] : kPieces)
        if (UI::GUIText* image = window.GetFramePiece(piece)) {
            const TemplatePoint& at = framePieces[static_cast<size_t>(position)];
            image->SetTexturePos(at.x, at.y);
        }
}
