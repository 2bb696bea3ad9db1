#pragma once
#include <cstdint>

#include "login/login_watch.h"
#include "login/role_record.h"

namespace UI {
struct GUIEvent;
}

// The pages of the login stage.
enum LoginPage : int32_t {
    LOGIN_PAGE_LOGIN = 0,
    LOGIN_PAGE_WAIT = 1,
    LOGIN_PAGE_SERVER = 2,
    LOGIN_PAGE_ROLE = 3,
    LOGIN_PAGE_ENTER_GAME = 4,
    LOGIN_PAGE_CREATE_ROLE = 5,
};

// What CheckAccountName answers for a text with a character an account may not hold; the wait
// page shows "AccountIllegal" for it.
constexpr int32_t kAccountIllegal = 8;

// Owns the page state of the login stage: makes every page once, shows exactly the page asked
// for, routes the Enter key to the current page, and keeps what the connection carries from one
// page to the next (the role to enter with, its name, the login ticket).
class CLoginModuleManager {
public:
    // Made on first use.
    static CLoginModuleManager* GetInstance();
    static bool HasInstance();
    // The manager, or null while the login stage never made it.
    static CLoginModuleManager* Find();
    // Deletes the login stage's pages, the manager itself, the hot keys and the message box,
    // clearing each instance.
    static void DestroyAll();
    virtual ~CLoginModuleManager() = default;

    // Makes and initialises every page, then the login stage's windows: the shared tooltip, the
    // hot keys and the confirmation box. Starts on the login page. True.
    bool Init();
    // Shows page p, hides the others and keeps p.
    void SetPage(int32_t p);
    int32_t GetPage() const { return page_; }
    // Every event of the login stage's modules comes here; only the released Enter key goes
    // on, to the page that answers it.
    void OnKey(UI::GUIEvent* event);
    // Empties the server list and the role list; nothing is waited for any more.
    void ResetRolePage();
    // Frees the login scene when the game is first entered, and with it puts away every page
    // window of the login stage: nothing in the game shows them again.
    void ReleaseScene();
    // Hides every page of the login stage, the interface list included, whatever the page.
    void HidePages();

    // The row of the role list the game is entered with.
    int32_t selectedRole = 0;
    // The role the creation page asked for, listed once the server accepts it.
    RoleRecord pendingRole{};
    // The name sent with the request to enter the game.
    char roleName[32] = {};
    // Handed over with the game server's address, sent in the game server's login request.
    char loginTicket[25] = {};
    // The appearance of the role the role pages show.
    uint8_t sex = 0;
    uint8_t hair = 0;
    uint8_t face = 0;
    // Every wait of the login stage for its server's answer, and the notice of a lost connection.
    LoginWatch watch;

private:
    CLoginModuleManager() = default;
    int32_t page_ = LOGIN_PAGE_LOGIN;

    static CLoginModuleManager* instance_;
};

// 0 when every byte of the zero-terminated text is a letter, a digit or the underscore (with
// allowDoubleByte, a byte with its top bit set passes together with the next one), otherwise
// kAccountIllegal. The empty text passes; the check never reads past the terminating zero.
int32_t CheckAccountName(bool allowDoubleByte, const char* text);
