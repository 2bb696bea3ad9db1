/*
 * Shows what a slain monster dropped and asks the server for the drops the player clicks. Fill
 * remembers the monster by reference and draws its slots; the click handlers lead to PickOne or
 * PickAll, which send requests and leave the drops as they are. When a DropTaken event arrives,
 * Fill runs again from the monster's current drops and hides the window once none are left. The
 * window also closes when the player walks out of reach or the monster is gone.
 */
#include "windows/items/pickup_drops_ui.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "protocol/pickup_drops_request.h"
#include "protocol/request.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/igui_manager.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/shortcut_icon.h"
#include "windows/social/special_msg_ui.h"
#include "world/bag.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

// A slot without a base is empty. Slots are not packed, so loops skip an empty one and go on to
// the next.
bool HoldsItem(const ItemRecord& item) { return item.base != nullptr; }

void TellBagsFull() {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_OTHER, TextTable::Instance()->GetMessage("ItemFull"));
}

// Puts the item into the bags bag by bag, as the pick's answer will: whether all of it went in.
bool TakeWhole(std::array<Bag, CPlayer::kBagCount>& bags, ItemRecord item) {
    // The bags are changed in place, so room used by one drop is gone for the next. The item is a
    // copy, which leaves the monster's own record as it was.
    for (Bag& bag : bags)
        if (bag.AddItem(item)) return true;
    return false;
}

}  // namespace

// A single free slot is enough for any drop. Without one, the room on matching stacks is summed
// over all bags: 2 and 3 together take a drop of count 5, but not one of 6. With no main player
// the answer is false.
bool BagsHaveRoomFor(const ItemRecord& item) {
    if (!MainPlayer) return false;
    if (MainPlayer->CountFreeBagSlots() > 0) return true;
    int32_t room = 0;
    for (const Bag& bag : MainPlayer->bags) room += bag.GetStackRoom(item);
    return room >= item.count;
}

bool PickupDropsUI::Init() {
    if (!LoadLayout("PickupDropsUI.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    Listen(window);
    Listen(Require(pickAllButton_, kPickAllButton));
    Listen(Require(closeButton_, kCloseButton));
    for (int32_t k = 0; k < kSlots; ++k) Listen(Require(slots_[k], kFirstSlot + k));
    // The lines below use the buttons and slots without null checks, so an incomplete layout must
    // leave here.
    if (IsInert()) return false;
    closeButton_.Get()->SetTexture(nullptr);
    CloseOnEsc(GetFrame(), closeButton_.Get());
    for (const auto& slot : slots_) slot.Get()->SetResponseMouse(true);
    KeepOnScreen();
    AnswerNotices();
    window->GetTopLevel()->UpdateRenderBuffer();
    return true;
}

UI::GUIButton* PickupDropsUI::GetSlot(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? slots_[slot].Get() : nullptr;
}

// Forgets the monster and hides the icons but leaves the window's visibility alone; callers that
// want it closed call Show themselves.
void PickupDropsUI::Clear() {
    monster_ = {};
    for (const auto& slot : slots_)
        if (UI::GUIButton* button = slot.Get())
            if (UI::IGUIElement* icon = button->GetChild(0)) icon->SetVisible(false);
}

// Opens or closes the window as well as drawing it. A null monster is allowed: it leaves the slots
// empty and hides the window.
void PickupDropsUI::Fill(CMonster* monster) {
    Clear();
    // Has to follow Clear, which resets this same reference.
    monster_ = ObjectRef::Of(monster);
    // Visibility follows the monster's drop count and not the icons drawn, so a missing icon
    // element does not close the loot.
    const bool left = monster && monster->dropCount > 0;
    for (int32_t k = 0; monster && k < kSlots; ++k) {
        const ItemRecord& item = monster->drops[k];
        UI::GUIButton* slot = slots_[k].Get();
        UI::IGUIElement* icon = slot ? slot->GetChild(0) : nullptr;
        if (!HoldsItem(item) || !icon) continue;
        // The item's own icon sheet, else the shared one: a slot may still hold another's.
        shortcut::ShowItem(icon, *item.base, shortcut::IconSheet());
        icon->SetVisible(true);
    }
    Show(left);
    // The corpse marks the loot exactly while the window would show some.
    if (monster) monster->ShowLootMarker(left);
    if (UI::IGUIElement* frame = GetFrame()) frame->GetTopLevel()->UpdateRenderBuffer();
}

CMonster* PickupDropsUI::GetMonster() const { return GetMainModuleState().registry.ResolveMonster(monster_); }

bool PickupDropsUI::ShowsDropsOf(const CGameObject* object) const {
    return object != nullptr && ObjectRef::Of(object) == monster_;
}

void PickupDropsUI::OnObjectRemoved(const ObjectRef& removed) {
    // Removals of other objects are reported here too and must leave the open loot alone.
    if (removed != monster_) return;
    Clear();
    Show(false);
    // The tooltip may be showing one of this monster's drops, so it goes along with the window.
    HideItemTooltip();
}

PickupDropsUI::PickupDropsUI()
    : walks_(WorldEvents().Subscribe<PlayerWalked>([this](const PlayerWalked& walk) {
          // The loot stays open while it shows the target's drops within reach.
          if (!walk.targetNear || !ShowsDropsOf(walk.target)) Show(false);
      })),
      dropsTaken_(WorldEvents().Subscribe<DropTaken>([this](const DropTaken& taken) {
          // Fill redraws from the drops that remain and closes the window after the last one. A
          // monster that no longer resolves is passed over.
          if (CMonster* monster = GetMainModuleState().registry.ResolveMonster(taken.monster)) Fill(monster);
      })) {
    // Until the window is built everything offered stops here; once the monster is gone the
    // window closes and answers nothing.
    Before([this](UI::GUIEvent& event) -> std::optional<bool> {
        if (!GetFrame()) return true;
        // An empty optional hands the event on to the handlers set in AnswerNotices. That happens
        // for events that are not GUI events, that have no caller, or whose monster still exists.
        if (event.type != UI::GUIEventGUI || !event.caller || GetMonster()) return std::nullopt;
        if (IsShown()) Show(false);
        return false;
    });
}

void PickupDropsUI::AnswerNotices() {
    OnAny(UI::Left, [](UI::GUIEvent&) {
        HideItemTooltip();
        return true;
    });
    OnElement(pickAllButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        PickAll();
        return true;
    });
    // The close button is the player's way out of a loot they leave.
    OnElement(closeButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        Show(false);
        return true;
    });
    for (int32_t k = 0; k < kSlots; ++k) {
        UI::IGUIElement* slot = slots_[k].Get();
        OnElement(slot, UI::Hovered, [this, k](UI::GUIEvent& event) {
            ShowTooltip(event.caller, k);
            return true;
        });
        // Left and right click pick alike. The slot number is captured by value, so each handler
        // keeps its own.
        for (UI::GUIEventKind kind : {UI::Clicked, UI::RClicked})
            OnElement(slot, kind, [this, k](UI::GUIEvent&) {
                PickOne(k);
                return true;
            });
    }
}

