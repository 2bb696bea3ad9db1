#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "ui/widget_template.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

namespace UI {
class GUIMessageBox;
class GUIText;
}  // namespace UI

// The codes an opener writes before showing the box; what each does is registered with
// MessageBoxActions by the code's owner, the game's questions by the box itself. OK acts for
// codes 0 to 31 and Cancel for 0 to 29; any other code only closes the box.
enum MessageBoxAction : int32_t {
    // A bag item let go on the ground: OK destroys it (p1 its item id, p2 its bag, p3 its slot),
    // Cancel lets the cursor go.
    MSGBOX_DESTROY_ITEM = 0,
    // The game's questions about other players, the guild and the bags; each names the box's
    // fields it reads. The bag questions hold the item as code 0 does: p1 its item id, p2 its
    // bag, p3 its slot, and Cancel lets the cursor go (but after a sale). An item no longer in
    // its slot is left alone.
    // Using a bind-on-use item: OK uses it.
    MSGBOX_USE_BINDING_ITEM = 1,
    // Equipping a bind-on-equip item at equipment position p4: OK moves it there.
    MSGBOX_EQUIP_BINDING_ITEM = 2,
    // Selling to the NPC shop: OK sells it.
    MSGBOX_SELL_ITEM = 3,
    // A pending team invitation from `name`: OK accepts, Cancel refuses.
    MSGBOX_TEAM_INVITATION = 4,
    // A pending request to join the player's team: OK invites the stored requester.
    MSGBOX_TEAM_REQUEST = 5,
    // Cancelling the quest selected in the quest log.
    MSGBOX_QUEST_CANCEL = 7,
    // The answer to founding a guild: OK only closes it.
    MSGBOX_GUILD_NOTICE = 8,
    // Removing the guild member selected in the relation window.
    MSGBOX_GUILD_MEMBER_REMOVE = 9,
    // Leaving the guild.
    MSGBOX_GUILD_LEAVE = 10,
    // Disbanding the guild.
    MSGBOX_GUILD_DISBAND = 11,
    // Giving the selected guild member the duty of the relation window's last duty button.
    MSGBOX_GUILD_APPOINT = 12,
    // A pending guild invitation from `name`: OK joins, Cancel declines.
    MSGBOX_GUILD_INVITATION = 13,
    // Removing `name` from the dungeon team's list.
    MSGBOX_REPETITION_REMOVE = 24,
    // The master and apprentice window's prepared invitation answer (OK accepts, Cancel refuses)
    // and its prepared leaving.
    MSGBOX_PRENTICE_INVITATION = 26,
    MSGBOX_PRENTICE_LEAVE = 27,
    // Buying another player's stall slot priced in Bijou: OK sends the stall buyer window's
    // prepared purchase.
    MSGBOX_STALL_BIJOU_PURCHASE = 28,
    // Handing the guild's chairmanship over.
    MSGBOX_CHANGE_CHAIRMAN = 31,
    // "Queueing" on the way into the game server: no buttons, no action.
    MSGBOX_QUEUEING = 14,
    // A plain notice: OK only closes it.
    MSGBOX_NOTICE = 15,
    // Deleting a role: OK asks the server to delete the selected role.
    MSGBOX_DELETE_ROLE = 16,
    // The login stage's boxes: either button cancels the wait and closes the connection.
    MSGBOX_LOGIN_WAIT = 17,
    // An account or address the login server refuses: OK quits the client.
    MSGBOX_QUIT = 19,
    // An old client version: OK ends the process at once.
    MSGBOX_END_PROCESS = 20,
    // A busy box taken over by a newer question: its old action must no longer run.
    MSGBOX_RESET = 21,
    // The exit countdown: OK quits at once, Cancel takes the exit request back.
    MSGBOX_EXIT_GAME = 23,
    // The game server's connection was lost on the role page: either button returns to the
    // login page.
    MSGBOX_DISCONNECTED = 29,
    // The game server's connection was lost in the game: OK quits the client.
    MSGBOX_CONNECTION_LOST = 30,
};

// The button sets of SetButtons.
enum MessageBoxButtons : int32_t {
    MSGBOX_NO_BUTTON = 0,
    MSGBOX_OK = 1,
    MSGBOX_CANCEL = 2,
    MSGBOX_OK_CANCEL = 3,
};

// A question as the box shows it: its pending action, and what the player reads and may press.
struct MessageBoxQuestion {
    int32_t code = MSGBOX_RESET;
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
    int32_t p4 = 0;
    char name[32] = {};
    int32_t buttons = MSGBOX_NO_BUTTON;
    std::wstring text;
    UI::GUIRect modalArea{};
};

// The one modal confirmation box. An opener writes the pending action (code, and where the
// code needs them the four parameters and the name), sets the buttons and the text and shows
// the box; the player's press runs the code's registered action and the box closes itself.
class MessageBoxUI : public GameWindowOf<MessageBoxUI> {
public:
    static constexpr int32_t kBoxId = 421000;
    // The widget templates of "MessageBox_Template.xml", in field order.
    enum TemplateIndex : int32_t {
        TemplateWin = 0,
        TemplateOKBtn,
        TemplateCancelBtn,
        TemplateLeftText,
        TemplateRightText,
        TemplateMainText,
        TemplateSingleLeft,
        TemplateSingleRight,
        TemplateSingleBtn,
        kTemplates,
    };
    static const char* const kTemplateNames[kTemplates];

