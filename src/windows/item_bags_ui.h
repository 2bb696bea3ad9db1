#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "data/item_record.h"
#include "ui/script_game.h"
#include "windows/cool_down_icon.h"
#include "windows/game_window_base.h"

// The bags window. Its layout, drawing and behaviour come with the window's own work; until then it holds
// only what the game screen calls on it.
class ItemBagsUI : public GameWindowOf<ItemBagsUI> {
public:
    // The state of the window's check box that hides the worn appearance item.
    void SetAppearanceHidden(bool hidden) { appearanceHidden_ = hidden; }
    bool IsAppearanceHidden() const { return appearanceHidden_; }
    // Tells the server whether others see the main player's appearance item: shown (1) when
    // no such item is worn or the check box is clear, hidden (0) otherwise.
    void SendAppearanceFlag();

    // The bag tabs enabled: those below the main player's bag count.
    void EnableBags();
    int32_t GetEnabledBags() const { return enabledBags_; }
    // Redraws the window from the main player's bags.
    void Refresh() { ++refreshes_; }
    int32_t GetRefreshCount() const { return refreshes_; }
    // Copies the 96 bag slots (empty or not owned: all-zero records) into the snapshot the
    // bag synchronisation compares against.
    void TakeSnapshot();
    const ItemRecord& GetSnapshot(size_t slot) const { return snapshot_[slot]; }
    bool IsSyncPending() const { return syncPending_; }

    // Asks to use or wear a bag item: refused for an empty or locked record, while the player
    // casts or another item window is open, or when the player's use check refuses; a skill
    // item waits a second after the last one. Locks the item (state 1) and sends the request.
    bool UseItem(ItemRecord* item, int32_t bag, int32_t slot);
    // The first item (bag * 24 + slot over the owned bags) whose id lies in [lower, upper); -1
    // when none.
    int32_t FindItemInIdRange(int32_t lower, int32_t upper) const;
    // A script's potion: the item at a flat index of an owned bag, used when it names a skill
    // whose cool-down is over; anything else does nothing.
    void UseRemedy(int32_t index);

    // The confirmation box's part: the equipment positions the held bag item could go to are
    // marked, and a bound item is equipped or an item sold once the player agreed. Their checks,
    // requests and pictures come with the window's own work; until then the window counts the
    // marking and keeps the last call.
    struct ItemCall {
        const ItemRecord* item = nullptr;
        int32_t position = -1;
        int32_t bag = -1;
        int32_t slot = -1;
    };
    void HighlightEquipSlot() { ++highlights_; }
    int32_t GetHighlightCount() const { return highlights_; }
    void MoveItem(ItemRecord* item, int32_t position, int32_t bag, int32_t slot) {
        lastMove_ = ItemCall{item, position, bag, slot};
    }
    void SellItem(ItemRecord* item, int32_t bag, int32_t slot) { lastSale_ = ItemCall{item, -1, bag, slot}; }
    const std::optional<ItemCall>& GetLastMove() const { return lastMove_; }
    const std::optional<ItemCall>& GetLastSale() const { return lastSale_; }

    // One cool-down per bag slot, stepped by the game screen every interface step.
    static constexpr size_t kSlotCount = 96;
    std::array<CoolDownIcon, kSlotCount> coolDowns;
    void UpdateCoolDowns() override {
        for (CoolDownIcon& icon : coolDowns) icon.Update();
    }

private:
    friend class GameWindowOf<ItemBagsUI>;
    ItemBagsUI() = default;

    bool appearanceHidden_ = false;
    int32_t enabledBags_ = 0;
    int32_t refreshes_ = 0;
    std::array<ItemRecord, kSlotCount> snapshot_{};
    bool syncPending_ = false;
    int32_t highlights_ = 0;
    std::optional<ItemCall> lastMove_;
    std::optional<ItemCall> lastSale_;
};

// The scripts' side of the bags (FindItemByType, UseRemedy), on the main player's bags through
// the bags window; nothing without a main player.
UI::IScriptBags* BagsScriptPiece();
