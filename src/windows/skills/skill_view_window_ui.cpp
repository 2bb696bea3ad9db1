// The skill window's active list: its rows, the active skill tooltip, dragging a skill out and
// the window's own buttons.
#include "windows/skills/skill_view_window_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/color.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/hand_ui.h"
#include "windows/services/suspend_win.h"
#include "windows/skills/skill_description.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace {

// The longest skill name a row shows, in characters.
constexpr size_t kSkillRowNameChars = 260;
// The scale values both list panels are drawn with.
constexpr float kSkillPanelScaleX = 1.0f;
constexpr float kSkillPanelScaleY = 397.0f;

// Built on each call, so it follows the localization root in force at that moment.
std::string SkillWindowAtlas() { return sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo"; }

const Color kSkillRowWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Where a skill's tooltip is placed beside its point.
constexpr float kSkillTipWidth = 35.0f;
constexpr float kSkillTipHeight = 12.0f;

}  // namespace

// Gives an empty string when the table or the text is missing, so that callers can join the result
// without a check.
std::wstring SkillWindowText(const char* key) {
    const wchar_t* text = TextTable::Instance() ? TextTable::Instance()->GetMessage(key) : nullptr;
    return text ? text : L"";
}

// Each subscription turns one world event into a call of a method here. The handlers capture
// `this`, and skills_ keeps the subscriptions inside the window they call.
CSkillViewWindowUI::CSkillViewWindowUI()
    : skills_{WorldEvents().Subscribe<PassivesCleared>([this](const PassivesCleared& cleared) {
                  SelectTab(cleared.playerClass, cleared.skillPoints);
                  ClearPassiveSkills();
              }),
              WorldEvents().Subscribe<PassiveListed>(
                  [this](const PassiveListed& listed) { AddSkill(listed.entry); }),
              WorldEvents().Subscribe<ActivesCleared>([this](const ActivesCleared&) { ClearActiveSkills(); }),
              WorldEvents().Subscribe<ActiveListed>(
                  [this](const ActiveListed& listed) { CreateSkillLabels(listed.entry); }),
              WorldEvents().Subscribe<SkillPointsChanged>(
                  [this](const SkillPointsChanged& changed) { SetSkillPoints(changed.points); }),
              WorldEvents().Subscribe<PassiveLevelChanged>([this](const PassiveLevelChanged& changed) {
                  SetSkillLevel(changed.nodeId, changed.level, changed.cost, changed.points);
              }),
              WorldEvents().Subscribe<LearnSucceeded>(
                  [this](const LearnSucceeded& learnt) { OnSkillLearned(learnt.skillId); })} {}

// A table set on the window goes before the shared one. Both may be null, which SkillLevelLine
// tests for.
sbase::CIni* CSkillViewWindowUI::MagicTable() const { return magicTable_ ? magicTable_ : g_pMagicIni; }

sbase::CIni* CSkillViewWindowUI::StateTable() const { return stateTable_ ? stateTable_ : g_pStatusIni; }

