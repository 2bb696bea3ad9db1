#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/event_info.h"
#include "windows/game_window_base.h"

// The kinds of the personal notices; the player filters them one by one.
enum PersonalMsgKind : int32_t {
    PERSONAL_MSG_TRADE = 1,
    PERSONAL_MSG_QUEST = 2,
    PERSONAL_MSG_TEAM = 3,
    PERSONAL_MSG_PK = 4,
    PERSONAL_MSG_CONSORTIA = 5,
    PERSONAL_MSG_OTHER = 6,
};

// The notice window: one-line notices to the player from the windows and the message handlers.
// Its layout, filters, wrapping and drawing come with the window's own work; until then it
// keeps the notices posted to it.
class CSpecialMsgUI : public GameWindowOf<CSpecialMsgUI> {
public:
    // The feed keeps this many of the newest notices.
    static constexpr size_t kMaxNotices = 10;
    struct Notice {
        int32_t kind;
        std::wstring text;
    };

    // Posts a notice; a kind outside 1 to 6, a null or an empty text adds nothing. Line feeds
    // and carriage returns show as spaces; past kMaxNotices the oldest goes.
    void AddMessage(int32_t kind, const wchar_t* text);
    const std::vector<Notice>& GetNotices() const { return notices_; }
    // The game event the reminder shows, as the server last sent it.
    void SetEventInfo(UI::EventInfo info) { eventInfo_ = info; }
    const UI::EventInfo& GetEventInfo() const { return eventInfo_; }

private:
    friend class GameWindowOf<CSpecialMsgUI>;
    CSpecialMsgUI() = default;

    std::vector<Notice> notices_;
    UI::EventInfo eventInfo_{};
};
