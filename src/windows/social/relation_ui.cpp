/*
 * Builds the relation window from its layout and keeps its friend, enemy and dungeon-team rows in
 * step with the world's events. An event reaches an OnRelationsChanged overload or a dungeon-team
 * method, which clears or adds rows and then brings the list up to date once through RowsAdded. A
 * hidden window gets no such rows: Show calls Refresh, which reads the friends and enemies from
 * the player and the dungeon team from repMembers_. Init finds and binds the elements; afterwards
 * buttons and texts are reached by id through Element.
 */
#include "windows/social/relation_ui.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/social/prentice.h"
#include "windows/social/relation_rows.h"
#include "world/player.h"

extern HWND g_hMainWnd;

namespace {

// Every page of the layout can be chosen: friends, enemies, master and apprentice, the dungeon
// team and the guild page, whose appoint and disband buttons act nowhere else.
constexpr int32_t kChosenTabs = 5;
// Init sets tab slots 0 to 5; slot 5 is past the five chosen ones (5 < 5 fails), so it is
// disabled.
constexpr int32_t kTabSlots = 6;
constexpr float kTitleRuleWidth = 268.0f;
constexpr float kFriendBackHeight = 389.0f;
constexpr float kListBackHeight = 380.0f;
constexpr float kLabelWidth = 146.0f;
constexpr std::array kGuildTexts{120329, 120330, 120331, 120332, 120333, 120334};

// An element is not within itself, and one detached from the tree runs out of parents and gives
// false.
bool IsWithin(const UI::IGUIElement* element, const UI::IGUIElement* ancestor) {
    for (const UI::IGUIElement* e = element->parent; e; e = e->parent)
        if (e == ancestor) return true;
    return false;
}

std::string EntryName(const MemberEntry& member) { return RepMemberName(member); }

}  // namespace

CRelationUI::CRelationUI()
    : team_(WorldEvents().Subscribe<DungeonTeamListed>([this](const DungeonTeamListed& change) {
          // A listed team replaces the kept one, and AddRepMembers only appends, so the old
          // entries go first. Invitees follow the members: a name in both gets the member's row,
          // because AddRow refuses a second row for a name.
          ClearRepMembers();
          std::vector<MemberEntry> listed = change.team.members;
          for (const auto& invitee : change.team.invitees) listed.push_back(invitee.second);
          AddRepMembers(listed);
      })),
      invitee_(WorldEvents().Subscribe<DungeonInviteeAdded>(
          [this](const DungeonInviteeAdded& added) { AddRepMember(added.invitee); })),
      led_(WorldEvents().Subscribe<DungeonTeamLed>(
          [this](const DungeonTeamLed&) { UpdateRepLeaderButtons(true); })),
      teamEnded_(
          WorldEvents().Subscribe<DungeonTeamEnded>([this](const DungeonTeamEnded&) { ClearRepMembers(); })),
      relationsTold_(WorldEvents().Subscribe<RelationsChanged>([this](const RelationsChanged& change) {
          std::visit([this](const auto& told) { OnRelationsChanged(told); }, change);
      })) {}

const RelationLists& CRelationUI::Lists() const {
    static const RelationLists none;
    return player_ != nullptr ? player_->relations : none;
}

// The rows keep the order in which the list came, while Refresh sorts through ShownOrder. The old
// selection goes with the old rows, so the buttons that act on one are disabled.
void CRelationUI::OnRelationsChanged(const FriendsListed& change) {
    ListRows(friendRows_, change.friends, AddFriendRow);
    DisableFriendSelectionButtons();
}

void CRelationUI::OnRelationsChanged(const EnemiesListed& change) {
    ListRows(enemyRows_, change.enemies, AddEnemyRow);
    DisableEnemySelectionButtons();
}

void CRelationUI::OnRelationsChanged(const FriendAdded& change) {
    ShowRow(friendRows_, RelationName(change.record),
            [&](UI::GUIListBox* box) { AddFriendRow(box, change.record); });
}

void CRelationUI::OnRelationsChanged(const EnemyAdded& change) {
    ShowRow(enemyRows_, RelationName(change.record),
            [&](UI::GUIListBox* box) { AddEnemyRow(box, change.record); });
}

