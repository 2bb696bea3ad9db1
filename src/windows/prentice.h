#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "windows/game_window_base.h"

class NetPacket;

// The master and apprentice page of the relation window. Its elements, rows and buttons come
// with the window's own work; until then it keeps the invitation the confirmation box answers,
// the partners of the last list with the rows they fill, and posts the notices.
class CPrentice : public GameWindowOf<CPrentice> {
public:
    static constexpr size_t kRequestSize = 72;
    static constexpr size_t kNameSize = 32;
    static constexpr int kPartners = 6;

    // One partner as the list carries it.
    struct Partner {
        char name[kNameSize] = {};
        uint16_t line = 0;
        uint16_t level = 0;
        uint8_t online = 0;
    };

    // Set once the relation window has bound the page; before that every message is ignored.
    void SetReady(bool ready) { ready_ = ready; }
    bool IsReady() const { return ready_; }

    // MSG_PRENTICE: an invitation (operation 0) to a ready page is kept as the
    // pending request and asked in the confirmation box (code 26) with the inviter's name and
    // "PrenticeInvt". Other operations are ignored.
    void OnInvite(const NetPacket& message);
    // MSG_PRENTICE_LIST: the partners, online ones first, each group in message order; the rows
    // sized to the count and filled with the head record (unless it is the main player) and the
    // partners other than the main player; the list's text and two numbers. A count outside 0 to
    // kPartners drops the message.
    void Refresh(const NetPacket& message);
    // MSG_PRENTICE_NOTICE: the notice of its code, joined from its texts, the name and the
    // number, posted as kind 6; an unknown code posts nothing.
    void OnNotice(const NetPacket& message);

    // The MSG_PRENTICE record the confirmation box sends; zero until an invitation came.
    const uint8_t* GetPendingRequest() const { return pendingRequest_; }
    // The first kept partner of that name, byte for byte, or null.
    const Partner* FindPartner(const char* name) const;
    const std::vector<Partner>& GetPartners() const { return partners_; }
    // The names the list's rows show, top to bottom; a row not filled shows an empty name.
    const std::vector<std::string>& GetRows() const { return rows_; }
    const std::string& GetListText() const { return listText_; }
    int32_t GetListNumber(int index) const { return listNumbers_[index & 1]; }

private:
    friend class GameWindowOf<CPrentice>;
    CPrentice() = default;

    bool ready_ = false;
    uint8_t pendingRequest_[kRequestSize] = {};
    std::vector<Partner> partners_;
    std::vector<std::string> rows_;
    std::string listText_;
    int32_t listNumbers_[2] = {};
};
