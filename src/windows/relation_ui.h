#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "windows/game_window_base.h"
#include "world/relation_record.h"

class CPlayer;

// The relation window: friends, enemies, guild and dungeon team. Its layout and drawing come with
// the window's own work; until then it keeps the lists, the prompt and the button states the game
// sets on it.
class CRelationUI : public GameWindowOf<CRelationUI> {
public:
    void SetPlayer(CPlayer* player) { player_ = player; }
    CPlayer* GetPlayer() const { return player_; }

    // Friend and enemy lists: emptied, then one record added per call, in the order shown.
    void ClearFriends() { friends_.clear(); }
    void ClearEnemies() { enemies_.clear(); }
    void RefreshFriends(const RelationRecord& record) { friends_.push_back(record); }
    void RefreshEnemies(const RelationRecord& record) { enemies_.push_back(record); }
    const std::vector<RelationRecord>& GetFriends() const { return friends_; }
    const std::vector<RelationRecord>& GetEnemies() const { return enemies_; }
    // Whether the name (system code page) is on the enemy list, compared byte for byte.
    bool IsEnemy(const std::string& name) const;
    // The buttons that act on a selected entry (three on the friend page, one on the enemy page)
    // stay disabled until the player selects one in the new list.
    void DisableFriendSelectionButtons() { friendSelectionButtons_ = false; }
    void DisableEnemySelectionButtons() { enemySelectionButtons_ = false; }
    bool AreFriendSelectionButtonsEnabled() const { return friendSelectionButtons_; }
    bool AreEnemySelectionButtonsEnabled() const { return enemySelectionButtons_; }

    // The relation prompt with its text.
    void ShowPrompt(const std::wstring& text) {
        prompt_ = text;
        promptShown_ = true;
    }
    bool IsPromptShown() const { return promptShown_; }
    const std::wstring& GetPromptText() const { return prompt_; }

    // The guild page: its buttons follow the player's guild duty (-1 without a player or guild).
    void RefreshGuildInfo();
    int32_t GetGuildButtonsDuty() const { return guildButtonsDuty_; }
    bool HasGuildInfo() const { return guildButtonsDuty_ >= 0; }
    void ClearGuildInfo() { guildButtonsDuty_ = -1; }
    // The page's member lists, emptied when the guild goes; refreshing the page fills them again.
    void ClearGuildMembers() { guildMembersCleared_ = true; }
    bool AreGuildMembersCleared() const { return guildMembersCleared_; }
    // The guild member the player picked on the page, and the duty button last pressed; the
    // removal and appointment boxes act on them.
    void SetSelectedMemberName(const std::string& name) { selectedMemberName_ = name; }
    const std::string& GetSelectedMemberName() const { return selectedMemberName_; }
    void SetLastDutyButtonId(int32_t id) { lastDutyButtonId_ = id; }
    int32_t GetLastDutyButtonId() const { return lastDutyButtonId_; }

    // The dungeon-team list: names in the order added; the leader's buttons follow the
    // player's leader flag.
    void ClearRepMembers() { repMembers_.clear(); }
    void AddRepMember(const std::string& name) { repMembers_.push_back(name); }
    const std::vector<std::string>& GetRepMembers() const { return repMembers_; }
    void UpdateRepLeaderButtons(bool leader) { repLeaderButtons_ = leader; }
    bool AreRepLeaderButtonsEnabled() const { return repLeaderButtons_; }
    // The dungeon-team list's active row (-1 none), which the removal box takes: its name, which
    // then leaves the list with every row of that name; empty, and nothing removed, while no row
    // is active.
    void SetActiveRepRow(int32_t row) { activeRepRow_ = row; }
    std::string TakeSelectedRepMember();

private:
    friend class GameWindowOf<CRelationUI>;
    CRelationUI() = default;

    CPlayer* player_ = nullptr;
    std::vector<RelationRecord> friends_;
    std::vector<RelationRecord> enemies_;
    bool friendSelectionButtons_ = true;
    bool enemySelectionButtons_ = true;
    std::wstring prompt_;
    bool promptShown_ = false;
    int32_t guildButtonsDuty_ = -1;
    bool guildMembersCleared_ = false;
    std::string selectedMemberName_;
    int32_t lastDutyButtonId_ = 0;
    std::vector<std::string> repMembers_;
    bool repLeaderButtons_ = false;
    int32_t activeRepRow_ = -1;
};
