#pragma once
#include <string>

// The account the login page keeps for the next start while 记住帐号 is ticked: the per-user
// file "LoginSetup.xml" under the data root's "/Settings/User/", element "Login" (shared by
// every character) with its edition and the attribute "ACCOUNT". Only the account name is kept,
// never the password.
class KeptAccountFile {
public:
    static constexpr int kEdition = 1005;
    static constexpr const char* kFileName = "LoginSetup.xml";

    // The kept account; empty when none is kept, when the file is missing or damaged, and when
    // what it holds is not an account a login could send (1 to 31 letters, digits or
    // underscores).
    static std::string Read();
    // Keeps the account for the next start, or, empty, keeps none; whatever else the file
    // holds stays.
    static void Write(const std::string& account);
};
