#include "login/role_appearance_page_ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/application.h"
#include "data/text_table.h"
#include "login/login_box.h"
#include "login/login_module_manager.h"
#include "login/login_previews.h"
#include "login/page_window.h"
#include "login/select_role_page_ui.h"
#include "msg/message_id.h"
#include "msg/request.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_container.h"
#include "ui/gui_edit.h"
#include "ui/gui_manager.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_window.h"
#include "windows/message_box_ui.h"
#include "windows/suspend_win.h"
#include "world/avatar_parts.h"

bool g_bRoleCreated = false;

CRoleAppearancePageUI* CRoleAppearancePageUI::instance_ = nullptr;

namespace {

constexpr uint8_t kMaxHairStyle = 70;
constexpr uint8_t kHairStyleStep = 10;
constexpr uint8_t kMaxHairColour = 4;
constexpr uint8_t kMaxFaceShape = 4;
// Converted names longer than this are cut before they are measured.
constexpr size_t kNameBuffer = 260;

// Title emblems: cells of the page's texture on one row.
constexpr float kEmblemRow = 831.0f;
constexpr float kCampEmblems[2] = {898.0f, 856.0f};
constexpr float kMetierEmblems[4] = {688.0f, 730.0f, 772.0f, 814.0f};
const char* const kCampInfo[2] = {"CampInfo2", "CampInfo1"};
const char* const kMetierInfo[4] = {"MetierInfo1", "MetierInfo2", "MetierInfo3", "MetierInfo4"};
const char* const kCampTips[2] = {"Spartabuild", "Athensbuild"};
const char* const kMetierTips[4] = {"Warriorbuild", "Spearmanbuild", "Flamenbuild", "Magebuild"};

template <class Element>
Element* ChildOf(UI::IGUIElement* parent, const char* name, int32_t type) {
    UI::IGUIElement* child = parent ? parent->GetChildByName(name, true) : nullptr;
    return child && child->type == type ? static_cast<Element*>(child) : nullptr;
}

UI::IGUIElement* ChildOf(UI::IGUIElement* parent, const char* name) {
    return parent ? parent->GetChildByName(name, true) : nullptr;
}

void SetChecked(UI::GUICheckBox* const* boxes, int count, int checked) {
    for (int i = 0; i < count; ++i)
        if (boxes[i]) boxes[i]->SetChecked(i == checked);
}

// Places the title emblem 5 units under the box's top and its backdrop 2 units under it, and
// the description 4 units under the emblem, each keeping its height; back to the box's top.
void LayoutInfoBox(UI::IGUIElement* box, UI::IGUIElement* emblem, UI::IGUIElement* backdrop,
                   UI::IGUIElement* description) {
    if (!box || !emblem || !description) return;
    auto moveTo = [](UI::IGUIElement* element, float top) {
        UI::GUIRect rect = element->GetRelativeRect();
        const float height = rect.Height();
        rect.top = top;
        rect.bottom = top + height;
        element->SetRect(rect);
    };
    moveTo(emblem, 5.0f);
    if (backdrop) moveTo(backdrop, 2.0f);
    moveTo(description, emblem->GetRelativeRect().bottom + 4.0f);
    if (box->type == UI::TypeContainer)
        if (UI::GUIScrollBar* bar = static_cast<UI::GUIContainer*>(box)->GetScrollBar())
            bar->SetScrollPos(0.0f);
}

}  // namespace

std::string TrimTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

CRoleAppearancePageUI::CRoleAppearancePageUI() { std::srand(platform::GetTickCount()); }

CRoleAppearancePageUI* CRoleAppearancePageUI::GetInstance() {
    if (!instance_) instance_ = new CRoleAppearancePageUI();
    return instance_;
}

void CRoleAppearancePageUI::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