// Clears before asking whether the window shows, so a hidden window keeps no outdated rows;
// Refresh builds them on the next show. The list is laid out once, after the last row.
void CRelationUI::ListRows(RelationRowList& rows, const std::vector<RelationRecord>& records,
                           void (*add)(UI::GUIListBox*, const RelationRecord&)) {
    rows.Clear();
    if (!IsShown()) return;
    bool added = false;
    // The |= calls AddRow for each record; a short-circuiting || would stop after the first row
    // added. Of two records with one name, the first gets the row.
    for (const RelationRecord& record : records)
        added |= AddRow(rows, RelationName(record), [&](UI::GUIListBox* box) { add(box, record); });
    if (added) RowsAdded(rows);
}

bool CRelationUI::Init() {
    if (!LoadLayout("Relation.xml", kWindowId)) return false;
    UI::IGUIElement* window = GetFrame();
    UI::ElementRef<UI::IGUIElement> rule, friendBack, enemyBack, repBack;
    UI::ElementRef<UI::GUIListBox> friendList, enemyList, repList;
    Require(rule, "FMid");
    UI::GUITabBar* tabs = Require(tabs_, kTabBar);
    Require(friendList, kFriendList);
    Require(friendBack, 120309);
    Require(enemyList, kEnemyList);
    Require(enemyBack, 120395);
    Require(repList, kRepList);
    Require(repBack, 450101);
    Require(guildList_, kGuildList);
    Require(dutyMenu_, kDutyMenu);
    RequireNameBox(friendBox_, "FriendNameBox", "InputEdtText", 120502);
    RequireNameBox(enemyBox_, "EnemyNameBox", "InputEdtText1", 120902);
    RequireNameBox(repInviteBox_, "RepInviteBox", "InputEdtText1", 450202);
    RequireTop(repRemoveBox_, "RepRemoveBox");
    RequireTop(promptBox_, "RelationPrompt");
    Require(promptName_, promptBox_.Get(), "PromptName");
    // A failed Require does not stop the calls after it; this one test ends Init before the lines
    // below use the elements without checking for null.
    if (IsInert()) return false;

    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) {
            close->SetVisible(true);
            close->SetEnable(true);
        }
    window->SetEnable(true);
    rule.Get()->OnScale(kTitleRuleWidth, 1.0f);
    tabs->SetVisible(true);
    for (int32_t tab = 0; tab < kTabSlots; ++tab) tabs->SetTabEnabled(tab, tab < kChosenTabs);
    friendList.Get()->SetVisible(true);
    friendBack.Get()->OnScale(1.0f, kFriendBackHeight);
    enemyList.Get()->SetTexture(nullptr);
    enemyBack.Get()->OnScale(1.0f, kListBackHeight);
    repList.Get()->SetVisible(true);
    repList.Get()->SetTexture(nullptr);
    repBack.Get()->OnScale(1.0f, kListBackHeight);
    guildList_.Get()->SetVisible(true);
    for (int32_t id : kGuildTexts)
        if (UI::IGUIElement* text = Element(id)) text->SetTexture(nullptr);
    // Each row list needs its box before BindRows, which hangs the row handlers on Box().
    friendRows_.Bind(friendList.Get());
    enemyRows_.Bind(enemyList.Get());
    repRows_.Bind(repList.Get());
    guildRows_.Bind(guildList_.Get());
    // Their rows' clicks come here.
    for (UI::IGUIElement* list : {friendList.Get(), enemyList.Get(), repList.Get(), guildList_.Get()})
        Listen(list);
    BindRows();
    SetEnabled({kDeleteFriend, kWhisperFriend, kTeamFriend, kDeleteEnemy}, false);
    SetEnabled(kRepRemove, true);
    if (auto* menu = dynamic_cast<UI::IGUIWindow*>(dutyMenu_.Get()))
        if (UI::GUIButton* close = menu->GetCloseButton()) {
            close->SetVisible(false);
            close->SetEnable(false);
        }
    dutyMenu_.Get()->SetVisible(false);
    dutyMenu_.Get()->SetEnable(false);
    for (UI::IGUIElement* box : {friendBox_.box.Get(), enemyBox_.box.Get(), repInviteBox_.box.Get(),
                                 repRemoveBox_.Get(), promptBox_.Get()})
        SetUpBox(box);
    // Needs the boxes found above, since many of the clicked buttons lie in them and not in the
    // window itself.
    BindClicks();
    RefreshGuildInfo();
    window->UpdateRenderBuffer();
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window)) frame->SetUseEsc(true);
    window->SetVisible(false);
    return true;
}

