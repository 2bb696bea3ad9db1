#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_edit.h"
#include "ui/gui_tab_bar.h"
#include "windows/services/game_window_base.h"
#include "windows/social/relation_row_list.h"
#include "world/dungeon_team.h"
#include "world/relation_lists.h"
#include "world/world_events.h"

class CPlayer;

// The relation window: friends, enemies, the master and apprentice page, the dungeon team and
// the guild page, with the name boxes, the duty menu and the prompt answering another player's
// request. The friends and enemies are the player's (RelationLists), the dungeon team's entries
// the window keeps as they come; rows are built only while the window shows, so entries that
// arrive while it is hidden appear, sorted, when it opens.
class CRelationUI : public GameWindowOf<CRelationUI> {
public:
    static constexpr int32_t kWindowId = 120200;
    static constexpr int32_t kTabBar = 120300;
    static constexpr int32_t kFriendList = 120301;
    static constexpr int32_t kAddFriend = 120303;
    static constexpr int32_t kWhisperFriend = 120304;
    static constexpr int32_t kDeleteFriend = 120305;
    static constexpr int32_t kTeamFriend = 120306;
    static constexpr int32_t kEnemyList = 120311;
    static constexpr int32_t kAddEnemy = 120392;
    static constexpr int32_t kDeleteEnemy = 120393;
    static constexpr int32_t kRepList = 450100;
    static constexpr int32_t kRepInvite = 450102;
    static constexpr int32_t kRepRemove = 450103;
    static constexpr int32_t kGuildList = 120310;
    static constexpr int32_t kDutyMenu = 129800;
    static constexpr int32_t kFirstDutyButton = 129801;
    static constexpr int32_t kLastDutyButton = 129804;
    static constexpr int32_t kGuildAppoint = 120321;
    static constexpr int32_t kGuildRemove = 120322;
    static constexpr int32_t kGuildTeam = 120324;
    static constexpr int32_t kGuildDisband = 120327;
    static constexpr int32_t kGuildLeave = 120328;
    static constexpr int32_t kFriendOk = 120503;
    static constexpr int32_t kFriendCancel = 120504;
    static constexpr int32_t kEnemyOk = 120903;
    static constexpr int32_t kEnemyCancel = 120904;
    static constexpr int32_t kPromptName = 120601;
    static constexpr int32_t kPromptOk = 120603;
    static constexpr int32_t kPromptCancel = 120604;
    static constexpr int32_t kRepInviteOk = 450203;
    static constexpr int32_t kRepInviteCancel = 450204;
    static constexpr int32_t kRepRemoveOk = 450301;
    static constexpr int32_t kRepRemoveCancel = 450302;
    // The box code no action answers: either button only closes it.
    static constexpr int32_t kCloseOnlyBox = 129777;
    // The box refusing a dungeon-team removal: OK only closes it.
    static constexpr int32_t kRemovalRefusedBox = 25;

    // Loads the layout and sets its elements up; false (the window inert) when one it needs is
    // missing. The guild page's buttons follow the player's duty at once.
    bool Init() override;
    // Showing rebuilds the lists in their order and asks for the master and apprentice list.
    void Show(bool show) override;

    void SetPlayer(CPlayer* player) { player_ = player; }
    CPlayer* GetPlayer() const { return player_; }

    // Rebuilds the three lists from the player's friends and enemies and the kept dungeon-team
    // entries: online friends (enemies) before offline ones, dungeon-team members online, then
    // offline, then invited; each group by level, highest first. The buttons acting on a
    // selection wait for a new one.
    void Refresh();

    // The buttons that act on a selected entry (three on the friend page, one on the enemy page)
    // stay disabled until the player selects one in the new list.
    void DisableFriendSelectionButtons();
    void DisableEnemySelectionButtons();
    bool AreFriendSelectionButtonsEnabled() const;
    bool AreEnemySelectionButtonsEnabled() const;

