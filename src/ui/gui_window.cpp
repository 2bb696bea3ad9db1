/*
 * Builds windows and turns input into dragging, closing and notifications. A window either wears
 * its texture itself or spreads it over nine child texts, whose corners keep their size while the
 * edges and body stretch; PlaceFrame lays these out again whenever SetRect changes the size. Mouse
 * events pass through OnMouse, which keeps the drag state between button down, move and button up.
 * Closing by button or Esc ends in SetVisible, which tells the receiver first and the script
 * second.
 */
#include "ui/gui_window.h"

#include "ui/gui_button.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"

namespace UI {

namespace {

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A piece's rectangle for a window of width w and height h.
GUIRect PieceRect(int32_t piece, float w, float h, float a, float b) {
    // The values run top, bottom, left, right. Corners are squares of side a, while the other
    // pieces are one unit long in each direction they stretch. With w = 200 and a = 16, the top
    // right corner spans 184 to 200 across and the top edge starts as 16 to 17.
    switch (piece) {
        case IGUIWindow::FrameTopLeft:
            return GUIRect{0.0f, a, 0.0f, a};
        case IGUIWindow::FrameTopRight:
            return GUIRect{0.0f, a, w - a, w};
        case IGUIWindow::FrameBottomLeft:
            return GUIRect{h - a, h, 0.0f, a};
        case IGUIWindow::FrameBottomRight:
            return GUIRect{h - a, h, w - a, w};
        case IGUIWindow::FrameBody:
            return GUIRect{b, b + 1.0f, b, b + 1.0f};
        case IGUIWindow::FrameTop:
            return GUIRect{0.0f, b, a, a + 1.0f};
        case IGUIWindow::FrameLeft:
            return GUIRect{a, a + 1.0f, 0.0f, b};
        case IGUIWindow::FrameRight:
            return GUIRect{a, a + 1.0f, w - b, w};
        default:
            return GUIRect{h - b, h, a, a + 1.0f};
    }
}

// How far a stretched piece is scaled for a window of width w and height h.
bool PieceStretch(int32_t piece, float w, float h, float a, float b, float& x, float& y) {
    // The stretched side is one unit long, so its scale factor equals the length wanted. With w =
    // 200 and a = 16 the top edge gets x = 168, which fills the gap from 16 to 184 between the
    // corners.
    switch (piece) {
        case IGUIWindow::FrameBody:
            x = w - 2.0f * b;
            y = h - 2.0f * b;
            return true;
        case IGUIWindow::FrameTop:
        case IGUIWindow::FrameBottom:
            x = w - 2.0f * a;
            y = 1.0f;
            return true;
        case IGUIWindow::FrameLeft:
        case IGUIWindow::FrameRight:
            x = 1.0f;
            y = h - 2.0f * a;
            return true;
        default:
            return false;
    }
}

}  // namespace

IGUIWindow::IGUIWindow(int32_t windowType, int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(windowType, elementId, parentElement, rect) {}

void IGUIWindow::Reset() {
    IGUIElement::Reset();
    // PlaceFrame takes an empty body slot to mean no frame, so a reused window must not keep its
    // last user's pieces.
    frame_.fill(nullptr);
}

void IGUIWindow::TakeLook(const char* textureName, GUIFont* textFont, const Color& colour) {
    font = textFont;
    if (font) ++font->refCount;
    fontColor = colour;
    if (textureName) SetTexture(GUIManager::Instance()->LoadTexture(textureName, nullptr));
}

void IGUIWindow::BuildFrame(const char* textureName, int32_t corner, int32_t edge) {
    cornerSize_ = corner;
    edgeSize_ = edge;
    // Without a texture the sizes are kept but no pieces are made, and PlaceFrame then does
    // nothing.
    if (!textureName) return;
    GUIManager* manager = GUIManager::Instance();
    float w = relativeRect.Width();
    float h = relativeRect.Height();
    auto a = static_cast<float>(corner);
    auto b = static_cast<float>(edge);
    for (int32_t piece : {FrameBody, FrameTopLeft, FrameTopRight, FrameBottomLeft, FrameBottomRight, FrameTop,
                          FrameBottom, FrameLeft, FrameRight}) {
        GUIText* text = manager->AddText(PieceRect(piece, w, h, a, b), this, -1);
        text->Create(textureName, nullptr, kWhite);
        frame_[static_cast<size_t>(piece)] = text;
    }
    baseRect = relativeRect;
    for (int32_t piece : {FrameTop, FrameBottom, FrameLeft, FrameRight})
        frame_[static_cast<size_t>(piece)]->anchorMode = 0;
    // The edges and body were added one unit long; this gives them their real length.
    PlaceFrame();
}

void IGUIWindow::PlaceFrame() {
    // The body stands for the whole set, since BuildFrame fills all the slots or none.
    if (!frame_[FrameBody]) return;
    float w = relativeRect.Width();
    float h = relativeRect.Height();
    auto a = static_cast<float>(cornerSize_);
    auto b = static_cast<float>(edgeSize_);
    for (int32_t piece = 0; piece < kFramePieces; ++piece) {
        GUIText* text = frame_[static_cast<size_t>(piece)];
        GUIRect rect = PieceRect(piece, w, h, a, b);
        text->SetRect(rect);
        float x = 1.0f;
        float y = 1.0f;
        if (PieceStretch(piece, w, h, a, b, x, y)) {
            // The one-unit rectangle becomes the base before scaling, so the factor applies to it
            // and not to the length left by an earlier resize.
            text->SetBaseRect(rect);
            text->OnScale(x, y);
        }
    }
}

GUIWindow::GUIWindow(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIWindow(TypeWindow, elementId, parentElement, rect) {}

void GUIWindow::Reset() {
    IGUIWindow::Reset();
    rightDrag_ = dragging_ = useEsc_ = false;
    lastX_ = lastY_ = 0.0f;
    closeButton_ = nullptr;
    escButton_.Reset();
}

void GUIWindow::MakeCloseButton(const char* textureName) {
    closeButton_ = GUIManager::Instance()->AddButton(GUIRect{}, this, -1);
    closeButton_->Create(textureName, nullptr, kWhite);
    textRect = GUIRect{0.0f, absoluteRect.Height(), 0.0f, absoluteRect.Width()};
    UpdateAbsoluteRect();
}

void GUIWindow::Create(const char* textureName, GUIFont* textFont, const Color& colour) {
    if (!MarkInUse()) return;
    TakeLook(textureName, textFont, colour);
    MakeCloseButton(textureName);
}

// Unlike Create, this gives the texture to the frame pieces and the close button and sets none on
// the window itself.
void GUIWindow::CreateFrame(const char* textureName, int32_t corner, int32_t edge, GUIFont* textFont,
                            const Color& colour) {
    if (!MarkInUse()) return;
    font = textFont;
    if (font) ++font->refCount;
    fontColor = colour;
    BuildFrame(textureName, corner, edge);
    MakeCloseButton(textureName);
}

void GUIWindow::SetRect(const GUIRect& rect) {
    // Set before PlaceFrame, which reads the window's width and height from it.
    relativeRect = rect;
    UpdateAbsoluteRect();
    PlaceFrame();
}

// True means the Esc was used up; false lets it go on to something else. With an Esc button set,
// the window does not hide itself here: it sends that button's Clicked and leaves the closing to
// whoever handles it.
bool GUIWindow::OnEscapeKey() {
    if (!useEsc_ || !visible) return false;
    if (IGUIElement* button = escButton_.Get()) {
        // A window whose close button is greyed cannot be closed now: the Esc goes on behind it.
        if (!button->enabled) return false;
        button->NotifyFresh(Clicked);
        return true;
    }
    SetVisible(false);
    return true;
}

void GUIWindow::SetVisible(bool show) {
    // Asking for the present state sends nothing, so the receiver and the script hear once per
    // change.
    if (visible == show) return;
    IGUIElement::SetVisible(show);
    if (eventReceiver) {
        GUIEvent event;
        event.type = GUIEventGUI;
        event.caller = this;
        event.guiKind = show ? WindowShown : WindowHidden;
        eventReceiver->OnEvent(&event);
    }
    FireScriptEvent(show ? ScriptOnOpen : ScriptOnClose);
}

bool GUIWindow::OnMouse(GUIEvent* event) {
    GUIManager* manager = GUIManager::Instance();
    // rightDrag_ swaps the two buttons' roles: one drags, and releasing the other counts as a
    // click on the window.
    int32_t dragDown = rightDrag_ ? MouseRightDown : MouseLeftDown;
    int32_t dragUp = rightDrag_ ? MouseRightUp : MouseLeftUp;
    int32_t otherUp = rightDrag_ ? MouseLeftUp : MouseRightUp;
    // This runs ahead of the enabled check, so a disabled window still reports WindowClicked. The
    // original event then carries on through the rest of the method.
    if (event->mouseKind == otherUp) {
        GUIEvent clicked;
        clicked.type = GUIEventGUI;
        clicked.caller = this;
        clicked.guiKind = WindowClicked;
        clicked.mouseX = event->mouseX;
        clicked.mouseY = event->mouseY;
        Notify(&clicked);
    }
    // With a receiver set, the wheel goes straight to it, even from a disabled window.
    if (event->mouseKind == MouseWheel && eventReceiver) return eventReceiver->OnEvent(event);
    if (!enabled) return parent ? parent->OnEvent(event) : false;
    auto x = static_cast<float>(event->mouseX);
    auto y = static_cast<float>(event->mouseY);
    if (event->mouseKind == dragDown) {
        lastX_ = x;
        lastY_ = y;
        // A window that is already the modal element takes the press but starts no drag.
        if (!manager->IsModalElement(this)) {
            dragging_ = true;
            manager->SetTop(this, false);
        }
        return true;
    }
    if (event->mouseKind == dragUp) {
        dragging_ = false;
        manager->ReleaseModal(this);
        return true;
    }
    if (event->mouseKind == MouseMove && dragging_) {
        // Each move shifts the window by the distance since the last one. Pressed at (100, 50) and
        // moved to (104, 53), it shifts by 4 and 3, and the next step counts from (104, 53).
        Move(x - lastX_, y - lastY_);
        lastX_ = x;
        lastY_ = y;
        return NotifyFresh(WindowMoved);
    }
    // Ends the drag as a button release does, but the event is still passed on through Notify.
    if (event->mouseKind == MouseCancel) {
        dragging_ = false;
        manager->ReleaseModal(this);
    }
    return Notify(event);
}

bool GUIWindow::OnEvent(GUIEvent* event) {
    if (event->type == GUIEventGUI) {
        if (event->guiKind == ModalReleased) {
            // Losing the modal place ends the drag, so later moves no longer shift the window.
            dragging_ = false;
            return true;
        }
        if (event->guiKind == Clicked && closeButton_ && event->caller == closeButton_) {
            // Hiding comes first, so WindowHidden and the close script go out before the click
            // itself is passed on.
            SetVisible(false);
            return Notify(event);
        }
        return Notify(event);
    }
    if (event->type == GUIEventMouse) return OnMouse(event);
    if (event->type == GUIEventKey) {
        // Characters and key presses belong to the parent. Only a key release gets further, where
        // code 27 (Esc) hides the window directly, without consulting escButton_; other releases
        // return false and are not passed up.
        if (event->isChar || event->keyDown) return parent ? parent->OnEvent(event) : false;
        if (!useEsc_ || !visible || event->keyCode != 27) return false;
        SetVisible(false);
        return true;
    }
    return Notify(event);
}

}  // namespace UI