bool CRoleAppearancePageUI::Init() {
    if (!g_pGUIManager) return false;
    background_ = g_pGUIManager->GetElementByName("RoleCreateBackground", true);
    window_ = g_pGUIManager->GetElementByName("RoleCreateWin", true);
    showWindow_ = g_pGUIManager->GetElementByName("RoleCreateShowWin", true);
    camps_[0] = ChildOf<UI::GUICheckBox>(window_, "Camp1check", UI::TypeCheckBox);
    camps_[1] = ChildOf<UI::GUICheckBox>(window_, "Camp2check", UI::TypeCheckBox);
    sexes_[0] = ChildOf<UI::GUICheckBox>(window_, "malecheck", UI::TypeCheckBox);
    sexes_[1] = ChildOf<UI::GUICheckBox>(window_, "femalecheck", UI::TypeCheckBox);
    const char* const metierNames[4] = {"Metier1check", "Metier2check", "Metier3check", "Metier4check"};
    for (int i = 0; i < 4; ++i)
        metiers_[i] = ChildOf<UI::GUICheckBox>(window_, metierNames[i], UI::TypeCheckBox);
    hairSlider_ = ChildOf<UI::GUIScrollBar>(window_, "HairStyleScrBar", UI::TypeScrollBar);
    nameBox_ = ChildOf<UI::GUIEdit>(window_, "EditName", UI::TypeEditBox);
    campBox_ = ChildOf(showWindow_, "Container");
    metierBox_ = ChildOf(showWindow_, "Container1");
    campInfo_ = ChildOf(campBox_, "CameInfoContent");
    campEmblem_ = ChildOf(campBox_, "CampText");
    campBackdrop_ = ChildOf(campBox_, "CampTextBak");
    metierInfo_ = ChildOf(metierBox_, "MetierInfoContent");
    metierEmblem_ = ChildOf(metierBox_, "ProfText");
    metierBackdrop_ = ChildOf(metierBox_, "ProfTextBak");
    UI::IGUIElement* buttons[] = {ChildOf(window_, "HairStyleLeft"),   ChildOf(window_, "HairStyleRight"),
                                  ChildOf(window_, "HairColorLeft"),   ChildOf(window_, "HairColorRight"),
                                  ChildOf(window_, "FaceShapeLeft"),   ChildOf(window_, "FaceShapeRight"),
                                  ChildOf(background_, "CompleteBtn"), ChildOf(background_, "ReturnBtn")};
    if (!background_ || !window_ || !showWindow_ || !hairSlider_ || !nameBox_ || !campInfo_ || !campEmblem_ ||
        !metierInfo_ || !metierEmblem_)
        return false;
    for (UI::GUICheckBox* box :
         {camps_[0], camps_[1], sexes_[0], sexes_[1], metiers_[0], metiers_[1], metiers_[2], metiers_[3]}) {
        if (!box) return false;
        box->SetEventReceiver(this);
    }
    for (UI::IGUIElement* button : buttons) {
        if (!button) return false;
        button->SetEventReceiver(this);
    }
    for (UI::IGUIElement* w : {background_, window_, showWindow_}) {
        HideCloseButton(w);
        w->SetEnable(false);
    }
    background_->SetRect(UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
    background_->SetTexture(nullptr);
    for (const char* label : {"NameText", "CampText", "ProfText", "SexText", "ShapeText"})
        if (UI::IGUIElement* text = window_->FindChildByName(label)) text->SetTexture(nullptr);
    hairSlider_->SetStep(1);
    hairSlider_->SetScrollPos(0.0f);
    if (UI::GUIButton* thumb = hairSlider_->GetThumb()) thumb->SetVisible(false);
    hairSlider_->SetEnable(false);
    nameBox_->SetClipboardWindow(g_hMainWnd);
    for (UI::IGUIElement* description : {campInfo_, metierInfo_})
        description->SetTextOffset(UI::GUIRect{10, 0, 10, 0});
    campInfo_->SetText(TextTable::Instance()->GetMessage(kCampInfo[0]));
    metierInfo_->SetText(TextTable::Instance()->GetMessage(kMetierInfo[0]));
    ResetForm();
    Show(false);
    return true;
}

void CRoleAppearancePageUI::Show(bool show) {
    for (UI::IGUIElement* w : {background_, window_, showWindow_})
        if (w) w->SetVisible(show);
    visible_ = show ? 1 : 0;
}

void CRoleAppearancePageUI::ChooseSex(uint8_t sex) {
    SetChecked(sexes_, 2, sex == kAvatarMale ? 0 : 1);
    request_.sex = sex == kAvatarMale ? kAvatarMale : 0;
    hairStyle_ = hairColour_ = faceShape_ = 0;
    request_.hair = 0;
    request_.face = 0;
}

void CRoleAppearancePageUI::ChooseCamp(uint8_t camp) {
    SetChecked(camps_, 2, camp);
    request_.camp = camp;
    if (campInfo_) campInfo_->SetText(TextTable::Instance()->GetMessage(kCampInfo[camp]));
    if (campEmblem_) campEmblem_->SetTexturePos(kCampEmblems[camp], kEmblemRow);
    LayoutCampInfo();
}

void CRoleAppearancePageUI::ChooseProfession(uint8_t profession) {
    SetChecked(metiers_, 4, profession);
    request_.profession = profession;
    if (metierInfo_) metierInfo_->SetText(TextTable::Instance()->GetMessage(kMetierInfo[profession]));
    if (metierEmblem_) metierEmblem_->SetTexturePos(kMetierEmblems[profession], kEmblemRow);
    LayoutMetierInfo();
}

void CRoleAppearancePageUI::ResetForm() {
    ChooseSex(kAvatarMale);
    ChooseProfession(0);
    ChooseCamp(0);
    if (hairSlider_) hairSlider_->SetScrollPos(0.0f);
    request_.campCopy = 0;
    if (nameBox_) nameBox_->Clear();
    ChooseCamp(std::rand() % 2 == 1 ? 0 : 1);
}

void CRoleAppearancePageUI::LayoutCampInfo() {
    LayoutInfoBox(campBox_, campEmblem_, campBackdrop_, campInfo_);
}

void CRoleAppearancePageUI::LayoutMetierInfo() {
    LayoutInfoBox(metierBox_, metierEmblem_, metierBackdrop_, metierInfo_);
}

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
    if (!nameBox_ || nameBox_->GetText().empty()) {
        ShowNameError(0);
        return;
    }
    std::string name = platform::WideToAnsiText(nameBox_->GetText());
    name.resize(platform::AnsiPrefixLength(name, kNameBuffer));
    name = TrimTrailingSpaces(name);
    if (name.size() < kMinNameBytes || name.size() > kMaxNameBytes) {
        ShowNameError(1);
        return;
    }
    std::memset(request_.name, 0, sizeof request_.name);
    std::memcpy(request_.name, name.data(), name.size());
    g_bRoleCreated = true;
    request_.campCopy = request_.camp;
    request_.header = MessageHeader{static_cast<uint16_t>(sizeof request_), MSG_CREATE_ROLE};
    SendRequest(request_);
    OpenLoginBox(MSGBOX_NOTICE, MSGBOX_NO_BUTTON, TextTable::Instance()->GetMessage("CreateRole"));
    RoleRecord& pending = CLoginModuleManager::GetInstance()->pendingRole;
    pending = RoleRecord{};
    std::memcpy(pending.name, request_.name, sizeof pending.name);
    pending.camp = request_.camp;
    pending.profession = request_.profession;
    pending.level = 1;
    pending.sex = request_.sex;
    pending.hair = request_.hair;
    pending.face = request_.face;
}

