/*
 * Keeps the creation form in request_ and mirrors it in the page's elements: the choosing and
 * stepping methods change the request together with the boxes, labels and descriptions that show
 * it. Init looks the elements up, binds the handlers and only then resets the form, because the
 * reset writes to those elements. Most handlers change the request first and then redraw the
 * preview from it, so the preview needs no state of its own. SendCreateRole completes the request
 * with the name and header, sends it, starts the login watch's wait and leaves a copy of the role
 * in the module manager.
 */
#include "login/role_appearance_page_ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

#include "data/text_table.h"
#include "login/login_module_manager.h"
#include "login/login_previews.h"
#include "login/page_window.h"
#include "login/select_role_page_ui.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_container.h"
#include "ui/gui_edit.h"
#include "ui/gui_manager.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_window.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/suspend_win.h"
#include "world/avatar_parts.h"

namespace {

// A hair travels as one byte, the style plus the colour: style 30 with colour 2 is 32. The largest
// colour has to stay below kHairStyleStep, or two different choices would give the same byte.
constexpr uint8_t kMaxHairStyle = 70;
constexpr uint8_t kHairStyleStep = 10;
constexpr uint8_t kMaxHairColour = 4;
constexpr uint8_t kMaxFaceShape = 4;
// Converted names longer than this are cut before they are measured.
constexpr size_t kNameBuffer = 260;

// Title emblems: cells of the page's texture on one row.
constexpr float kEmblemRow = 831.0f;
// The tables from here on are indexed by the camp (0 or 1) or the profession (0 to 3) as request_
// holds it. Camp 0 takes the cell at 898 and the text CampInfo2, so the reversed order of the camp
// entries is part of the mapping.
constexpr float kCampEmblems[2] = {898.0f, 856.0f};
constexpr float kMetierEmblems[4] = {688.0f, 730.0f, 772.0f, 814.0f};
const char* const kCampInfo[2] = {"CampInfo2", "CampInfo1"};
const char* const kMetierInfo[4] = {"MetierInfo1", "MetierInfo2", "MetierInfo3", "MetierInfo4"};
const char* const kCampTips[2] = {"Spartabuild", "Athensbuild"};
const char* const kMetierTips[4] = {"Warriorbuild", "Spearmanbuild", "Flamenbuild", "Magebuild"};

// Makes separate check boxes behave as one group of which a single box is set. The handlers pass
// on which box was touched and not its new state, so the touched box ends up checked either way.
void SetChecked(const UI::ElementRef<UI::GUICheckBox>* boxes, int count, int checked) {
    for (int i = 0; i < count; ++i)
        if (UI::GUICheckBox* box = boxes[i].Get()) box->SetChecked(i == checked);
}

// Places the title emblem 5 units under the box's top and its backdrop 2 units under it, and
// the description 4 units under the emblem, each keeping its height; back to the box's top.
void LayoutInfoBox(UI::IGUIElement* box, UI::IGUIElement* emblem, UI::IGUIElement* backdrop,
                   UI::IGUIElement* description) {
    // The backdrop is the one optional piece. If any of the other three is missing, nothing is
    // moved.
    if (!box || !emblem || !description) return;
    auto moveTo = [](UI::IGUIElement* element, float top) {
        // The height is taken before the top is overwritten, so the element moves without
        // stretching: 20 to 50 moved to top 5 becomes 5 to 35.
        UI::GUIRect rect = element->GetRelativeRect();
        const float height = rect.Height();
        rect.top = top;
        rect.bottom = top + height;
        element->SetRect(rect);
    };
    moveTo(emblem, 5.0f);
    if (backdrop) moveTo(backdrop, 2.0f);
    // Reads the emblem's rectangle after its move, so this has to follow the first moveTo: an
    // emblem 30 high then ends at 35 and the description starts at 39.
    moveTo(description, emblem->GetRelativeRect().bottom + 4.0f);
    // The static_cast checks nothing itself, so the type is tested first. A box of another type is
    // laid out but not scrolled.
    if (box->type == UI::TypeContainer)
        if (UI::GUIScrollBar* bar = static_cast<UI::GUIContainer*>(box)->GetScrollBar())
            bar->SetScrollPos(0.0f);
}

}  // namespace

// Removes only the space character and only at the end: tabs and leading spaces stay, and a text
// of nothing but spaces becomes empty.
std::string TrimTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Seeds the generator from which ResetForm draws the camp. Unseeded, rand gives the same sequence
// in every run.
CRoleAppearancePageUI::CRoleAppearancePageUI() { std::srand(platform::GetTickCount()); }