// Finds the elements first, then prepares them, and connects the notices last. Past the IsInert
// test the frame, bar, list and panels are used without further null checks, so looking up another
// required element belongs above that test.
bool CSkillViewWindowUI::Init() {
    // Read before the layout, so the tree data is there even when the layout does not load.
    tree_ = LoadSkillTree();
    if (!LoadLayout("SkillViewUI.xml", kFrame)) return false;
    UI::IGUIElement* frame = GetFrame();
    UI::GUITabBar* bar = Require(tabBar_, kTabBar);
    UI::IGUIElement* panel = bar ? bar->GetChildById(kListPanel, true) : nullptr;
    list_ = UI::ElementRef<UI::GUIListBox>(bar ? dynamic_cast<UI::GUIListBox*>(bar->GetChildById(kList, true))
                                               : nullptr);
    // The second search goes through Require, like those for the other elements the window cannot
    // do without.
    if (!list_) Require(list_, kList);
    Require(pointsText_, kPointsText);
    UI::IGUIElement* treeBackdrop = g_pGUIManager->GetElementById(kTreeBackdrop, true);
    UI::IGUIElement* treePanel = g_pGUIManager->GetElementById(kTreePanel, true);
    UI::IGUIElement* decorA = frame ? frame->GetChildById(kDecorA, true) : nullptr;
    UI::IGUIElement* decorB = frame ? frame->GetChildById(kDecorB, true) : nullptr;
    // Hands Require the id of the first element that is missing, in the order tested; the
    // reference it fills is not used afterwards.
    if (!panel || !treeBackdrop || !treePanel || !decorA || !decorB) {
        UI::ElementRef<UI::IGUIElement> missing;
        Require(missing, !panel          ? kListPanel
                         : !treeBackdrop ? kTreeBackdrop
                         : !treePanel    ? kTreePanel
                         : !decorA       ? kDecorA
                                         : kDecorB);
    }
    if (IsInert()) return false;

    frame->SetVisible(false);
    bar->SetTexture(nullptr);
    bar->SetActiveTab(0);
    UI::GUIListBox* list = list_.Get();
    list->SetTexture(nullptr);
    if (UI::GUIScrollBar* scroll = list->GetScrollBar()) {
        scroll->SetTexture(nullptr);
        if (UI::GUIButton* thumb = scroll->GetThumb()) thumb->SetVisible(true);
        scroll->SetScrollPos(0.0f);
        scroll->SetIgnoreMouse(true);
    }
    list->SetActive(0);
    panel->OnScale(kSkillPanelScaleX, kSkillPanelScaleY);
    panel->SetVisible(true);
    treeBackdrop->SetTexture(nullptr);
    if (UI::IGUIElement* child = treeBackdrop->GetChild(0)) child->SetTexture(nullptr);
    treeBackdrop->Update();
    treePanel->OnScale(kSkillPanelScaleX, kSkillPanelScaleY);
    decorA->SetIgnoreMouse(true);
    decorB->SetIgnoreMouse(true);
    // Stands until ShowPointsText first writes a number.
    ShowPointsTextAs(SkillWindowText("ZeroPoint"));

    // An empty pages_ does not stop Init: HideTree, SelectTab and Refresh then simply find no page
    // to work on. Pages that were built stay hidden until SelectTab chooses one.
    LoadTreePages();
    HideTree();
    frame->GetTopLevel()->UpdateRenderBuffer();
    if (auto* window = dynamic_cast<UI::IGUIWindow*>(frame)) window->SetUseEsc(true);
    treeBackdrop->UpdateAbsoluteRect();
    AnswerNotices();
    return true;
}

void CSkillViewWindowUI::ShowPointsTextAs(const std::wstring& text) {
    if (UI::GUIText* points = pointsText_.Get()) points->SetText(text.c_str());
}

// Rows and entries go together because the row index is the key of active_. selectedRow_ is reset
// as the row it named is gone.
void CSkillViewWindowUI::ClearActiveSkills() {
    active_.clear();
    selectedRow_ = -1;
    if (UI::GUIListBox* list = list_.Get()) list->Clear();
}

