#include "windows/social/team_ui.h"

#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "ui/gui_button.h"
#include "ui/gui_element.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/gauge_fill.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"
#include "world/relation_requests.h"
#include "world/team_requests.h"

namespace {

// Where each profession's icon lies in the widget atlas.
constexpr float kProfessionIcons[CTeamUI::kProfessions][2] = {{689, 790}, {731, 790}, {773, 790}, {815, 790}};

void HideCloseButton(UI::IGUIElement* element) {
    auto* window = dynamic_cast<UI::IGUIWindow*>(element);
    UI::GUIButton* close = window ? window->GetCloseButton() : nullptr;
    if (!close) return;
    close->SetVisible(false);
    close->SetEnable(false);
}

void SetText(const UI::ElementRef<UI::IGUIElement>& ref, const std::wstring& text) {
    if (UI::IGUIElement* element = ref.Get()) element->SetText(text.c_str());
}

void ShowElement(const UI::ElementRef<UI::IGUIElement>& ref, bool shown) {
    if (UI::IGUIElement* element = ref.Get()) element->SetVisible(shown);
}

// The menu's first entries act for the team's leader only.
constexpr int kLeaderEntries = 3;

bool IsLeader(const CPlayer& player) { return player.GetID() == player.teamLeaderId; }

}  // namespace

bool CTeamUI::Init() {
    if (!LoadLayout("TeamUI.xml", kWindowId)) return false;
    UI::IGUIElement* window = GetFrame();
    HideCloseButton(window);
    window->SetTexture(nullptr);
    window->SetEnable(false);
    for (int frame = 0; frame < kTeamSlots; ++frame)
        if (!BindFrame(frame)) return false;
    if (UI::IGUIElement* bar = elements_[0].bar.Get()) fullBar_ = bar->textureRect;
    if (!BindMenu()) return false;
    for (int frame = 0; frame < kTeamSlots; ++frame)
        OnElement(elements_[frame].frame.Get(), UI::WindowClicked,
                  [this, frame](UI::GUIEvent& event) { return OpenMenu(frame, event); });
    for (int i = 0; i < kMenuButtons; ++i)
        OnElement(menuButtons_[i].Get(), UI::Clicked,
                  [this, i](UI::GUIEvent&) { return OnMenuClicked(kAppointButton + i); });
    return true;
}

bool CTeamUI::BindFrame(int frame) {
    FrameElements& parts = elements_[frame];
    const int32_t block = kFirstFrameId + kFrameIdStep * frame;
    UI::IGUIElement* window = GetFrame();
    UI::IGUIElement* element = window->GetChildById(block, false);
    parts.frame = UI::ElementRef<UI::IGUIElement>(element);
    if (!element) {
        Require(parts.frame, block);
        return false;
    }
    HideCloseButton(element);
    element->SetEnable(false);
    element->SetVisible(false);
    element->SetTexture(nullptr);
    Listen(element);
    const struct {
        UI::ElementRef<UI::IGUIElement>* ref;
        int32_t offset;
    } pieces[] = {{&parts.name, kNameOffset},
                  {&parts.bar, kBarOffset},
                  {&parts.mark, kMarkOffset},
                  {&parts.icon, kIconOffset},
                  {&parts.number, kNumberOffset}};
    for (const auto& piece : pieces) {
        *piece.ref = UI::ElementRef<UI::IGUIElement>(element->GetChildById(block + piece.offset, false));
        if (!piece.ref->Get()) {
            Require(*piece.ref, block + piece.offset);
            return false;
        }
    }
    UI::IGUIElement* name = parts.name.Get();
    name->SetTexture(nullptr);
    name->textFormat = 1;
    name->SetResponseMouse(true);
    Listen(name);
    parts.mark.Get()->SetVisible(false);
    parts.number.Get()->SetTexture(nullptr);
    parts.number.Get()->textFormat = 1;
    return true;
}

