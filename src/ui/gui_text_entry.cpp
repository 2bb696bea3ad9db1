/*
 * Runs the focus, caret and key routing that concrete edit boxes build on. Mouse events give or
 * take focus, and key events that arrive while the box is focused go to the derived HandleChar or
 * HandleKey. SetFocus keeps the manager's top element, the blink timer and focused_ in step. While
 * the box is visible and focused, each timer firing swaps the caret glyph between "|" and empty.
 */
#include "ui/gui_text_entry.h"

#include <optional>

#include "platform/win/clipboard.h"
#include "platform/win/code_page.h"
#include "platform/win/text_input.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"

namespace UI {

GUITextEntry::GUITextEntry(int32_t elementType, int32_t elementId, IGUIElement* parentElement,
                           const GUIRect& rect)
    : IGUIElement(elementType, elementId, parentElement, rect) {}

bool GUITextEntry::CreateEntry(const char* textureName, GUIFont* textFont, const Color& colour) {
    // A second call on a box in use stops here, so the font's count rises once per use.
    if (!MarkInUse()) return false;
    font = textFont;
    if (font) ++font->refCount;
    fontColor = colour;
    if (textureName) SetTexture(GUIManager::Instance()->LoadTexture(textureName, nullptr));
    UpdateAbsoluteRect();
    textRect = caretRect_ = absoluteRect;
    caretGlyph_ = L"|";
    // This sets only the period: the blink starts when SetFocus or RestartBlink calls Start.
    SetInterval(kBlinkMs);
    return true;
}

void GUITextEntry::Reset() {
    IGUIElement::Reset();
    maxText_ = 0;
    numberOnly_ = password_ = focused_ = clickFocus_ = keepFocus_ = false;
    clipboardWindow_ = nullptr;
    // A pooled box must not measure its caret over, or show, its last user's mask.
    mask_.clear();
}

void GUITextEntry::OnScale(float x, float y) {
    IGUIElement::OnScale(x, y);
    // The offset is applied again from the freshly scaled rectangle, and SetTextOffset then
    // carries the result into caretRect_.
    textRect = absoluteRect;
    SetTextOffset(textOffset);
}

void GUITextEntry::SetTextOffset(const GUIRect& offset) {
    IGUIElement::SetTextOffset(offset);
    caretRect_ = textRect;
}

void GUITextEntry::OnTimer() {
    if (!visible || !focused_) return;
    caretGlyph_ = caretGlyph_.empty() ? L"|" : L"";
}

void GUITextEntry::SetFocus(bool focus) {
    GUIManager* manager = GUIManager::Instance();
    if (focus) {
        manager->SetTop(this, false);
        caretGlyph_ = L"|";
    } else {
        manager->ReleaseModal(this);
    }
    // Must precede ShowCaretToInputMethod, which returns at once while focused_ is false.
    focused_ = focus;
    Start(focus);
    ShowCaretToInputMethod();
}

void GUITextEntry::RestartBlink() {
    Start(true);
    caretGlyph_ = L"|";
}

bool GUITextEntry::NotifyEdited() {
    bool answer = NotifyFresh(EditEnter);
    FireScriptEvent(ScriptOnEnter);
    return answer;
}

// The window only decides whether a paste may happen and is not handed to the clipboard service.
// The cut comes after the conversion, so it counts wide characters: 300 of them become 255.
std::wstring GUITextEntry::ClipboardText(HWND window) const {
    if (!window) return {};
    std::optional<std::string> ansi = platform::GetClipboardService().GetText();
    if (!ansi) return {};
    std::wstring wide = platform::AnsiToWideText(*ansi);
    if (wide.size() > kPasteChars) wide.resize(kPasteChars);
    return wide;
}

int32_t GUITextEntry::Width(const std::wstring& value) const {
    return font ? font->GetTextWidth(value.c_str()) : 0;
}

void GUITextEntry::ShowCaretToInputMethod() const {
    if (!focused_) return;
    auto left = static_cast<int32_t>(caretRect_.left);
    auto top = static_cast<int32_t>(caretRect_.top);
    // A caret at left 100.7 and top 20.2 with height 16 gives the rectangle 100, 20, 102, 36.
    platform::SetTextInputCaret(RECT{left, top, left + 2, top + CaretHeight()});
}

bool GUITextEntry::OnEvent(GUIEvent* event) {
    GUIManager* manager = GUIManager::Instance();
    if (event->type == GUIEventMouse) {
        bool inside =
            absoluteRect.Contains(static_cast<float>(event->mouseX), static_cast<float>(event->mouseY));
        if (event->mouseKind == MouseLeftUp && clickFocus_) {
            if (!inside) return false;
            SetFocus(true);
            return parent ? parent->OnEvent(event) : false;
        }
        if (event->mouseKind == MouseLeftDown) {
            if (manager->IsModalElement(this) && !inside) {
                if (!keepFocus_) {
                    manager->ReleaseModal(this);
                    focused_ = false;
                }
                // The click counts as not handled even when keepFocus_ holds the focus.
                return false;
            }
            if (clickFocus_) {
                SetFocus(true);
                return true;
            }
        }
    }
    if (event->type == GUIEventKey && focused_) {
        if (!enabled) return false;
        return event->isChar ? HandleChar(event) : HandleKey(event);
    }
    if (event->type == GUIEventGUI && event->guiKind == ModalReleased) {
        // The manager has already let go, so only the flag changes; SetFocus(false) would ask for
        // the release again.
        focused_ = false;
        return true;
    }
    return parent ? parent->OnEvent(event) : false;
}

}  // namespace UI
