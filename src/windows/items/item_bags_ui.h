#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "data/item_record.h"
#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "ui/script_game.h"
#include "windows/services/cool_down_icon.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

class CPlayer;

namespace UI {
class GUIButton;
class GUICheckBox;
class GUITabBar;
class GUIText;
}  // namespace UI

// The main player's bags window: four bags of 24 slots, the fifteen equipment positions and the
// player's money. It shows the containers as they are and never changes them: every change the
// player asks for locks the item concerned and goes to the server, whose answer changes the
// containers and redraws the window. Dragging items starts here, drops on its slots are decided
// here, and the equipment positions that fit the held item are marked.
class ItemBagsUI : public GameWindowOf<ItemBagsUI> {
public:
    static constexpr int32_t kWindow = 110000;
    static constexpr int32_t kFirstEquipSlot = 110001;
    static constexpr int32_t kStallButton = 110032;
    static constexpr int32_t kForgeButton = 110033;
    static constexpr int32_t kBoundGoldText = 110034;
    static constexpr int32_t kBagTabs = 110040;
    static constexpr int32_t kUnusedCheck = 110081;
    static constexpr int32_t kHideLookCheck = 110083;
    static constexpr int32_t kFirstBagSlot = 110100;
    static constexpr int32_t kMoneyText = 115030;
    static constexpr int32_t kBijouText = 115031;
    static constexpr int32_t kLastWindowId = 110196;
    static constexpr int32_t kEquipSlots = 15;
    static constexpr size_t kSlotCount = 96;
    // Money texts stop growing here.
    static constexpr int32_t kMoneyShownMax = 99999999;

    // Loads "/UI/XML/ItemUI.xml": the window hidden and closed by Esc, bag tab 0 selected, a
    // cool-down and a lock mark on every bag slot, both check boxes clear. False when already
    // made, without a main player, or without the window element.
    bool Init() override;
    // Showing redraws the bags with every slot button back to normal; either way the item
    // tooltip goes, the forge may be shown again and the window comes to the front. The
    // window's first show enables the owned bags' tabs.
    void Show(bool show) override;
    // Rebuilds the view from the main player's containers; while the window is hidden only the
    // bars' item counts follow, and the view is rebuilt when it shows.
    void Refresh();
    int32_t GetRefreshCount() const { return refreshes_; }
    // Enables the tabs of the owned bags.
    void EnableBags();
    int32_t GetEnabledBags() const { return enabledBags_; }
    // The window's rectangle on the screen (empty without the window).
    UI::GUIRect GetRect() const;
    // Marks the equipment positions where the bag item on the cursor could go.
    void HighlightEquipSlot();

    // The Shift and Control keys the window takes itself; its elements' notices go to its
    // event table.
    bool OnEvent(UI::GUIEvent* event) override;

    // The state of the check box that hides the worn appearance item.
    void SetAppearanceHidden(bool hidden);
    bool IsAppearanceHidden() const { return appearanceHidden_; }
    // Tells the server whether others see the main player's appearance item: shown (1) when
    // no such item is worn or the check box is clear, hidden (0) otherwise.
    void SendAppearanceFlag();

