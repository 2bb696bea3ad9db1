#include "login/login_watch.h"

#include <utility>

#include "data/text_table.h"
#include "platform/net/net_client.h"
#include "platform/win/clock.h"
#include "protocol/log_print.h"
#include "protocol/message_pump.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"

void LoginWatch::Await(std::string what) {
    what_ = std::move(what);
    wait_.seconds = kAnswerSeconds;
    wait_.start = platform::CalendarTime();
}

void LoginWatch::Watch(bool lost) {
    if (lost) {
        // No answer can come over a lost connection: the loss is the news.
        Answered();
        ShowDisconnect();
        return;
    }
    if (!IsAwaiting() || !IsIntervalElapsed(wait_)) return;
    Answered();
    LogPrint("no answer to %s within %d seconds: the connection is closed", what_.c_str(), kAnswerSeconds);
    GiveUp();
}

void LoginWatch::GiveUp() {
    if (g_pNetClient) g_pNetClient->Close();
    // The closed connection is this notice's news already.
    disconnectArmed_ = false;
    ReplaceLoginBox(MSGBOX_DISCONNECTED, MSGBOX_OK, TextTable::Instance()->GetMessage("LinkTimeOut"));
}

void LoginWatch::ShowDisconnect() {
    if (!disconnectArmed_) return;
    disconnectArmed_ = false;
    ReplaceLoginBox(MSGBOX_DISCONNECTED, MSGBOX_OK, TextTable::Instance()->GetMessage("DisconnectServer"));
}
