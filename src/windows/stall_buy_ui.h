#pragma once
#include <cstdint>
#include <optional>

#include "core/object_removal.h"
#include "msg/stall_buy_item_request.h"
#include "windows/game_window_base.h"
#include "world/object_ref.h"

class CPlayer;

// The stall buyer window: another player's stall seen by the main player. Its layout, rows and
// buying come with the window's own work; until then it keeps the seller and its shown flag.
class StallBuyUI : public GameWindowOf<StallBuyUI> {
public:
    // The player whose stall the window shows, or none.
    void SetSeller(CPlayer* seller);
    // Null once the seller has left the scene or been handed to another.
    CPlayer* GetSeller() const;
    // Whether the window was given this player, as the player is now.
    bool IsSeller(const CPlayer* player) const;
    // Forgets the seller (the seller left or closed the stall).
    void Close() { seller_ = {}; }
    // Redraws the seller's stall from its viewed goods.
    void Refresh() { ++refreshes_; }
    int32_t GetRefreshCount() const { return refreshes_; }
    // A purchase priced in Bijou, built and waiting for the player's yes in the confirmation box.
    std::optional<MsgStallBuyItem> pendingPurchase;

private:
    friend class GameWindowOf<StallBuyUI>;
    StallBuyUI() = default;
    // The seller leaving the scene closes the window.
    void OnObjectRemoved(const ObjectRef& removed);

    ObjectRef seller_;
    int32_t refreshes_ = 0;
    ObjectRemovalSubscription removals_{[this](const ObjectRef& removed) { OnObjectRemoved(removed); }};
};
