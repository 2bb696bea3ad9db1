/*
 * Builds one hidden modal box from templates, lays it out again for each question and turns a
 * press into the action registered for the held code. Init creates the pieces and hooks the two
 * button events to Press. Open either shows a question through Display or hands it to Wait when
 * others hold the box. A press goes from Press to Answer, which checks the code's range and calls
 * MessageBoxActions::Run with the box, so actions read their parameters from its public fields.
 * The pieces are held by ElementRef and checked before use, as they can be gone while this object
 * lives.
 */
#include "windows/services/message_box_ui.h"

#include "data/text_table.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_manager.h"
#include "ui/gui_message_box.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_bags_ui.h"
#include "windows/services/design_scale.h"
#include "windows/services/message_box_actions.h"
#include "windows/services/message_box_game_actions.h"

const char* const MessageBoxUI::kTemplateNames[kTemplates] = {
    "MessageBoxWin",           "MessageBoxWinOKBtn",       "MessageBoxWinCancelBtn",
    "MessageBoxWinLeftText",   "MessageBoxWinRightText",   "MessageBoxWinMainText",
    "MessageBoxWinSingleLeft", "MessageBoxWinSingleRight", "MessageBoxWinSingleBtn",
};

namespace {

// The modal screens sit above every window.
constexpr int32_t kBoxLayer = 3;
// The highest codes whose OK and whose Cancel act; any other code only closes the box.
constexpr int32_t kLastOKCode = 31;
// Codes 30 and 31 therefore act on OK alone: for code 30, OK passes as 30 <= 31, while Cancel is
// turned away as 30 > 29.
constexpr int32_t kLastCancelCode = 29;

// A design-size rectangle at the element's current scale.
UI::GUIRect ScaledBoxRect(const UI::GUIRect& rect, UI::GUIScale scale) {
    // GUIRect runs top, bottom, left, right, so the first two take the y scale and the last two
    // the x scale. With x at 1.5, left 100 and right 200 become 150 and 300.
    return UI::GUIRect{rect.top * scale.y, rect.bottom * scale.y, rect.left * scale.x, rect.right * scale.x};
}

// A text piece made from a template: its rectangle and font, and its image where the piece is one.
UI::GUIText* MakeBoxText(UI::IGUIElement* box, const WidgetTemplate& record, const wchar_t* text,
                         bool image) {
    UI::GUIText* piece = g_pGUIManager->AddText(record.rect, box, -1);
    // A null texture makes a piece of text alone; the OK and Cancel labels pass false for image
    // and so carry no picture of their own.
    const char* texture = image && !record.texture.empty() ? record.texture.c_str() : nullptr;
    piece->Create(texture, record.GetFont(), record.fontColor);
    piece->SetTexturePos(record.texturePos.x, record.texturePos.y);
    piece->textFormat = record.textFormat;
    // The labels share their buttons' rectangles, so they must let the mouse through for the press
    // to reach the button.
    piece->SetIgnoreMouse(true);
    if (text) piece->SetText(text);
    return piece;
}

}  // namespace

MessageBoxUI::MessageBoxUI() { RegisterGameBoxActions(); }

MessageBoxUI::~MessageBoxUI() { UnregisterGameBoxActions(); }

