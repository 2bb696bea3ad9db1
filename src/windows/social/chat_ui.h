#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/word_filter.h"
#include "ui/color.h"
#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

namespace UI {
class GUIButton;
class GUICheckBox;
class GUIEdit;
class GUIFont;
class GUIListBox;
class GUIListItem;
class GUIText;
}  // namespace UI

// The kind of a chat line, which is also the channel byte of a talk message. The five low bits
// are the channels the player can switch off; the kinds from 129 on always pass.
enum ChatChannel : uint8_t {
    CHAT_WHISPER = 1,
    CHAT_TEAM = 2,
    CHAT_GUILD = 4,
    CHAT_CAMP = 8,
    CHAT_LOCAL = 16,
    CHAT_SYSTEM = 129,
    CHAT_WORLD = 130,
    CHAT_WHISPER_SENT = 131,
    CHAT_GM_CALL = 132,
    CHAT_MONSTER_TALK = 135,
    CHAT_MONSTER_REFRESH = 136,
};

// The chat window: the three newest lines, the history of older ones with its paging, the edit
// line with the receive switches, the channel list, the menu on a player's name and the strip of
// system lines in the middle of the screen.
class CChatUI : public GameWindowOf<CChatUI> {
public:
    // One finished line as the lists show it.
    struct ChatLine {
        std::wstring text;
        std::wstring name;  // the clickable name, empty on continuation lines
        Color colour;
        uint8_t kind = 0;
    };

    // The lines' colours, in the order Init takes them from the channel templates.
    enum ColourIndex : size_t {
        kGMColour,
        kWhisperColour,
        kToselfColour,
        kTeamColour,
        kGuildColour,
        kCampColour,
        kLocalColour,
        kWorldColour,
        kSystemColour,
        kItemsColour,
        kMonsterColour,
        kColours,
    };

    static constexpr uint8_t kSystemChannel = CHAT_SYSTEM;
    static constexpr int32_t kLineHeight = 20;
    static constexpr size_t kRecentLines = 3;
    static constexpr int32_t kMaxRecentRows = 10;
    static constexpr int32_t kMaxHistoryRows = 61;
    static constexpr int32_t kMaxStripRows = 6;
    static constexpr int32_t kFadedStripRows = 3;
    static constexpr uint8_t kAllChannels = 255;
    // The names inside a talk message never make a bubble name longer than its field allows.
    static constexpr size_t kMaxNameUnits = 63;
    static constexpr size_t kWhisperNameLength = 31;

    // Loads "ChatUI.xml" and binds the strip, edit line, history, channel list, menu, recent
    // list and button window in that order; false at the first that lacks an element. Then the
    // colours, the empty recent rows and the welcome lines.
    bool Init() override;
    bool IsReady() const { return ready_; }
    // The keys and mouse the window takes itself; its elements' notices go to its event table.
    bool OnEvent(UI::GUIEvent* event) override;
    void UpdatePerStep() override { Update(); }
    // The strip's fading step.
    void Update();

    // Enter pressed in the world: the focused edit line sends and lets the focus go; otherwise
    // the line takes the focus.
    void HandleEditKey();
    // Closes the name menu and the channel list while they are shown.
    void HidePopupMenus();
    // Another window opens a whisper to the named player: whisper mode with the name (its first
    // 31 characters) in the name box and the focus in the whisper line. An empty name opens
    // nothing.
    void BeginWhisper(const std::wstring& name);
    const std::wstring& GetWhisperName() const { return whisperName_; }
    // The menu on a player's name, its top-left corner at (x, y) in screen pixels.
    void ShowPopMenu(const std::wstring& name, float x, float y);
    const std::wstring& GetPopupName() const { return popupName_; }
    // The game ends with the log open: the end-of-game banner goes after the last entry and
    // the file is closed. Nothing happens with the log closed.
    void CloseLogAtGameEnd();

