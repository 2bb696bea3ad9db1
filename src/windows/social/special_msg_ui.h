#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/color.h"
#include "ui/element_ref.h"
#include "ui/event_info.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

namespace UI {
class GUICheckBox;
class GUIListBox;
class GUIText;
class IScriptNotice;
}  // namespace UI

// The notice window: one-line notices to the player from the windows and the message handlers,
// wrapped to the feed's width and filtered by kind as the player chose for the character; beside
// it the world message list that the layout's scripts fill, and the current event reminder.
class CSpecialMsgUI : public GameWindowOf<CSpecialMsgUI> {
public:
    static constexpr int32_t kLineHeight = 15;
    // The feed keeps this many of the newest lines.
    static constexpr int32_t kMaxLines = 10;
    // A refusal that repeats the last notice within this time of the game clock adds no line: a
    // held key that is refused over and over shows its refusal once.
    static constexpr uint64_t kRepeatMs = 1000;
    static constexpr int32_t kKinds = 6;
    static constexpr int32_t kEdition = 1005;
    static constexpr const char* kFileName = "PersonalMsgSet.xml";
    static constexpr const char* kEventFileName = "EventInfoSave.xml";

    // Builds the feed, the world list and the filter from "Specialmsg.xml" (every kind shown),
    // then applies the character's saved filter. False when the feed's or the world list's
    // window, list or text is missing.
    bool Init() override;
    void SaveSettings() override { SaveConfig(); }

    // Posts a notice of a kind 1 to 6 that the filter shows; line feeds and carriage returns
    // show as spaces and a long notice takes several lines. Every notice is an event of its own:
    // two equal ones show twice. Only a refusal told through the world's hub
    // (`PlayerNotice::refusal`) is left out when it repeats the last notice within kRepeatMs.
    void AddMessage(int32_t kind, const wchar_t* text);
    // Appends one wrapped line; past kMaxLines the oldest line goes.
    void AddLine(const std::wstring& line);
    // The feed's lines as shown, oldest first.
    std::vector<std::wstring> GetLines() const;

    // The filter window, opened from the system settings.
    void ShowFilterWindow();
    bool IsKindShown(int32_t kind) const;
    void ShowKind(int32_t kind, bool shown);
    // The character's filter in "/Settings/User/PersonalMsgSet.xml": read at the end of Init
    // (a file of another edition is deleted), written when the game ends.
    void LoadConfig();
    void SaveConfig();

    // The event reminder the server last sent or the file last replayed.
    void SetEventInfo(const UI::EventInfo& info) { eventInfo_ = info; }
    const UI::EventInfo& GetEventInfo() const { return eventInfo_; }
    // Appends the reminder to "/Settings/User/EventInfoSave.xml" as a "DayInfo" or "WeekInfo"
    // element; Flags 1 or 3 first clear what the file held.
    void SaveEventInfo(const UI::EventInfo& info);
    // Makes each stored reminder current in turn and tells the scripts (script event 103).
    void LoadEventInfo();

private:
    friend class GameWindowOf<CSpecialMsgUI>;
    // Hovering a world line marks it and shows the hand; leaving it restores both; a click on a
    // world line opens the chat's menu for its name, or on an empty one closes the chat's menus.
    // Leaving a notice line hides the item tooltip.
    CSpecialMsgUI();
    // The lines outlive the window in the GUI and stop naming it.
    ~CSpecialMsgUI() override;

    void Post(int32_t kind, const wchar_t* text, bool refusal);
    bool InitWorldList();
    void InitFilter();
    void OnWorldLine(UI::IGUIElement* line, bool hovered);
    bool IsPersonalLine(UI::IGUIElement* line) const;
    bool IsWorldLine(UI::IGUIElement* line) const;

    UI::ElementRef<UI::GUIListBox> personalList_;
    UI::ElementRef<UI::GUIText> personalText_;
    UI::ElementRef<UI::IGUIElement> filterWindow_;
    std::array<UI::ElementRef<UI::GUICheckBox>, kKinds> filterBoxes_;
    UI::ElementRef<UI::GUIText> lastLine_;
    UI::ElementRef<UI::IGUIElement> worldWindow_;
    UI::ElementRef<UI::GUIListBox> worldList_;
    UI::ElementRef<UI::GUIText> worldText_;
    Color savedColor_{1.0f, 1.0f, 1.0f, 1.0f};
    // The last notice posted and when, on the game clock.
    std::wstring lastNotice_;
    uint64_t lastNoticeMs_ = 0;
    UI::EventInfo eventInfo_{};
    // The personal notices the world tells.
    Subscription notices_;
};

// The notice window's side of the script tables (GameAPI's event reminders); acts as with no
// reminder while the window does not exist.
UI::IScriptNotice* NoticeScriptPiece();