bool CTeamUI::BindMenu() {
    UI::IGUIElement* menu = g_pGUIManager ? g_pGUIManager->GetElementById(kMenuId, false) : nullptr;
    menu_ = UI::ElementRef<UI::IGUIElement>(menu);
    if (!menu) {
        Require(menu_, kMenuId);
        return false;
    }
    HideCloseButton(menu);
    menu->SetEnable(false);
    menu->SetVisible(false);
    // The entries take the template button's size at their own places.
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_Button4");
    for (int i = 0; i < kMenuButtons; ++i) {
        UI::IGUIElement* button = menu->GetChildById(kAppointButton + i, false);
        menuButtons_[i] = UI::ElementRef<UI::IGUIElement>(button);
        if (!button) {
            Require(menuButtons_[i], kAppointButton + i);
            return false;
        }
        if (look) {
            UI::GUIRect rect = button->GetRelativeRect();
            rect.right = rect.left + look->rect.Width();
            rect.bottom = rect.top + look->rect.Height();
            button->SetRect(rect);
        }
        Listen(button);
    }
    return true;
}

bool CTeamUI::SetMember(int frame, const TeamMember* member, int tableIndex) {
    if (frame < 0 || frame >= kTeamSlots) return false;
    FrameElements& parts = elements_[frame];
    if (!member) {
        frames_[frame].reset();
        fills_[frame] = 0.0f;
        ShowElement(parts.frame, false);
        return true;
    }
    frames_[frame] = *member;
    ShowElement(parts.mark, tableIndex == 0);
    // A profession without an icon keeps the one shown.
    if (member->profession < kProfessions)
        if (UI::IGUIElement* icon = parts.icon.Get())
            icon->SetTexturePos(kProfessionIcons[member->profession][0],
                                kProfessionIcons[member->profession][1]);
    SetText(parts.name, platform::AnsiToWideText(frames_[frame]->name));
    SetText(parts.number, std::to_wstring(member->values[2]));
    if (UI::IGUIElement* window = GetFrame()) window->SetVisible(true);
    ShowElement(parts.frame, true);
    redraw_ = true;
    return true;
}

const TeamMember* CTeamUI::GetMember(int frame) const {
    if (frame < 0 || frame >= kTeamSlots || !frames_[frame]) return nullptr;
    return &*frames_[frame];
}

void CTeamUI::UpdateMembers() {
    bool changed = false;
    if (const CPlayer* player = MainPlayer) {
        for (const TeamMember& record : player->team) {
            if (record.IsEmpty()) continue;
            for (std::optional<TeamMember>& slot : frames_) {
                if (!slot || slot->id != record.id) continue;
                for (int v = 0; v < 3; ++v) {
                    if (slot->values[v] == record.values[v]) continue;
                    slot->values[v] = record.values[v];
                    changed = true;
                }
            }
        }
    }
    if (changed || redraw_) RedrawFrames();
    redraw_ = false;
}

void CTeamUI::RedrawFrames() {
    for (int frame = 0; frame < kTeamSlots; ++frame) {
        const FrameElements& parts = elements_[frame];
        if (!frames_[frame]) {
            fills_[frame] = 0.0f;
            ShowElement(parts.frame, false);
            continue;
        }
        const TeamMember& member = *frames_[frame];
        fills_[frame] = GaugeFill(member.values[0], member.values[1]);
        if (UI::IGUIElement* bar = parts.bar.Get()) {
            UI::GUIRect texture = fullBar_;
            texture.right = texture.left + fullBar_.Width() * fills_[frame];
            bar->SetTextureRect(texture);
        }
        SetText(parts.bar, GetBarText(frame));
        SetText(parts.number, GetNumberText(frame));
        ShowElement(parts.frame, true);
    }
}

float CTeamUI::GetBarFill(int frame) const { return GetMember(frame) ? fills_[frame] : 0.0f; }

std::wstring CTeamUI::GetBarText(int frame) const {
    const TeamMember* member = GetMember(frame);
    if (!member) return L"";
    return std::to_wstring(member->values[0]) + L"/" + std::to_wstring(member->values[1]);
}

std::wstring CTeamUI::GetNumberText(int frame) const {
    const TeamMember* member = GetMember(frame);
    return member ? std::to_wstring(member->values[2]) : L"";
}