    // ---- The player's requests about items (item_bags_use.cpp, item_bags_drop.cpp).
    // Asks to use or wear a bag item: refused for an empty or locked record, while the player
    // casts or another item window is open, or when the player's use check refuses; a skill
    // item waits a second after the last one. Locks the item (state 1) and sends the request.
    bool UseItem(ItemRecord* item, int32_t bag, int32_t slot);
    // The shortcut bars' use: the first free stack of the item id; true when it was asked for.
    bool UseItemById(int32_t itemId);
    // Wears the bag item at an equipment position.
    void MoveItem(ItemRecord* item, int32_t position, int32_t bag, int32_t slot);
    // Sells the bag item to the open NPC shop.
    void SellItem(ItemRecord* item, int32_t bag, int32_t slot);
    // A click or drop of the cursor item on an equipment or bag slot element; false only for
    // elements that are neither.
    bool DropOnBag(int32_t elementId, bool shift);
    bool OfferDropElsewhere(UI::GUIEvent* event);
    // The right click on a bag slot (flat index): sale, forge, storage, trade or use, by the
    // first of those windows found open. True for a slot of an owned bag.
    bool RightClickSlot(int32_t index);
    // The bag slots holding an item of the skill sweep for its cooling time; the others whose
    // sweep has less than a second left take a one-second sweep.
    void StartItemCooldown(int32_t skillId);
    // The first item (bag * 24 + slot over the owned bags) whose base id lies in [lower, upper);
    // -1 when none.
    int32_t FindItemInIdRange(int32_t lower, int32_t upper) const;
    // A script's potion: the item at a flat index of an owned bag, used when it names a skill
    // whose cool-down is over; anything else does nothing.
    void UseRemedy(int32_t index);
    // The scripts looked for a remedy of the kind and found one or none: the first miss after
    // a find (or ever) tells the player that none is left; the misses after it stay quiet, as
    // automatic fighting asks again at every change of the player's share.
    static constexpr int32_t kHealingRemedy = 1;
    static constexpr int32_t kManaRemedy = 2;
    void NoteRemedy(int32_t kind, bool found);

    // ---- Waiting for the answers to use and wear requests (item_bags_answers.cpp).
    // The server refuses a use or wear by not answering it: a request still unanswered this
    // long after it was sent, on the game clock, is taken as refused.
    static constexpr uint32_t kUseAnswerTimeoutMs = 10000;
    // Locks the bag item for a use or wear request sent now.
    void AwaitUseAnswer(ItemRecord& item, int32_t bag, int32_t slot);
    // Unlocks each bag item whose request went unanswered too long, and tells the player once.
    void ReleaseUnansweredUses();

    // ---- Keeping the server's picture of the bags (item_bags_sync.cpp).
    // Copies the 96 bag slots (empty or not owned: empty records) into the snapshot and starts
    // the comparison that every frame runs from then on.
    void TakeSnapshot();
    const ItemRecord& GetSnapshot(size_t slot) const { return snapshot_[slot]; }
    bool IsSyncPending() const { return syncPending_; }
    // One frame: each slot whose item differs from the snapshot in any field the server knows
    // is reported once, and the snapshot takes the new contents.
    void UpdatePerFrame() override;

    // One cool-down per bag slot, stepped by the game screen every interface step.
    std::array<CoolDownIcon, kSlotCount> coolDowns;
    void UpdateCoolDowns() override {
        for (CoolDownIcon& icon : coolDowns) icon.Update();
    }

    UI::GUIButton* GetEquipButton(int32_t position) const;
    UI::GUIButton* GetSlotButton(int32_t index) const;
    UI::GUIText* GetLockMark(int32_t index) const;

private:
    friend class GameWindowOf<ItemBagsUI>;
    ItemBagsUI();

    // Binds the notifications of the window's elements and of those climbing to it.
    void AnswerNotices();
    bool OnHovered(UI::IGUIElement* element, int32_t id);
    // A click on an element other than the stall and forge buttons.
    bool OnClicked(int32_t id);
    // The drag of an equipment or bag slot's item.
    bool BeginDrag(int32_t id);
    void OnHideLookChanged();
    // Whether one of the windows that deal in items is open; the forge is not offered then.
    static bool TradingWindowOpen();
    void HideTooltip();
    // The item tooltip of an equipment or bag slot's record, at the slot's top left corner.
    void ShowSlotTooltip(UI::IGUIElement* element, int32_t id);
    void ResetEquipButtons();
    void RebuildView(UI::IGUIElement& window, CPlayer& player);
    // The drop of each cursor source on a bag slot.
    void DropOnEquipSlot(int32_t position);
    void DropBagItemOnSlot(ItemRecord* target, int32_t bag, int32_t slot, bool shift);
    void DropEquippedOnSlot(ItemRecord* target, int32_t bag, int32_t slot);
    void DropStoredOnSlot(ItemRecord* target, int32_t bag, int32_t slot, int32_t storage);
    // Opens the one confirmation box for a bag item, the cursor letting go of what it held; false
    // when the box is busy with another question.
    bool AskAbout(int32_t code, const wchar_t* text, ItemRecord* item, int32_t bag, int32_t slot,
                  int32_t position);
    void UseFromRightClick(ItemRecord* item, int32_t bag, int32_t slot);
    // A prize box opens on the dial when its key is in the bags; a refusal posts its notice.
    void OpenPrizeBox(int32_t kind, int32_t bag, int32_t slot);
    // The forge goes back to empty and closes after a move.
    static void CloseForge();

