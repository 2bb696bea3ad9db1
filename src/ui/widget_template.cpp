#include "ui/widget_template.h"

#include <cstdio>

#include "ui/gui_manager.h"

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
        std::printf("Font %s size %d out of range\n", font.name.c_str(), font.size);
        return nullptr;
    }
    return UI::GUIManager::Instance()->LoadFreeTypeFont(font.name, font.path, font.size,
                                                        static_cast<uint32_t>(font.flag));
}