// Every template is checked before the first element is made, so a false return leaves no
// half-built box, and box_ stays empty.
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
        // Copied because SetButtons places the pieces from templates_ long after Init, without
        // asking the loader again.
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
    const UI::GUIScale scale = EnterDesignScale();

    const UI::GUIRect screen = g_pGUIManager->GetRect();
    const UI::GUIRect& window = templates_[TemplateWin].rect;
    // A window 400 wide on a screen 1024 wide gets left = (1024 - 400) * 0.5 = 312.
    const float left = (screen.Width() - window.Width()) * 0.5f;
    const float top = (screen.Height() - window.Height()) * 0.5f;
    UI::GUIMessageBox* box =
        g_pGUIManager->AddMessageBox(UI::GUIRect{top, top + window.Height(), left, left + window.Width()},
                                     true, kBoxLayer, nullptr, kBoxId);
    box_ = UI::ElementRef<UI::GUIMessageBox>(box);
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    box->CreateFrame(atlas.c_str(), frame->frameCorner, frame->frameEdge, warning->GetFont(),
                     warning->fontColor);
    frame->PlaceFramePieces(*box);
    // The frame's own close button is hidden, which leaves OK and Cancel as the buttons that
    // SetButtons controls.
    if (UI::GUIButton* close = box->GetCloseButton()) close->SetVisible(false);

    const WidgetTemplate& ok = templates_[TemplateOKBtn];
    const WidgetTemplate& cancel = templates_[TemplateCancelBtn];
    okText_ = UI::ElementRef<UI::GUIText>(MakeBoxText(box, ok, texts->GetMessage("Ok"), false));
    leftText_ = UI::ElementRef<UI::GUIText>(MakeBoxText(box, templates_[TemplateLeftText], nullptr, true));
    rightText_ = UI::ElementRef<UI::GUIText>(MakeBoxText(box, templates_[TemplateRightText], nullptr, true));
    UI::GUIText* mainText = MakeBoxText(box, templates_[TemplateMainText], nullptr, false);
    mainText->SetTextOffset(UI::GUIRect{});
    mainText_ = UI::ElementRef<UI::GUIText>(mainText);
    cancelText_ = UI::ElementRef<UI::GUIText>(MakeBoxText(box, cancel, texts->GetMessage("Cancel"), false));
    // Both buttons start in the two-button layout; SetButtons moves them for each question.
    Place(box->GetOKButton(), okText_.Get(), TemplateOKBtn);
    Place(box->GetCancelButton(), cancelText_.Get(), TemplateCancelBtn);

    // Everything above is laid out in design units, so the scaling has to follow the last placed
    // piece.
    g_pGUIManager->Scale(scale.x, scale.y);

    box->SetVisible(false);
    box->UpdateRenderBuffer();
    SetFrame(box);
    On(box, UI::MessageBoxOK, [this](UI::GUIEvent&) { return Press(true); });
    On(box, UI::MessageBoxCancel, [this](UI::GUIEvent&) { return Press(false); });
    return true;
}

// The base rectangle keeps the design size and the current one gets the element's scale, because
// SetButtons calls this after Init has already scaled the GUI.
void MessageBoxUI::Place(UI::GUIText* piece, int32_t index) {
    if (!piece) return;
    const WidgetTemplate& record = templates_[static_cast<size_t>(index)];
    piece->SetBaseRect(record.rect);
    piece->SetRect(ScaledBoxRect(record.rect, piece->GetScale()));
}

// A missing button does not stop its label from being placed; a missing label is skipped by the
// other Place.
void MessageBoxUI::Place(UI::IGUIElement* button, UI::GUIText* label, int32_t index) {
    const WidgetTemplate& record = templates_[static_cast<size_t>(index)];
    if (button) {
        button->SetBaseRect(record.rect);
        button->SetRect(ScaledBoxRect(record.rect, button->GetScale()));
        button->SetTexturePos(record.texturePos.x, record.texturePos.y);
    }
    Place(label, index);
}

void MessageBoxUI::SetButtons(int32_t kind) {
    // Stored before the elements are checked, so Held reports the kind last asked for even when
    // the box is gone.
    buttons_ = kind;
    UI::GUIMessageBox* box = box_.Get();
    UI::GUIText* okText = okText_.Get();
    UI::GUIText* cancelText = cancelText_.Get();
    UI::GUIText* leftText = leftText_.Get();
    UI::GUIText* rightText = rightText_.Get();
    // One missing piece stops the whole layout, so the buttons are not left half rearranged.
    if (!box || !okText || !cancelText || !leftText || !rightText) return;
    UI::GUIButton* ok = box->GetOKButton();
    UI::GUIButton* cancel = box->GetCancelButton();
    // The left and right pieces follow OK, so they are hidden for Cancel alone. MSGBOX_NO_BUTTON
    // makes both flags false: everything is hidden and nothing is moved.
    const bool showOK = kind == MSGBOX_OK || kind == MSGBOX_OK_CANCEL;
    const bool showCancel = kind == MSGBOX_CANCEL || kind == MSGBOX_OK_CANCEL;
    ok->SetVisible(showOK);
    okText->SetVisible(showOK);
    leftText->SetVisible(showOK);
    rightText->SetVisible(showOK);
    cancel->SetVisible(showCancel);
    cancelText->SetVisible(showCancel);
    if (kind == MSGBOX_OK) {
        Place(ok, okText, TemplateSingleBtn);
        Place(leftText, TemplateSingleLeft);
        Place(rightText, TemplateSingleRight);
    } else if (kind == MSGBOX_CANCEL) {
        Place(cancel, cancelText, TemplateSingleBtn);
    } else if (kind == MSGBOX_OK_CANCEL) {
        // An earlier one-button question may have left OK or Cancel in the single position, so all
        // four pieces are put back.
        Place(ok, okText, TemplateOKBtn);
        Place(cancel, cancelText, TemplateCancelBtn);
        Place(leftText, TemplateLeftText);
        Place(rightText, TemplateRightText);
    }
    box->UpdateRenderBuffer();
}