bool CRoleAppearancePageUI::Init() {
    if (!g_pGUIManager) return false;
    UI::IGUIElement* background = Require(background_, "RoleCreateBackground");
    UI::IGUIElement* window = Require(window_, "RoleCreateWin");
    UI::IGUIElement* showWindow = Require(showWindow_, "RoleCreateShowWin");
    Require(camps_[0], window, "Camp1check");
    Require(camps_[1], window, "Camp2check");
    Require(sexes_[0], window, "malecheck");
    Require(sexes_[1], window, "femalecheck");
    const char* const metierNames[4] = {"Metier1check", "Metier2check", "Metier3check", "Metier4check"};
    for (int i = 0; i < 4; ++i) Require(metiers_[i], window, metierNames[i]);
    UI::GUIScrollBar* hairSlider = Require(hairSlider_, window, "HairStyleScrBar");
    UI::GUIEdit* nameBox = Require(nameBox_, window, "EditName");
    UI::IGUIElement* campBox = Require(campBox_, showWindow, "Container");
    UI::IGUIElement* metierBox = Require(metierBox_, showWindow, "Container1");
    UI::IGUIElement* campInfo = Require(campInfo_, campBox, "CameInfoContent");
    Require(campEmblem_, campBox, "CampText");
    UI::IGUIElement* metierInfo = Require(metierInfo_, metierBox, "MetierInfoContent");
    Require(metierEmblem_, metierBox, "ProfText");
    // The emblems' backdrops only frame them; the description boxes are laid out without one.
    campBackdrop_ = FindDecoration(campBox, "CampTextBak");
    metierBackdrop_ = FindDecoration(metierBox, "ProfTextBak");
    const char* const choiceNames[3] = {"HairStyleName", "HairColorName", "FaceShapeName"};
    for (int i = 0; i < 3; ++i) {
        choiceLabels_[i] = FindDecoration(window, choiceNames[i]);
        // The caption is kept as the layout wrote it, because ShowChoices rebuilds the label from
        // it each time. Appending to the label's current text would pile the numbers up, as in
        // "Hair 1 2".
        if (UI::IGUIElement* label = choiceLabels_[i].Get()) choiceCaptions_[i] = label->GetText();
    }
    // The buttons are bound by their ids (BindEvents); the page keeps none of them.
    struct Button {
        UI::IGUIElement* parent;
        const char* name;
    };
    const Button buttonNames[] = {{window, "HairStyleLeft"},   {window, "HairStyleRight"},
                                  {window, "HairColorLeft"},   {window, "HairColorRight"},
                                  {window, "FaceShapeLeft"},   {window, "FaceShapeRight"},
                                  {background, "CompleteBtn"}, {background, "ReturnBtn"}};
    UI::ElementRef<UI::IGUIElement> buttons[std::size(buttonNames)];
    for (size_t i = 0; i < std::size(buttonNames); ++i)
        Require(buttons[i], buttonNames[i].parent, buttonNames[i].name);
    // The results of Require are not tested one by one; this is the single check, and they are
    // dereferenced only below it. Decorations may still be null afterwards and need their own test
    // at each use.
    if (IsInert()) return false;

    for (UI::GUICheckBox* box : {camps_[0].Get(), camps_[1].Get(), sexes_[0].Get(), sexes_[1].Get(),
                                 metiers_[0].Get(), metiers_[1].Get(), metiers_[2].Get(), metiers_[3].Get()})
        Listen(box);
    for (const UI::ElementRef<UI::IGUIElement>& button : buttons) Listen(button.Get());
    // Has to run after the lookups, since the slider's handler is bound to the element held in
    // hairSlider_.
    BindEvents();
    for (UI::IGUIElement* w : {background, window, showWindow}) {
        HideCloseButton(w);
        w->SetEnable(false);
    }
    background->SetRect(UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
    background->SetTexture(nullptr);
    // These are looked up below the creation window. The emblems that share the names CampText and
    // ProfText come from the boxes of the show window and keep their texture.
    for (const char* label : {"NameText", "CampText", "ProfText", "SexText", "ShapeText"})
        if (UI::IGUIElement* text = window->FindChildByName(label)) text->SetTexture(nullptr);
    // The arrows choose the hair, so the slider is parked at 0, disabled and without its thumb.
    hairSlider->SetStep(1);
    hairSlider->SetScrollPos(0.0f);
    if (UI::GUIButton* thumb = hairSlider->GetThumb()) thumb->SetVisible(false);
    hairSlider->SetEnable(false);
    nameBox->SetClipboardWindow(g_hMainWnd);
    for (UI::IGUIElement* description : {campInfo, metierInfo})
        description->SetTextOffset(UI::GUIRect{10, 0, 10, 0});
    campInfo->SetText(TextTable::Instance()->GetMessage(kCampInfo[0]));
    metierInfo->SetText(TextTable::Instance()->GetMessage(kMetierInfo[0]));
    // Needs the captions read above, because the reset writes the choice numbers behind them.
    ResetForm();
    Show(false);
    return true;
}

// Besides the windows this sets visible_, which PreviewAndPass tests, so events that reach a
// hidden page do not bring its preview up.
void CRoleAppearancePageUI::Show(bool show) {
    // An inert page stays hidden.
    show = show && !IsInert();
    for (const UI::ElementRef<UI::IGUIElement>* w : {&background_, &window_, &showWindow_})
        if (UI::IGUIElement* element = w->Get()) element->SetVisible(show);
    visible_ = show ? 1 : 0;
}

// Any value but kAvatarMale is stored as 0. The hair and face start over with the sex, and the
// stepping members are cleared together with the request's bytes, so the next arrow click starts
// from what the preview shows. The camp, profession and name are left as they are.
void CRoleAppearancePageUI::ChooseSex(uint8_t sex) {
    SetChecked(sexes_, 2, sex == kAvatarMale ? 0 : 1);
    request_.sex = sex == kAvatarMale ? kAvatarMale : 0;
    hairStyle_ = hairColour_ = faceShape_ = 0;
    request_.hair = 0;
    request_.face = 0;
    ShowChoices();
}

void CRoleAppearancePageUI::ShowChoices() {
    // The style is divided back to its index before 1 is added: style 30 is shown as 4, colour 2
    // as 3.
    const int values[3] = {hairStyle_ / kHairStyleStep, hairColour_, faceShape_};
    for (int i = 0; i < 3; ++i)
        if (UI::IGUIElement* label = choiceLabels_[i].Get())
            label->SetText((choiceCaptions_[i] + L" " + std::to_wstring(values[i] + 1)).c_str());
}

// The camp indexes the tables directly, so callers must pass 0 or 1. The layout comes last and
// scrolls the new description back to its start.
void CRoleAppearancePageUI::ChooseCamp(uint8_t camp) {
    SetChecked(camps_, 2, camp);
    request_.camp = camp;
    if (UI::IGUIElement* info = campInfo_.Get())
        info->SetText(TextTable::Instance()->GetMessage(kCampInfo[camp]));
    if (UI::IGUIElement* emblem = campEmblem_.Get()) emblem->SetTexturePos(kCampEmblems[camp], kEmblemRow);
    LayoutCampInfo();
}

// Works as ChooseCamp does, with a profession from 0 to 3 as the table index.
void CRoleAppearancePageUI::ChooseProfession(uint8_t profession) {
    SetChecked(metiers_, 4, profession);
    request_.profession = profession;
    if (UI::IGUIElement* info = metierInfo_.Get())
        info->SetText(TextTable::Instance()->GetMessage(kMetierInfo[profession]));
    if (UI::IGUIElement* emblem = metierEmblem_.Get())
        emblem->SetTexturePos(kMetierEmblems[profession], kEmblemRow);
    LayoutMetierInfo();
}

void CRoleAppearancePageUI::ResetForm() {
    ChooseSex(kAvatarMale);
    ChooseProfession(0);
    ChooseCamp(0);
    if (UI::GUIScrollBar* slider = hairSlider_.Get()) slider->SetScrollPos(0.0f);
    // The copy stays 0 even when camp 1 is drawn below; SendCreateRole sets it to the chosen camp
    // just before sending.
    request_.campCopy = 0;
    if (UI::GUIEdit* box = nameBox_.Get()) box->Clear();
    // An odd draw gives camp 0 and an even one camp 1: 7 gives 0, 8 gives 1. The call replaces the
    // camp set above along with its check box, emblem and description.
    ChooseCamp(std::rand() % 2 == 1 ? 0 : 1);
}

void CRoleAppearancePageUI::LayoutCampInfo() {
    LayoutInfoBox(campBox_.Get(), campEmblem_.Get(), campBackdrop_.Get(), campInfo_.Get());
}

void CRoleAppearancePageUI::LayoutMetierInfo() {
    LayoutInfoBox(metierBox_.Get(), metierEmblem_.Get(), metierBackdrop_.Get(), metierInfo_.Get());
}

// SendCreateRole uses codes 0 and 1 for its own checks before anything is sent. Code 4 has no text
// and returns like any unlisted code, so the key is set whenever the box opens.
void CRoleAppearancePageUI::ShowNameError(int32_t code) {
    const char* key = nullptr;
    switch (code) {
        case 0:
            key = "RoleName";
            break;
        case 1:
            key = "NameDemand";
            break;
        case 2:
            key = "NameIllegal";
            break;
        case 3:
            key = "NameRegistered";
            break;
        case 5:
            key = "OnlyOneRole";
            break;
        default:
            return;
    }
    OpenLoginBox(MSGBOX_NOTICE, MSGBOX_OK, TextTable::Instance()->GetMessage(key));
}

void CRoleAppearancePageUI::SendCreateRole() {
    UI::GUIEdit* nameBox = nameBox_.Get();
    // Catches only a box with no text at all. A name of spaces passes here, is trimmed to nothing
    // and gets the length error instead.
    if (!nameBox || nameBox->GetText().empty()) {
        ShowNameError(0);
        return;
    }
    std::string name = platform::WideToAnsiText(nameBox->GetText());
    // The cut comes before the trimming, so spaces that it leaves at the end are removed as well.
    name.resize(platform::AnsiPrefixLength(name, kNameBuffer));
    name = TrimTrailingSpaces(name);
    // Counts bytes, not characters: "Bob" has 3 and is refused, "Ares" has 4 and passes. The upper
    // bound also limits the copy into request_.name below.
    if (name.size() < kMinNameBytes || name.size() > kMaxNameBytes) {
        ShowNameError(1);
        return;
    }
    // The request outlives each attempt, so the old name is cleared first: "Ares" written over
    // "Hector" would otherwise read "Aresor".
    std::memset(request_.name, 0, sizeof request_.name);
    std::memcpy(request_.name, name.data(), name.size());
    request_.campCopy = request_.camp;
    request_.header = MessageHeader{static_cast<uint16_t>(sizeof request_), MSG_CREATE_ROLE};
    SendRequest(request_);
    // The wait box has no button: the watch's time-out is its way out.
    CLoginModuleManager::GetInstance()->watch.Await(LoginRequest::kRoleChange,
                                                    "the creation of role '" + name + "'");
    OpenLoginBox(MSGBOX_NOTICE, MSGBOX_NO_BUTTON, TextTable::Instance()->GetMessage("CreateRole"));
    // The manager's copy survives ResetForm, which clears the page's choices. Starting from an
    // empty record keeps anything of an earlier attempt out of it.
    RoleRecord& pending = CLoginModuleManager::GetInstance()->pendingRole;
    pending = RoleRecord{};
    // The length is that of the record's field, so request_.name must be at least as long. The
    // zeros behind the name are copied too.
    std::memcpy(pending.name, request_.name, sizeof pending.name);
    pending.camp = request_.camp;
    pending.profession = request_.profession;
    pending.level = 1;
    pending.sex = request_.sex;
    pending.hair = request_.hair;
    pending.face = request_.face;
}

// Every event shows the preview again and climbs on, but a click on an arrow at its limit, which
// ends there.
void CRoleAppearancePageUI::BindEvents() {
    OnAny(UI::Hovered, [this](UI::GUIEvent& event) {
        ShowTooltip(event.caller);
        return PreviewAndPass();
    });
    OnAny(UI::Left, [this](UI::GUIEvent&) {
        if (CSuspendWin* tooltip = CSuspendWin::Find()) tooltip->Clear();
        return PreviewAndPass();
    });
    // The second argument counts consecutive ids: 2 from kMale (190048) takes in kFemale (190049).
    // The ids of such a group must stay adjacent, and so must those of the camps and professions
    // below.
    OnIds(kMale, 2, UI::CheckChanged, [this](UI::GUIEvent& event) {
        ChooseSex(event.caller->GetID() == kMale ? kAvatarMale : 0);
        return PreviewAndPass();
    });
    OnIds(kCamp1, 2, UI::CheckChanged, [this](UI::GUIEvent& event) {
        ChooseCamp(event.caller->GetID() == kCamp1 ? 0 : 1);
        return PreviewAndPass();
    });
    OnIds(kMetier1, 4, UI::CheckChanged, [this](UI::GUIEvent& event) {
        // The offset from the first id is the table index: 190062 gives profession 2.
        ChooseProfession(static_cast<uint8_t>(event.caller->GetID() - kMetier1));
        return PreviewAndPass();
    });
    const std::pair<int32_t, std::function<bool()>> arrows[] = {
        {kHairStyleLeft, [this] { return StepHair(hairStyle_, -kHairStyleStep, kMaxHairStyle); }},
        {kHairStyleRight, [this] { return StepHair(hairStyle_, kHairStyleStep, kMaxHairStyle); }},
        {kHairColorLeft, [this] { return StepHair(hairColour_, -1, kMaxHairColour); }},
        {kHairColorRight, [this] { return StepHair(hairColour_, 1, kMaxHairColour); }},
        {kFaceShapeLeft, [this] { return StepFace(-1); }},
        {kFaceShapeRight, [this] { return StepFace(1); }},
    };
    // The handler takes its own copy of step, because the table is gone when BindEvents returns. A
    // step refused at the limit makes the handler return true, which ends the event; an accepted
    // one redraws the preview and returns false.
    for (const auto& [id, step] : arrows)
        OnIds(id, 1, UI::Clicked,
              [this, step = step](UI::GUIEvent&) { return step() ? PreviewAndPass() : true; });
    OnIds(kReturnButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        // The page changes before PreviewAndPass looks at visible_, so once this page is hidden
        // its preview is not drawn over the role page's avatar.
        ReturnToRolePage();
        return PreviewAndPass();
    });
    OnIds(kCompleteButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        SendCreateRole();
        return PreviewAndPass();
    });
    // The slider has no id of its own: it is told apart by the element itself.
    OnElement(hairSlider_.Get(), UI::ScrollChanged, [this](UI::GUIEvent&) {
        // Writes the request's byte directly, dropping the fraction: 12.7 becomes 12. The stepping
        // members are not touched, so the next accepted hair arrow computes the byte from them
        // again.
        if (const UI::GUIScrollBar* slider = hairSlider_.Get())
            request_.hair = static_cast<uint8_t>(std::trunc(slider->GetScrollPos()));
        return PreviewAndPass();
    });
    OnRest([this](UI::GUIEvent&) { return PreviewAndPass(); });
}

