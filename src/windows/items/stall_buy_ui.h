#pragma once
#include <cstdint>
#include <optional>

#include "protocol/stall_buy_item_request.h"
#include "ui/element_ref.h"
#include "windows/items/stall_rows.h"
#include "windows/services/game_window_base.h"
#include "world/object_ref.h"
#include "world/world_events.h"

class CPlayer;

namespace UI {
class GUIListBox;
}  // namespace UI

// The stall buyer window: another player's stall seen by the main player, from the goods the
// server sent into that player's stall record. A slot priced in Money is bought at once, one
// priced in Bijou after the player's yes in the confirmation box.
class StallBuyUI : public GameWindowOf<StallBuyUI> {
public:
    static constexpr int32_t kWindowId = 340000;
    static constexpr int32_t kNameBox = 340001;
    static constexpr int32_t kList = 340002;
    static constexpr int32_t kBuyButton = 340004;
    static constexpr int32_t kCloseButton = 340005;
    static constexpr int32_t kFirstRow = 340010;
    static constexpr int32_t kFirstMoneyMarker = 340020;
    static constexpr int32_t kFirstBijouMarker = 340030;
    static constexpr int32_t kFirstCell = 340040;
    static constexpr int32_t kFirstPrice = 340050;
    static constexpr int32_t kRows = 6;

    bool Init() override;
    // Also empties the name box.
    void Show(bool show) override;
    // The player whose stall the window shows, or none.
    void SetSeller(CPlayer* seller);
    // Null once the seller has left the scene or been handed to another.
    CPlayer* GetSeller() const;
    // Whether the window was given this player, as the player is now.
    bool IsSeller(const CPlayer* player) const;
    // Frees the seller's viewed goods, redraws and forgets the seller.
    void Close();
    // Redraws the seller's stall while the seller is the main player's target; otherwise hides.
    void Refresh();
    int32_t GetRefreshCount() const { return refreshes_; }
    // Buys sale slot `row` of page 0 after the checks of price and bag room.
    void Buy(int32_t row);
    // A purchase priced in Bijou, built and waiting for the player's yes in the confirmation box,
    // with the price the box asked about.
    struct PendingPurchase {
        MsgStallBuyItem request;
        int32_t money = 0;
        int32_t bijou = 0;
    };
    std::optional<PendingPurchase> pendingPurchase;
    // The waiting purchase, taken: its request when the seller is still in view and his slot
    // still offers the same item (its key) at the same price; none otherwise.
    std::optional<MsgStallBuyItem> TakeConfirmedPurchase();
    // The seller's stall closed (no page and slot) or its slot at (page, slot) changed: when the
    // box asks about that stall or slot, it no longer shows what it asks about, so the waiting
    // purchase and its box go.
    void OnSellerStallChanged(const CPlayer* seller, int32_t page = -1, int32_t slot = -1);
    // Drops the waiting purchase and closes its box.
    void DropPendingPurchase();

private:
    friend class GameWindowOf<StallBuyUI>;
    StallBuyUI() = default;
    // The seller leaving the scene closes the window and the confirmation of a purchase from him.
    void OnObjectRemoved(const ObjectRef& removed);
    // The seller's stall closed: the window closes with its purchase waiting for the box.
    void OnStallClosed(const CPlayer& owner);
    // A good the server gave or sold: the purchase waiting for the box goes when it asks about
    // that slot (a sale to the main player is the answer to his own purchase), and the window
    // redraws.
    void OnStallItemViewed(const StallItemViewed& viewed);
    void OnStallItemSold(const StallItemSold& sold);
    bool OnRowHovered(int32_t row, UI::IGUIElement* caller);

    ObjectRef seller_;
    UI::ElementRef<UI::IGUIElement> nameBox_;
    UI::ElementRef<UI::GUIListBox> list_;
    StallRow rows_[kRows];
    int32_t refreshes_ = 0;
    Subscription removals_ = WorldEvents().Subscribe<ObjectRemoved>(
        [this](const ObjectRemoved& gone) { OnObjectRemoved(gone.removed); });
    Subscription closed_ = WorldEvents().Subscribe<StallClosed>(
        [this](const StallClosed& closed) { OnStallClosed(closed.owner); });
    Subscription viewed_ = WorldEvents().Subscribe<StallItemViewed>(
        [this](const StallItemViewed& viewed) { OnStallItemViewed(viewed); });
    Subscription sold_ =
        WorldEvents().Subscribe<StallItemSold>([this](const StallItemSold& sold) { OnStallItemSold(sold); });
};