    // The names whose rows are active, or empty; the taking ones also remove the row and every
    // entry of that name, the player's friends' and enemies' too.
    std::string GetSelectedFriend() const { return friendRows_.Selected(); }
    std::string GetSelectedEnemy() const { return enemyRows_.Selected(); }
    std::string GetSelectedRepMember() const { return repRows_.Selected(); }
    std::string TakeSelectedFriend();
    std::string TakeSelectedEnemy();
    std::string TakeSelectedRepMember();
    // The row names top to bottom, for the lists as they show.
    const std::vector<std::string>& GetFriendRows() const { return friendRows_.Names(); }
    const std::vector<std::string>& GetEnemyRows() const { return enemyRows_.Names(); }
    const std::vector<std::string>& GetRepRows() const { return repRows_.Names(); }
    // Selects a row as a click would, without its buttons' work (-1 none).
    void SetActiveFriendRow(int32_t row) { friendRows_.SetActive(row); }
    void SetActiveEnemyRow(int32_t row) { enemyRows_.SetActive(row); }
    void SetActiveRepRow(int32_t row) { repRows_.SetActive(row); }

    // The relation prompt: another player's request, named.
    void ShowPrompt(const std::wstring& text);
    bool IsPromptShown() const;
    const std::wstring& GetPromptText() const { return prompt_; }

    // The guild page: its buttons follow the player's duty in his guild (-1 without a player or
    // guild).
    void RefreshGuildInfo();
    int32_t GetGuildButtonsDuty() const { return guildButtonsDuty_; }
    bool HasGuildInfo() const { return guildButtonsDuty_ >= 0; }
    void ClearGuildInfo();
    // The page's member lists, emptied when the guild goes; refreshing the page fills them again.
    void ClearGuildMembers();
    // The page's texts from the player's guild and, while the window shows, a row for every
    // member by name; a click on one picks it for the page's buttons.
    void FillGuildPage();
    const std::vector<std::string>& GetGuildRows() const { return guildRows_.Names(); }
    void SetActiveGuildRow(int32_t row) { guildRows_.SetActive(row); }
    bool AreGuildMembersCleared() const { return guildMembersCleared_; }
    // Whether the player's guild lists the name as online.
    bool IsGuildMemberOnline(const std::string& name) const;
    // The guild member the player picked on the page (none until one is picked, and none again
    // once his row goes or the window closes), and the duty button last confirmed; the removal
    // and appointment boxes act on them.
    void SetSelectedMemberName(const std::string& name) { selectedMemberName_ = name; }
    const std::string& GetSelectedMemberName() const { return selectedMemberName_; }
    void SetLastDutyButtonId(int32_t id) { lastDutyButtonId_ = id; }
    int32_t GetLastDutyButtonId() const { return lastDutyButtonId_; }

    // The dungeon-team list: one member per call, kept whatever happens, a row as for friends.
    bool AddRepMember(const MemberEntry& entry);
    // Members in order, as the calls above one by one; the list is brought up to date once.
    void AddRepMembers(const std::vector<MemberEntry>& entries);
    // Empties the list; the leader's buttons then follow the player's leader flag.
    void ClearRepMembers();
    void UpdateRepLeaderButtons(bool leader);
    bool AreRepLeaderButtonsEnabled() const { return repLeaderButtons_; }
    // The kept members' names, in order.
    std::vector<std::string> GetRepMembers() const;
    const std::vector<MemberEntry>& GetRepEntries() const { return repMembers_; }
    // A name can leave the dungeon team only while one kept entry of it is offline; a name not
    // kept is refused.
    bool IsRemovalRefused(const std::string& name) const;

private:
    friend class GameWindowOf<CRelationUI>;
    CRelationUI();

    // A name box's elements: the box, its edit and its label.
    struct NameBox {
        UI::ElementRef<UI::IGUIElement> box;
        UI::ElementRef<UI::GUIEdit> edit;
        UI::ElementRef<UI::IGUIElement> label;
    };