bool CRoleAppearancePageUI::OnClicked(int32_t id) {
    switch (id) {
        case kHairStyleLeft:
            if (hairStyle_ == 0) return false;
            hairStyle_ = static_cast<uint8_t>(hairStyle_ - kHairStyleStep);
            break;
        case kHairStyleRight:
            if (hairStyle_ >= kMaxHairStyle) return false;
            hairStyle_ = static_cast<uint8_t>(hairStyle_ + kHairStyleStep);
            break;
        case kHairColorLeft:
            if (hairColour_ == 0) return false;
            --hairColour_;
            break;
        case kHairColorRight:
            if (hairColour_ >= kMaxHairColour) return false;
            ++hairColour_;
            break;
        case kFaceShapeLeft:
            if (faceShape_ == 0) return false;
            request_.face = --faceShape_;
            return true;
        case kFaceShapeRight:
            if (faceShape_ >= kMaxFaceShape) return false;
            request_.face = ++faceShape_;
            return true;
        case kReturnButton: {
            CLoginModuleManager* pages = CLoginModuleManager::GetInstance();
            pages->SetPage(LOGIN_PAGE_ROLE);
            pages->sex = kAvatarMale;
            pages->hair = 0;
            pages->face = 0;
            ResetForm();
            CSelectRolePageUI* roles = CSelectRolePageUI::GetInstance();
            roles->ShowAvatar(pages->sex, pages->hair, pages->face);
            roles->HidePreviewsIfEmpty();
            return true;
        }
        case kCompleteButton:
            SendCreateRole();
            return true;
        default:
            return true;
    }
    request_.hair = static_cast<uint8_t>(hairStyle_ + hairColour_);
    return true;
}

void CRoleAppearancePageUI::ShowTooltip(UI::IGUIElement* element) {
    const char* key = nullptr;
    for (int i = 0; i < 2; ++i)
        if (element == camps_[i]) key = kCampTips[i];
    for (int i = 0; i < 4; ++i)
        if (element == metiers_[i]) key = kMetierTips[i];
    if (!key) return;
    CSuspendWin* tooltip = CSuspendWin::GetInstance();
    tooltip->AddText(TextTable::Instance()->GetMessage(key));
    tooltip->ShowAt(element->GetAbsoluteRect(), 0);
}

void CRoleAppearancePageUI::ShowPreview() {
    ShowOnlyPreview(request_.sex);
    DressPreview(request_.sex, LoadAvatarHair, request_.hair);
    DressPreview(request_.sex, LoadAvatarHead, request_.face);
}

bool CRoleAppearancePageUI::OnEvent(UI::GUIEvent* event) {
    if (event->type != UI::GUIEventGUI || !event->caller) return false;
    const int32_t id = event->caller->GetID();
    switch (event->guiKind) {
        case UI::Hovered:
            ShowTooltip(event->caller);
            break;
        case UI::Left:
            CSuspendWin::GetInstance()->Clear();
            break;
        case UI::CheckChanged:
            if (id == kMale || id == kFemale)
                ChooseSex(id == kMale ? kAvatarMale : 0);
            else if (id == kCamp1 || id == kCamp2)
                ChooseCamp(id == kCamp1 ? 0 : 1);
            else if (id >= kMetier1 && id < kMetier1 + 4)
                ChooseProfession(static_cast<uint8_t>(id - kMetier1));
            break;
        case UI::Clicked:
            if (!OnClicked(id)) return true;
            break;
        case UI::ScrollChanged:
            if (event->caller == hairSlider_)
                request_.hair = static_cast<uint8_t>(std::trunc(hairSlider_->GetScrollPos()));
            break;
        default:
            break;
    }
    if (visible_) ShowPreview();
    return false;
}