void MessageBoxUI::SetText(const wchar_t* text) {
    UI::GUIMessageBox* box = box_.Get();
    UI::GUIText* mainText = mainText_.Get();
    if (!box || !mainText) return;
    mainText->SetText(text ? text : L"");
    // This overwrites any narrower area, so a caller that wants one must call SetModalArea after
    // SetText.
    SetModalArea(g_pGUIManager->GetRect());
}

void MessageBoxUI::SetModalArea(const UI::GUIRect& rect) {
    // Remembered even without a box element, because Held copies it into a question that has to
    // wait.
    modalArea_ = rect;
    if (UI::GUIMessageBox* box = box_.Get()) box->SetModalRect(rect);
}

void MessageBoxUI::Show(bool show) {
    UI::GUIMessageBox* box = box_.Get();
    if (!box) return;
    box->SetVisible(show);
    if (show) g_pGUIManager->BringToTop(box->GetTopLevel());
}

void MessageBoxUI::Open(int32_t action, int32_t buttons, const wchar_t* text) {
    if (ending_) return;
    if (!Queues()) {
        Display(action, buttons, text);
        return;
    }
    // Held supplies the name and p1 to p4, which the opener wrote into the box beforehand; the
    // code, buttons, text and area copied with them are then replaced by the new question's.
    MessageBoxQuestion question = Held();
    question.code = action;
    question.buttons = buttons;
    question.text = text ? text : L"";
    question.modalArea = g_pGUIManager ? g_pGUIManager->GetRect() : UI::GUIRect{};
    Wait(std::move(question), false);
}

// The name and p1 to p4 are left as they stand: a direct opener has written them already, and
// Present fills them in afterwards.
void MessageBoxUI::Display(int32_t action, int32_t buttons, const wchar_t* text) {
    Show(true);
    code = action;
    SetButtons(buttons);
    SetModalArea(g_pGUIManager ? g_pGUIManager->GetRect() : UI::GUIRect{});
    SetText(text);
}

// MSGBOX_RESET also tells Pin that the shown box holds no question worth putting in line. The name
// is not cleared.
void MessageBoxUI::ClearAction() {
    p1 = p2 = p3 = p4 = 0;
    code = MSGBOX_RESET;
}

UI::GUIMessageBox* MessageBoxUI::GetBox() const { return box_.Get(); }
UI::GUIText* MessageBoxUI::GetMainText() const { return mainText_.Get(); }
UI::GUIText* MessageBoxUI::GetOKText() const { return okText_.Get(); }
UI::GUIText* MessageBoxUI::GetCancelText() const { return cancelText_.Get(); }

// Only the player's presses come through here. Decline calls Answer directly, so a declined
// question neither marks the bag slots nor is turned into an OK by the game's end.
bool MessageBoxUI::Press(bool ok) {
    // The game's end offers OK alone, and Esc, which answers Cancel, closes the box too: without
    // the OK's action the player would be left in a world that no longer answers.
    if (ending_) ok = true;
    // Whatever Cancel answered, the bags window marks again where the held item may go.
    if (!ok)
        if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->HighlightEquipSlot();
    return Answer(ok);
}

bool MessageBoxUI::Answer(bool ok) {
    // A negative code or one above the limit for this button returns false without running
    // anything.
    if (code < 0 || code > (ok ? kLastOKCode : kLastCancelCode)) return false;
    return MessageBoxActions::Run(code, ok, *this);
}
