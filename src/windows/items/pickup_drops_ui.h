#pragma once
#include <array>
#include <cstdint>

#include "ui/element_ref.h"
#include "ui/gui_button.h"
#include "windows/services/game_window_base.h"
#include "world/object_ref.h"
#include "world/world_events.h"

class CGameObject;
class CMonster;
struct ItemRecord;

// The loot window of a corpse: up to eight dropped items, taken one by one or all at once. The
// drops live in the monster; the server's answers take them out and refill the window.
class PickupDropsUI : public GameWindowOf<PickupDropsUI> {
public:
    static constexpr int32_t kWindow = 100000;
    static constexpr int32_t kFirstSlot = 100001;
    static constexpr int32_t kCloseButton = 100020;
    static constexpr int32_t kPickAllButton = 100021;
    static constexpr int32_t kSlots = 8;

    bool Init() override;

    // Remembers the monster and shows its drops' icons; the window, and the monster's loot
    // marker, show exactly when the monster has drops left.
    void Fill(CMonster* monster);
    // Null once the monster has left the scene or been handed to another.
    CMonster* GetMonster() const;
    // Whether the window was filled from this object, as the object is now.
    bool ShowsDropsOf(const CGameObject* object) const;
    // Hides the icons and forgets the monster and its drops.
    void Clear();

    // Asks for drop `slot` when the bags have room for it, else tells the player they are full.
    void PickOne(int32_t slot);
    // Asks for every drop; when the bags, taking the drops in turn, leave any behind, the player
    // is told once.
    void PickAll();

    UI::GUIButton* GetSlot(int32_t slot) const;

private:
    friend class GameWindowOf<PickupDropsUI>;
    PickupDropsUI();
    // Notifications only: hovers, picks and the buttons.
    void AnswerNotices();
    // The monster leaving the scene takes its drops and their tooltip with it.
    void OnObjectRemoved(const ObjectRef& removed);
    void ShowTooltip(UI::IGUIElement* slot, int32_t index);
    void SendPick(const CMonster& monster, int32_t slot) const;

    ObjectRef monster_;
    Subscription removals_ = WorldEvents().Subscribe<ObjectRemoved>(
        [this](const ObjectRemoved& gone) { OnObjectRemoved(gone.removed); });
    UI::ElementRef<UI::GUIButton> pickAllButton_;
    UI::ElementRef<UI::IGUIElement> closeButton_;
    std::array<UI::ElementRef<UI::GUIButton>, kSlots> slots_;
    // The main player's walks, which take it out of the loot's reach.
    Subscription walks_;
    // The server moving the player elsewhere, which closes it.
    Subscription sceneLeft_ = WorldEvents().Subscribe<SceneLeft>([this](const SceneLeft&) { Show(false); });
    // A drop taken from a corpse: the window follows that corpse's drops and hides once the last
    // is gone.
    Subscription dropsTaken_;
};

// Whether the main player's bags can take the item: any empty slot will do; without one, the
// partial stacks of the same item must take all its units.
bool BagsHaveRoomFor(const ItemRecord& item);