// Builds one list row and stores the entry under the row's index, which is how hovering and
// dragging get from a row back to its skill. The entry is moved into active_ last, because its
// icon and name are still read while the row is built.
void CSkillViewWindowUI::CreateSkillLabels(ActiveSkillEntry entry) {
    // Skills from kFirstHiddenSkill upwards get neither a row nor an entry, so FindActive does not
    // find them and they have no tooltip.
    if (entry.skillId >= kFirstHiddenSkill) return;
    UI::GUIListBox* list = list_.Get();
    if (IsInert() || !list) {
        // Without the list the entry still serves the tooltips the bars ask for.
        active_[static_cast<int32_t>(active_.size())] = std::move(entry);
        return;
    }
    // Taken before AddItem, the count is the index of the row about to be added: with 4 rows
    // present the new one is 4.
    const int32_t index = list->GetItemCount();
    UI::GUIListItem* row = list->AddItem();
    // Without a row no entry is stored either, which keeps the keys of active_ in step with the
    // rows.
    if (!row) return;
    const std::string atlas = SkillWindowAtlas();
    row->Create(atlas.c_str(), nullptr);
    row->SetTexturePos(509.0f, 968.0f);

    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_Skillname");
    UI::GUIFont* font = look ? look->GetFont() : nullptr;

    // GUIRect takes top, bottom, left and right, so this box is 46 high and 189 wide.
    UI::GUIWindow* box = g_pGUIManager->AddWindow(UI::GUIRect{5.0f, 51.0f, 5.0f, 194.0f}, false, 0, row, -1);
    box->CreateFrame(atlas.c_str(), 9, 9, font, kSkillRowWhite);
    // The nine cells frame the tooltip's pieces with a pixel of margin, so each one goes to the
    // piece that it frames: the corners' squares to the corners, the edges' strips to the edges.
    // Taken in turn they would put a strip of an edge in each corner, stray specks on every row.
    static constexpr std::pair<int32_t, std::pair<float, float>> kPieces[] = {
        {UI::IGUIWindow::FrameTopLeft, {109.0f, 203.0f}},
        {UI::IGUIWindow::FrameTopRight, {119.0f, 203.0f}},
        {UI::IGUIWindow::FrameBottomLeft, {109.0f, 213.0f}},
        {UI::IGUIWindow::FrameBottomRight, {119.0f, 213.0f}},
        {UI::IGUIWindow::FrameTop, {130.0f, 204.0f}},
        {UI::IGUIWindow::FrameBottom, {130.0f, 214.0f}},
        {UI::IGUIWindow::FrameLeft, {109.0f, 224.0f}},
        {UI::IGUIWindow::FrameRight, {119.0f, 224.0f}},
        {UI::IGUIWindow::FrameBody, {115.0f, 209.0f}},
    };
    for (const auto& [piece, cell] : kPieces)
        if (UI::GUIText* image = box->GetFramePiece(piece)) image->SetTexturePos(cell.first, cell.second);
    box->SetEnable(false);
    if (UI::GUIButton* close = box->GetCloseButton()) close->SetVisible(false);

    UI::GUIButton* button = g_pGUIManager->AddButton(UI::GUIRect{7.0f, 49.0f, 7.0f, 49.0f}, row, -1);
    button->Create(atlas.c_str(), font, kSkillRowWhite);
    button->SetTexturePos(0.0f, 540.0f);

    // The corner is fixed at 10, 10 and the size comes from the entry, height in the first pair
    // and width in the second: an icon 32 high and 30 wide gives {10, 42, 10, 40}.
    UI::GUIText* icon =
        g_pGUIManager->AddText(UI::GUIRect{10.0f, 10.0f + static_cast<float>(entry.iconHeight), 10.0f,
                                           10.0f + static_cast<float>(entry.iconWidth)},
                               row, -1);
    // The magic table names the icon sheet from the interface's texture folder, as item data
    // does ("Icon\\skill.rvo").
    std::string iconFile = sbase::GetLocalizationRoot() + "/UI/Texture/" + entry.iconFile;
    // The table's backslashes become the forward slashes the rest of the path uses.
    std::replace(iconFile.begin(), iconFile.end(), '\\', '/');
    icon->Create(iconFile.c_str(), font, kSkillRowWhite);
    icon->SetTexturePos(static_cast<float>(entry.iconX), static_cast<float>(entry.iconY));
    icon->SetIgnoreMouse(true);

    UI::GUIText* name = g_pGUIManager->AddText(UI::GUIRect{17.0f, 37.0f, 60.0f, 180.0f}, row, -1);
    name->Create(atlas.c_str(), font, kSkillRowWhite);
    name->SetTexturePos(710.0f, 832.0f);
    // The cut comes after the conversion, so the limit counts wide characters and not the bytes of
    // the code-page text.
    std::wstring shown = platform::AnsiToWideText(entry.name);
    if (shown.size() > kSkillRowNameChars) shown.resize(kSkillRowNameChars);
    name->SetText(shown.c_str());
    name->SetIgnoreMouse(true);
    name->SetTexture(nullptr);

    active_[index] = std::move(entry);
    list->ScrollTo(0);
    GetFrame()->GetTopLevel()->UpdateRenderBuffer();
    if (UI::GUITabBar* bar = tabBar_.Get()) bar->SetActiveTab(bar->GetActiveTab());
}

// A search through the entries, since active_ is keyed by row and not by skill. The pointer
// belongs to active_ and must not be kept past ClearActiveSkills.
const ActiveSkillEntry* CSkillViewWindowUI::FindActive(int32_t skillId) const {
    for (const auto& [row, entry] : active_)
        if (entry.skillId == skillId) return &entry;
    return nullptr;
}