bool CRelationUI::RequireNameBox(NameBox& box, const char* boxName, const char* labelName, int32_t editId) {
    UI::IGUIElement* frame = RequireTop(box.box, boxName);
    UI::IGUIElement* label = Require(box.label, frame, labelName);
    UI::IGUIElement* edit = frame ? frame->GetChildById(editId, true) : nullptr;
    box.edit = UI::ElementRef<UI::GUIEdit>(dynamic_cast<UI::GUIEdit*>(edit));
    if (!box.edit) return Require(box.edit, editId) != nullptr;
    if (label) {
        label->OnScale(kLabelWidth, 1.0f);
        // The layout lays the label out one pixel wide, a character a line: it is laid out again
        // at the width it now has.
        label->SetTextRect(label->GetAbsoluteRect());
        label->SetText(label->GetText().c_str());
    }
    box.edit.Get()->SetTexture(nullptr);
    box.edit.Get()->SetClipboardWindow(g_hMainWnd);
    return true;
}

// The box is hidden but enabled, so opening it later only takes making it visible. Its own buttons
// are the way out, as the close button is hidden.
void CRelationUI::SetUpBox(UI::IGUIElement* box) {
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(box))
        if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
    box->SetVisible(false);
    box->SetEnable(true);
}

// The base comes first because Refresh builds rows only when IsShown is true. Hiding leaves the
// rows standing until the next rebuild.
void CRelationUI::Show(bool show) {
    GameWindowBase::Show(show);
    if (!show) return;
    Refresh();
    if (CPrentice* page = CPrentice::Find(); page && page->IsReady()) page->SendListRequest();
}

// Row and name are added together, so that a row's place in the box matches its place among the
// names.
template <class Build>
bool CRelationUI::AddRow(RelationRowList& rows, const std::string& name, Build build) {
    if (rows.Has(name)) return false;
    build(rows.Box());
    rows.Append(name);
    return true;
}

// Done once after a batch and not after each AddRow: it drops the selection, scrolls to the top
// and redraws the whole window.
void CRelationUI::RowsAdded(RelationRowList& rows) {
    rows.SetActive(-1);
    if (UI::GUIListBox* box = rows.Box()) box->ScrollTo(0);
    if (UI::IGUIElement* window = GetFrame()) window->UpdateRenderBuffer();
    if (UI::GUITabBar* tabs = tabs_.Get()) tabs->SetActiveTab(tabs->GetActiveTab());
}

// True does not mean that a row was added: a hidden window gives true as well, its rows being left
// to Refresh. Only a name that already has a row gives false.
template <class Build>
bool CRelationUI::ShowRow(RelationRowList& rows, const std::string& name, Build build) {
    if (!IsShown()) return true;
    if (!AddRow(rows, name, build)) return false;
    RowsAdded(rows);
    return true;
}

// Entries are kept before the window is looked at, so those arriving while it is hidden are there
// for Refresh. kept and entries must be two vectors, since insert cannot take a range of the
// vector it grows.
template <class Entry, class Add>
void CRelationUI::ShowRows(std::vector<Entry>& kept, RelationRowList& rows, const std::vector<Entry>& entries,
                           Add add) {
    kept.insert(kept.end(), entries.begin(), entries.end());
    if (!IsShown()) return;
    bool added = false;
    for (const Entry& entry : entries)
        added |= AddRow(rows, EntryName(entry), [&](UI::GUIListBox* box) { add(box, entry); });
    if (added) RowsAdded(rows);
}

