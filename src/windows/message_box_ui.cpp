/*
 * Builds the game's modal question box from XML templates and carries out what its buttons mean.
 * Init has to succeed first: it creates the box and its text pieces, which the other methods reuse
 * for each question. Open shows the box, stores an action code and lays out the buttons; a press
 * comes back through OnEvent, which hands it to RunOK or RunCancel, and these choose the effect by
 * the stored code. The code and the parameters p1 to p4 stay set after a press until ClearAction
 * or the next opener changes them.
 */
#include "windows/message_box_ui.h"

#include <cstdio>
#include <cstdlib>

#include "core/application.h"
#include "core/module_switch.h"
#include "data/text_table.h"
#include "login/select_role_page_ui.h"
#include "login/wait_login_page_ui.h"
#include "msg/message_pump.h"
#include "platform/win/message_loop.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "ui/gui_button.h"
#include "ui/gui_manager.h"
#include "ui/gui_message_box.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "windows/system_setup_ui.h"

// A name's position is the index under which Init stores its template, and the Template constants
// read it back by that index. The order here must therefore match those constants.
const char* const MessageBoxUI::kTemplateNames[kTemplates] = {
    "MessageBoxWin",           "MessageBoxWinOKBtn",       "MessageBoxWinCancelBtn",
    "MessageBoxWinLeftText",   "MessageBoxWinRightText",   "MessageBoxWinMainText",
    "MessageBoxWinSingleLeft", "MessageBoxWinSingleRight", "MessageBoxWinSingleBtn",
};

namespace {

// The modal screens sit above every window.
constexpr int32_t kBoxLayer = 3;

// A design-size rectangle at the element's current scale.
UI::GUIRect ScaledBoxRect(const UI::GUIRect& rect, UI::GUIScale scale) {
    // GUIRect lists top, bottom, left, right, so the first pair takes the y factor and the second
    // the x factor. With scale.x 1.5, a piece from left 100 to right 180 comes out at 150 to 270.
    return UI::GUIRect{rect.top * scale.y, rect.bottom * scale.y, rect.left * scale.x, rect.right * scale.x};
}

// A text piece made from a template: its rectangle and font, and its image where the piece is one.
UI::GUIText* MakeBoxText(UI::IGUIElement* box, const WidgetTemplate& record, const wchar_t* text,
                         bool image) {
    UI::GUIText* piece = g_pGUIManager->AddText(record.rect, box, -1);
    // A null texture makes a piece of text only, also when an image was asked for but the template
    // names none.
    const char* texture = image && !record.texture.empty() ? record.texture.c_str() : nullptr;
    piece->Create(texture, record.GetFont(), record.fontColor);
    piece->SetTexturePos(record.texturePos.x, record.texturePos.y);
    piece->textFormat = record.textFormat;
    // The OK and Cancel labels lie on the same rectangles as their buttons, so they must let the
    // mouse through for the buttons to get the press.
    piece->SetIgnoreMouse(true);
    if (text) piece->SetText(text);
    return piece;
}

}  // namespace