    // A chat message: `text` is the addressee's name, the speaker's name and the rest (the
    // separator and what was said), the two lengths in characters. Lengths past the text are
    // cut to it.
    void AddMessage(const std::wstring& text, int32_t speaker, uint8_t speakerLength, uint8_t addresseeLength,
                    uint8_t kind, uint8_t bubbleStyle);
    // One finished line into the recent list; the line it pushes out goes to the history.
    void AddChatLine(const Color& colour, uint8_t kind, const std::wstring& name, const std::wstring& line);
    void AddRecentRow(const std::wstring& name, const std::wstring& line, const Color& colour, uint8_t kind);
    void AddHistoryRow(const std::wstring& name, const std::wstring& line, const Color& colour, uint8_t kind);
    // A line of the system strip; it replaces the line before it when that one begins with it.
    void AddSystemLine(const std::wstring& text);
    // A monster's speech (kind 135) or the notice of its coming (kind 136).
    void AddMonsterMessage(uint16_t kind, uint16_t group, int32_t monster, int32_t place, int32_t minutes);

    // Every line shown, oldest first: the history's rows, then the recent lines not yet moved.
    std::vector<ChatLine> GetLines() const;
    const std::vector<ChatLine>& GetPendingLines() const { return pending_; }
    const ChatLine& GetLastLine() const { return lastLine_; }
    // The strip's lines, oldest first.
    std::vector<std::wstring> GetSystemLines() const;
    uint8_t GetReceiveMask() const { return receiveMask_; }
    bool IsHistoryLocked() const { return historyLocked_ != 0; }
    int32_t GetHistoryTop() const { return historyTop_; }
    int32_t GetVisibleHistoryRows() const { return visibleHistoryRows_; }
    // The chat's word filter, loaded by Init.
    WordFilter& GetWordFilter() { return wordFilter_; }

    // The player's chat log ("./ChatLog/<name>/Histroy.log"), null while closed.
    FILE* chatLogFile = nullptr;
    uint8_t chatLogOn = 0;

    // The input side: the edit line, its channel and whisper mode, sending and the commands.
    // Sends the active edit line as a talk message, unless it holds a command, is empty or comes
    // too soon after the last line.
    void SendChat();
    // "/chatlog on", "/chatlog off", "/debug_move" and "/freecamera", known by how the text
    // starts; false for anything else (and for the log commands in the wrong state), which is
    // then said as chat.
    bool HandleCommand(const std::wstring& text);
    bool IsWhisperMode() const { return whisperMode_ != 0; }
    uint8_t GetSendChannel() const { return sendChannel_; }
    // A talk message's text field holds this many UTF-16 units, the terminator included.
    static constexpr size_t kMaxTalkUnits = 256;
    // The talk message as sent: the 16-byte head, then the addressee's name, the speaker's name,
    // the separator U+FF1A and what was said, in UTF-16 and terminated, padded to a multiple of 4.
    // A longer text loses its end; the name lengths count what is left of the names.
    static std::vector<uint8_t> ComposeTalk(int32_t speakerId, uint8_t channel, const std::wstring& addressee,
                                            const std::wstring& speaker, const std::wstring& spoken);
    // How fast lines may go out: a line within a second of the last is held once with a warning;
    // after the warning, every attempt within three seconds of the last is held and timed anew.
    // Nothing sent yet holds nothing back, whatever the clock reads.
    struct SendThrottle {
        bool Allow(uint64_t nowMs);
        bool sent = false;
        bool warned = false;
        uint64_t last = 0;
    };
    // The one throttle of the program: it outlives the window.
    static SendThrottle& Throttle();
    // The folder below "./ChatLog" of a player's name (code page) as UTF-8: no '/', '\' or
    // control characters, no leading dots; empty when nothing is left.
    static std::string ChatLogFolderName(const std::string& playerName);

private:
    friend class GameWindowOf<CChatUI>;
    CChatUI();
    // A game that ends with the log open closes it with the banner; the rows stop naming it.
    ~CChatUI() override;

    // The edit lines copy and paste through the main window, start without the focus, and the
    // window hears the keys that come while none has it.
    void PrepareInput();
    UI::GUIEdit* ActiveEdit() const;
    // Whisper mode with the focus in the name box, or, given a name, with the name in the box and
    // the focus in the whisper line.
    void EnterWhisperMode(const std::wstring* name);
    void LeaveWhisperMode();
    // The channel list's entry from WorldBtn (0) to WhisperBtn (5).
    void ChooseChannel(size_t entry);
    // The edit line's keys, and a left button let go anywhere closing the channel list.
    bool OnInput(const UI::GUIEvent& event);
    // Binds the notifications: the edit line's buttons and channel entries, the menu's entries,
    // the paging buttons, the names in the rows and the receive switches.
    void AnswerNotices();
    void AnswerInputNotices();
    void AnswerMenuNotices();
    // The menu's entry acts on the menu's name and closes the menu.
    bool OnPopEntry(int32_t id);
    void OpenChatLog();
    void CloseChatLog();

