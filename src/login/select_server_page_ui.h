#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/net/message_header.h"
#include "ui/color.h"
#include "ui/element_ref.h"
#include "ui/gui_event.h"
#include "windows/services/game_window_base.h"

namespace UI {
class IGUIElement;
class GUIListBox;
}  // namespace UI

// The selection request of one listed server (MSG_SELECT_SERVER), stored per row and sent to
// the login server as it is stored.
#pragma pack(push, 1)
struct SelectServerRecord {
    MessageHeader header;
    // The login page's kept account, zero-terminated.
    char account[32];
    uint8_t serverId;
    uint8_t padding[3];
    int32_t serverKey;
};
#pragma pack(pop)
static_assert(sizeof(SelectServerRecord) == 44);
static_assert(offsetof(SelectServerRecord, serverId) == 36);
static_assert(offsetof(SelectServerRecord, serverKey) == 40);

// A server's state on the list.
enum ServerState : int32_t {
    SERVER_OFFLINE = 0,
    SERVER_NORMAL = 1,
    SERVER_BUSY = 2,
    SERVER_FULL = 3,
};

// The list of game servers after a successful login: one coloured row per server. The player
// picks a row and confirms; offline and full servers are refused here, the others get their
// stored request sent. A return button goes back to the login page.
class CSelectServerPageUI : public GameWindowOf<CSelectServerPageUI> {
public:
    // Server ids 0 to 999 have a state.
    static constexpr int32_t kServerIds = 1000;
    static constexpr int32_t kScrollDownId = 190020;
    static constexpr int32_t kScrollUpId = 190021;
    static constexpr int32_t kConfirmId = 190022;
    static constexpr int32_t kReturnId = 190023;

    // Finds the page's elements and takes the events of its buttons and list; false when one is
    // missing (the page then stays inert).
    bool Init() override;
    // Shows or hides both windows.
    void Show(bool show) override;
    bool IsShown() const override { return shown_; }
    // An empty list that accepts one confirmation again.
    void Reset();
    // Whether a stored record has the server id (compared as a byte) and the key.
    bool HasServer(int32_t serverId, int32_t key) const;
    // Stores a new request under the next row.
    void AddServer(int32_t key, int32_t serverId, const char* account);
    // Appends a row: the server's name and, 130 units to the right, its state, in the colour;
    // then selects the first row and scrolls to the top.
    void AddServerRow(const wchar_t* name, const wchar_t* stateText, const Color& colour);
    // The state of a server id; ids outside 0 to 999 are offline and are not stored.
    int32_t GetServerState(int32_t serverId) const;
    void SetServerState(int32_t serverId, int32_t state);

    int32_t GetRecordCount() const { return recordCount_; }
    const SelectServerRecord* GetRecord(int32_t row) const;
    int32_t GetSelectedRow() const { return selectedRow_; }
    bool IsConfirmAllowed() const { return confirmAllowed_; }
    // The server of the request sent last.
    int32_t GetChosenKey() const { return chosenKey_; }
    int32_t GetChosenServerId() const { return chosenServerId_; }
    UI::GUIListBox* GetList() const;

private:
    friend class GameWindowOf<CSelectServerPageUI>;
    CSelectServerPageUI() = default;
    // The key Enter confirms; the buttons scroll, confirm and return; a row picked is the one a
    // confirmation judges.
    void BindEvents();
    void Confirm();
    void ReturnToLogin();
    void Scroll(float step);

    int32_t serverState_[kServerIds] = {};
    bool confirmAllowed_ = true;
    int32_t chosenKey_ = 0;
    int32_t chosenServerId_ = 0;
    int32_t selectedRow_ = -1;
    int32_t rowPosition_ = 16;
    bool shown_ = false;
    int32_t recordCount_ = 0;
    std::map<int32_t, SelectServerRecord> records_;
    UI::ElementRef<UI::IGUIElement> background_;
    UI::ElementRef<UI::IGUIElement> returnButton_;
    UI::ElementRef<UI::IGUIElement> confirmButton_;
    UI::ElementRef<UI::IGUIElement> window_;
    UI::ElementRef<UI::GUIListBox> list_;
    UI::ElementRef<UI::IGUIElement> topButton_;
    UI::ElementRef<UI::IGUIElement> downButton_;
    UI::ElementRef<UI::IGUIElement> scrollMid_;
};
