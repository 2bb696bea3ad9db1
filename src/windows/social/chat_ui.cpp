/*
 * Builds the chat window from its layout and handles the mouse on it: paging through the history,
 * the menu on a name and the switches for received channels. Init loads the layout, has the Bind
 * methods fill the element references, then registers the handlers and adds the first rows, which
 * need those references and the colours. After that OnEvent passes GUI notices to the base class,
 * whose table leads to the handlers, and other input to OnInput. The paging handlers share
 * historyTop_ and historyLocked_; the name handlers share savedColour_ and the menu's saved
 * rectangle.
 */
#include "windows/social/chat_ui.h"

#include <cmath>

#include "data/text_table.h"
#include "platform/win/cursor.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/chat_channel_request.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace {

// Two line feeds, 15 '=', 游戏结束 in the system code page (GBK), 15 '=', two line feeds.
constexpr char kGameEndBanner[] = "\n\n===============\xD3\xCE\xCF\xB7\xBD\xE1\xCA\xF8===============\n\n";
// 2 + 15 + 8 + 15 + 2 bytes: the four characters take two bytes each in GBK, and the terminating
// null is not counted.
static_assert(sizeof kGameEndBanner - 1 == 42);

constexpr int32_t kPageUpId = 180025;
constexpr int32_t kPageDownId = 180026;
constexpr int32_t kJumpToNewestId = 181001;
// The five receive switches have consecutive ids, 180013 to 180017; the id minus this one is the
// index into kSwitches.
constexpr int32_t kFirstSwitchId = 180013;

// A name under the mouse; the menu's name once it was clicked.
constexpr Color kHoveredName(0xD8 / 255.0f, 0x99 / 255.0f, 0.0f, 1.0f);
constexpr Color kMenuName(1.0f, 1.0f, 0.0f, 1.0f);

// The order is that of popEntries_, and ShowPopMenu enables entries by this index: 6,
// "CheckGuild", is the one that depends on the player's guild.
constexpr const char* kPopEntryNames[7] = {"ObjInfo",   "TeamInvite", "RequestTrade", "RequestFriend",
                                           "MeetScret", "CheckStall", "CheckGuild"};
// Must stay in the order of kSwitches, so that the box bound at an index also changes that
// channel's bit.
constexpr const char* kSwitchNames[5] = {"NormalChannel", "CampChannel", "TeamChannel", "FactionChannel",
                                         "PrivateChannel"};
constexpr const char* kChannelEntryNames[6] = {"WorldBtn", "NormalBtn",  "CampBtn",
                                               "TeamBtn",  "FactionBtn", "WhisperBtn"};

// The channel's bit in receiveMask_ and the text keys of the notices shown when it is switched on
// or off.
struct ReceiveSwitch {
    uint8_t bit;
    const char* on;
    const char* off;
};
// By element, from 180013 on.
constexpr ReceiveSwitch kSwitches[5] = {
    {CHAT_LOCAL, "LocalON", "LocalOff"},          {CHAT_CAMP, "CampOn", "CampOff"},
    {CHAT_TEAM, "ProcessionOn", "ProcessionOff"}, {CHAT_GUILD, "FactionOn", "FactionOff"},
    {CHAT_WHISPER, "PrivateOn", "PrivateOff"},
};

const wchar_t* WindowText(const char* key) { return TextTable::Instance()->GetMessage(key); }

}  // namespace

// A list reference that yields null is skipped, so a window whose lists are gone needs no special
// case. Without the loop the remaining rows would hold a pointer to a destroyed event receiver.
CChatUI::~CChatUI() {
    CloseLogAtGameEnd();
    // The rows outlive the window in the GUI and stop naming it.
    for (const UI::ElementRef<UI::GUIListBox>* ref : {&historyList_, &recentList_}) {
        UI::GUIListBox* list = ref->Get();
        if (!list) continue;
        for (int32_t i = 0; i < list->GetItemCount(); ++i)
            for (UI::IGUIElement* child : list->GetItem(i)->children)
                if (child->eventReceiver == this) child->SetEventReceiver(nullptr);
    }
}

