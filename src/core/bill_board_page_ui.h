#pragma once

// The login page: account, password, notice board and interface list. Its windows and the
// login action come with the login pages; the account it last sent is what the game server's
// login names.
class CBillBoardPageUI {
public:
    // Made on first use.
    static CBillBoardPageUI* GetInstance();
    virtual ~CBillBoardPageUI() = default;

    // The account of the last login request (system code page, zero-padded).
    char account[32] = {};

private:
    CBillBoardPageUI() = default;
};
