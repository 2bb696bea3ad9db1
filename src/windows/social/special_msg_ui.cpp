#include "windows/social/special_msg_ui.h"

#include <cstdlib>

#include "platform/win/clock.h"
#include "platform/win/cursor.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_check_box.h"
#include "ui/gui_font.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/user_settings_file.h"
#include "ui/widget_template.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/design_scale.h"
#include "windows/services/text_wrap.h"
#include "windows/social/chat_ui.h"
#include "world/player.h"

namespace {

struct NoticeKindNames {
    const char* box;
    const char* attribute;
};

// In kind order, from kind 1.
constexpr NoticeKindNames kNoticeKinds[CSpecialMsgUI::kKinds] = {
    {"TradeMsgCheck", "TradeMsg"}, {"QuestMsgCheck", "QuestMsg"},         {"TeamMsgCheck", "TeamMsg"},
    {"PKMsgCheck", "PKMsg"},       {"ConsortiaMsgCheck", "ConsortiaMsg"}, {"OtherCheck", "OtherMsg"},
};

constexpr Color kWorldLineHighlight(0xD8 / 255.0f, 0x99 / 255.0f, 0.0f, 1.0f);

UI::IGUIElement* NoticeGrandparent(UI::IGUIElement* element) {
    return element && element->parent ? element->parent->parent : nullptr;
}

std::string NoticeSettingsElement() {
    return MainPlayer ? "player" + std::to_string(MainPlayer->roleId) : std::string();
}

}  // namespace

CSpecialMsgUI::~CSpecialMsgUI() {
    if (UI::GUIListBox* list = personalList_.Get())
        for (int32_t i = 0; i < list->GetItemCount(); ++i)
            if (UI::GUIListItem* row = list->GetItem(i); row->eventReceiver == this)
                row->SetEventReceiver(nullptr);
}

bool CSpecialMsgUI::Init() {
    if (!LoadLayout("Specialmsg.xml", "PersonalMessageWin")) return false;
    UI::IGUIElement* personal = GetFrame();
    Require(personalList_, personal, "PersonalMessageListBox");
    Require(personalText_, personal, "PersonalMessageText");
    const bool world = InitWorldList();
    if (IsInert() || !world) return false;
    personal->SetIgnoreMouse(true);
    personalList_.Get()->SetIgnoreMouse(true);
    personalList_.Get()->SetRowHeight(kLineHeight);
    // The feed is always on the game screen; only its lines change.
    Show(true);
    InitFilter();
    LoadConfig();
    return true;
}

bool CSpecialMsgUI::InitWorldList() {
    if (!g_pGUIManager) return false;
    worldWindow_ = UI::ElementRef<UI::IGUIElement>(g_pGUIManager->GetElementByName("WorldMessageWin", false));
    UI::IGUIElement* window = worldWindow_.Get();
    if (!window) {
        Require(worldWindow_, nullptr, "WorldMessageWin");
        return false;
    }
    Require(worldList_, window, "WorldMessageListBox");
    Require(worldText_, window, "WorldMessageText");
    if (IsInert()) return false;
    window->SetIgnoreMouse(true);
    worldList_.Get()->SetIgnoreMouse(true);
    window->SetVisible(false);
    return true;
}

void CSpecialMsgUI::InitFilter() {
    filterWindow_ =
        UI::ElementRef<UI::IGUIElement>(g_pGUIManager->GetElementByName("PersonalMsgSetWin", false));
    UI::IGUIElement* window = filterWindow_.Get();
    for (int32_t k = 0; k < kKinds; ++k) {
        UI::IGUIElement* found = window ? window->GetChildByName(kNoticeKinds[k].box, false) : nullptr;
        filterBoxes_[k] = UI::ElementRef<UI::GUICheckBox>(dynamic_cast<UI::GUICheckBox*>(found));
        ShowKind(k + 1, true);
    }
}

bool CSpecialMsgUI::IsKindShown(int32_t kind) const {
    if (kind < PERSONAL_MSG_TRADE || kind > PERSONAL_MSG_OTHER) return false;
    const UI::GUICheckBox* box = filterBoxes_[kind - 1].Get();
    return box && box->IsChecked();
}

void CSpecialMsgUI::ShowKind(int32_t kind, bool shown) {
    if (kind < PERSONAL_MSG_TRADE || kind > PERSONAL_MSG_OTHER) return;
    if (UI::GUICheckBox* box = filterBoxes_[kind - 1].Get()) box->SetChecked(shown);
}

void CSpecialMsgUI::ShowFilterWindow() {
    UI::IGUIElement* window = filterWindow_.Get();
    if (!window) return;
    window->SetVisible(true);
    if (g_pGUIManager) g_pGUIManager->BringToTop(window);
    window->UpdateRenderBuffer();
}

void CSpecialMsgUI::AddMessage(int32_t kind, const wchar_t* text) { Post(kind, text, false); }

void CSpecialMsgUI::Post(int32_t kind, const wchar_t* text, bool refusal) {
    if (!IsKindShown(kind) || !text) return;
    UI::GUIListBox* list = personalList_.Get();
    UI::GUIText* measurer = personalText_.Get();
    if (!list || !measurer) return;
    std::wstring notice(text);
    for (wchar_t& c : notice)
        if (c == L'\n' || c == L'\r') c = L' ';
    const uint64_t now = platform::GetClockNowMs();
    if (refusal && notice == lastNotice_ && now - lastNoticeMs_ < kRepeatMs) return;
    lastNotice_ = notice;
    lastNoticeMs_ = now;
    UI::GUIFont* font = measurer->font;
    const auto width = static_cast<int32_t>(list->relativeRect.right - list->relativeRect.left);
    auto measure = [font](wchar_t c) {
        const wchar_t alone[2] = {c, 0};
        return font ? font->GetTextWidth(alone) : 0;
    };
    for (const std::wstring& line : WrapText(notice, width, measure)) AddLine(line);
}

