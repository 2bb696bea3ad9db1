#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"

class NetPacket;
struct MsgPrentice;

namespace UI {
class GUIListBox;
class GUIListItem;
}  // namespace UI

// The master and apprentice page of the relation window: the partners with their level and the
// line they are on (online ones first, in orange), whisper, team invitation, the invitation of
// the player's target and abandoning the relation. Invitations and the abandon are asked in the
// confirmation box, which sends the page's pending request.
class CPrentice : public GameWindowOf<CPrentice> {
public:
    static constexpr size_t kRequestSize = 72;
    static constexpr size_t kNameSize = 32;
    static constexpr int kPartners = 6;
    static constexpr int32_t kInviteButton = 470002;
    static constexpr int32_t kAbandonButton = 470003;
    static constexpr int32_t kWhisperButton = 470004;
    static constexpr int32_t kTeamButton = 470005;
    static constexpr int32_t kPartnerList = 470006;
    static constexpr int32_t kListText = 471001;
    static constexpr int32_t kFirstNumber = 471002;
    static constexpr int32_t kSecondNumber = 471003;
    static constexpr int32_t kListRequestElement = 600006;
    // From this level on the player abandons apprentices; below it, his master.
    static constexpr int kMasterLevel = 50;

    // One partner as the list carries it.
    struct Partner {
        char name[kNameSize] = {};
        uint16_t line = 0;
        uint16_t level = 0;
        uint8_t online = 0;
    };

    // Binds the page's elements in the relation window's layout, which is loaded by then; false
    // when one is missing (the page then keeps its data without showing it).
    bool Init() override;

    // Set once the relation window has bound the page; before that every message is ignored.
    void SetReady(bool ready) { ready_ = ready; }
    bool IsReady() const { return ready_; }

    // Asks the server for the partner list (MSG_PRENTICE, operation 5).
    void SendListRequest();
    // The NPC's invitation: the first other member of the player's team is invited.
    void Invite();
    // The player's target is invited.
    void InviteTarget();
    // Abandons the master (below kMasterLevel) or the selected apprentice, asked in the box.
    void Abandon();

    // MSG_PRENTICE: an invitation (operation 0) to a ready page is kept as the
    // pending request and asked in the confirmation box (code 26) with the inviter's name and
    // "PrenticeInvt". Other operations are ignored.
    void OnInvite(const NetPacket& message);
    // MSG_PRENTICE_LIST: the partners, online ones first, each group in message order; the rows
    // sized to the count and filled with the head record (unless it is the main player) and the
    // partners other than the main player; the list's text and two numbers; the abandon button
    // by the player's level and the rows. The count is held to the records the message has room
    // for; a negative one drops the message.
    void Refresh(const NetPacket& message);
    // MSG_PRENTICE_NOTICE: the notice of its code, joined from its texts, the name and the
    // number, posted as kind 6; an unknown code posts nothing.
    void OnNotice(const NetPacket& message);

    // The MSG_PRENTICE record the confirmation box sends; zero until an invitation came.
    const uint8_t* GetPendingRequest() const { return pendingRequest_; }
    // Whether a record waits (its header was copied), and its end once the box answered it.
    bool HasPendingRequest() const { return pendingRequest_[2] != 0 || pendingRequest_[3] != 0; }
    void ClearPendingRequest() { std::fill(std::begin(pendingRequest_), std::end(pendingRequest_), 0); }
    // The first kept partner of that name, byte for byte, or null.
    const Partner* FindPartner(const char* name) const;
    const std::vector<Partner>& GetPartners() const { return partners_; }
    // The names the list's rows show, top to bottom.
    const std::vector<std::string>& GetRows() const { return rows_; }
    const std::string& GetListText() const { return listText_; }
    int32_t GetListNumber(int index) const { return listNumbers_[index & 1]; }

private:
    friend class GameWindowOf<CPrentice>;
    // The page's clicks: the buttons and the element asking for the list.
    CPrentice();

    // A row built like the relation window's friend rows: highlight, name, level and line texts.
    UI::GUIListItem* AddRow();
    void FillRow(int row, const Partner& partner);
    void ShowList(const Partner& head);
    void ShowAbandonButton();
    // The name the list's active row shows, in the system code page; empty without one.
    std::string ActiveRowName() const;
    // Sends the invitation record naming `name` unless it is already a partner.
    void SendInvitation(MsgPrentice& record, const std::string& name);
    void AskInBox(int32_t code, const std::wstring& text);

    bool ready_ = false;
    uint8_t pendingRequest_[kRequestSize] = {};
    std::vector<Partner> partners_;
    std::vector<std::string> rows_;
    std::string listText_;
    int32_t listNumbers_[2] = {};
    UI::ElementRef<UI::IGUIElement> whisperButton_;
    UI::ElementRef<UI::IGUIElement> teamButton_;
    UI::ElementRef<UI::IGUIElement> inviteButton_;
    UI::ElementRef<UI::IGUIElement> abandonButton_;
    UI::ElementRef<UI::GUIListBox> list_;
    UI::ElementRef<UI::IGUIElement> texts_[3];
};