void CTeamUI::HideMemberMenu() { ShowElement(menu_, false); }

int CTeamUI::FrameOf(const UI::IGUIElement* element, bool nameOnly) const {
    if (!element) return -1;
    for (int frame = 0; frame < kTeamSlots; ++frame) {
        const FrameElements& parts = elements_[frame];
        if (element == parts.name.Get() || (!nameOnly && element == parts.frame.Get())) return frame;
    }
    return -1;
}

CTeamUI::CTeamUI()
    : team_{WorldEvents().Subscribe<PartyCleared>([this](const PartyCleared&) {
                for (int frame = 0; frame < kTeamSlots; ++frame) SetMember(frame, nullptr, -1);
            }),
            WorldEvents().Subscribe<PartyMemberShown>([this](const PartyMemberShown& shown) {
                SetMember(shown.frame, &shown.member, shown.index);
            })} {
    // A click on any text closes the member menu; on a member's name it targets the member, on
    // any other the feed says the teammate is out of reach.
    OnAny(UI::TextClicked, [this](UI::GUIEvent& event) {
        HideMemberMenu();
        const int frame = FrameOf(event.caller, true);
        if (frame >= 0 && GetMember(frame)) return TargetMember(frame);
        if (CSpecialMsgUI* feed = CSpecialMsgUI::Find())
            feed->AddMessage(PERSONAL_MSG_TEAM, TextTable::Instance()->GetMessage("TeamateOutside"));
        return false;
    });
}

bool CTeamUI::OpenMenu(int frame, const UI::GUIEvent& event) {
    const TeamMember* member = GetMember(frame);
    UI::IGUIElement* menu = menu_.Get();
    if (!member || !menu) return true;
    selectedId_ = member->id;
    selectedName_ = member->name;
    // The menu's top left goes to the click; its size stays.
    const UI::GUIRect at = menu->GetRelativeRect();
    menu->SetRect(
        UI::GUIRect{static_cast<float>(event.mouseY), static_cast<float>(event.mouseY) + at.Height(),
                    static_cast<float>(event.mouseX), static_cast<float>(event.mouseX) + at.Width()});
    const bool leader = MainPlayer && IsLeader(*MainPlayer);
    for (int i = 0; i < kMenuButtons; ++i)
        if (UI::IGUIElement* button = menuButtons_[i].Get()) button->SetEnable(i >= kLeaderEntries || leader);
    menu->SetVisible(true);
    if (g_pGUIManager) g_pGUIManager->BringToTop(menu);
    menu->UpdateRenderBuffer();
    return true;
}

bool CTeamUI::OnMenuClicked(int32_t id) {
    if (selectedId_ == -1) return false;
    const bool leader = MainPlayer && IsLeader(*MainPlayer);
    switch (id) {
        case kAppointButton:
            if (leader) SendTeamAppoint(selectedName_.c_str());
            break;
        case kRemoveButton:
            if (leader) SendTeamDelete(selectedName_.c_str());
            break;
        case kDisbandButton:
            if (leader) SendTeamDisband();
            break;
        case kLeaveButton:
            SendTeamLeave();
            break;
        case kFriendButton:
            SendRelationRequest(selectedName_, 0);
            break;
        case kWhisperButton:
            if (CChatUI* chat = CChatUI::Find()) chat->BeginWhisper(platform::AnsiToWideText(selectedName_));
            break;
        default:
            return false;
    }
    HideMemberMenu();
    selectedId_ = -1;
    selectedName_.clear();
    return true;
}

bool CTeamUI::TargetMember(int frame) {
    CGameObject* member = GetMainModuleState().registry.FindObjectByServerId(GetMember(frame)->id);
    if (member && MainPlayer) return MainPlayer->SetTarget(member);
    if (CSpecialMsgUI* feed = CSpecialMsgUI::Find())
        feed->AddMessage(PERSONAL_MSG_TEAM, TextTable::Instance()->GetMessage("TeamateOutside"));
    return false;
}