    bool RequireNameBox(NameBox& box, const char* boxName, const char* labelName, int32_t editId);
    void SetUpBox(UI::IGUIElement* box);
    void BindClicks();
    // Row clicks choose which buttons act.
    void BindRows();
    // A new row for the name while the window shows and the name has none; false for a name
    // with a row.
    template <class Build>
    bool ShowRow(RelationRowList& rows, const std::string& name, Build build);
    // ShowRow without bringing the list up to date, for rows added together.
    template <class Build>
    bool AddRow(RelationRowList& rows, const std::string& name, Build build);
    void RowsAdded(RelationRowList& rows);
    template <class Entry, class Add>
    void ShowRows(std::vector<Entry>& kept, RelationRowList& rows, const std::vector<Entry>& entries,
                  Add add);
    // The friends or enemies told: a whole list's rows in place of the ones before, in its order,
    // or a row for an entry added while the window shows and its name has none.
    void OnRelationsChanged(const FriendsListed& change);
    void OnRelationsChanged(const EnemiesListed& change);
    void OnRelationsChanged(const FriendAdded& change);
    void OnRelationsChanged(const EnemyAdded& change);
    void ListRows(RelationRowList& rows, const std::vector<RelationRecord>& records,
                  void (*add)(UI::GUIListBox*, const RelationRecord&));
    // The player's friends and enemies; empty without a player.
    const RelationLists& Lists() const;
    std::string TakeSelected(RelationRowList& rows);
    void SetEnabled(std::initializer_list<int32_t> ids, bool enable);
    void SetEnabled(int32_t id, bool enable) { SetEnabled({id}, enable); }
    bool IsEnabled(int32_t id) const;
    UI::IGUIElement* Element(int32_t id) const;
    bool IsRepLeader() const;

    // The actions of the window's own clicks and row clicks.
    void OnFriendRowClicked();
    void OnRepRowClicked();
    void OnGuildRowClicked();
    // The guild page's pick goes with its row, with the page's window and with the guild.
    void DropGuildPick();
    // Whether a member is picked for the page's buttons; without one the system strip says so.
    bool HasGuildPick();
    void ConfirmFriendName();
    void ConfirmEnemyName();
    void ConfirmRepInvite();
    void AnswerPrompt(uint8_t answer);
    void AskRepRemoval();
    void RemoveSelectedRepMember();
    void ToggleDutyMenu();
    void AskAppointment(int32_t button);
    void InviteGuildMember();
    void OpenBox(int32_t action, int32_t buttons, const std::wstring& text);
    static void OpenNameBox(const NameBox& box);
    static void CloseNameBox(const NameBox& box);
    // The edit's name in the system code page, cut to fit a 32-byte field.
    static std::string EditName(const NameBox& box);

    CPlayer* player_ = nullptr;
    std::vector<MemberEntry> repMembers_;
    RelationRowList friendRows_;
    RelationRowList enemyRows_;
    RelationRowList repRows_;
    RelationRowList guildRows_;
    // The selection buttons' states while the window has no elements to hold them.
    bool friendSelectionButtons_ = true;
    bool enemySelectionButtons_ = true;
    bool repLeaderButtons_ = false;
    std::wstring prompt_;
    bool promptShown_ = false;
    int32_t guildButtonsDuty_ = -1;
    bool guildMembersCleared_ = false;
    std::string selectedMemberName_;
    int32_t lastDutyButtonId_ = kLastDutyButton;

    UI::ElementRef<UI::GUITabBar> tabs_;
    UI::ElementRef<UI::GUIListBox> guildList_;
    UI::ElementRef<UI::IGUIElement> dutyMenu_;
    NameBox friendBox_;
    NameBox enemyBox_;
    NameBox repInviteBox_;
    UI::ElementRef<UI::IGUIElement> repRemoveBox_;
    UI::ElementRef<UI::IGUIElement> promptBox_;
    UI::ElementRef<UI::IGUIElement> promptName_;
    // The elements Element found, by id.
    mutable std::vector<std::pair<int32_t, UI::ElementRef<UI::IGUIElement>>> elementsById_;
    // The dungeon team's list, an invitee joining it, the lead and the team's end, as the world
    // tells them.
    Subscription team_;
    // The guild page follows what the server tells of the main player's guild.
    Subscription guildStanding_ = WorldEvents().Subscribe<GuildStandingChanged>(
        [this](const GuildStandingChanged&) { RefreshGuildInfo(); });
    Subscription guildDissolved_ = WorldEvents().Subscribe<GuildDissolved>([this](const GuildDissolved&) {
        ClearGuildMembers();
        ClearGuildInfo();
    });
    Subscription invitee_;
    Subscription led_;
    Subscription teamEnded_;
    // The friends and enemies, as the world tells them.
    Subscription relationsTold_;
};
