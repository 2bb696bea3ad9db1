// Who holds the one box: the game's end, the pinned question, and the questions waiting behind it.
#include <cstring>
#include <utility>

#include "ui/gui_text.h"
#include "windows/services/message_box_ui.h"

// Pinning over an earlier pin replaces that question without queueing it, since only an unpinned
// one goes to Wait. The same code and buttons on a shown box change nothing but the text.
bool MessageBoxUI::Pin(int32_t action, int32_t buttons, const wchar_t* text) {
    if (ending_) return false;
    if (pinned_ && pinnedCode_ == action && IsShown() && code == action && buttons_ == buttons) {
        SetText(text);
        return true;
    }
    // The question shown came before any that waits: it goes first.
    if (!pinned_ && IsShown() && code != MSGBOX_RESET) Wait(Held(), true);
    pinned_ = true;
    pinnedCode_ = action;
    fromLine_ = false;
    Display(action, buttons, text);
    return true;
}

void MessageBoxUI::Unpin() {
    if (!pinned_) return;
    pinned_ = false;
    // The box is closed only while it still holds the pinned code; another question in it stays
    // open.
    if (IsShown() && code == pinnedCode_) Show(false);
}

void MessageBoxUI::OpenEnding(int32_t action, int32_t buttons, const wchar_t* text) {
    pinned_ = false;
    fromLine_ = false;
    ending_ = true;
    waiting_.clear();
    // Display sets only the code, so p1 to p4 of the question being replaced are zeroed here.
    if (IsShown()) ClearAction();
    Display(action, buttons, text);
}

// Answer reads the action from the box's own fields, so the question is lent to them for the call
// and the held action is put back after. Buttons, text and modal area are not touched.
void MessageBoxUI::Decline(const MessageBoxQuestion& question) {
    const MessageBoxQuestion held = Held();
    TakeAction(question);
    Answer(false);
    TakeAction(held);
}

void MessageBoxUI::DeclineWaiting() {
    // What a Cancel asks in turn waits in a fresh line instead of being declined with this one.
    std::deque<MessageBoxQuestion> declined;
    // Swapping first also keeps the loop's iterators valid, because a Wait during it pushes into
    // waiting_ and not into the deque being walked.
    declined.swap(waiting_);
    for (const MessageBoxQuestion& question : declined) Decline(question);
}

void MessageBoxUI::UpdatePerStep() {
    if (pinned_ || ending_ || IsShown()) return;
    fromLine_ = false;
    if (waiting_.empty()) return;
    MessageBoxQuestion next = std::move(waiting_.front());
    waiting_.pop_front();
    Present(next);
    // Set once the question is up: with it shown and the line empty, Queues is still true, so a
    // question opened now waits instead of replacing it.
    fromLine_ = true;
}

MessageBoxQuestion MessageBoxUI::Held() const {
    MessageBoxQuestion question;
    question.code = code;
    question.p1 = p1;
    question.p2 = p2;
    question.p3 = p3;
    question.p4 = p4;
    std::memcpy(question.name, name, sizeof name);
    question.buttons = buttons_;
    // Without a text element the question keeps its empty text.
    if (const UI::GUIText* text = GetMainText()) question.text = text->text;
    question.modalArea = modalArea_;
    return question;
}

void MessageBoxUI::Present(const MessageBoxQuestion& question) {
    Display(question.code, question.buttons, question.text.c_str());
    TakeAction(question);
    // This comes last because Display has just set the modal area to the whole GUI.
    SetModalArea(question.modalArea);
}

void MessageBoxUI::TakeAction(const MessageBoxQuestion& question) {
    code = question.code;
    p1 = question.p1;
    p2 = question.p2;
    p3 = question.p3;
    p4 = question.p4;
    static_assert(sizeof name == sizeof question.name);
    std::memcpy(name, question.name, sizeof name);
}

// With eight already waiting, even a question meant for the front is declined, so the line stays
// within kMostWaiting.
void MessageBoxUI::Wait(MessageBoxQuestion question, bool first) {
    if (waiting_.size() >= kMostWaiting) {
        Decline(question);
        return;
    }
    if (first)
        waiting_.push_front(std::move(question));
    else
        waiting_.push_back(std::move(question));
}