// The highest level is counted rather than read: it is the number of skill sections that share
// this skill's Kind. With sections 101, 102 and 103 of one Kind and an entry at level 2 the line
// shows 2/3. The whole table is walked on each call.
std::wstring CSkillViewWindowUI::SkillLevelLine(const ActiveSkillEntry& entry) const {
    sbase::CIni* magic = MagicTable();
    const std::string section = std::to_string(entry.skillId);
    int32_t maximum = 0;
    if (magic) {
        const int32_t kind = magic->GetInt(section.c_str(), "Kind");
        for (const std::string& name : magic->SectionNames()) {
            // Only skill sections count: their names are plain decimal ids.
            if (name.empty() ||
                !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            if (magic->GetInt(name.c_str(), "Kind") == kind) ++maximum;
        }
    }
    // The MP value is shown as the table's own text and is not turned into a number.
    const std::wstring mp =
        platform::AnsiToWideText(magic ? magic->GetString(section.c_str(), "MP") : "NULL") + L"MP";
    std::wstring line = SkillWindowText("Level") + std::to_wstring(entry.level) + L"/" +
                        std::to_wstring(maximum) + L"   " + SkillWindowText("SkillMPConsume") + mp;
    // The extra words appear only when a table is there and the time reads as exactly 0.
    if (magic && magic->GetFloat(section.c_str(), "IntonateTime") == 0.0f)
        line += L" " + SkillWindowText("NoCoolTime");
    return line;
}

// Builds the tip from three lines: name, level and cost, and the expanded description. A skill
// that is not in active_ shows nothing.
void CSkillViewWindowUI::ShowSkillTip(int32_t skillId, int32_t x, int32_t y) {
    CSuspendWin* tip = CSuspendWin::Find();
    if (!tip) return;
    // A tip already on show is left alone, since the lines added below would join those it has.
    if (const UI::GUIWindow* window = tip->GetWindow(); window && window->visible) return;
    const ActiveSkillEntry* entry = FindActive(skillId);
    if (!entry) return;
    tip->AddLine(platform::AnsiToWideText(entry->name).c_str());
    tip->AddLine(SkillLevelLine(*entry).c_str());
    tip->AddLine(ExpandSkillDescription(entry->description, skillId, MagicTable(), StateTable()).c_str());
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    // The point becomes the top left corner, in GUIRect's order of top, bottom, left, right: x 100
    // and y 50 give {50, 62, 100, 135}.
    tip->ShowAt(true, UI::GUIRect{top, top + kSkillTipHeight, left, left + kSkillTipWidth});
}

// The notice needs the skill's name, which comes from active_, so a skill that is not listed there
// yet gives no notice.
void CSkillViewWindowUI::OnSkillLearned(int32_t skillId) {
    CSpecialMsgUI* notices = CSpecialMsgUI::Find();
    if (!notices) return;
    for (const auto& [row, entry] : active_) {
        if (entry.skillId != skillId) continue;
        const std::wstring text = SkillWindowText("YouHaveLearned") + platform::AnsiToWideText(entry.name);
        notices->AddMessage(PERSONAL_MSG_OTHER, text.c_str());
    }
}

void CSkillViewWindowUI::SetSkillPoints(int32_t points) {
    skillPoints_ = points;
    ShowPointsText();
}

void CSkillViewWindowUI::ShowPointsText() {
    ShowPointsTextAs(std::to_wstring(skillPoints_) + L" " + SkillWindowText("Point"));
}

// Climbs one level at most: a row or a direct child of a row gives the row's index, while anything
// deeper or outside the list gives -1. The index is also the key of active_.
int32_t CSkillViewWindowUI::RowOf(const UI::IGUIElement* element) const {
    const UI::GUIListBox* list = list_.Get();
    if (!list || !element) return -1;
    const UI::IGUIElement* row = element->parent == list ? element : element->parent;
    if (!row || row->parent != list) return -1;
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItem(i) == row) return i;
    return -1;
}

// Moves the list by whole rows through the scroll bar's position, which runs from 0 to 1. With 12
// items and 5 visible rows the range is 7, so one row down from 3/7 sets 4/7. At either end the
// clamp leaves the position where it is.
void CSkillViewWindowUI::ScrollList(int32_t rows) {
    UI::GUIListBox* list = list_.Get();
    UI::GUIScrollBar* scroll = list ? list->GetScrollBar() : nullptr;
    if (!scroll) return;
    const int32_t range = std::max(0, list->GetItemCount() - list->GetVisibleRows());
    // With every row in view there is nothing to scroll, and the division below would be by 0.
    if (range == 0) return;
    // Rounded rather than cut, because 3/7 times 7 in floats may come out just under 3 and would
    // then lose a row.
    const int32_t first =
        static_cast<int32_t>(std::lround(scroll->GetScrollPos() * static_cast<float>(range)));
    const int32_t next = std::clamp(first + rows, 0, range);
    // Setting the position tells the list, which scrolls to the row.
    scroll->SetScrollPos(static_cast<float>(next) / static_cast<float>(range));
}