// The entry is kept even when the result is false, so one name can have several entries but one
// row.
bool CRelationUI::AddRepMember(const MemberEntry& entry) {
    repMembers_.push_back(entry);
    return ShowRow(repRows_, RepMemberName(entry), [&](UI::GUIListBox* box) { AddRepRow(box, entry); });
}

void CRelationUI::AddRepMembers(const std::vector<MemberEntry>& entries) {
    ShowRows(repMembers_, repRows_, entries,
             [](UI::GUIListBox* box, const MemberEntry& member) { AddRepRow(box, member); });
}

void CRelationUI::ClearRepMembers() {
    repMembers_.clear();
    repRows_.Clear();
    UpdateRepLeaderButtons(IsRepLeader());
}

// The field is what AreRepLeaderButtonsEnabled answers. OnRepRowClicked changes the buttons
// without it, so the two can differ after a click.
void CRelationUI::UpdateRepLeaderButtons(bool leader) {
    repLeaderButtons_ = leader;
    SetEnabled({kRepInvite, kRepRemove}, leader);
}

bool CRelationUI::IsRepLeader() const { return player_ != nullptr && player_->dungeonTeam.leader != 0; }

std::vector<std::string> CRelationUI::GetRepMembers() const {
    std::vector<std::string> names;
    for (const MemberEntry& entry : repMembers_) names.push_back(RepMemberName(entry));
    return names;
}

void CRelationUI::Refresh() {
    // Each list is rebuilt whole, as it arrives from the server: laid out and drawn once.
    ListRows(friendRows_, ShownOrder(Lists().friends), AddFriendRow);
    DisableFriendSelectionButtons();
    ListRows(enemyRows_, ShownOrder(Lists().enemies), AddEnemyRow);
    DisableEnemySelectionButtons();

    // Taken out first, because ClearRepMembers empties repMembers_ and AddRepMembers fills it
    // again in the new order.
    std::vector<MemberEntry> members = std::move(repMembers_);
    ClearRepMembers();
    std::vector<MemberEntry> ordered;
    // Online 10, offline 30, online 20 and invited 40 come out as levels 20, 10, 30, 40: each pass
    // copies one state and sorts only what it copied. A further state would need its place here,
    // or its entries would be dropped.
    for (uint8_t state : {RepMemberInfo::kOnline, RepMemberInfo::kOffline, RepMemberInfo::kInvited}) {
        // A position, not an iterator, because copying can move the vector's storage. In that
        // example it is 0, 2 and 3.
        const auto first = static_cast<std::ptrdiff_t>(ordered.size());
        std::copy_if(members.begin(), members.end(), std::back_inserter(ordered),
                     [state](const MemberEntry& m) { return ReadRepMember(m).state == state; });
        std::stable_sort(ordered.begin() + first, ordered.end(),
                         [](const MemberEntry& a, const MemberEntry& b) {
                             return ReadRepMember(a).level > ReadRepMember(b).level;
                         });
    }
    AddRepMembers(ordered);
    UpdateRepLeaderButtons(IsRepLeader());
    FillGuildPage();
}

void CRelationUI::DisableFriendSelectionButtons() {
    friendSelectionButtons_ = false;
    SetEnabled({kDeleteFriend, kWhisperFriend, kTeamFriend}, false);
}

void CRelationUI::DisableEnemySelectionButtons() {
    enemySelectionButtons_ = false;
    SetEnabled(kDeleteEnemy, false);
}

// The delete button answers for all three: a row click enables it for any friend, the other two
// only for one who is online.
bool CRelationUI::AreFriendSelectionButtonsEnabled() const {
    return GetFrame() ? IsEnabled(kDeleteFriend) : friendSelectionButtons_;
}

bool CRelationUI::AreEnemySelectionButtonsEnabled() const {
    return GetFrame() ? IsEnabled(kDeleteEnemy) : enemySelectionButtons_;
}

std::string CRelationUI::TakeSelected(RelationRowList& rows) { return rows.TakeSelected(); }

