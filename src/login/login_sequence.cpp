#include "login/login_sequence.h"

#include <cstdio>
#include <cstring>

#include "app/logo_module.h"
#include "data/text_table.h"
#include "platform/win/adapter_address.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/login_request.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "protocol/request.h"
#include "sbase/ini.h"
#include "state/client_version.h"
#include "state/seconds_interval.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"

namespace {

// The adapter query's answer when there is no adapter to ask: the error code of a query of an
// adapter number that does not exist.
constexpr int kNoAdapterCode = 0x23;
// Connection attempts in a row before the login server counts as not open.
constexpr int kConnectAttempts = 3;

// The login that waits for the throttle: the texts it will send, in their fields.
struct PendingLogin {
    bool pending = false;
    char account[32] = {};
    char password[32] = {};
};

PendingLogin g_pending;

void Wipe(void* bytes, size_t size) { explicit_bzero(bytes, size); }

void ClearPending() {
    g_pending.pending = false;
    Wipe(g_pending.account, sizeof g_pending.account);
    Wipe(g_pending.password, sizeof g_pending.password);
}

// Copies a zero-terminated text into a fixed field, cut on a whole character and terminated, so
// that an overlong text never goes out without its end.
void CopyLoginField(char (&field)[32], const char* text) {
    platform::CopyAnsiField(field, sizeof field,
                            text ? std::string_view(text, strnlen(text, sizeof field)) : "");
}

void SendLogin() {
    MsgLogin request = MakeRequest<MsgLogin>(MSG_LOGIN);
    std::memcpy(request.account, g_pending.account, sizeof request.account);
    std::memcpy(request.password, g_pending.password, sizeof request.password);
    GetMacAddress(request.hardwareAddress);
    request.version = g_nClientVersion;
    SendRequest(request);
    Wipe(&request, sizeof request);
}

// Connects and sends once the throttle allows. `deferred`: the login waited, so the box on
// screen is the account check's own wait box, which the refusal replaces.
void TryPendingLogin(bool deferred) {
    if (!g_pNetClient) {
        ClearPending();
        return;
    }
    SecondsInterval& throttle = GetLogoModule().loginThrottle;
    if (!IsIntervalElapsed(throttle)) return;
    throttle.start = platform::CalendarTime();
    bool connected = false;
    for (int attempt = 0; attempt < kConnectAttempts && !connected; ++attempt)
        connected = g_pNetClient->Connect();
    if (connected) {
        SendLogin();
    } else {
        LogPrint("connect to the login server failed");
        const wchar_t* text = TextTable::Instance()->GetMessage("ServerNotOpen");
        if (deferred)
            ReplaceLoginBox(MSGBOX_LOGIN_WAIT, MSGBOX_OK, text);
        else
            OpenLoginBox(MSGBOX_LOGIN_WAIT, MSGBOX_OK, text);
    }
    ClearPending();
}

}  // namespace

void ConnectAndLogin(const char* account, const char* password) {
    sbase::IniFile config;
    config.Set("./config.ini", "SERVER");
    int port = config.GetInt("PORT");
    char address[256];
    config.GetString("IP", address, sizeof address);

    if (g_pNetClient) {
        g_pNetClient->Close();
        g_pNetClient->Release();
        g_pNetClient = nullptr;
    }
    g_pNetClient = CreateWireClient();
    g_pNetClient->Init(address, port);

    ClearPending();
    CopyLoginField(g_pending.account, account);
    CopyLoginField(g_pending.password, password);
    g_pending.pending = true;
    TryPendingLogin(false);
}

void UpdatePendingLogin() {
    if (g_pending.pending) TryPendingLogin(true);
}

bool IsLoginPending() { return g_pending.pending; }

void CancelPendingLogin() { ClearPending(); }

int GetMacAddress(char (&text)[64]) {
    auto address = platform::QueryAdapterAddress();
    if (!address) return kNoAdapterCode;
    const auto& a = *address;
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return 0;
}
