#include "login/login_watch.h"

#include <algorithm>
#include <utility>

#include "data/text_table.h"
#include "platform/net/net_client.h"
#include "platform/win/clock.h"
#include "protocol/log_print.h"
#include "protocol/message_pump.h"
#include "windows/services/login_box.h"
#include "windows/services/message_box_ui.h"

namespace {

constexpr uint64_t kAnswerMs = static_cast<uint64_t>(LoginWatch::kAnswerSeconds) * 1000;

}  // namespace

void LoginWatch::Await(LoginRequest request, std::string what) {
    // The monotonic clock: a step of the calendar clock neither stretches a wait nor cuts it.
    waits_.push_back(Wait{request, platform::GetClockNowMs(), std::move(what)});
}

void LoginWatch::Answered(LoginRequest request) {
    auto oldest =
        std::find_if(waits_.begin(), waits_.end(), [&](const Wait& w) { return w.request == request; });
    if (oldest != waits_.end()) waits_.erase(oldest);
}

bool LoginWatch::IsAwaiting(LoginRequest request) const {
    return std::any_of(waits_.begin(), waits_.end(), [&](const Wait& w) { return w.request == request; });
}

void LoginWatch::Watch(bool lost) {
    if (lost) {
        // No answer can come over a lost connection: the loss is the news.
        EndAll();
        ShowDisconnect();
        return;
    }
    if (waits_.empty()) return;
    const uint64_t now = platform::GetClockNowMs();
    const Wait& oldest = waits_.front();
    if (now < oldest.sinceMs || now - oldest.sinceMs < kAnswerMs) return;
    LogPrint("no answer to %s within %d seconds: the connection is closed", oldest.what.c_str(),
             kAnswerSeconds);
    // With the connection closed none of the others can be answered either.
    EndAll();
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
