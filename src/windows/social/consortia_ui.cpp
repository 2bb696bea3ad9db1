/*
 * Keeps the guild window in step with the player's guild. Init loads the layout, finds and wires
 * the elements and reads the guild data file; after that guild notices arrive in the
 * OnGuildChanged overloads, which change rows, texts and buttons. The member list exists twice, as
 * list rows and as the names in rows_, and the two must change together because a row's index is
 * how its member is found. guild_ points at the guild last shown and is read through ShownGuild,
 * which checks that it is still the player's. While the window is hidden rows are not added; Show
 * rebuilds them.
 */
#include "windows/social/consortia_ui.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/close_on_esc.h"
#include "world/consortia.h"
#include "world/player.h"

namespace {

// A member's name and the proclamation show at most this many characters.
constexpr size_t kGuildShownChars = 127;

std::wstring GuildMsg(const char* key) {
    // The table may answer null, and a wstring must not be built from a null pointer.
    const wchar_t* text = TextTable::Instance()->GetMessage(key);
    return text != nullptr ? text : L"";
}

// Cuts after the conversion, so the limit counts wide characters.
std::wstring GuildShown(std::string_view ansi) {
    std::wstring text = platform::AnsiToWideText(ansi);
    if (text.size() > kGuildShownChars) text.resize(kGuildShownChars);
    return text;
}

// A row's columns: name, level, profession, duty, bijou, money.
constexpr UI::GUIRect kMemberColumns[6] = {
    {5.0f, 19.0f, 0.0f, 145.0f},   {5.0f, 19.0f, 150.0f, 219.0f}, {5.0f, 19.0f, 219.0f, 288.0f},
    {5.0f, 19.0f, 289.0f, 370.0f}, {5.0f, 19.0f, 370.0f, 450.0f}, {5.0f, 19.0f, 450.0f, 529.0f},
};
const Color kOnlineColour(1.0f, 1.0f, 0.0f, 1.0f);
const Color kOfflineColour(0.5f, 0.5f, 0.5f, 1.0f);

// A member row's column text: the row holds its highlight, then the six column texts.
UI::GUIText* ColumnText(const UI::GUIListItem* row, size_t column) {
    // A highlight takes child 0 and moves the columns up by one: column 2 is then child 3,
    // otherwise child 2. A child that is not a text comes back as null, and FillRow skips it.
    const size_t first = row->GetHighlight() != nullptr ? 1 : 0;
    return dynamic_cast<UI::GUIText*>(row->GetChild(first + column));
}

// The order has to match kMemberColumns, since FillRow pairs texts and columns by index.
std::array<std::wstring, 6> MemberColumnTexts(const ConsortiaMember& member) {
    char key[16];
    // The profession number alone is the key, such as "3"; a duty has a "G" in front, so duty 2
    // looks up "G2". The longest 32-bit number fits in both cases.
    std::snprintf(key, sizeof key, "%d", member.profession);
    const std::wstring profession = GuildMsg(key);
    std::snprintf(key, sizeof key, "G%d", member.duty);
    return {GuildShown(member.Name()),     std::to_wstring(member.level), profession, GuildMsg(key),
            std::to_wstring(member.bijou), std::to_wstring(member.money)};
}

// The record's sort keys for the columns 1 to 5.
constexpr int32_t kMemberSortKeys[6] = {0,
                                        CONSORTIA_SORT_PROFESSION,
                                        CONSORTIA_SORT_LEVEL,
                                        CONSORTIA_SORT_DUTY,
                                        CONSORTIA_SORT_MONEY,
                                        CONSORTIA_SORT_BIJOU};

// Minutes in the last-login units.
constexpr uint32_t kLoginYearMinutes = 525600;
// A month counts as 30 days (30 x 1440) and the year above as 365, so 364 days still show as 12
// months.
constexpr uint32_t kLoginMonthMinutes = 43200;
constexpr uint32_t kLoginDayMinutes = 1440;
constexpr uint32_t kLoginHourMinutes = 60;

}  // namespace

