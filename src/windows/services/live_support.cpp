/*
 * Reads the configured host, adds the login identity as a query and hands the address to the
 * browser; a missing host or a failed open ends in a log line.
 */
#include "windows/services/live_support.h"

#include <cstdio>
#include <string>

#include "platform/win/web_page.h"
#include "protocol/log_print.h"
#include "sbase/ini.h"
#include "state/login_identity.h"

void OpenLiveSupportPage() {
    sbase::CIni config("./config.ini", false);
    std::string host = config.GetString("SERVER", "LIVESUPPORT");
    if (host == "NULL" || host.empty()) {
        LogPrint("live support: no [SERVER] LIVESUPPORT address is configured");
        return;
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    const LoginIdentity identity = CurrentLoginIdentity();
    char query[512];
    // Key 12 and id 3 give r=1010012003. A query longer than 511 characters is cut, not written
    // past the buffer.
    std::snprintf(query, sizeof query, "gid=1&n=%s&r=101%04d%03d",
                  platform::PercentEncode(identity.account).c_str(), identity.serverKey, identity.serverId);
    const std::string url = host + "/livesupport.php?" + query;
    if (!platform::OpenWebPage(url)) LogPrint("live support: the page could not be opened");
}