void PickupDropsUI::ShowTooltip(UI::IGUIElement* slot, int32_t index) {
    const CMonster* monster = GetMonster();
    ItemViewUI* tooltip = ItemViewUI::Find();
    // The index is not range-checked here; it comes from the loop in AnswerNotices, which stays
    // below kSlots.
    if (!monster || !tooltip || !HoldsItem(monster->drops[index])) return;
    tooltip->ShowBeside(&monster->drops[index], true, 0, *slot);
}

// Sends the slot's own position, which is why empty slots must not be skipped in the numbering.
// Nothing is removed locally; the drop stays visible until DropTaken brings a redraw.
void PickupDropsUI::SendPick(const CMonster& monster, int32_t slot) const {
    MsgPickupDrops request = MakeRequest<MsgPickupDrops>(MSG_PICKUP_DROPS);
    request.monsterId = monster.GetID();
    request.dropSlot = slot;
    SendRequest(request);
}

void PickupDropsUI::PickOne(int32_t slot) {
    const CMonster* monster = GetMonster();
    // The slot's range is tested before it indexes the drops, so the order of these conditions
    // matters.
    if (!monster || slot < 0 || slot >= kSlots || !HoldsItem(monster->drops[slot])) return;
    // With no room for the drop the request is not sent at all, unlike in PickAll, which asks for
    // each drop regardless.
    if (!BagsHaveRoomFor(monster->drops[slot])) {
        TellBagsFull();
        return;
    }
    SendPick(*monster, slot);
}

void PickupDropsUI::PickAll() {
    const CMonster* monster = GetMonster();
    if (!monster || !MainPlayer) return;
    // The server decides what fits: every drop is asked for. The player is told once when the
    // bags, filled drop after drop as the answers will fill them, leave any behind.
    std::array<Bag, CPlayer::kBagCount> bags;
    // The trial filling works on copies, so the player's real bags do not change before the server
    // answers.
    std::copy(std::begin(MainPlayer->bags), std::end(MainPlayer->bags), bags.begin());
    bool full = false;
    for (int32_t k = 0; k < kSlots; ++k) {
        if (!HoldsItem(monster->drops[k])) continue;
        // With one free slot and two drops that cannot stack, the first takes the slot and the
        // second sets the flag. Both are still requested, and the single notice follows after the
        // loop.
        if (!TakeWhole(bags, monster->drops[k])) full = true;
        SendPick(*monster, k);
    }
    if (full) TellBagsFull();
}