    // DestroyInstance leaves the box element with the GUI manager. The game's own codes act
    // for as long as the box lives.
    ~MessageBoxUI() override;

    // Builds the hidden box from its templates, centred on the GUI screen; false when the
    // template file or a template is missing.
    bool Init() override;
    // MessageBoxButtons: which of OK and Cancel show, and where.
    void SetButtons(int32_t kind);
    // The main text; the modal screen then covers the whole GUI screen.
    void SetText(const wchar_t* text);
    // The rectangle the modal screen blocks.
    void SetModalArea(const UI::GUIRect& rect);
    // Shown, the box comes to the front of everything.
    void Show(bool show) override;
    // The opening every login-stage opener makes: show, the code, the buttons, the whole GUI as
    // the modal area, the text. While the box queues (below) the question waits instead, with the
    // name and the parameters the opener wrote before; after the game's end it is not asked.
    void Open(int32_t action, int32_t buttons, const wchar_t* text);
    // Takes the action away from a shown box before another opener reuses it.
    void ClearAction();

    // The box is one slot that its owners take from each other, in this precedence: the game's
    // end (the lost connection's notice) over everything; a pinned question (the quit countdown)
    // over every other; the others, opened while a pin holds the box, wait in arrival order and
    // show one after the other once it lets go, and a question opened while one of them shows or
    // others wait joins the line.
    // So many questions wait at most; one more is declined at once.
    static constexpr size_t kMostWaiting = 8;
    // Pins the box to the question and shows it; a question it takes the box from waits first in
    // line. Pinned already, the question is only shown again with the text where something hid or
    // changed it. False once the game's end holds the box: the question is not shown.
    bool Pin(int32_t action, int32_t buttons, const wchar_t* text);
    // Lets the pin go and closes the box if it still shows the pinned question; the waiting
    // questions follow from the next step.
    void Unpin();
    bool IsPinned() const { return pinned_; }
    // Whether a question opened now waits for its turn.
    bool Queues() const { return pinned_ || !waiting_.empty() || (fromLine_ && IsShown()); }
    size_t WaitingCount() const { return waiting_.size(); }
    // The game's end takes the box from any question and the pin, and keeps it: nothing opens
    // after it. The waiting questions are forgotten, as no server is left to hear their answers.
    // Its one answer is OK, which Esc gives as well.
    void OpenEnding(int32_t action, int32_t buttons, const wchar_t* text);
    // Runs the question's Cancel, as the player's Cancel of it shown would.
    void Decline(const MessageBoxQuestion& question);
    // Every waiting question declined, the oldest first: the client is leaving without answers.
    void DeclineWaiting();
    // Shows the first waiting question once the box is free and no pin holds it.
    void UpdatePerStep() override;

    UI::GUIMessageBox* GetBox() const;
    UI::GUIText* GetMainText() const;
    UI::GUIText* GetOKText() const;
    UI::GUIText* GetCancelText() const;

    // The pending action.
    char name[32] = {};
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
    int32_t p4 = 0;
    int32_t code = 0;

private:
    friend class GameWindowOf<MessageBoxUI>;
    MessageBoxUI();
    // A press: kind 13 is OK, kind 14 Cancel.
    bool Press(bool ok);
    // The action of the code the box holds, for OK or Cancel.
    bool Answer(bool ok);
    // Shows the box with the code, the buttons, the whole GUI as the modal area and the text.
    void Display(int32_t action, int32_t buttons, const wchar_t* text);
    // The question the box holds now, and a question put into it.
    MessageBoxQuestion Held() const;
    void Present(const MessageBoxQuestion& question);
    void TakeAction(const MessageBoxQuestion& question);
    // Puts the question in line, first or last; a full line declines it instead.
    void Wait(MessageBoxQuestion question, bool first);
    void Place(UI::GUIText* piece, int32_t index);
    void Place(UI::IGUIElement* button, UI::GUIText* label, int32_t index);

    UI::ElementRef<UI::GUIMessageBox> box_;
    UI::ElementRef<UI::GUIText> okText_;
    UI::ElementRef<UI::GUIText> cancelText_;
    UI::ElementRef<UI::GUIText> mainText_;
    UI::ElementRef<UI::GUIText> leftText_;
    UI::ElementRef<UI::GUIText> rightText_;
    std::array<WidgetTemplate, kTemplates> templates_{};
    // The button kind and the modal area last set.
    int32_t buttons_ = MSGBOX_NO_BUTTON;
    UI::GUIRect modalArea_{};
    bool pinned_ = false;
    int32_t pinnedCode_ = MSGBOX_RESET;
    bool ending_ = false;
    std::deque<MessageBoxQuestion> waiting_;
    // The box shows a question that waited in line.
    bool fromLine_ = false;
    // A question about the place the player left has no answer there; the pinned question and
    // the game's end are not about the place.
    Subscription sceneLeft_ = WorldEvents().Subscribe<SceneLeft>([this](const SceneLeft&) {
        if (!pinned_ && !ending_) Show(false);
    });
};
