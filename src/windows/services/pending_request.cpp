#include "windows/services/pending_request.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "windows/services/message_box_ui.h"
#include "windows/status/system_bar.h"

void UpdatePendingRequests(PendingRequestStack& requests) {
    const int64_t now = platform::CalendarTime();
    std::vector<PendingRequest*> kept;
    while (!requests.empty()) {
        PendingRequest* request = requests.top();
        requests.pop();
        if (now - request->time > kPendingRequestLifetime)
            delete request;
        else
            kept.push_back(request);
    }
    // Taken newest first; pushed back oldest first, so the newest is on top again.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) requests.push(*it);
    if (SystemBar* bar = SystemBar::Find()) bar->SetRequestButton(!requests.empty());
}

void ShowPendingRequest(PendingRequestStack& requests) {
    if (requests.empty()) return;
    MessageBoxUI* box = MessageBoxUI::Find();
    // The open question is not replaced, and the request is not thrown away unseen: the
    // button stays for it.
    if (!box || box->IsShown()) return;
    PendingRequest* request = requests.top();
    const std::wstring question = platform::AnsiToWideText(request->text->question);
    // The name first: a box whose questions wait takes the name with the question.
    static_assert(sizeof box->name == sizeof request->text->name);
    std::memcpy(box->name, request->text->name, sizeof box->name);
    box->Open(request->code, request->buttons, question.c_str());
    delete request;
    requests.pop();
}

void DeclinePendingRequests(PendingRequestStack& requests) {
    std::vector<PendingRequest*> newestFirst;
    while (!requests.empty()) {
        newestFirst.push_back(requests.top());
        requests.pop();
    }
    MessageBoxUI* box = MessageBoxUI::Find();
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        PendingRequest* request = *it;
        if (box) {
            MessageBoxQuestion question;
            question.code = request->code;
            std::memcpy(question.name, request->text->name, sizeof question.name);
            box->Decline(question);
        }
        delete request;
    }
}