void CSpecialMsgUI::AddLine(const std::wstring& line) {
    UI::GUIListBox* list = personalList_.Get();
    UI::IGUIElement* window = GetFrame();
    if (!list || !window || !g_pGUIManager) return;
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_PlayerStateFont");

    // Lines are made at the design size and scaled with the rest of the GUI.
    const UI::GUIScale scale = EnterDesignScale();
    UI::GUIListItem* row = list->AddItem();
    row->Create(nullptr, nullptr);
    row->SetTexturePos(0.0f, 0.0f);
    row->SetEventReceiver(this);
    row->SetResponseMouse(false);
    if (list->GetItemCount() > kMaxLines) list->RemoveItem(0);
    const UI::GUIRect rect{0.0f, static_cast<float>(kLineHeight), 0.0f, window->relativeRect.Width()};
    UI::GUIText* text = g_pGUIManager->AddText(rect, row, -1);
    text->Create(nullptr, look ? look->GetFont() : nullptr,
                 look ? look->fontColor : Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (look) text->textFormat = look->textFormat;
    text->SetText(line.c_str());
    text->SetResponseMouse(false);
    lastLine_ = UI::ElementRef<UI::GUIText>(text);
    g_pGUIManager->Scale(scale.x, scale.y);
    list->UpdateRenderBuffer();
}

std::vector<std::wstring> CSpecialMsgUI::GetLines() const {
    std::vector<std::wstring> lines;
    const UI::GUIListBox* list = personalList_.Get();
    if (!list) return lines;
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
        for (UI::IGUIElement* child : list->GetItem(i)->children)
            if (auto* text = dynamic_cast<UI::GUIText*>(child)) lines.push_back(text->GetText());
    return lines;
}

bool CSpecialMsgUI::IsPersonalLine(UI::IGUIElement* line) const {
    const UI::IGUIElement* list = personalList_.Get();
    return list && NoticeGrandparent(line) == list;
}

bool CSpecialMsgUI::IsWorldLine(UI::IGUIElement* line) const {
    const UI::IGUIElement* list = worldList_.Get();
    return list && NoticeGrandparent(line) == list;
}

CSpecialMsgUI::CSpecialMsgUI()
    : notices_(WorldEvents().Subscribe<PlayerNotice>([this](const PlayerNotice& notice) {
          if (notice.board == PlayerNotice::Board::Personal)
              Post(notice.channel, notice.Text(), notice.refusal);
      })) {
    // Never handled: events climb on.
    OnAny(UI::Hovered, [this](UI::GUIEvent& event) {
        if (IsWorldLine(event.caller)) OnWorldLine(event.caller, true);
        return false;
    });
    OnAny(UI::Left, [this](UI::GUIEvent& event) {
        if (IsWorldLine(event.caller)) {
            OnWorldLine(event.caller, false);
        } else if (IsPersonalLine(event.caller)) {
            if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
        }
        return false;
    });
    OnAny(UI::TextClicked, [this](UI::GUIEvent& event) {
        // A click on a writer's name opens the chat's menu on it; beside the names it closes
        // the chat's menus.
        UI::IGUIElement* caller = event.caller;
        if (CChatUI* chat = CChatUI::Find(); chat && IsWorldLine(caller)) {
            if (caller->IsTextEmpty()) {
                chat->HidePopupMenus();
            } else {
                const UI::GUIRect at = caller->GetAbsoluteRect();
                chat->ShowPopMenu(caller->GetText(), at.right - 20.0f, at.top - 210.0f);
            }
        }
        return false;
    });
}

void CSpecialMsgUI::OnWorldLine(UI::IGUIElement* line, bool hovered) {
    if (line->IsTextEmpty()) return;
    if (hovered) savedColor_ = line->fontColor;
    line->SetFontColor(hovered ? kWorldLineHighlight : savedColor_);
    // Set again so that the line is drawn anew in its colour.
    const std::wstring text = line->GetText();
    line->SetText(text.c_str());
    g_nCursorKind = hovered ? 3 : 0;
    if (hovered) platform::SetCursor(g_hCursorHand);
}

void CSpecialMsgUI::LoadConfig() {
    const std::string element = NoticeSettingsElement();
    if (element.empty()) return;
    UserSettingsFile file(kFileName, "PersonalMsgConfig", kEdition);
    const TiXmlElement* settings = file.OpenForReading(element.c_str());
    if (!settings) return;
    for (int32_t k = 0; k < kKinds; ++k) {
        const char* value = settings->Attribute(kNoticeKinds[k].attribute);
        if (value) ShowKind(k + 1, std::atoi(value) != 0);
    }
}

void CSpecialMsgUI::SaveConfig() {
    const std::string element = NoticeSettingsElement();
    if (element.empty()) return;
    // Without its boxes the window knows no choice to keep, and the file keeps the last one.
    for (const UI::ElementRef<UI::GUICheckBox>& box : filterBoxes_)
        if (!box) return;
    UserSettingsFile file(kFileName, "PersonalMsgConfig", kEdition);
    TiXmlElement* settings = file.OpenForWriting(element.c_str());
    if (!settings) return;
    for (int32_t k = 0; k < kKinds; ++k)
        settings->SetAttribute(kNoticeKinds[k].attribute, IsKindShown(k + 1) ? 1 : 0);
    file.Save();
}