// The subscription starts with the object, before Init has bound any element. notices_ is the last
// member, so it is destroyed before the members that AddSystemLine may use.
CChatUI::CChatUI()
    : notices_(WorldEvents().Subscribe<PlayerNotice>([this](const PlayerNotice& notice) {
          if (notice.board == PlayerNotice::Board::ChatSystem) AddSystemLine(notice.Text());
      })) {}

// Clearing the pointer and the flag makes a second call harmless: when the game end has already
// closed the log, the destructor's call returns at once instead of closing the file twice.
void CChatUI::CloseLogAtGameEnd() {
    if (!chatLogFile) return;
    std::fwrite(kGameEndBanner, 1, sizeof kGameEndBanner - 1, chatLogFile);
    std::fclose(chatLogFile);
    chatLogFile = nullptr;
    chatLogOn = 0;
}

UI::IGUIElement* CChatUI::Top(const char* name) {
    UI::ElementRef<UI::IGUIElement> ref;
    return RequireTop(ref, name);
}

// On true the reference must hold the element, because the Bind methods use ref.Get() right
// afterwards without a check.
template <class Element>
bool CChatUI::Child(UI::ElementRef<Element>& ref, UI::IGUIElement* parent, const char* name) {
    return Require(ref, parent, name) != nullptr;
}

// The order matters: AnswerNotices hands the bound lists to OnRowChildren, and TakeColours must
// come before the first rows, which take colours_[kSystemColour]. A failure returns before ready_
// is set, so IsReady stays false, while references bound up to then remain.
bool CChatUI::Init() {
    if (!LoadLayout("ChatUI.xml", "EditWinUI")) return false;
    if (!BindStrip() || !BindEdit() || !BindHistory() || !BindChannelList() || !BindPopMenu() ||
        !BindRecent() || !BindButtons())
        return false;
    AnswerNotices();
    if (CChatBubbleUI* bubbles = CChatBubbleUI::Find()) bubbles->ClearStaging();
    TakeColours();
    // Three empty rows fill the recent list from the start.
    for (size_t i = 0; i < kRecentLines; ++i)
        AddRecentRow(std::wstring(), std::wstring(), colours_[kSystemColour], CHAT_SYSTEM);
    // The keys run from ChatNotice0 to ChatNotice8, added in that order, so the last one is the
    // newest history row.
    for (int32_t i = 0; i < 9; ++i) {
        const std::string key = "ChatNotice" + std::to_string(i);
        AddHistoryRow(std::wstring(), WindowText(key.c_str()), colours_[kSystemColour], CHAT_SYSTEM);
    }
    wordFilter_.Load();
    PrepareInput();
    Show(true);
    ready_ = true;
    return true;
}

bool CChatUI::BindStrip() {
    UI::IGUIElement* strip = Top("SystemMessageWin");
    if (!strip) return false;
    stripWindow_ = UI::ElementRef<UI::IGUIElement>(strip);
    if (!Child(stripList_, strip, "SystemMessageListBox")) return false;
    // The strip just shows text over the middle of the screen, so neither the window nor its list
    // takes the mouse.
    strip->SetIgnoreMouse(true);
    strip->SetResponseMouse(false);
    stripList_.Get()->SetIgnoreMouse(true);
    stripList_.Get()->SetResponseMouse(false);
    strip->SetVisible(true);
    return true;
}