// Shows the largest unit that fits at least once and drops the rest: 3000 minutes are less than a
// month and give 3000 / 1440 = 2 days.
std::wstring LastLoginText(uint32_t minutes) {
    const std::wstring label = GuildMsg("LastLoginTime") + L": ";
    // The order has to run from the largest unit down, because the first match wins: with hours in
    // front, 3000 minutes would show as 50 hours.
    const struct {
        uint32_t minutes;
        const char* key;
    } units[] = {{kLoginYearMinutes, "Year"},
                 {kLoginMonthMinutes, "Mouth"},
                 {kLoginDayMinutes, "Day"},
                 {kLoginHourMinutes, "Hour"}};
    for (const auto& unit : units) {
        if (minutes >= unit.minutes)
            return label + std::to_wstring(minutes / unit.minutes) + GuildMsg(unit.key);
    }
    // Reached below 60 minutes, 0 included.
    return label + L"<1" + GuildMsg("Hour");
}

// The buttons and counts are updated even when the row is left out, because they follow the guild
// and not the visible rows.
void CConsortiaUI::OnGuildChanged(const GuildMemberAdded& change) {
    AddMemberRow(change.member);
    UpdateMemberButtons(change.guild);
}

// A batch goes through AddMemberRows so that the selection, scroll position and count texts are
// reset once and not for each member.
void CConsortiaUI::OnGuildChanged(const GuildMembersAdded& change) {
    AddMemberRows(change.members);
    UpdateMemberButtons(change.guild);
}

void CConsortiaUI::OnGuildChanged(const GuildMemberRemoved& change) {
    RemoveMemberRow(change.name.c_str());
    UpdateMemberButtons(change.guild);
}

void CConsortiaUI::OnGuildChanged(const GuildMembersCleared& change) {
    ClearMemberList();
    UpdateMemberButtons(change.guild);
}

void CConsortiaUI::OnGuildChanged(const GuildLeft&) { ClearGuild(); }

void CConsortiaUI::OnGuildChanged(const GuildDutyChanged&) { ShowMemberTip(); }

// The old guild's rows go before the new guild is shown. ShowGuild fills in texts and buildings
// but adds no member rows; those come with the member notices.
void CConsortiaUI::OnGuildChanged(const GuildReplaced& change) {
    ClearMemberList();
    ShowGuild(change.guild);
}

void CConsortiaUI::OnGuildChanged(const GuildInfoRead& change) { ShowGuild(change.guild); }

// Rows added by notice were appended at the end, so the finished list is rebuilt here in the
// chosen sort order.
void CConsortiaUI::OnGuildChanged(const GuildMembersListed&) { SortMembers(IsShowOfflineChecked()); }

void CConsortiaUI::OnGuildChanged(const GuildProclaimed& change) {
    // The text may fill its whole field without a terminating zero, so the length is bounded by
    // the field's size.
    SetProclaimText(std::string(change.guild.proclamation,
                                strnlen(change.guild.proclamation, Consortia::kProclamationSize)));
}

// The building page shows the player's offerings to the selected building.
void CConsortiaUI::OnGuildChanged(const GuildOfferingsRead&) { ShowBuildingInfo(); }

// The order matters: the layout has to exist before its elements can be found, and the elements
// before they can be listened to.
bool CConsortiaUI::Init() {
    if (!LoadLayout("Consortia.xml", "ConsortiaWin")) return false;
    FindElements();
    // Past this test the elements are used without null checks, so Init must not go on when the
    // window is inert.
    if (IsInert()) return false;
    ListenToElements();
    AnswerNotices();
    // Offline members are listed from the start, since AppendMemberRow and SortMembers go by this
    // box.
    showOfflineBox_.Get()->SetChecked(true);
    memberScroll_.Get()->OnScale(1.0f, 300.0f);
    buildingScroll_.Get()->OnScale(1.0f, 300.0f);
    // The list type is spelled out because the elements are pointers of different classes, from
    // which a plain braced list could not deduce one type.
    for (UI::IGUIElement* text : std::initializer_list<UI::IGUIElement*>{
             nowInfo_.Get(), nowName_.Get(), proclaimContent_.Get(), tabBar_.Get()})
        text->SetTexture(nullptr);
    for (UI::GUIEdit* edit : {nameEdit_.Get(), proclaimEdit_.Get(), inviteEdit_.Get()}) {
        edit->SetTexture(nullptr);
        edit->SetClipboardWindow(g_hMainWnd);
    }
    // Start disabled, as no guild is shown yet; UpdateMemberButtons later enables the proclamation
    // button when the player's duty allows it.
    for (UI::IGUIElement* button : {changeProclaim_.Get(), whisperButton_.Get(), teamButton_.Get(),
                                    chairmanButton_.Get(), exitButton_.Get()})
        Enable(button, false);
    for (UI::IGUIElement* box : {nameBox_.Get(), proclaimBox_.Get(), inviteBox_.Get(), menu_.Get()})
        box->SetVisible(false);
    // Labels without numbers stand in until ShowGuild writes the guild's figures.
    SetBareLabels();
    CloseOnEsc(GetFrame());
    GetFrame()->UpdateRenderBuffer();
    GetFrame()->SetVisible(false);

    // All three loaders read this one file. Their results are not passed on, so the window opens
    // without the file too; values missing from the tables then read as 0.
    const std::string data = sbase::GetLocalizationRoot() + "/Settings/Sys/Consortia.xml";
    LoadBuildTables(data);
    LoadDefaultValues(data);
    LoadBuildingImpact(data);
    return true;
}