// The friend leaves the player's record along with the row, or the next Refresh would list him
// again. Without an active row nothing is removed.
std::string CRelationUI::TakeSelectedFriend() {
    std::string name = TakeSelected(friendRows_);
    if (!name.empty() && player_ != nullptr) RelationLists::Remove(player_->relations.friends, name);
    return name;
}

std::string CRelationUI::TakeSelectedEnemy() {
    std::string name = TakeSelected(enemyRows_);
    if (!name.empty() && player_ != nullptr) RelationLists::Remove(player_->relations.enemies, name);
    return name;
}

// Every kept entry of the name goes, because a second one would bring the row back in Refresh.
std::string CRelationUI::TakeSelectedRepMember() {
    std::string name = TakeSelected(repRows_);
    if (!name.empty())
        std::erase_if(repMembers_, [&](const MemberEntry& m) { return RepMemberName(m) == name; });
    return name;
}

bool CRelationUI::IsRemovalRefused(const std::string& name) const {
    for (const MemberEntry& member : repMembers_)
        if (RepMemberName(member) == name && ReadRepMember(member).state == RepMemberInfo::kOffline)
            return false;
    return true;
}

// The text is kept beside the element so that AnswerPrompt has it even without one. It is sent
// back as the name, so it must be the name alone.
void CRelationUI::ShowPrompt(const std::wstring& text) {
    prompt_ = text;
    promptShown_ = true;
    if (UI::IGUIElement* name = promptName_.Get()) name->SetText(text.c_str());
    if (UI::IGUIElement* box = promptBox_.Get()) {
        box->SetVisible(true);
        if (g_pGUIManager) g_pGUIManager->BringToTop(box);
    }
}

bool CRelationUI::IsPromptShown() const {
    if (const UI::IGUIElement* box = promptBox_.Get()) return box->visible;
    return promptShown_;
}

void CRelationUI::ClearGuildInfo() {
    guildButtonsDuty_ = -1;
    for (int32_t id : {120329, 120332, 120333, 120334})
        if (UI::IGUIElement* text = Element(id)) text->SetText(L"");
}

// The flag stays set until RefreshGuildInfo finds a guild again. The pick goes too, since it
// stands for one of these rows.
void CRelationUI::ClearGuildMembers() {
    guildMembersCleared_ = true;
    DropGuildPick();
    guildRows_.Clear();
    for (int32_t id : {120330, 120331})
        if (UI::IGUIElement* text = Element(id)) text->SetText(L"");
}

// Zero counts as online and a negative value as offline; a name missing from the guild is not
// online.
bool CRelationUI::IsGuildMemberOnline(const std::string& name) const {
    if (player_ == nullptr || player_->consortia == nullptr) return false;
    const auto& members = player_->consortia->GetMemberMap();
    const auto found = members.find(name);
    return found != members.end() && found->second.online >= 0;
}

UI::IGUIElement* CRelationUI::Element(int32_t id) const {
    UI::IGUIElement* window = GetFrame();
    if (!window) return nullptr;
    // The window's buttons are asked for at every rebuild of its lists, and a search of the
    // window walks every row: an element found once is kept while it stays in the window.
    auto known = std::find_if(elementsById_.begin(), elementsById_.end(),
                              [id](const auto& entry) { return entry.first == id; });
    // A kept element is used only if it still exists, still has this id and still lies in the
    // window; otherwise its entry is dropped and the search runs again.
    if (known != elementsById_.end()) {
        UI::IGUIElement* element = known->second.Get();
        if (element && element->id == id && IsWithin(element, window)) return element;
        elementsById_.erase(known);
    }
    UI::IGUIElement* element = window->GetChildById(id, true);
    // Misses are not kept, so an element added later can still be found.
    if (element) elementsById_.emplace_back(id, UI::ElementRef<UI::IGUIElement>(element));
    return element;
}

void CRelationUI::SetEnabled(std::initializer_list<int32_t> ids, bool enable) {
    for (int32_t id : ids)
        if (UI::IGUIElement* element = Element(id)) element->SetEnable(enable);
}

bool CRelationUI::IsEnabled(int32_t id) const {
    UI::IGUIElement* element = Element(id);
    return element != nullptr && element->IsEnable();
}