bool CChatUI::BindEdit() {
    UI::IGUIElement* edit = GetFrame();
    editWindow_ = UI::ElementRef<UI::IGUIElement>(edit);
    for (size_t i = 0; i < 5; ++i)
        if (!Child(receiveSwitches_[i], edit, kSwitchNames[i])) return false;
    if (!Child(channelLabel_, edit, "ListSelectBtn") || !Child(nameEdit_, edit, "NameEdit") ||
        !Child(whisperEdit_, edit, "WhisperTalkEdit") || !Child(normalEdit_, edit, "NormalTaklEdit") ||
        !Child(editBack_, edit, "Background_M") || !Child(cursorBack_, edit, "CursorBackground") ||
        !Child(whisperPartition_, edit, "PartitionWhisper"))
        return false;
    // Read once from the first box before it is changed, then used for all five, so the shift does
    // not add up. Top and bottom both grow by 2: an offset of 0 to 20 becomes 2 to 22, moving the
    // text down at the same height.
    const UI::GUIRect offset = receiveSwitches_[0].Get()->textOffset;
    const UI::GUIRect shifted{offset.top + 2.0f, offset.bottom + 2.0f, offset.left, offset.right};
    for (UI::ElementRef<UI::GUICheckBox>& box : receiveSwitches_) {
        // Checked matches receiveMask_, which starts with every bit set. The handler that sends a
        // request on a change is registered later, in AnswerNotices.
        box.Get()->SetChecked(true);
        box.Get()->SetTextOffset(shifted);
        Listen(box.Get());
    }
    Listen(channelLabel_.Get());
    editBack_.Get()->OnScale(329.0f, 1.0f);
    for (UI::IGUIElement* image : {editBack_.Get(), cursorBack_.Get(), whisperPartition_.Get()})
        image->SetIgnoreMouse(true);
    for (UI::GUIEdit* box : {nameEdit_.Get(), whisperEdit_.Get(), normalEdit_.Get()}) Listen(box);
    // The window starts in normal mode, in step with whisperMode_ being 0: the two whisper boxes
    // are hidden and disabled, the normal line is shown and enabled.
    nameEdit_.Get()->SetVisible(false);
    nameEdit_.Get()->SetEnable(false);
    whisperEdit_.Get()->SetVisible(false);
    whisperEdit_.Get()->SetEnable(false);
    normalEdit_.Get()->SetVisible(true);
    normalEdit_.Get()->SetEnable(true);
    // This element is optional: Init goes on without it, unlike the named children above.
    if (UI::IGUIElement* send = edit->GetChildById(180022, true)) Listen(send);
    return true;
}

bool CChatUI::BindHistory() {
    UI::IGUIElement* history = Top("HistoryMessageWin");
    if (!history) return false;
    historyWindow_ = UI::ElementRef<UI::IGUIElement>(history);
    if (!Child(scrollTop_, history, "ScrollBarBackground_Top") ||
        !Child(scrollMiddle_, history, "ScrollBarBackground_Middle") ||
        !Child(scrollBottom_, history, "ScrollBarBackground_Bottom") ||
        !Child(historyList_, history, "HistoryMessageListBox") ||
        !Child(pageUp_, history, "HistoryListBoxPgUpBtn") ||
        !Child(pageDown_, history, "HistoryListBoxPgDownBtn"))
        return false;
    history->SetIgnoreMouse(true);
    UI::GUIListBox* list = historyList_.Get();
    list->SetIgnoreMouse(true);
    list->SetRowHeight(kLineHeight);
    // The bar is made invisible and its thumb disabled, since paging goes through the buttons. It
    // stays in the list, and ScrollHistory still moves its position along.
    if (UI::GUIScrollBar* bar = list->GetScrollBar()) {
        bar->SetVisible(false);
        bar->SetTexture(nullptr);
        if (UI::GUIButton* thumb = bar->GetThumb()) thumb->SetEnable(false);
        bar->SetEventReceiver(this);
        bar->Move(-20.0f, 0.0f);
    }
    scrollMiddle_.Get()->OnScale(1.0f, 45.0f);
    // The page-down button sits in the history's bottom right corner, the bottom piece of the
    // scroll background beside it.
    const UI::GUIRect frame = history->relativeRect;
    // GUIRect takes top, bottom, left, right. In a history 300 wide and 200 high the button gets
    // {179, 200, 277, 300}, so it is 23 wide and 21 high; a background piece 20 wide then starts
    // at x = 300 - 23 - 20 = 257.
    const float right = frame.Width();
    const float bottom = frame.Height();
    pageDown_.Get()->SetRect(UI::GUIRect{bottom - 21.0f, bottom, right - 23.0f, right});
    scrollBottom_.Get()->SetPosition(right - 23.0f - scrollBottom_.Get()->relativeRect.Width(),
                                     bottom - scrollBottom_.Get()->relativeRect.Height());
    scrollBottom_.Get()->SetVisible(false);
    for (UI::GUIButton* button : {pageUp_.Get(), pageDown_.Get()}) {
        Listen(button);
        button->SetEnable(true);
    }
    history->SetVisible(true);
    return true;
}