    UI::ElementRef<UI::GUITabBar> bagTabs_;
    UI::ElementRef<UI::GUITabBar> equipTabs_;
    UI::ElementRef<UI::GUIText> moneyText_;
    UI::ElementRef<UI::GUIText> bijouText_;
    UI::ElementRef<UI::GUIText> boundGoldText_;
    UI::ElementRef<UI::IGUIElement> forgeButton_;
    UI::ElementRef<UI::GUICheckBox> unusedCheck_;
    UI::ElementRef<UI::GUICheckBox> hideLookCheck_;
    std::array<UI::ElementRef<UI::GUIButton>, kEquipSlots> equipSlots_;
    std::array<UI::ElementRef<UI::GUIButton>, kSlotCount> bagSlots_;
    std::array<UI::ElementRef<UI::GUIText>, kSlotCount> lockMarks_;

    bool initialised_ = false;
    bool appearanceHidden_ = false;
    int32_t shiftDown_ = 0;
    bool offeringDrop_ = false;
    uint8_t ctrlDown_ = 0;
    int32_t refreshes_ = 0;
    int32_t enabledBags_ = 0;
    bool bagsEnabled_ = false;
    bool syncPending_ = false;
    // The stamp of the bags the snapshot copied (CPlayer::GetBagsStamp).
    bool snapshotTaken_ = false;
    uint64_t snapshotStamp_ = 0;
    // The containers changed while the window was hidden.
    bool viewStale_ = false;
    // When each bag slot's use or wear request was sent, while its item waits for the answer.
    std::array<std::optional<uint32_t>, kSlotCount> useAskedAt_{};
    // The player was told that no healing (0) or mana (1) remedy is left.
    std::array<bool, 2> remedyMissingTold_{};
    std::array<ItemRecord, kSlotCount> snapshot_{};
    std::array<ItemRecord, kSlotCount> current_{};
    // The bags' changes, as the handlers tell them. What the server told is what later changes
    // are measured against; an item used, worn or moved may change the look the server shows.
    Subscription bagsChanged_ =
        WorldEvents().Subscribe<BagsChanged>([this](const BagsChanged&) { Refresh(); });
    Subscription bagsTold_ = WorldEvents().Subscribe<BagsTold>([this](const BagsTold&) {
        Refresh();
        TakeSnapshot();
    });
    Subscription bagAdded_ = WorldEvents().Subscribe<BagAdded>([this](const BagAdded&) { EnableBags(); });
    Subscription itemHandled_ = WorldEvents().Subscribe<ItemHandled>([this](const ItemHandled&) {
        Refresh();
        SendAppearanceFlag();
    });
    Subscription itemSold_ = WorldEvents().Subscribe<ItemSold>([this](const ItemSold&) { Refresh(); });
    Subscription aspectChanged_ =
        WorldEvents().Subscribe<AspectChanged>([this](const AspectChanged&) { Refresh(); });
    // The server moving the player elsewhere, which closes it.
    Subscription sceneLeft_ = WorldEvents().Subscribe<SceneLeft>([this](const SceneLeft&) { Show(false); });
    Subscription died_ =
        WorldEvents().Subscribe<MainPlayerDied>([this](const MainPlayerDied&) { Show(false); });
};

// The scripts' side of the bags (FindItemByType, UseRemedy), on the main player's bags through
// the bags window; nothing without a main player.
UI::IScriptBags* BagsScriptPiece();

// Redraws the bags window if it was made: what a window does after it changed the bags.
void RefreshBags();
