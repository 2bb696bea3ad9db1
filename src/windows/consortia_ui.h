#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "windows/game_window_base.h"

class Consortia;
struct ConsortiaMember;

// The guild window. Its layout and drawing come with the window's own work; until then it keeps
// its mirror of the member list, the guild it shows, the proclamation and its button states.
class CConsortiaUI : public GameWindowOf<CConsortiaUI> {
public:
    // The member rows by name, in the order the guild record lists them.
    void AddMemberRow(const ConsortiaMember& member);
    // Every row of that name goes.
    void RemoveMemberRow(const char* name);
    void ClearMemberList() { rows_.clear(); }
    const std::vector<std::string>& GetMemberRows() const { return rows_; }
    // Rebuilds the rows from the main player's guild in its member list's order, the offline
    // members only when they are asked for; no rows without a guild.
    void SortMembers(bool showOffline);
    // The show-offline check box.
    void SetShowOffline(bool checked) { showOffline_ = checked; }
    bool IsShowOfflineChecked() const { return showOffline_; }

    // The guild shown, or the no-guild state (no name, no rows, no proclamation).
    void ShowGuild(const Consortia& guild);
    void ClearGuild();
    bool HasGuild() const { return hasGuild_; }
    const std::string& GetGuildName() const { return guildName_; }
    // The member count and the online count beside the member buttons.
    void UpdateMemberButtons(const Consortia& guild);
    int32_t GetShownMemberCount() const { return shownMembers_; }
    int32_t GetShownOnlineCount() const { return shownOnline_; }
    // The member tooltip is rebuilt from the records (a duty changed).
    void ShowMemberTip() { ++tipRefreshes_; }
    int32_t GetTipRefreshes() const { return tipRefreshes_; }

    void SetProclaimText(const std::string& text) { proclamation_ = text; }
    const std::string& GetProclaimText() const { return proclamation_; }
    // The member panel's team button: 0 already in a team, 1 invite, 2 request (-1 not asked yet).
    void SetTeamButtonState(int32_t state) { teamButtonState_ = state; }
    int32_t GetTeamButtonState() const { return teamButtonState_; }

private:
    friend class GameWindowOf<CConsortiaUI>;
    CConsortiaUI() = default;

    std::vector<std::string> rows_;
    bool showOffline_ = true;
    bool hasGuild_ = false;
    std::string guildName_;
    int32_t shownMembers_ = 0;
    int32_t shownOnline_ = 0;
    int32_t tipRefreshes_ = 0;
    std::string proclamation_;
    int32_t teamButtonState_ = -1;
};