    bool BindStrip();
    bool BindEdit();
    bool BindHistory();
    bool BindChannelList();
    bool BindPopMenu();
    bool BindRecent();
    bool BindButtons();
    void TakeColours();
    UI::IGUIElement* Top(const char* name);
    template <class Element>
    bool Child(UI::ElementRef<Element>& ref, UI::IGUIElement* parent, const char* name);

    void OnNameHovered(UI::IGUIElement* name, bool hovered);
    bool OnNameClicked(UI::IGUIElement* name);
    void PageUp();
    void PageDown();
    void JumpToNewest();
    void ScrollHistory();
    void OnReceiveSwitch(UI::GUICheckBox* box);

    // Wraps a finished line to the recent list's width and adds its pieces.
    void AddWrapped(const std::wstring& line, const Color& colour, uint8_t kind, const std::wstring& name);
    void WriteLogEntry(const std::wstring& line);
    UI::GUIListItem* AddRow(UI::GUIListBox* list, const char* look, const Color& shadow,
                            const std::wstring& name, const std::wstring& line, const Color& colour,
                            uint8_t kind);
    void AfterHistoryRow();

    // The window's elements, bound by Init.
    UI::ElementRef<UI::IGUIElement> popMenu_;
    UI::ElementRef<UI::GUIButton> popEntries_[7];
    UI::ElementRef<UI::IGUIElement> stripWindow_;
    UI::ElementRef<UI::GUIListBox> stripList_;
    UI::ElementRef<UI::IGUIElement> historyWindow_;
    UI::ElementRef<UI::GUIListBox> historyList_;
    UI::ElementRef<UI::GUIButton> pageUp_;
    UI::ElementRef<UI::GUIButton> pageDown_;
    UI::ElementRef<UI::IGUIElement> scrollTop_;
    UI::ElementRef<UI::IGUIElement> scrollMiddle_;
    UI::ElementRef<UI::IGUIElement> scrollBottom_;
    UI::ElementRef<UI::IGUIElement> recentWindow_;
    UI::ElementRef<UI::GUIListBox> recentList_;
    UI::ElementRef<UI::IGUIElement> editWindow_;
    UI::ElementRef<UI::GUICheckBox> receiveSwitches_[5];
    UI::ElementRef<UI::GUIButton> channelLabel_;
    UI::ElementRef<UI::GUIEdit> nameEdit_;
    UI::ElementRef<UI::GUIEdit> whisperEdit_;
    UI::ElementRef<UI::GUIEdit> normalEdit_;
    UI::ElementRef<UI::IGUIElement> editBack_;
    UI::ElementRef<UI::IGUIElement> cursorBack_;
    UI::ElementRef<UI::IGUIElement> whisperPartition_;
    UI::ElementRef<UI::IGUIElement> channelWindow_;
    UI::ElementRef<UI::GUIButton> channelEntries_[6];
    UI::ElementRef<UI::IGUIElement> buttonWindow_;
    UI::ElementRef<UI::GUIButton> jumpToNewest_;
    UI::ElementRef<UI::GUIButton> winTopUp_;
    UI::ElementRef<UI::GUIButton> winTopDown_;
    // The coloured text of the newest history row: its font measures every line being wrapped.
    UI::ElementRef<UI::GUIText> measuringText_;

    uint8_t historyLocked_ = 0;
    int32_t historyTop_ = 0;
    uint8_t whisperMode_ = 0;
    int32_t visibleHistoryRows_ = 0;
    uint8_t receiveMask_ = kAllChannels;
    uint8_t sendChannel_ = CHAT_LOCAL;
    Color savedColour_{1.0f, 1.0f, 1.0f, 1.0f};
    float popMenuRect_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::wstring popupName_;
    ChatLine lastLine_;
    std::vector<ChatLine> pending_;
    WordFilter wordFilter_;
    bool ready_ = false;
    // The font colours of the channel templates.
    Color colours_[kColours];
    std::wstring whisperName_;
    // The system lines the world tells.
    Subscription notices_;
};
