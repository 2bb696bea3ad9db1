#pragma once
#include <array>
#include <cstdint>

#include "login/role_record.h"
#include "state/seconds_interval.h"
#include "ui/element_ref.h"
#include "ui/gui_event.h"
#include "windows/services/game_window_base.h"

class CPlayer;

namespace UI {
class GUIListBox;
class IGUIElement;
}  // namespace UI

// The role page of the login stage: the account's roles (at most four) beside a 3D preview of
// the selected one in its equipment, and the buttons to enter the game, delete the role, create
// one (only when the account has none), go back to the login page and open live support.
class CSelectRolePageUI : public GameWindowOf<CSelectRolePageUI> {
public:
    // Element ids of the page's layout.
    static constexpr int32_t kReturnButton = 190025;
    static constexpr int32_t kEnterGameButton = 190026;
    static constexpr int32_t kDeleteButton = 190029;
    static constexpr int32_t kCreateButton = 190030;
    static constexpr int32_t kLiveSupportButton = 190032;
    // The game server has this long to send the role list after accepting the client.
    static constexpr int32_t kRoleListSeconds = 15;

    // Finds the page's elements, makes both windows inert backgrounds, takes the list's and the
    // buttons' events and hides the page; false when an element is missing (the page then stays
    // inert).
    bool Init() override;
    void Show(bool show) override;
    bool IsShown() const override { return visible_ != 0; }
    // Empties the list and the records; the first role selected, entering allowed again, the
    // role list watchdog stopped.
    void Reset();

    // Lists the roles of MSG_ROLE_INFO (header included) and shows the first one. A message
    // that holds no role changes nothing.
    void SetRoleList(const unsigned char* message, size_t size);
    // Stores the record and adds its row; false when four roles are listed already.
    bool AddRoleRow(const RoleRecord& record);
    bool StoreRoleRecord(const RoleRecord& record);
    // Dresses and shows the selected role's preview; an appearance no preview has changes
    // nothing.
    void ShowAvatar(uint8_t sex, uint8_t hair, uint8_t face);
    // The confirmation box's OK on deleting: asks the server to delete the selected role, and
    // the login stage's watch waits for the answer.
    void SendDeleteRole();
    // The server deleted the role: its row goes, the last row is selected.
    void OnRoleDeleted();
    void RemoveRoleRecord(int32_t row);
    // No row selected, and no selected role.
    void ClearSelection();
    // Selects the last row, keeping its name for entering the game; -1 when the list is empty.
    void SelectLastRole();
    // Hides both previews when no role is listed.
    void HidePreviewsIfEmpty();

    // The role list watchdog: started when the game server accepts the client, stopped by the
    // role list; once it runs out the connection is closed.
    void StartRoleListTimer();
    void StopRoleListTimer();
    void CheckRoleListTimeout();
    // Back to the login page, both previews hidden and the camera on the login scene: the OK of
    // the login stage's notices of a lost connection and of a server that did not answer.
    void ReturnToLogin();

    int32_t GetSelectedIndex() const { return selectedIndex_; }
    int32_t GetRoleCount() const;
    const RoleRecord& GetRecord(int32_t index) const { return records_[static_cast<size_t>(index & 3)]; }
    bool IsEnterAllowed() const { return enterAllowed_ != 0; }
    bool IsRoleListTimerRunning() const { return watchdog_.seconds != 0 || watchdog_.start != 0; }

private:
    friend class GameWindowOf<CSelectRolePageUI>;
    CSelectRolePageUI() = default;
    // The page owns what its boxes (deleting a role, the lost connection, the time-out) do while
    // it exists.
    ~CSelectRolePageUI() override;

    // Enter (its release) enters the game with the picked role; a row clicked picks its role; the
    // buttons return, enter, delete (asked first), create and open the live support.
    void BindEvents();
    // Enters with the picked role, the login stage's watch waiting for the server to let it in.
    void EnterGame();
    // The main player of the coming game, made the first time a role enters: listed with no id
    // or name yet, it carries the account and the chosen game server.
    void MakeMainPlayer(uint8_t sex);
    // The account and the chosen game server of this login, also for a main player made by an
    // entry that never came through.
    static void GiveAccount(CPlayer* player);
    void AskDeleteRole();
    void CreateRole();
    void OpenLiveSupport();
    void SelectRow(int32_t row);
    void RememberAppearance(const RoleRecord& record);

    uint8_t enterAllowed_ = 1;
    uint8_t visible_ = 0;
    std::array<RoleRecord, kMaxRoles> records_{};
    int32_t selectedIndex_ = -1;
    int32_t deletedRow_ = 0;
    SecondsInterval watchdog_;
    UI::ElementRef<UI::IGUIElement> background_;
    UI::ElementRef<UI::IGUIElement> window_;
    UI::ElementRef<UI::GUIListBox> list_;
    UI::ElementRef<UI::IGUIElement> deleteButton_;
    UI::ElementRef<UI::IGUIElement> returnButton_;
    UI::ElementRef<UI::IGUIElement> enterButton_;
    UI::ElementRef<UI::IGUIElement> supportButton_;
    UI::ElementRef<UI::IGUIElement> createButton_;
};
