/*
 * Stores one account name in the user settings file between starts. Reading and writing apply the
 * same test, so a name that a login could not send is neither given out nor stored.
 */
#include "login/kept_account_file.h"

#include "login/bill_board_page_ui.h"
#include "login/login_module_manager.h"
#include "ui/user_settings_file.h"

namespace {

constexpr const char* kRoot = "LoginSetup";
constexpr const char* kElement = "Login";
constexpr const char* kAccount = "ACCOUNT";

// With a limit of 31 bytes, a 31-byte name can pass and a 32-byte one cannot.
bool IsSendableAccount(const std::string& account) {
    return !account.empty() && account.size() <= CBillBoardPageUI::kMaxFieldBytes &&
           CheckAccountName(false, account.c_str()) == 0;
}

}  // namespace

std::string KeptAccountFile::Read() {
    UserSettingsFile file(kFileName, kRoot, kEdition);
    const TiXmlElement* settings = file.OpenForReading(kElement);
    const char* account = settings ? settings->Attribute(kAccount) : nullptr;
    // The file is outside input: what a login could not send is not put in the account box.
    return account && IsSendableAccount(account) ? std::string(account) : std::string();
}

void KeptAccountFile::Write(const std::string& account) {
    UserSettingsFile file(kFileName, kRoot, kEdition);
    TiXmlElement* settings = file.OpenForWriting(kElement);
    if (!settings) return;
    // An empty or unsendable name removes the attribute, so an account stored earlier does not
    // come back at the next start.
    if (IsSendableAccount(account))
        settings->SetAttribute(kAccount, account.c_str());
    else
        settings->RemoveAttribute(kAccount);
    file.Save();
}
