#include "state/pending_request_queue.h"

#include <cstring>
#include <string_view>

#include "platform/win/clock.h"
#include "platform/win/code_page.h"

namespace {

template <size_t N>
void CopyCut(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (!text) return;
    const std::string_view whole(text);
    const size_t length = platform::AnsiPrefixLength(whole, N - 1);
    std::memcpy(field, whole.data(), length);
}

}  // namespace

void PendingRequestText::Set(const char* otherName, const char* playerName, const char* text) {
    CopyCut(name, otherName);
    CopyCut(ownName, playerName);
    CopyCut(question, text);
}

PendingRequest::PendingRequest(PendingRequestText* requestText, int32_t requestCode)
    : time(platform::CalendarTime()), text(requestText), code(requestCode) {}

PendingRequest::~PendingRequest() { delete text; }

void ClearPendingRequests(PendingRequestStack& requests) {
    while (!requests.empty()) {
        delete requests.top();
        requests.pop();
    }
}