// Copies the templates, then creates the box hidden. Every check that can fail stands before the
// first change of the GUI's scale, so a failed Init leaves the scale and box_ as they were; keep
// it free of early returns between the two Scale calls.
bool MessageBoxUI::Init() {
    if (!g_pGUIManager) return false;
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    loader->LoadUI(sbase::GetLocalizationRoot() + "/UI/XML/MessageBox_Template.xml", false);
    for (int32_t i = 0; i < kTemplates; ++i) {
        const WidgetTemplate* record = loader->GetTemplate(kTemplateNames[i]);
        if (!record) {
            sbase::LogMsg("message box template %s is missing", kTemplateNames[i]);
            return false;
        }
        // Stored by value, so the later Place calls of SetButtons don't depend on the loader.
        templates_[static_cast<size_t>(i)] = *record;
    }
    const WidgetTemplate* frame = loader->GetTemplate("T_SimpleWindow");
    const WidgetTemplate* warning = loader->GetTemplate("T_Warning");
    if (!frame || !warning) {
        sbase::LogMsg("message box frame templates T_SimpleWindow or T_Warning are missing");
        return false;
    }
    TextTable* texts = TextTable::Instance();

    // The box is built at the design size, then scaled with the rest of the GUI.
    UI::GUIScale scale = g_pGUIManager->GetScale();
    // A zero factor would make the division below meaningless, so the default scale stands in for
    // it.
    if (scale.x == 0.0f || scale.y == 0.0f) scale = UI::GUIScale{};
    g_pGUIManager->Scale(1.0f / scale.x, 1.0f / scale.y);

    const UI::GUIRect screen = g_pGUIManager->GetRect();
    const UI::GUIRect& window = templates_[TemplateWin].rect;
    // Centres the box: on a screen 1024 wide, a window 400 wide starts at (1024 - 400) * 0.5 =
    // 312.
    const float left = (screen.Width() - window.Width()) * 0.5f;
    const float top = (screen.Height() - window.Height()) * 0.5f;
    box_ = g_pGUIManager->AddMessageBox(UI::GUIRect{top, top + window.Height(), left, left + window.Width()},
                                        true, kBoxLayer, nullptr, kBoxId);
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    box_->CreateFrame(atlas.c_str(), frame->frameCorner, frame->frameEdge, warning->GetFont(),
                      warning->fontColor);
    // Pairs each frame piece of the GUI with its position in the template, so the two enumerations
    // need not share an order.
    static constexpr std::pair<int32_t, TemplateFramePiece> pieces[] = {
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
    for (const auto& [piece, position] : pieces)
        if (UI::GUIText* image = box_->GetFramePiece(piece)) {
            const TemplatePoint& at = frame->framePieces[static_cast<size_t>(position)];
            image->SetTexturePos(at.x, at.y);
        }
    if (UI::GUIButton* close = box_->GetCloseButton()) close->SetVisible(false);

    const WidgetTemplate& ok = templates_[TemplateOKBtn];
    const WidgetTemplate& cancel = templates_[TemplateCancelBtn];
    okText_ = MakeBoxText(box_, ok, texts->GetMessage("Ok"), false);
    leftText_ = MakeBoxText(box_, templates_[TemplateLeftText], nullptr, true);
    rightText_ = MakeBoxText(box_, templates_[TemplateRightText], nullptr, true);
    mainText_ = MakeBoxText(box_, templates_[TemplateMainText], nullptr, false);
    mainText_->SetTextOffset(UI::GUIRect{});
    cancelText_ = MakeBoxText(box_, cancel, texts->GetMessage("Cancel"), false);
    Place(box_->GetOKButton(), okText_, TemplateOKBtn);
    Place(box_->GetCancelButton(), cancelText_, TemplateCancelBtn);

    // Brings the GUI back to the scale it had on entry, now with the box in it.
    g_pGUIManager->Scale(scale.x, scale.y);

    box_->SetVisible(false);
    box_->UpdateRenderBuffer();
    // Sends the box's events to OnEvent, which recognises them by the kBoxId given at creation.
    box_->SetEventReceiver(this);
    return true;
}

// Keeps the design rectangle as the base and sets the current one from it at the piece's own
// scale, so a piece can be moved after the GUI was scaled.
void MessageBoxUI::Place(UI::GUIText* piece, int32_t index) {
    const WidgetTemplate& record = templates_[static_cast<size_t>(index)];
    piece->SetBaseRect(record.rect);
    piece->SetRect(ScaledBoxRect(record.rect, piece->GetScale()));
}

void MessageBoxUI::Place(UI::IGUIElement* button, UI::GUIText* label, int32_t index) {
    const WidgetTemplate& record = templates_[static_cast<size_t>(index)];
    if (button) {
        button->SetBaseRect(record.rect);
        button->SetRect(ScaledBoxRect(record.rect, button->GetScale()));
        button->SetTexturePos(record.texturePos.x, record.texturePos.y);
    }
    Place(label, index);
}

// Shows and places the buttons for one kind of box. OK alone and Cancel alone share the single
// middle template, while the pair uses two separate ones, so every switch of kind has to place the
// pieces again. The left and right pieces go with OK and stay hidden in a box with only Cancel. An
// unknown kind hides both buttons and moves nothing.
void MessageBoxUI::SetButtons(int32_t kind) {
    if (!box_) return;
    UI::GUIButton* ok = box_->GetOKButton();
    UI::GUIButton* cancel = box_->GetCancelButton();
    const bool showOK = kind == MSGBOX_OK || kind == MSGBOX_OK_CANCEL;
    const bool showCancel = kind == MSGBOX_CANCEL || kind == MSGBOX_OK_CANCEL;
    ok->SetVisible(showOK);
    okText_->SetVisible(showOK);
    leftText_->SetVisible(showOK);
    rightText_->SetVisible(showOK);
    cancel->SetVisible(showCancel);
    cancelText_->SetVisible(showCancel);
    if (kind == MSGBOX_OK) {
        Place(ok, okText_, TemplateSingleBtn);
        Place(leftText_, TemplateSingleLeft);
        Place(rightText_, TemplateSingleRight);
    } else if (kind == MSGBOX_CANCEL) {
        Place(cancel, cancelText_, TemplateSingleBtn);
    } else if (kind == MSGBOX_OK_CANCEL) {
        Place(ok, okText_, TemplateOKBtn);
        Place(cancel, cancelText_, TemplateCancelBtn);
        Place(leftText_, TemplateLeftText);
        Place(rightText_, TemplateRightText);
    }
    box_->UpdateRenderBuffer();
}

// Also resets the modal area to the whole GUI, so a caller that wants another area must call
// SetModalArea after this. A null text empties the box.
void MessageBoxUI::SetText(const wchar_t* text) {
    if (!box_) return;
    mainText_->SetText(text ? text : L"");
    box_->SetModalRect(g_pGUIManager->GetRect());
}

void MessageBoxUI::SetModalArea(const UI::GUIRect& rect) {
    if (box_) box_->SetModalRect(rect);
}

bool MessageBoxUI::IsShown() const { return box_ && box_->visible; }

void MessageBoxUI::Show() {
    if (!box_) return;
    box_->SetVisible(true);
    g_pGUIManager->BringToTop(box_->GetTopLevel());
}

void MessageBoxUI::Hide() {
    if (box_) box_->SetVisible(false);
}

// Leaves p1 to p4 untouched, so an opener whose action needs them has to set them itself. The text
// goes last, and with it the modal area ends up as the whole GUI.
void MessageBoxUI::Open(int32_t action, int32_t buttons, const wchar_t* text) {
    Show();
    code = action;
    SetButtons(buttons);
    SetModalArea(g_pGUIManager ? g_pGUIManager->GetRect() : UI::GUIRect{});
    SetText(text);
}

// MSGBOX_RESET has no case in RunOK or RunCancel, so a press after this does nothing there.
void MessageBoxUI::ClearAction() {
    p1 = p2 = p3 = p4 = 0;
    code = MSGBOX_RESET;
}

// Ignores events without a caller or from other elements. It answers false even for a press it has
// carried out.
bool MessageBoxUI::OnEvent(UI::GUIEvent* event) {
    if (!event || event->type != UI::GUIEventGUI || !event->caller || event->caller->GetID() != kBoxId)
        return false;
    if (event->guiKind == UI::MessageBoxOK) RunOK();
    if (event->guiKind == UI::MessageBoxCancel) RunCancel();
    return false;
}

namespace {

// Either button of the login stage's boxes leaves the wait for the login page.
void CancelLoginWait() {
    CWaitLoginPageUI::GetInstance()->Cancel();
    // The client pointer may be null; then only the wait page is cancelled.
    if (g_pNetClient) g_pNetClient->Close();
}

}  // namespace

void MessageBoxUI::RunOK() {
    switch (code) {
        case MSGBOX_DELETE_ROLE:
            CSelectRolePageUI::GetInstance()->SendDeleteRole();
            break;
        case MSGBOX_DISCONNECTED:
            CSelectRolePageUI::GetInstance()->ReturnToLogin();
            break;
        case MSGBOX_LOGIN_WAIT:
            CancelLoginWait();
            break;
        case MSGBOX_QUIT:
            RequestModule(MODULE_QUIT);
            break;
        case MSGBOX_EXIT_GAME:
            platform::PostQuitMessage(0);
            break;
        case MSGBOX_END_PROCESS:
            // A client the login server no longer accepts stops here, without a shutdown that
            // would first walk the whole login stage.
            std::fflush(nullptr);
            // _Exit runs no atexit handlers or static destructors and need not write out stdio
            // buffers, so the flush has to come before it.
            std::_Exit(0);
        default:
            break;
    }
}

// For the login wait and a lost connection Cancel does the same as OK, since there is nothing to
// go back to. Leaving the game is called off at the setup window; the other codes need no action
// here.
void MessageBoxUI::RunCancel() {
    if (code == MSGBOX_LOGIN_WAIT) CancelLoginWait();
    if (code == MSGBOX_DISCONNECTED) CSelectRolePageUI::GetInstance()->ReturnToLogin();
    if (code == MSGBOX_EXIT_GAME) CSystemSetupUI::GetInstance()->CancelExit();
}