void CConsortiaUI::FindElements() {
    UI::IGUIElement* window = GetFrame();
    Require(tabBar_, window, "ConTabBar");
    Require(nowInfo_, window, "ConNowInfoText");
    Require(showOfflineBox_, window, "ShowOffLine");
    UI::IGUIElement* members = Require(memberWin_, "MemberWin");
    // "ListBox" and "ListBoxScrollMid" also name elements of the building page, so each is sought
    // below its own page and not from the window.
    Require(memberList_, members, "ListBox");
    Require(memberScroll_, members, "ListBoxScrollMid");
    UI::IGUIElement* info = Require(infoPage_, "ConsortiaInfo");
    Require(nowName_, info, "ConNowNameText");
    Require(levelText_, info, "ConLV");
    Require(maxNumText_, info, "ConMaxNum");
    Require(fundText_, info, "Fund");
    Require(bijouText_, info, "Bijou");
    Require(altarText_, info, "Altar");
    Require(chairmanText_, info, "ChairmanName");
    // The layout counts assistants from 1: index 0 is "Assistant1".
    for (size_t i = 0; i < assistantTexts_.size(); ++i) {
        const std::string name = "Assistant" + std::to_string(i + 1);
        Require(assistantTexts_[i], info, name.c_str());
    }
    Require(changeProclaim_, info, "ChangeProclaim");
    Require(proclaimContent_, info, "Context");
    UI::IGUIElement* building = Require(buildingPage_, "Building");
    Require(buildingList_, building, "ListBox");
    Require(buildingScroll_, building, "ListBoxScrollMid");
    Require(buildingText_, building, "BuildinfoText");
    Require(menu_, window, "MenuWin");
    UI::IGUIElement* menu = menu_.Get();
    Require(description_, menu, "Description");
    Require(delButton_, menu, "DelBtn");
    Require(promoteButton_, menu, "Promote");
    Require(degradeButton_, menu, "Degrade");
    Require(whisperButton_, menu, "PrivateSpeak");
    Require(teamButton_, menu, "TeamInvite");
    Require(chairmanButton_, menu, "ChangeChairman");
    Require(exitButton_, menu, "ExitCon");
    // The three input boxes are looked up without the window as parent. Each calls its edit
    // "InputEdt", so the edit is sought inside its own box.
    RequireTop(nameBox_, "InputNameMsgBox");
    Require(nameEdit_, nameBox_.Get(), "InputEdt");
    RequireTop(proclaimBox_, "ProclaimMsgBox");
    Require(proclaimEdit_, proclaimBox_.Get(), "InputEdt");
    RequireTop(inviteBox_, "IniviteMsgBox");
    Require(inviteEdit_, inviteBox_.Get(), "InputEdt");
}

void CConsortiaUI::ListenToElements() {
    Listen(GetFrame());
    // The casts give the braced list a single pointer type; without them it would not compile.
    for (UI::IGUIElement* element :
         {nameBox_.Get(), proclaimBox_.Get(), inviteBox_.Get(),
          static_cast<UI::IGUIElement*>(showOfflineBox_.Get()),
          static_cast<UI::IGUIElement*>(memberList_.Get()),
          static_cast<UI::IGUIElement*>(buildingList_.Get()), static_cast<UI::IGUIElement*>(levelText_.Get()),
          changeProclaim_.Get(), delButton_.Get(), promoteButton_.Get(), degradeButton_.Get(),
          whisperButton_.Get(), teamButton_.Get(), chairmanButton_.Get(), exitButton_.Get()})
        Listen(element);
    // These elements are known by number only. Unlike the required ones, an id that is not found
    // is passed over.
    for (int32_t id : {390110, 390111, 390112, 390113, 390114, 390115, 390164, 390206, 390209, 390306, 390309,
                       390406, 390409}) {
        if (UI::IGUIElement* element = g_pGUIManager->GetElementById(id, true)) Listen(element);
    }
}