bool CRoleAppearancePageUI::PreviewAndPass() {
    if (visible_) ShowPreview();
    return false;
}

// The reference is either hairStyle_ or hairColour_, and the request's byte is rebuilt from both.
// With style 30 and colour 2, a style step of 10 gives 40 and the byte 42; from 70 the next step
// would be 80 and is refused.
bool CRoleAppearancePageUI::StepHair(uint8_t& choice, int32_t step, uint8_t most) {
    // The sum is signed and wider than the choice, so 0 minus 10 is seen as negative instead of
    // wrapping to 246.
    const int32_t next = choice + step;
    if (next < 0 || next > most) return false;
    choice = static_cast<uint8_t>(next);
    request_.hair = static_cast<uint8_t>(hairStyle_ + hairColour_);
    ShowChoices();
    return true;
}

// The face has a byte to itself, so the member and the request take the same value. From 4 a step
// up gives 5 and is refused.
bool CRoleAppearancePageUI::StepFace(int32_t step) {
    const int32_t next = faceShape_ + step;
    if (next < 0 || next > kMaxFaceShape) return false;
    request_.face = faceShape_ = static_cast<uint8_t>(next);
    ShowChoices();
    return true;
}

void CRoleAppearancePageUI::ReturnToRolePage() {
    CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
    pages->SetPage(LOGIN_PAGE_ROLE);
    // The manager's look goes back to the default male before the role page reads it below for its
    // avatar.
    pages->sex = kAvatarMale;
    pages->hair = 0;
    pages->face = 0;
    ResetForm();
    if (CSelectRolePageUI* roles = CSelectRolePageUI::Find()) {
        roles->ShowAvatar(pages->sex, pages->hair, pages->face);
        // Comes after ShowAvatar so that hiding the previews has the last word.
        roles->HidePreviewsIfEmpty();
    }
}

// Recognises a box by the element itself and not by its id. Hovering anything else leaves the key
// null and the tooltip as it was; the Left handler clears it.
void CRoleAppearancePageUI::ShowTooltip(UI::IGUIElement* element) {
    const char* key = nullptr;
    for (int i = 0; i < 2; ++i)
        if (element == camps_[i].Get()) key = kCampTips[i];
    for (int i = 0; i < 4; ++i)
        if (element == metiers_[i].Get()) key = kMetierTips[i];
    CSuspendWin* tooltip = CSuspendWin::Find();
    if (!key || !tooltip) return;
    tooltip->AddText(TextTable::Instance()->GetMessage(key));
    tooltip->ShowAt(true, element->GetAbsoluteRect());
}

// Reads nothing but request_, so a handler has to update the request before it calls
// PreviewAndPass. The hair goes to its loader as the combined byte of style and colour.
void CRoleAppearancePageUI::ShowPreview() {
    ShowOnlyPreview(request_.sex);
    DressPreview(request_.sex, LoadAvatarHair, request_.hair);
    DressPreview(request_.sex, LoadAvatarHead, request_.face);
}