bool CChatUI::BindChannelList() {
    UI::IGUIElement* channels = Top("ChannelSelectWin");
    if (!channels) return false;
    channelWindow_ = UI::ElementRef<UI::IGUIElement>(channels);
    for (size_t i = 0; i < 6; ++i) {
        if (!Child(channelEntries_[i], channels, kChannelEntryNames[i])) return false;
        Listen(channelEntries_[i].Get());
    }
    channels->SetTexture(nullptr);
    channels->SetVisible(false);
    return true;
}

bool CChatUI::BindPopMenu() {
    UI::IGUIElement* menu = Top("ChatPopMenu");
    if (!menu) return false;
    popMenu_ = UI::ElementRef<UI::IGUIElement>(menu);
    for (size_t i = 0; i < 7; ++i) {
        if (!Child(popEntries_[i], menu, kPopEntryNames[i])) return false;
        Listen(popEntries_[i].Get());
    }
    // Kept as top, bottom, left, right. ShowPopMenu and OnNameClicked derive the menu's size from
    // this copy, so it must be taken before the menu is first moved.
    const UI::GUIRect rect = menu->relativeRect;
    popMenuRect_[0] = rect.top;
    popMenuRect_[1] = rect.bottom;
    popMenuRect_[2] = rect.left;
    popMenuRect_[3] = rect.right;
    menu->SetTexture(nullptr);
    menu->SetEnable(false);
    menu->SetVisible(false);
    return true;
}

bool CChatUI::BindRecent() {
    UI::IGUIElement* recent = Top("RecentMessageWin");
    if (!recent) return false;
    recentWindow_ = UI::ElementRef<UI::IGUIElement>(recent);
    if (!Child(recentList_, recent, "RecentMessageListBox")) return false;
    recent->SetIgnoreMouse(true);
    recentList_.Get()->SetIgnoreMouse(true);
    recentList_.Get()->SetRowHeight(kLineHeight);
    Listen(recentList_.Get());
    recent->SetVisible(true);
    return true;
}

bool CChatUI::BindButtons() {
    UI::IGUIElement* buttons = Top("BtnWin");
    if (!buttons) return false;
    buttonWindow_ = UI::ElementRef<UI::IGUIElement>(buttons);
    if (!Child(jumpToNewest_, buttons, "HistoryMessageScroll") || !Child(winTopUp_, buttons, "WinTop_Up") ||
        !Child(winTopDown_, buttons, "WinTop_Down"))
        return false;
    for (UI::GUIButton* button : {jumpToNewest_.Get(), winTopUp_.Get(), winTopDown_.Get()}) Listen(button);
    buttons->SetVisible(true);
    buttons->SetEnable(false);
    return true;
}

// The names must follow the order of ColourIndex. The array is sized by kColours, so a new index
// without a name here would still compile and pass a null name to GetTemplate.
void CChatUI::TakeColours() {
    static constexpr const char* kColourTemplates[kColours] = {
        "T_GMColor",    "T_WhisperColor", "T_ToselfColor", "T_TeamColor",  "T_GuildColor",   "T_CampColor",
        "T_LocalColor", "T_WorldColor",   "T_SystemColor", "T_ItemsColor", "T_MonsterColor",
    };
    for (size_t i = 0; i < kColours; ++i) {
        // White stays in place for a channel whose template is not found.
        colours_[i] = Color(1.0f, 1.0f, 1.0f, 1.0f);
        if (const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate(kColourTemplates[i]))
            colours_[i] = look->fontColor;
    }
}

// popupName_ is left as it is, so GetPopupName still returns the last name after the menu has
// closed.
void CChatUI::HidePopupMenus() {
    if (UI::IGUIElement* menu = popMenu_.Get()) {
        menu->SetVisible(false);
        menu->SetEnable(false);
    }
    if (UI::IGUIElement* channels = channelWindow_.Get()) channels->SetVisible(false);
}