void CConsortiaUI::Show(bool show) {
    GameWindowBase::Show(show);
    // AppendMemberRow adds nothing while the window is hidden, so the rows may be out of date and
    // are rebuilt when it opens.
    if (show) SortMembers(IsShowOfflineChecked());
}

void CConsortiaUI::SetShowOffline(bool checked) {
    // Kept beside the box so that IsShowOfflineChecked has an answer when there is no box.
    showOffline_ = checked;
    if (UI::GUICheckBox* box = showOfflineBox_.Get()) box->SetChecked(checked);
}

bool CConsortiaUI::IsShowOfflineChecked() const {
    // The box has the last word while it exists; showOffline_ counts only without it.
    if (const UI::GUICheckBox* box = showOfflineBox_.Get()) return box->IsChecked();
    return showOffline_;
}

// Writes one member into the row at `index`. Callers pass rows_.size() and push the name right
// after, which keeps rows_[i] the name of list row i. The index is thus at most one past the rows
// in use, and a single AddItem is enough.
void CConsortiaUI::FillRow(size_t index, const ConsortiaMember& member) {
    UI::GUIListBox* list = memberList_.Get();
    if (list == nullptr || g_pGUIManager == nullptr) return;
    // The rows the list holds are written over; only a row it lacks is made.
    UI::GUIListItem* row = list->GetItem(static_cast<int32_t>(index));
    if (row == nullptr) {
        const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
        row = list->AddItem();
        row->Create(nullptr, atlas.c_str());
        row->SetTexturePos(492.0f, 505.0f);
        // The selected row's highlight: the row's own cell in its highlighted state.
        row->SetHighlightPos(492.0f, 529.0f);
        const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_Consortia");
        // Adds the texts in column order, which ColumnText relies on when it counts the row's
        // children.
        for (const UI::GUIRect& rect : kMemberColumns) {
            UI::GUIText* text = g_pGUIManager->AddText(rect, row, -1);
            // A column shows text only: made without an image rather than given one and robbed of it.
            text->Create(nullptr, look != nullptr ? look->GetFont() : nullptr, kOnlineColour);
            // Keeps the texts from taking the mouse, so that a click reaches the row below them.
            text->SetIgnoreMouse(true);
            text->textFormat = 5;
        }
    }
    // Texts and colour are set for new and reused rows alike; a reused row would otherwise keep
    // the last member's name or offline grey.
    const std::array<std::wstring, 6> values = MemberColumnTexts(member);
    const Color& colour = member.online != kOffline ? kOnlineColour : kOfflineColour;
    for (size_t column = 0; column < values.size(); ++column) {
        if (UI::GUIText* text = ColumnText(row, column)) {
            text->SetText(values[column].c_str());
            text->SetFontColor(colour);
        }
    }
}

// False means the member was filtered out and the list is unchanged, so the selection stays as
// well.
bool CConsortiaUI::AddMemberRow(const ConsortiaMember& member) {
    if (!AppendMemberRow(member)) return false;
    MemberRowsAdded();
    return true;
}

void CConsortiaUI::AddMemberRows(const std::vector<ConsortiaMember>& members) {
    bool added = false;
    // `|=` evaluates its right side each time, so every member is tried; `added || ...` would stop
    // at the first one added.
    for (const ConsortiaMember& member : members) added |= AppendMemberRow(member);
    if (added) MemberRowsAdded();
}

// The row goes to the end whatever the sort order; SortMembers puts it in place later.
bool CConsortiaUI::AppendMemberRow(const ConsortiaMember& member) {
    if (member.online == kOffline && !IsShowOfflineChecked()) return false;
    // Only a window that exists but is hidden turns rows away. Without a frame the name is still
    // recorded in rows_, and FillRow does nothing if there is no list.
    if (GetFrame() != nullptr && !IsShown()) return false;
    // Has to come before push_back: the size is the new row's index only until the name is added.
    FillRow(rows_.size(), member);
    rows_.push_back(member.Name());
    return true;
}

