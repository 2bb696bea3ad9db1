/*
 * Keeps a short feed of one-line notices, checking and flattening each text before it is stored
 * behind the older ones.
 */
#include "windows/special_msg_ui.h"

void CSpecialMsgUI::AddMessage(int32_t kind, const wchar_t* text) {
    if (kind < PERSONAL_MSG_TRADE || kind > PERSONAL_MSG_OTHER || !text || !*text) return;
    std::wstring line(text);
    for (wchar_t& c : line)
        if (c == L'\n' || c == L'\r') c = L' ';
    if (notices_.size() == kMaxNotices) notices_.erase(notices_.begin());
    notices_.push_back(Notice{kind, std::move(line)});
}
