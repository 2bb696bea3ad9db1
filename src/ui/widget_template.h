#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ui/color.h"
#include "ui/gui_element.h"
#include "ui/gui_rect.h"

namespace UI {
class GUIFont;
class IGUIWindow;
}  // namespace UI

// A point of a layout or template file: x, y.
struct TemplatePoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const TemplatePoint&) const = default;
};

// The font a template names: the font cache's name, the font file, the pixel size and flags.
struct TemplateFont {
    std::string name;
    std::string path;
    int32_t size = 0;
    int32_t flag = 0;
};

// The handler attributes in record order.
enum TemplateHandler : int32_t {
    HandlerOnLoad = 0,
    HandlerOnEvent,
    HandlerOnClick,
    HandlerOnRClick,
    HandlerOnChecked,
    HandlerOnSelected,
    HandlerOnUpdate,
    HandlerOnEnter,
    HandlerOnChange,
    HandlerOnHovered,
    HandlerOnLeft,
    HandlerOnHotKey,
    HandlerOnSound,
    HandlerOnOpen,
    HandlerOnClose,
    HandlerOnTextHovered,
    HandlerOnTextLeft,
    HandlerOnTextSelect,
    HandlerOnTabChange,
    kTemplateHandlers,
};

// The attribute names of the handlers, indexed by TemplateHandler.
extern const char* const TemplateHandlerNames[kTemplateHandlers];

// The frame pieces' texture positions in record order.
enum TemplateFramePiece : int32_t {
    PieceBody = 0,
    PieceTop,
    PieceBottom,
    PieceLeft,
    PieceRight,
    PieceTopLeft,
    PieceTopRight,
    PieceBottomLeft,
    PieceBottomRight,
    kTemplateFramePieces,
};

// Every attribute one element of a template or layout file can give, with the values an
// element has when its file gives none. A plain value: templates are copied whole.
struct WidgetTemplate {
    // The largest font size GetFont makes, in pixels.
    static constexpr int32_t kMaxFontSize = 128;

    int32_t hotKey = 0;
    std::string parentName;
    std::array<std::string, kTemplateHandlers> handlers;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool textMouseResponse = false;
    bool windowMouseResponse = true;
    int32_t id = -1;
    int32_t closeId = -1;
    bool visible = true;
    bool enabled = true;
    int32_t type = UI::TypeElement;
    std::string texture;
    TemplatePoint texturePos;
    bool modal = false;
    int32_t layer = 0;
    int32_t group = -1;
    UI::GUIRect rect;
    Color imageColor{1.0f, 1.0f, 1.0f, 1.0f};
    UI::GUIRect buttonRect;
    TemplatePoint buttonPos;
    Color fontColor{1.0f, 1.0f, 1.0f, 1.0f};
    TemplateFont font;
    std::string topTexture;
    TemplatePoint topPos;
    UI::GUIRect topRect;
    bool horizontal = false;
    int32_t rowHeight = 0;
    std::string maskTexture;
    TemplatePoint maskPos;
    int32_t itemOffset = 0;
    std::wstring text;
    UI::GUIRect textOffset;
    uint32_t textFormat = 0;
    int32_t textWeight = 0;
    int32_t maxText = 0;
    bool mouseFocus = false;
    bool digitsOnly = false;
    bool password = false;
    bool rightAligned = false;
    bool clipboard = false;
    std::string scrollTexture;
    UI::GUIRect scrollRect;
    TemplatePoint scrollPos;
    bool framed = false;
    int32_t frameCorner = 3;
    int32_t frameEdge = 3;
    std::array<TemplatePoint, kTemplateFramePieces> framePieces{};
    UI::GUIRect moveRect;
    bool useEsc = false;
    int32_t userValue = -1;
    float rotation = 0.0f;
    int32_t rotationCentreX = 0;
    int32_t rotationCentreY = 0;
    bool isAuto = false;
    int32_t releaseKind = 0;

    const std::string& Handler(TemplateHandler which) const { return handlers[static_cast<size_t>(which)]; }
    // The named FreeType font through the GUI manager's font cache, or null when the record
    // names no font (its name or its file is empty).
    UI::GUIFont* GetFont() const;
    // A framed window's nine pieces take their atlas positions from this record.
    void PlaceFramePieces(UI::IGUIWindow& window) const;
};
