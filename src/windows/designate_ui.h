#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "windows/game_window_base.h"

class CPlayer;

// The title window. Its layout and drawing come with the window's own work; until then it keeps
// the player whose titles it shows, the type and title lists' texts and the selections, and
// answers the server's title messages.
class DesignateUI : public GameWindowOf<DesignateUI> {
public:
    using GameWindowBase::Init;
    void Init(CPlayer* player) { player_ = player; }
    CPlayer* GetPlayer() const { return player_; }

    // Both selections none, both lists and the texts emptied.
    void Clear();
    // The five type names, type 0 selected and its titles listed.
    void BuildTypeList();
    // The titles of a type by name; types the player's list never keeps have none.
    void BuildTitleList(int32_t type);
    // A title newly identified: its notice.
    void OnIdentified(int32_t titleId);
    // The server's answer to a title change: the title becomes current (0 hides it), with its
    // notice.
    void OnChangeResult(int32_t titleId);

    const std::vector<std::wstring>& GetTypeList() const { return typeList_; }
    const std::vector<std::wstring>& GetTitleList() const { return titleList_; }
    int32_t GetSelectedType() const { return selectedType_; }
    int32_t GetSelectedTitle() const { return selectedTitle_; }

private:
    friend class GameWindowOf<DesignateUI>;
    DesignateUI() = default;

    CPlayer* player_ = nullptr;
    std::vector<std::wstring> typeList_;
    std::vector<std::wstring> titleList_;
    int32_t selectedType_ = -1;
    int32_t selectedTitle_ = -1;
};
