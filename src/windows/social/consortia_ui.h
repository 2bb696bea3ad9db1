#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "windows/services/game_window_base.h"
#include "windows/social/consortia_tables.h"
#include "world/world_events.h"

class Consortia;
struct ConsortiaMember;

namespace UI {
class GUICheckBox;
class GUIEdit;
class GUIListBox;
class GUITabBar;
class GUIText;
}  // namespace UI

// The guild window: the member list sortable by each column with a menu for the selected member,
// the guild's base information and proclamation, the buildings with their effects, and the boxes
// that name a new guild, change the proclamation or invite a player. Without its layout (a test
// standing in for the game) it keeps its row names all the same.
class CConsortiaUI : public GameWindowOf<CConsortiaUI> {
public:
    static constexpr int32_t kWindowId = 390100;
    // A member's line while offline.
    static constexpr int32_t kOffline = -1;

    bool Init() override;
    // Shown, the member list is rebuilt and the window comes to the front.
    void Show(bool show) override;

    // A member's row, named in the row names; nothing (false) for an offline member while
    // offline members are not shown, or while the window is hidden.
    bool AddMemberRow(const ConsortiaMember& member);
    // AddMemberRow for each member in turn, the list and the counts brought up to date once.
    void AddMemberRows(const std::vector<ConsortiaMember>& members);
    // The row of that name goes; the rows below move up with their names.
    void RemoveMemberRow(const char* name);
    void ClearMemberList();
    // The row names in row order.
    const std::vector<std::string>& GetMemberRows() const { return rows_; }
    // Rebuilds the rows from the main player's guild by the sort column and direction, the offline
    // members only when they are asked for; no rows without a guild. The rows are reused, so a
    // rebuild of as many members makes no element.
    void SortMembers(bool showOffline);
    // Clicking a sort button: the column (-1 arrival order, 0 name, 1 profession, 2 level, 3 duty,
    // 4 money, 5 bijou), the direction turned over, the rows rebuilt.
    void ClickSortColumn(int32_t column);
    int32_t GetSortColumn() const { return sortColumn_; }
    bool IsSortAscending() const { return sortAscending_; }
    // The show-offline check box.
    void SetShowOffline(bool checked);
    bool IsShowOfflineChecked() const;

    // The guild shown: its name, counts, values, leaders, proclamation and buildings.
    void ShowGuild(const Consortia& guild);
    // The no-guild state: no name, rows, proclamation or buildings, the bare labels.
    void ClearGuild();
    bool HasGuild() const { return guild_ != nullptr; }
    const std::string& GetGuildName() const { return guildName_; }
    // The member count and the online count; the buttons a guild without members cannot use go
    // off, and the proclamation may be changed by its leaders only.
    void UpdateMemberButtons(const Consortia& guild);
    void UpdateMemberButtons(const Consortia* guild);
    int32_t GetShownMemberCount() const { return shownMembers_; }
    int32_t GetShownOnlineCount() const { return shownOnline_; }
    // The member tooltip is rebuilt from the records (a duty changed).
    void ShowMemberTip() { ++tipRefreshes_; }
    int32_t GetTipRefreshes() const { return tipRefreshes_; }

    void SetProclaimText(const std::string& text);
    const std::string& GetProclaimText() const { return proclamation_; }
    // The member menu's team button: 0 already in a team, 1 invite, 2 request; any other state
    // (-1 not asked yet) leaves the button as it is.
    void SetTeamButtonState(int32_t state);
    int32_t GetTeamButtonState() const { return teamButtonState_; }

    // The selected row's member menu: where the member is, when he was last seen, and what the
    // player's duty lets him do to that member.
    void ShowMemberMenu();
    // The screen rectangle the guild window's boxes and confirmations block.
    UI::GUIRect GetRectangle() const;

    // The member proposed as chairman while the confirmation box asks; its OK hands the chair
    // over to that member (nothing while none is proposed).
    std::string chairCandidate;
    void SendChangeChairman();

    // The guild data file's tables, read at the end of Init.
    bool LoadBuildTables(const std::string& path);
    bool LoadDefaultValues(const std::string& path);
    bool LoadBuildingImpact(const std::string& path);
    int32_t GetConsumeValue(int32_t points) const { return tables_.GetConsumeValue(points); }
    const ConsortiaTables& GetTables() const { return tables_; }
    // The building page: one row per building of the guild, the first active; the selected
    // building's text; the guild level's tooltip at (x, y).
    void RebuildBuildingList();
    void ShowBuildingInfo();
    void ShowLevelTip(float x, float y);

private:
    // A member's row at the end of the list, without the list's and counts' refresh.
    bool AppendMemberRow(const ConsortiaMember& member);
    // What the list and its counts show after rows were added.
    void MemberRowsAdded();
    // Whether the element lies in the window or one of its boxes: the window stops the notices
    // it handles, so it must leave every other window's alone.
    bool Owns(const UI::IGUIElement* element) const;
    friend class GameWindowOf<CConsortiaUI>;
    CConsortiaUI();
    // The main player's guild as the model tells it.
    // One case of the guild's change each.
    void OnGuildChanged(const GuildMemberAdded& change);
    void OnGuildChanged(const GuildMembersAdded& change);
    void OnGuildChanged(const GuildMemberRemoved& change);
    void OnGuildChanged(const GuildMembersCleared& change);
    void OnGuildChanged(const GuildLeft& change);
    void OnGuildChanged(const GuildDutyChanged& change);
    void OnGuildChanged(const GuildReplaced& change);
    void OnGuildChanged(const GuildInfoRead& change);
    void OnGuildChanged(const GuildMembersListed& change);
    void OnGuildChanged(const GuildProclaimed& change);
    void OnGuildChanged(const GuildOfferingsRead& change);