// Moves the menu without resizing it: with a saved rectangle of {100, 240, 50, 150} the size is
// 100 by 140, and a call with x = 300, y = 200 sets {200, 340, 300, 400}.
void CChatUI::ShowPopMenu(const std::wstring& name, float x, float y) {
    UI::IGUIElement* menu = popMenu_.Get();
    if (!menu) return;
    const float width = popMenuRect_[3] - popMenuRect_[2];
    const float height = popMenuRect_[1] - popMenuRect_[0];
    menu->SetRect(UI::GUIRect{y, y + height, x, x + width});
    popupName_ = name;
    const bool inGuild = MainPlayer && MainPlayer->consortia;
    // Entries 1, 3 and 4 are always enabled and 0, 2 and 5 never. The value for 6 is not used,
    // because the loop puts inGuild in its place: that entry needs the player's own guild.
    static constexpr bool kEnabled[7] = {false, true, false, true, true, false, true};
    for (size_t i = 0; i < 7; ++i)
        if (UI::GUIButton* entry = popEntries_[i].Get()) entry->SetEnable(i == 6 ? inGuild : kEnabled[i]);
    menu->SetEnable(true);
    menu->SetVisible(true);
    if (g_pGUIManager) g_pGUIManager->BringToTop(menu);
    menu->UpdateRenderBuffer();
}

// One savedColour_ serves all names, so the leave notice of one name has to come before the hover
// notice of the next. Leaving also undoes the colour set by a click, since the colour saved on
// entering is the one from before both.
void CChatUI::OnNameHovered(UI::IGUIElement* name, bool hovered) {
    if (name->IsTextEmpty()) return;
    if (hovered) savedColour_ = name->fontColor;
    name->SetFontColor(hovered ? kHoveredName : savedColour_);
    // Set again so that the name is drawn anew in its colour.
    const std::wstring text = name->GetText();
    // The text is a copy, so the pointer passed to SetText does not point into the element's own
    // text while that is replaced.
    name->SetText(text.c_str());
    g_nCursorKind = hovered ? 3 : 0;
    if (hovered) platform::SetCursor(g_hCursorHand);
}

// Returns true when a name was clicked, even if there is no menu to open. A click on an empty
// name, as on continuation lines, closes the open menus and returns false.
bool CChatUI::OnNameClicked(UI::IGUIElement* name) {
    UI::IGUIElement* menu = popMenu_.Get();
    if (name->IsTextEmpty()) {
        HidePopupMenus();
        return false;
    }
    const std::wstring text = name->GetText();
    name->SetFontColor(kMenuName);
    name->SetText(text.c_str());
    if (!menu) return true;
    // The menu's bottom-left corner goes beside the mouse.
    const float height = popMenuRect_[1] - popMenuRect_[0];
    // With the mouse at (401, 301) and both scales 1.25, the products 501.25 and 376.25 are cut to
    // 501 and 376, giving left = 521 and bottom = 366. ShowPopMenu wants the top edge, so a menu
    // 140 high is placed at y = 226.
    const float left = std::trunc(static_cast<float>(g_ptCursor.x) * g_fMouseScaleX) + 20.0f;
    const float bottom = std::trunc(static_cast<float>(g_ptCursor.y) * g_fMouseScaleY) - 10.0f;
    ShowPopMenu(text, left, bottom - height);
    return true;
}

// Brings the list and its hidden bar in line with historyTop_, which the callers set first. The
// bar gets a fraction, such as 52 / 61 = 0.85; the check for rows also prevents a division by
// zero.
void CChatUI::ScrollHistory() {
    UI::GUIListBox* list = historyList_.Get();
    if (!list) return;
    list->ScrollTo(historyTop_);
    const int32_t rows = list->GetItemCount();
    if (UI::GUIScrollBar* bar = list->GetScrollBar(); bar && rows > 0)
        bar->SetScrollPos(static_cast<float>(historyTop_) / static_cast<float>(rows));
}

// Moves by one row per click and sets historyLocked_, which PageDown or JumpToNewest clears again.
// At 1 or below the position becomes 1 and the lock is left unchanged.
void CChatUI::PageUp() {
    if (historyTop_ > 1) {
        --historyTop_;
        historyLocked_ = 1;
        if (UI::GUIButton* down = pageDown_.Get()) down->SetEnable(true);
        if (UI::GUIButton* jump = jumpToNewest_.Get()) jump->SetEnable(true);
    } else {
        historyTop_ = 1;
    }
    ScrollHistory();
}

