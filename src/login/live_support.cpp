/*
 * Builds the address of the support page from config.ini, the kept account name and the chosen
 * server, and opens it; without a configured address it only logs.
 */
#include "login/live_support.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "login/bill_board_page_ui.h"
#include "login/select_server_page_ui.h"
#include "msg/log_print.h"
#include "platform/win/web_page.h"
#include "sbase/ini.h"

void OpenLiveSupportPage() {
    sbase::CIni config("./config.ini", false);
    std::string host = config.GetString("SERVER", "LIVESUPPORT");
    if (host == "NULL" || host.empty()) {
        LogPrint("live support: no [SERVER] LIVESUPPORT address is configured");
        return;
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    // The account is a fixed array, so strnlen stops at its size even when no terminating zero is
    // found.
    const CBillBoardPageUI::Account& account = CBillBoardPageUI::KeptAccount();
    const std::string name(account, strnlen(account, sizeof account));
    const CSelectServerPageUI* servers = CSelectServerPageUI::Find();
    char query[512];
    // Both numbers are zero-padded: key 3 and server 12 give r=1010003012, and without a server
    // page both count as 0.
    std::snprintf(query, sizeof query, "gid=1&n=%s&r=101%04d%03d", platform::PercentEncode(name).c_str(),
                  servers ? servers->GetChosenKey() : 0, servers ? servers->GetChosenServerId() : 0);
    const std::string url = host + "/livesupport.php?" + query;
    if (!platform::OpenWebPage(url)) LogPrint("live support: the page could not be opened");
}