    // The guild shown while it is still the main player's: a record replaced since is never read.
    const Consortia* ShownGuild() const;
    void FindElements();
    void ListenToElements();
    // Writes the member into row `index`, making the row when the list has none there.
    void FillRow(size_t index, const ConsortiaMember& member);
    void RefreshCountTexts();
    void RefreshBaseTexts(const Consortia& guild);
    void RefreshLeaders(const Consortia& guild);
    void SetBareLabels();
    void HideMemberMenu();
    // The member named by the active member row, empty when no row is active.
    std::string SelectedMember() const;
    int32_t OwnDuty() const;
    bool IsOnline(const std::string& name) const;
    // The tooltips, sorting, the lists, the boxes kept on the screen and the buttons.
    void AnswerNotices();
    void AnswerClicks();
    void OnMemberRowClicked();
    void OpenBox(UI::IGUIElement* box);
    void CloseBox(UI::IGUIElement* box, UI::ElementRef<UI::GUIEdit>& edit);
    void ConfirmGuildName();
    void ConfirmProclamation();
    void ConfirmInvitation();
    void AskChairman();
    void AskLeave();
    void SendDutyChange(int32_t step);
    std::string ReadEdit(UI::ElementRef<UI::GUIEdit>& edit, size_t maxBytes) const;
    static void SetElementText(UI::IGUIElement* element, const std::wstring& text);
    static void Enable(UI::IGUIElement* element, bool enable);

    const Consortia* guild_ = nullptr;
    std::vector<std::string> rows_;
    int32_t sortColumn_ = -1;
    bool sortAscending_ = false;
    std::string guildName_;
    ConsortiaTables tables_;
    int32_t selectedBuilding_ = -1;
    bool showOffline_ = true;
    int32_t shownMembers_ = 0;
    int32_t shownOnline_ = 0;
    int32_t tipRefreshes_ = 0;
    std::string proclamation_;
    int32_t teamButtonState_ = -1;

    UI::ElementRef<UI::GUITabBar> tabBar_;
    UI::ElementRef<UI::GUIText> nowInfo_;
    UI::ElementRef<UI::GUIText> nowName_;
    UI::ElementRef<UI::GUICheckBox> showOfflineBox_;
    UI::ElementRef<UI::IGUIElement> memberWin_;
    UI::ElementRef<UI::IGUIElement> infoPage_;
    UI::ElementRef<UI::IGUIElement> buildingPage_;
    UI::ElementRef<UI::GUIListBox> memberList_;
    UI::ElementRef<UI::IGUIElement> memberScroll_;
    UI::ElementRef<UI::IGUIElement> nameBox_;
    UI::ElementRef<UI::GUIEdit> nameEdit_;
    UI::ElementRef<UI::IGUIElement> proclaimBox_;
    UI::ElementRef<UI::GUIEdit> proclaimEdit_;
    UI::ElementRef<UI::IGUIElement> inviteBox_;
    UI::ElementRef<UI::GUIEdit> inviteEdit_;
    UI::ElementRef<UI::GUIText> levelText_;
    UI::ElementRef<UI::GUIText> maxNumText_;
    UI::ElementRef<UI::GUIText> fundText_;
    UI::ElementRef<UI::GUIText> bijouText_;
    UI::ElementRef<UI::GUIText> altarText_;
    UI::ElementRef<UI::GUIText> chairmanText_;
    std::array<UI::ElementRef<UI::GUIText>, 4> assistantTexts_;
    UI::ElementRef<UI::IGUIElement> changeProclaim_;
    UI::ElementRef<UI::GUIText> proclaimContent_;
    UI::ElementRef<UI::GUIListBox> buildingList_;
    UI::ElementRef<UI::IGUIElement> buildingScroll_;
    UI::ElementRef<UI::GUIText> buildingText_;
    UI::ElementRef<UI::IGUIElement> menu_;
    UI::ElementRef<UI::GUIText> description_;
    UI::ElementRef<UI::IGUIElement> delButton_;
    UI::ElementRef<UI::IGUIElement> promoteButton_;
    UI::ElementRef<UI::IGUIElement> degradeButton_;
    UI::ElementRef<UI::IGUIElement> whisperButton_;
    UI::ElementRef<UI::IGUIElement> teamButton_;
    UI::ElementRef<UI::IGUIElement> chairmanButton_;
    UI::ElementRef<UI::IGUIElement> exitButton_;
    // The main player's guild, as the world tells it.
    Subscription guildTold_;
};

// The last-login line of the member menu for a member offline `minutes` long: the age in the
// largest whole unit (years of 365 days, months of 30, days, hours), "<1" hour below an hour.
std::wstring LastLoginText(uint32_t minutes);