void CChatUI::PageDown() {
    const UI::GUIListBox* list = historyList_.Get();
    const int32_t rows = list ? list->GetItemCount() : 0;
    // With 61 rows and 9 visible the last position is 52. A click at 51 moves to 52 and keeps the
    // lock; the next click finds no further row and releases it.
    if (historyTop_ < rows - visibleHistoryRows_)
        ++historyTop_;
    else
        historyLocked_ = 0;
    if (UI::GUIButton* up = pageUp_.Get()) up->SetEnable(true);
    ScrollHistory();
}

void CChatUI::JumpToNewest() {
    const UI::GUIListBox* list = historyList_.Get();
    const int32_t rows = list ? list->GetItemCount() : 0;
    historyLocked_ = 0;
    // 61 rows with 9 visible give 52. When the rows do not fill the view, 5 - 9 = -4 is stored and
    // the list is not scrolled; the next PageUp turns that into 1.
    historyTop_ = rows - visibleHistoryRows_;
    if (historyTop_ > 0) ScrollHistory();
    if (UI::GUIButton* up = pageUp_.Get()) up->SetEnable(true);
}

void CChatUI::OnReceiveSwitch(UI::GUICheckBox* box) {
    // The id must lie between 180013 and 180017, or the index leaves the table. AnswerNotices
    // registers this handler for exactly those five ids.
    const ReceiveSwitch& change = kSwitches[box->GetID() - kFirstSwitchId];
    const bool on = box->IsChecked();
    // Switching the team channel (bit 2) off turns 255 into 253, and switching it on gives 255
    // again. The casts bring the result back to a byte, since the operators work on int.
    receiveMask_ = on ? static_cast<uint8_t>(receiveMask_ | change.bit)
                      : static_cast<uint8_t>(receiveMask_ & ~change.bit);
    // The notice depends on the other window being there; the request goes out either way and
    // carries the whole mask, not just the changed bit.
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_OTHER, WindowText(on ? change.on : change.off));
    auto request = MakeRequest<MsgTalkChannel>(MSG_TALK_CHANNEL);
    request.mask = receiveMask_;
    SendRequest(request);
}

// An inert window takes no events at all. Keys and mouse go to OnInput, while GUI notices reach
// the handlers from AnswerNotices through the base class.
bool CChatUI::OnEvent(UI::GUIEvent* event) {
    if (!event || IsInert()) return false;
    if (event->type != UI::GUIEventGUI) return OnInput(*event);
    return GameWindowBase::OnEvent(event);
}

// Must run after the Bind methods, because the lists are read here; the handlers are attached to
// the lists before Init adds its rows.
void CChatUI::AnswerNotices() {
    AnswerInputNotices();
    AnswerMenuNotices();
    OnIds(kPageUpId, 1, UI::Clicked, [this](UI::GUIEvent&) {
        PageUp();
        return false;
    });
    OnIds(kPageDownId, 1, UI::Clicked, [this](UI::GUIEvent&) {
        PageDown();
        return false;
    });
    OnIds(kJumpToNewestId, 1, UI::Clicked, [this](UI::GUIEvent&) {
        JumpToNewest();
        return false;
    });
    // The names in the history's and the recent list's rows light up under the mouse and open
    // the menu on a click; a row's other texts do not take the mouse.
    for (UI::GUIListBox* list : {historyList_.Get(), recentList_.Get()}) {
        // Entering and leaving share one handler: the event's kind tells OnNameHovered whether to
        // light the name or give its colour back.
        for (const UI::GUIEventKind kind : {UI::Hovered, UI::Left})
            OnRowChildren(list, kind, [this](UI::GUIEvent& event) {
                if (event.caller->responseMouse) OnNameHovered(event.caller, event.guiKind == UI::Hovered);
                return false;
            });
        OnRowChildren(list, UI::TextClicked, [this](UI::GUIEvent& event) {
            return event.caller->responseMouse && OnNameClicked(event.caller);
        });
    }
    OnIds(kFirstSwitchId, 5, UI::CheckChanged, [this](UI::GUIEvent& event) {
        if (auto* box = dynamic_cast<UI::GUICheckBox*>(event.caller)) OnReceiveSwitch(box);
        return false;
    });
}