void CConsortiaUI::MemberRowsAdded() {
    if (UI::GUIListBox* list = memberList_.Get()) {
        // -1 means no selected row, which SelectedMember answers with an empty name.
        list->SetActive(-1);
        list->ScrollTo(0);
    }
    // The new rows took their page's hidden state as they were added: showing the pages again
    // would walk every row of the list for each one added.
    RefreshCountTexts();
}

void CConsortiaUI::RemoveMemberRow(const char* name) {
    if (name == nullptr) return;
    HideMemberMenu();
    // Runs from the last row to the first, so a removal does not shift rows still to be checked,
    // and removes each row with that name. The same index is used for rows_ and the list, which
    // keeps them aligned.
    for (size_t row = rows_.size(); row-- > 0;) {
        if (rows_[row] != name) continue;
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
        if (UI::GUIListBox* list = memberList_.Get()) list->RemoveItem(static_cast<int32_t>(row));
    }
    RefreshCountTexts();
}

// Names and list rows are emptied together; with one left behind, the indices would no longer
// agree.
void CConsortiaUI::ClearMemberList() {
    rows_.clear();
    if (UI::GUIListBox* list = memberList_.Get()) list->Clear();
    HideMemberMenu();
    UpdateMemberButtons(ShownGuild());
}

// Rebuilds the rows from the guild in three steps: collect the members in sort order, write the
// ones to be shown over the existing rows, then drop the surplus. Without a guild the order is
// empty and all rows go.
void CConsortiaUI::SortMembers(bool showOffline) {
    rows_.clear();
    const Consortia* guild = MainPlayer != nullptr ? MainPlayer->consortia.get() : nullptr;
    // Pointers into the guild's own containers, so nothing may add or remove members until the
    // rows are written.
    std::vector<const ConsortiaMember*> order;
    if (guild != nullptr) {
        // Column 0 takes the name-keyed map in its own order, turned round for descending. The
        // other columns use the member list.
        if (sortColumn_ == 0) {
            for (const auto& [name, member] : guild->GetMemberMap()) order.push_back(&member);
            if (!sortAscending_) std::reverse(order.begin(), order.end());
        } else {
            // Sorts the guild's own list in place, so it goes through the player's pointer because
            // `guild` is const. Other column numbers would run past the key table and take the
            // list as it stands.
            if (sortColumn_ >= 1 && sortColumn_ <= 5)
                MainPlayer->consortia->SortMembers(kMemberSortKeys[sortColumn_], sortAscending_ ? 1 : 0);
            for (const ConsortiaMember& member : guild->GetMemberList()) order.push_back(&member);
        }
    }
    for (const ConsortiaMember* member : order) {
        if (!showOffline && member->online == kOffline) continue;
        FillRow(rows_.size(), *member);
        rows_.push_back(member->Name());
    }
    // Rows the list no longer needs go; the rest were written over in place.
    UI::GUIListBox* list = memberList_.Get();
    // Removes from the end, so the remaining indices stay valid: with 10 rows and 7 members, rows
    // 9, 8 and 7 go.
    while (list != nullptr && static_cast<size_t>(list->GetItemCount()) > rows_.size())
        list->RemoveItem(list->GetItemCount() - 1);
    if (list != nullptr) {
        // After the rebuild the same index may belong to another member, so the selection is
        // dropped.
        list->SetActive(-1);
        list->ScrollTo(0);
    }
    RefreshCountTexts();
    // A null guild leaves the remembered counts alone and only checks the proclamation button
    // again.
    UpdateMemberButtons(nullptr);
    HideMemberMenu();
}

void CConsortiaUI::ClickSortColumn(int32_t column) {
    sortColumn_ = column;
    // The direction turns on each click, also when the column changes: after column 2 ascending, a
    // click on column 3 sorts descending.
    sortAscending_ = !sortAscending_;
    SortMembers(IsShowOfflineChecked());
}

void CConsortiaUI::RefreshCountTexts() {
    const Consortia* guild = ShownGuild();
    // Without a shown guild the texts stay as they are; clearing them is left to ClearGuild.
    if (guild == nullptr) return;
    SetElementText(nowName_.Get(), GuildShown(guildName_));
    SetElementText(nowInfo_.Get(), GuildMsg("OnlineNum") + L" " + std::to_wstring(guild->CountOnline()) +
                                       L"/" + std::to_wstring(guild->MemberCount()));
    // The members against their limit follow the rows too: the member list comes after the base
    // information that set the limit.
    SetElementText(maxNumText_.Get(), GuildMsg("MemberMax200") + L" " +
                                          std::to_wstring(guild->MemberCount()) + L"/" +
                                          std::to_wstring(guild->memberLimit));
}