// Connects the window's notices to its methods. Init calls it last, when the list and the frame it
// binds to have been found.
void CSkillViewWindowUI::AnswerNotices() {
    UI::GUIListBox* list = list_.Get();
    // A row tells of the mouse itself or through the texts and pictures inside it.
    const Handler rowHovered = [this](UI::GUIEvent& event) {
        const int32_t row = RowOf(event.caller);
        if (row < 0)
            HoverNode(event.caller);
        else
            ShowRowTip(row);
        return false;
    };
    OnRows(list, UI::Hovered, rowHovered);
    OnRowChildren(list, UI::Hovered, rowHovered);
    OnIds(kFrame + 1, 9999, UI::Hovered, [this](UI::GUIEvent& event) {
        HoverNode(event.caller);
        return false;
    });
    // Forgetting the node along with the tip keeps a later SetSkillLevel from bringing the tip
    // back.
    OnAny(UI::Left, [this](UI::GUIEvent&) {
        tipNode_ = -1;
        if (CSuspendWin* tip = CSuspendWin::Find()) tip->Clear();
        return false;
    });
    // The two arrow buttons move the list by one row, up with -1 and down with 1.
    OnIds(kScrollUp, 1, UI::Clicked, [this](UI::GUIEvent&) {
        ScrollList(-1);
        return false;
    });
    OnIds(kScrollDown, 1, UI::Clicked, [this](UI::GUIEvent&) {
        ScrollList(1);
        return false;
    });
    // The tree's nodes are those of the page shown, which changes with the tab: the node is
    // looked for at the click.
    OnAny(UI::Clicked, [this](UI::GUIEvent& event) {
        const int32_t node = NodeOf(event.caller, true);
        if (node >= 0) RequestUpgrade(static_cast<size_t>(node));
        return false;
    });
    OnRowChildren(list, UI::DragBegin, [this](UI::GUIEvent& event) { return DragRow(event.caller); });
    // The row is asked of the list itself, not worked out from the element that sent the notice.
    OnAny(UI::ItemClicked, [this](UI::GUIEvent&) {
        if (const UI::GUIListBox* shown = list_.Get()) selectedRow_ = shown->GetActive();
        return false;
    });
    OnElement(GetFrame(), UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return false;
    });
}

void CSkillViewWindowUI::ShowRowTip(int32_t row) {
    auto found = active_.find(row);
    if (found == active_.end()) return;
    // The tip now belongs to a row. With the old node kept, the next SetSkillLevel would put that
    // node's tip in its place.
    tipNode_ = -1;
    const UI::GUIRect at = list_.Get()->GetItem(row)->GetAbsoluteRect();
    // The tip's point lies 10 right of and 9 below the row's corner: a row at left 200, top 300
    // gives 210, 309.
    ShowSkillTip(found->second.skillId, static_cast<int32_t>(at.left) + 10, static_cast<int32_t>(at.top) + 9);
}

// Accepts the ids from kFrame + 1 to kFrame + 9999. The test is needed here because the row
// handler also passes on its caller, without looking at the id.
void CSkillViewWindowUI::HoverNode(UI::IGUIElement* element) {
    if (element->id <= kFrame || element->id >= kFrame + 10000) return;
    const int32_t node = NodeOf(element, false);
    if (node >= 0) ShowNodeTip(static_cast<size_t>(node));
}

// Starts dragging the skill of the row the element belongs to. An element outside the rows gives
// row -1, which is no key of active_, so the answer is false. With a row found the answer is true
// even when there is no hand to take the skill.
bool CSkillViewWindowUI::DragRow(UI::IGUIElement* element) {
    const int32_t row = RowOf(element);
    auto found = active_.find(row);
    if (found == active_.end()) return false;
    // The dragged row becomes the active one before the hand is looked for, so it is marked in
    // either case.
    list_.Get()->SetActive(row);
    HandUI* hand = HandUI::Find();
    if (!hand) return true;
    hand->PickShortcut(-1, -1, found->second.skillId);
    if (UI::GUIText* picture = hand->GetPicture()) {
        // The picture's rectangle is relative to its parent, so the parent's corner is taken off
        // the element's absolute place: an element at left 300 under a parent at left 250 starts
        // at 50. The picture thus begins the drag exactly over the element; without a parent the
        // absolute place is used.
        const UI::GUIRect origin = picture->parent ? picture->parent->GetAbsoluteRect() : UI::GUIRect{};
        UI::GUIRect rect = element->GetAbsoluteRect();
        rect.Offset(-origin.left, -origin.top);
        picture->SetBaseRect(rect);
        picture->SetRect(rect);
    }
    return true;
}
