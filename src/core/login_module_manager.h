#pragma once
#include <cstdint>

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

// Owns the page state of the login stage and what the connection keeps between the pages. The
// pages themselves (their windows, the Enter key's routing) come with the login pages; until
// then the manager keeps the page and the ticket.
class CLoginModuleManager {
public:
    // Made on first use.
    static CLoginModuleManager* GetInstance();
    virtual ~CLoginModuleManager() = default;

    // Starts on the login page; true.
    bool Init();
    // Makes p the current page.
    void SetPage(int32_t p);
    int32_t GetPage() const { return page_; }
    // The login stage's keys; every event of the stage's modules comes here.
    void OnKey(UI::GUIEvent* event);

    // Handed over with the game server's address, sent in the game server's login request.
    char loginTicket[25] = {};

private:
    CLoginModuleManager() = default;
    int32_t page_ = LOGIN_PAGE_LOGIN;
};