void CConsortiaUI::UpdateMemberButtons(const Consortia& guild) { UpdateMemberButtons(&guild); }

// Remembers the guild's counts when one is given, then sets the buttons. An empty guild disables
// all five; otherwise only the proclamation button is decided here and the other four keep their
// state.
void CConsortiaUI::UpdateMemberButtons(const Consortia* guild) {
    if (guild != nullptr) {
        shownMembers_ = guild->MemberCount();
        shownOnline_ = guild->CountOnline();
    }
    if (guild != nullptr && guild->MemberCount() == 0) {
        for (UI::IGUIElement* button : {whisperButton_.Get(), teamButton_.Get(), changeProclaim_.Get(),
                                        chairmanButton_.Get(), exitButton_.Get()})
            Enable(button, false);
        return;
    }
    const int32_t own = OwnDuty();
    Enable(changeProclaim_.Get(), own == ConsortiaMember::kAssistant || own == ConsortiaMember::kChairman);
}

void CConsortiaUI::ShowGuild(const Consortia& guild) {
    // Has to be set first: RefreshCountTexts below reads the guild through ShownGuild and would
    // otherwise find the old one or none. The pointer does not own the guild.
    guild_ = &guild;
    guildName_.assign(guild.name, strnlen(guild.name, Consortia::kNameSize));
    proclamation_.assign(guild.proclamation, strnlen(guild.proclamation, Consortia::kProclamationSize));
    SetElementText(proclaimContent_.Get(), GuildShown(proclamation_));
    RefreshCountTexts();
    RefreshBaseTexts(guild);
    RefreshLeaders(guild);
    UpdateMemberButtons(guild);
    // The building rows are rebuilt only when their number differs from the guild's altars.
    // ShowBuildingInfo runs either way, as other guild data may have changed.
    if (UI::GUIListBox* list = buildingList_.Get();
        list != nullptr && list->GetItemCount() != static_cast<int32_t>(guild.altars.size()))
        RebuildBuildingList();
    ShowBuildingInfo();
}

void CConsortiaUI::RefreshBaseTexts(const Consortia& guild) {
    // Builds a "value/limit" text: 12 members of 50 end in "12/50". The separator differs because
    // the bijou label is followed by a colon.
    const auto pair = [](const char* key, const wchar_t* separator, int32_t value, int32_t limit) {
        return GuildMsg(key) + separator + std::to_wstring(value) + L"/" + std::to_wstring(limit);
    };
    SetElementText(levelText_.Get(), GuildMsg("ConsortiaLevel") + L" " + std::to_wstring(guild.level));
    SetElementText(maxNumText_.Get(), pair("MemberMax200", L" ", guild.MemberCount(), guild.memberLimit));
    SetElementText(fundText_.Get(), pair("ConsortiaFunds", L" ", guild.funds, guild.fundsLimit));
    SetElementText(bijouText_.Get(), pair("ConsortiaBijou", L": ", guild.bijou, guild.bijouLimit));
    SetElementText(altarText_.Get(), pair("ConsortiaAltarText", L" ",
                                          static_cast<int32_t>(guild.altars.size()), guild.altarLimit));
}

void CConsortiaUI::RefreshLeaders(const Consortia& guild) {
    // Blanked first, because a leader who left or a smaller number of assistants would otherwise
    // leave old names standing.
    SetElementText(chairmanText_.Get(), L"");
    for (auto& text : assistantTexts_) SetElementText(text.Get(), L"");
    size_t assistants = 0;
    for (const auto& [name, member] : guild.GetMemberMap()) {
        if (member.duty == ConsortiaMember::kChairman) SetElementText(chairmanText_.Get(), GuildShown(name));
        // Fills the fields from the first on; assistants beyond the number of fields are not
        // shown.
        if (member.duty == ConsortiaMember::kAssistant && assistants < assistantTexts_.size())
            SetElementText(assistantTexts_[assistants++].Get(), GuildShown(name));
    }
}

void CConsortiaUI::SetBareLabels() {
    SetElementText(levelText_.Get(), GuildMsg("ConsortiaLevel"));
    SetElementText(maxNumText_.Get(), GuildMsg("MemberMax"));
    SetElementText(fundText_.Get(), GuildMsg("ConsortiaFunds"));
    SetElementText(bijouText_.Get(), GuildMsg("ConsortiaBijou"));
    SetElementText(altarText_.Get(), GuildMsg("ConsortiaAltar"));
}

// Returns the window to its state without a guild: rows, names, texts and counts go, and the
// labels lose their numbers.
void CConsortiaUI::ClearGuild() {
    guildName_.clear();
    proclamation_.clear();
    rows_.clear();
    shownMembers_ = 0;
    shownOnline_ = 0;
    if (UI::GUIListBox* list = memberList_.Get()) list->Clear();
    if (UI::GUIListBox* list = buildingList_.Get()) list->Clear();
    for (UI::IGUIElement* text : std::initializer_list<UI::IGUIElement*>{
             nowInfo_.Get(), nowName_.Get(), proclaimContent_.Get(), buildingText_.Get()})
        SetElementText(text, L"");
    SetBareLabels();
    HideMemberMenu();
    SetElementText(chairmanText_.Get(), L"");
    for (auto& text : assistantTexts_) SetElementText(text.Get(), L"");
    // Runs while guild_ is still set: when the player still holds that guild and it has no
    // members, this disables all five buttons, which a null guild would not do.
    UpdateMemberButtons(ShownGuild());
    guild_ = nullptr;
}

void CConsortiaUI::SetProclaimText(const std::string& text) {
    // The full text is kept, while the page shows at most kGuildShownChars of it.
    proclamation_ = text;
    SetElementText(proclaimContent_.Get(), GuildShown(text));
}

void CConsortiaUI::SetTeamButtonState(int32_t state) {
    static const char* const kKeys[] = {"Teamalready", "TeamInv", "TeamReq"};
    teamButtonState_ = state;
    // States outside 0 to 2 have no label. They are remembered, but the button stays as it is, and
    // the table is not indexed out of range.
    if (state < 0 || state > 2) return;
    SetElementText(teamButton_.Get(), GuildMsg(kKeys[state]));
    Enable(teamButton_.Get(), state != 0);
}

UI::GUIRect CConsortiaUI::GetRectangle() const {
    const UI::IGUIElement* frame = GetFrame();
    return frame != nullptr ? frame->GetAbsoluteRect() : UI::GUIRect{};
}

// Compares guild_ by address only, without reading through it, so a guild the player has since
// lost or replaced gives null.
const Consortia* CConsortiaUI::ShownGuild() const {
    return MainPlayer != nullptr && guild_ != nullptr && guild_ == MainPlayer->consortia.get() ? guild_
                                                                                               : nullptr;
}

void CConsortiaUI::HideMemberMenu() {
    if (UI::IGUIElement* menu = menu_.Get()) menu->SetVisible(false);
}

// The list knows only a row number; rows_ turns it into the member's name. No list, no selection
// or a row past the names gives an empty string.
std::string CConsortiaUI::SelectedMember() const {
    const UI::GUIListBox* list = memberList_.Get();
    if (list == nullptr) return {};
    const int32_t row = list->GetActive();
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return {};
    return rows_[static_cast<size_t>(row)];
}

// The player's own duty is looked up by name among the members; 0 stands for having no guild.
int32_t CConsortiaUI::OwnDuty() const {
    if (MainPlayer == nullptr || MainPlayer->consortia == nullptr) return 0;
    return MainPlayer->consortia->FindMember(MainPlayer->GetName()).duty;
}

bool CConsortiaUI::IsOnline(const std::string& name) const {
    if (MainPlayer == nullptr || MainPlayer->consortia == nullptr) return false;
    const auto& members = MainPlayer->consortia->GetMemberMap();
    const auto found = members.find(name);
    // A name that is not in the guild counts as offline.
    return found != members.end() && found->second.online != kOffline;
}

// Accepts null so that callers can pass an element's Get() unchecked; Enable does the same.
void CConsortiaUI::SetElementText(UI::IGUIElement* element, const std::wstring& text) {
    if (element != nullptr) element->SetText(text.c_str());
}

void CConsortiaUI::Enable(UI::IGUIElement* element, bool enable) {
    if (element != nullptr) element->SetEnable(enable);
}
