// Putting equipment on and taking it off: where an item goes under the weapon and shield rules,
// the bag exchanges of the server's answers, the attribute totals, the avatar parts that
// follow, and the check before a use request.
#include <cstdint>

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "sbase/log.h"
#include "world/object_avatar.h"
#include "world/player.h"

namespace {

// Hand kinds of a weapon.
constexpr int32_t kOneHandWeapon = 0;
constexpr int32_t kTwoHandWeapon = 1;
constexpr int32_t kMainHandWeapon = 2;
constexpr int32_t kAuxiliaryWeapon = 3;

bool Holds(const ItemRecord& record) { return record.base != nullptr; }

// A shield in a hand is not a weapon here, so its hand kind is never compared with the weapon
// rules when this test comes first.
bool HoldsWeapon(const ItemRecord& record) {
    return record.base != nullptr && record.base->slotType == EquipSlotWeapon;
}

// The hand kind of what a hand holds, -1 when it is empty.
int32_t HandOf(const ItemRecord& record) { return record.base != nullptr ? record.base->hand : -1; }

// The test relies on the wearable kinds lying in one unbroken run from EquipSlotWeapon to
// EquipSlotPet. A kind inside the run that SinglePositionOf does not know, and that is no ring,
// weapon or shield, passes here and is refused later by its position of -1.
bool IsEquipKind(int32_t kind) { return kind >= EquipSlotWeapon && kind <= EquipSlotPet; }

// The single position of each kind worn in one place; -1 for rings, hands and the rest.
int32_t SinglePositionOf(int32_t kind) {
    switch (kind) {
        case EquipSlotHead:
            return EQUIP_HEAD;
        case EquipSlotAmulet:
            return EQUIP_AMULET;
        case EquipSlotGlove:
            return EQUIP_GLOVE;
        case EquipSlotArmor:
        // Armour and cloth share the body position, so putting on one displaces the other.
        case EquipSlotCloth:
            return EQUIP_BODY;
        case EquipSlotCuff:
            return EQUIP_CUFF;
        case EquipSlotGirdle:
            return EQUIP_GIRDLE;
        case EquipSlotShoes:
            return EQUIP_SHOES;
        case EquipSlotLeggins:
            return EQUIP_LEGGINS;
        case EquipSlotStylish:
            return EQUIP_STYLISH;
        case EquipSlotCreate:
            return EQUIP_CREATE;
        case EquipSlotPet:
            return EQUIP_PET;
        default:
            return -1;
    }
}

// Level, class and faction: what any use or wearing needs.
bool MeetsRequirements(const CPlayer& player, const ItemRecord& item) {
    // The base is read without a test, so callers must first make sure that the record holds an
    // item. A base faction of -1 lets players of either faction through; another value must equal
    // the player's own.
    const ItemBase& base = *item.base;
    if (static_cast<int32_t>(player.level) < base.playLevel) return false;
    if (!item.HasClass(player.playerClass)) return false;
    return base.faction == -1 || base.faction == player.faction;
}

}  // namespace

// The attributes come off the totals while the record still knows its item; clearing first would
// leave the bonuses in the totals for good. An empty position is simply cleared again. The
// position is not checked, so callers must pass one within the table.
void CPlayer::TakeOff(int32_t position) {
    ItemRecord& record = equipment_[position];
    if (record.base != nullptr) record.RemoveAttributes(attributes);
    record.Clear();
}

// Chooses the place without changing anything. In the answer, position is where the item goes and
// second, when not -1, is a further position that has to be emptied for it. Callers read a
// negative position as a refusal.
CPlayer::Placement CPlayer::FindPlacement(const ItemRecord& item) const {
    const ItemRecord& main = equipment_[EQUIP_MAIN_HAND];
    const ItemRecord& off = equipment_[EQUIP_OFF_HAND];
    const int32_t mainHand = HandOf(main);
    // A bag slot is needed only when both hands are full. The item put on leaves its own bag slot
    // to the one it replaces, so with one hand empty that slot can take the other hand's item;
    // with both full, the second item needs another free slot.
    const bool noRoom = Holds(main) && Holds(off) && CountFreeBagSlots() == 0;
    const int32_t kind = item.base->slotType;
    if (kind == EquipSlotWeapon) {
        const bool offHoldsOther = HoldsWeapon(off) && off.base->hand != kOneHandWeapon;
        switch (item.base->hand) {
            case kOneHandWeapon:
                // The second one-hand weapon goes to the empty off hand. With both hands full, or
                // with another kind of weapon in the main hand, the code below replaces the main
                // hand instead.
                if (Holds(main) && !Holds(off) && mainHand == kOneHandWeapon) return {EQUIP_OFF_HAND, -1};
                // Only a one-hand weapon may be held beside a weapon in the other hand.
                if (offHoldsOther) return {};
                return {EQUIP_MAIN_HAND, -1};
            case kTwoHandWeapon:
                if (noRoom) return {};
                // A two-hand weapon empties the off hand as well, whether a shield or a weapon is
                // in it.
                return {EQUIP_MAIN_HAND, Holds(off) ? EQUIP_OFF_HAND : -1};
            case kMainHandWeapon:
                if (HoldsWeapon(off) && off.base->hand != kMainHandWeapon) return {};
                return {EQUIP_MAIN_HAND, -1};
            case kAuxiliaryWeapon:
                // An auxiliary weapon does not push out a one-hand or main-hand weapon, but a
                // two-hand weapon gives way and is named as the second position to empty.
                if (mainHand == kOneHandWeapon || mainHand == kMainHandWeapon) return {};
                if (mainHand == kTwoHandWeapon) {
                    if (noRoom) return {};
                    return {EQUIP_OFF_HAND, EQUIP_MAIN_HAND};
                }
                return {EQUIP_OFF_HAND, -1};
            default:
                return {};
        }
    }
    if (kind == EquipSlotShield) {
        // A shield goes beside anything but a two-hand weapon. That one has to leave the main
        // hand, and if the off hand is full too, the bags need a free slot for it.
        if (mainHand != kTwoHandWeapon) return {EQUIP_OFF_HAND, -1};
        if (Holds(off) && CountFreeBagSlots() == 0) return {};
        return {EQUIP_OFF_HAND, EQUIP_MAIN_HAND};
    }
    // Rings fill the first empty ring position; with both worn, the first one is replaced.
    if (kind == EquipSlotRing) {
        if (!Holds(equipment_[EQUIP_RING1])) return {EQUIP_RING1, -1};
        if (!Holds(equipment_[EQUIP_RING2])) return {EQUIP_RING2, -1};
        return {EQUIP_RING1, -1};
    }
    return {SinglePositionOf(kind), -1};
}

// Tests one requested position, as when an item is dropped on it, and never turns to another
// position. It is stricter than FindPlacement in places: an auxiliary weapon aimed at the off hand
// is refused while a two-hand weapon is held, where FindPlacement would take that weapon off.
CPlayer::Placement CPlayer::PlacementAt(const ItemRecord& item, int32_t position) const {
    if (item.base == nullptr || position < 0 || position >= kEquipPositions) return {};
    const int32_t kind = item.base->slotType;
    if (kind == EquipSlotRing)
        return position == EQUIP_RING1 || position == EQUIP_RING2 ? Placement{position, -1} : Placement{};
    if (kind != EquipSlotWeapon && kind != EquipSlotShield)
        return SinglePositionOf(kind) == position ? Placement{position, -1} : Placement{};
    if (position != EQUIP_MAIN_HAND && position != EQUIP_OFF_HAND) return {};
    const int32_t mainHand = HandOf(equipment_[EQUIP_MAIN_HAND]);
    const bool toMain = position == EQUIP_MAIN_HAND;
    // For the off hand FindPlacement can be asked directly, because its only answers for a shield
    // are the off hand or a refusal.
    if (kind == EquipSlotShield) return toMain ? Placement{} : FindPlacement(item);
    switch (item.base->hand) {
        case kOneHandWeapon: {
            // The off hand takes a one-hand weapon only beside an empty main hand or another
            // one-hand weapon.
            if (!toMain)
                return mainHand == -1 || mainHand == kOneHandWeapon ? Placement{EQUIP_OFF_HAND, -1}
                                                                    : Placement{};
            const ItemRecord& off = equipment_[EQUIP_OFF_HAND];
            if (HoldsWeapon(off) && off.base->hand != kOneHandWeapon) return {};
            return {EQUIP_MAIN_HAND, -1};
        }
        case kTwoHandWeapon:
        case kMainHandWeapon:
            // For these two hand kinds FindPlacement answers with the main hand or a refusal, so
            // the requested position is kept.
            return toMain ? FindPlacement(item) : Placement{};
        case kAuxiliaryWeapon:
            if (toMain) return {};
            return mainHand == -1 || mainHand == kAuxiliaryWeapon ? Placement{EQUIP_OFF_HAND, -1}
                                                                  : Placement{};
        default:
            return {};
    }
}

// Copies out what was worn before TakeOff clears it; a null pointer means the caller does not want
// that copy. The item must not refer to either position being emptied, since it is read only after
// both are cleared. The placement must already be accepted, because its position is used as an
// index unchecked.
void CPlayer::PutOn(const ItemRecord& item, const Placement& placement, ItemRecord* displaced,
                    ItemRecord* second) {
    ItemRecord& target = equipment_[placement.position];
    if (displaced != nullptr) *displaced = target;
    TakeOff(placement.position);
    if (placement.second >= 0) {
        if (second != nullptr) *second = equipment_[placement.second];
        TakeOff(placement.second);
    }
    target = item;
    target.ApplyAttributes(attributes);
}

// Follows a change of equipment, once the attribute totals are final: the clamp of health and mana
// comes last, since the item taken off may have been what raised their limits.
void CPlayer::RenewWeaponState() {
    UpdateWeaponPrefix();
    UpdateAttackTime(GetWeaponStyle());
    ClampHPMP();
}

void CPlayer::RedrawPutOn(const Placement& placement) {
    // Head gear is drawn over the hair, which is shown again first.
    if (placement.position == EQUIP_HEAD) AvatarHair(this, hair);
    ApplyEquipAppearance(placement.position);
    if (placement.second >= 0) ApplyEquipAppearance(placement.second);
}

// Exchanges a bag slot with a worn position. The item is copied first, because its bag slot is
// about to be overwritten with what was worn. Callers have already checked that the slot holds an
// item.
bool CPlayer::EquipIntoPlace(int32_t bag, int32_t slot, const Placement& placement) {
    ItemRecord* source = GetBagItem(bag, slot);
    if (source == nullptr || placement.position < 0) return false;
    ItemRecord item = *source;
    item.bind = 1;
    ItemRecord displaced;
    ItemRecord second;
    displaced.Clear();
    second.Clear();
    PutOn(item, placement, &displaced, &second);
    *source = displaced;
    // The source slot has been rewritten by now. If the target position was empty, that slot is
    // empty too and can take the second item, which is why the room test in FindPlacement asks for
    // a free slot only when both hands are full.
    if (second.base != nullptr && !AddItemToBags(second))
        sbase::LogMsg("EquipIntoPlace: item %d taken off found no bag slot", second.base->id);
    RedrawPutOn(placement);
    RenewWeaponState();
    return true;
}

bool CPlayer::EquipFromBag(int32_t bag, int32_t slot) {
    ItemRecord* source = GetBagItem(bag, slot);
    if (source == nullptr || source->base == nullptr) return false;
    source->state = ITEM_FREE;
    sbase::LogMsg("%s", kPlayItemSafeUnlockLog);
    if (!source->base->equip) {
        // An item that is not worn is used up one unit at a time when it stacks: 3 becomes 2, and
        // the last unit clears the slot. An item with an overlap of 0 stays as it is, and the use
        // still counts as done.
        if (source->base->overlap != 0 && --source->count <= 0) source->Clear();
        return true;
    }
    source->bind = 1;
    if (!IsEquipKind(source->base->slotType)) return false;
    return EquipIntoPlace(bag, slot, FindPlacement(*source));
}

bool CPlayer::EquipBagItemAt(int32_t bag, int32_t slot, int32_t position) {
    ItemRecord* source = GetBagItem(bag, slot);
    if (source == nullptr || source->base == nullptr) return false;
    // Only the waiting mark is lifted; an item in another state keeps it.
    if (source->state == ITEM_USE_WAITING) {
        source->state = ITEM_FREE;
        sbase::LogMsg("%s", kPlayerItemUnlockLog);
    }
    source->bind = 1;
    if (!source->base->equip) return false;
    return EquipIntoPlace(bag, slot, PlacementAt(*source, position));
}

// Puts on an item that comes from no bag slot, so there is none to exchange with: only the item
// from the second position goes into the bags. An item that cannot be worn returns true with
// nothing changed.
bool CPlayer::EquipItem(ItemRecord item) {
    if (item.base == nullptr) return false;
    if (!item.base->equip) return true;
    if (!IsEquipKind(item.base->slotType)) return false;
    const Placement placement = FindPlacement(item);
    if (placement.position < 0) return false;
    ItemRecord second;
    second.Clear();
    PutOn(item, placement, nullptr, &second);
    if (second.base != nullptr && !AddItemToBags(second))
        sbase::LogMsg("EquipItem: item %d taken off found no bag slot", second.base->id);
    RedrawPutOn(placement);
    RenewWeaponState();
    return true;
}

// Builds the item from its data and puts it on, bringing the totals and the attack interval up to
// date. It neither redraws the avatar nor renews the weapon prefix, and it asks PutOn for no copy
// of what was worn.
bool CPlayer::EquipItemById(const ItemData& data) {
    ItemRecord item;
    if (ItemManager* items = ItemManager::Instance()) items->CreateItem(&data, &item);
    if (item.base == nullptr) return false;
    if (!item.base->equip) return true;
    if (!IsEquipKind(item.base->slotType)) return false;
    const Placement placement = FindPlacement(item);
    if (placement.position < 0) return false;
    PutOn(item, placement, nullptr, nullptr);
    UpdateAttackTime(GetWeaponStyle());
    ClampHPMP();
    return true;
}

// Goes through TakeOff for each position, so the totals lose each item's attributes. Nothing is
// redrawn here.
void CPlayer::TakeOffAll() {
    for (int32_t position = 0; position < kEquipPositions; ++position) TakeOff(position);
}

bool CPlayer::RemoveEquipment(int32_t position) {
    if (position < 0 || position >= kEquipPositions) return false;
    // This has to be read before TakeOff, which clears the record it looks at.
    const bool weapon = HoldsWeapon(equipment_[position]);
    TakeOff(position);
    if (weapon) UpdateAttackTime(GetWeaponStyle());
    ApplyAllEquipAppearance();
    UpdateWeaponPrefix();
    return true;
}

// There are three courses: a negative bag or slot takes the item off without storing it, a filled
// bag slot is exchanged with the worn item, and an empty one receives it. The refresh value is
// written only for weapons, body armour and exchanges, so the caller should set it beforehand.
bool CPlayer::UnequipToBag(int32_t bag, int32_t slot, int32_t position, int32_t* refresh) {
    if (position < 0 || position >= kEquipPositions || bag >= kBagCount) return false;
    ItemRecord& worn = equipment_[position];
    auto report = [refresh](int32_t kind) {
        if (refresh != nullptr) *refresh = kind;
    };
    // The kind is kept because the later steps need it after the record has been cleared.
    const int32_t kind = worn.base != nullptr ? worn.base->slotType : -1;
    const bool bodyArmour = kind == EquipSlotArmor || kind == EquipSlotCloth;
    if (bag < 0 || slot < 0) {
        if (worn.base == nullptr) return false;
        if (kind == EquipSlotWeapon) report(kRefreshWeapon);
        if (bodyArmour) report(kRefreshArmour);
        TakeOff(position);
        ApplyEquipAppearance(position);
        // The attack interval follows the weapons held, whichever way one goes.
        if (kind == EquipSlotWeapon) UpdateAttackTime(GetWeaponStyle());
        UpdateWeaponPrefix();
        return true;
    }
    ItemRecord* target = GetBagItem(bag, slot);
    if (target == nullptr) return false;
    if (target->base != nullptr) {
        // The exchange puts the worn item into the bag slot by itself, under the rules of
        // PlacementAt; a refusal there leaves the refresh value unwritten.
        if (!EquipBagItemAt(bag, slot, position)) return false;
        report(kRefreshExchanged);
        UpdateWeaponPrefix();
        return true;
    }
    if (worn.base == nullptr) return false;
    *target = worn;
    TakeOff(position);
    if (kind == EquipSlotWeapon) report(kRefreshWeapon);
    if (bodyArmour) report(kRefreshArmour);
    if (kind == EquipSlotWeapon || kind == EquipSlotShield) UpdateAttackTime(GetWeaponStyle());
    ApplyAllEquipAppearance();
    UpdateWeaponPrefix();
    return true;
}

// The aspect array is indexed by equipment position, so it must reach the highest position read
// here. Both modes set the same parts and differ in the circle and the glow: hiding sets the
// circle only when a stylish item is worn, and removes the armour glow only if there is one.
void CPlayer::ApplyAspect(const int32_t* aspect, int32_t mode) {
    constexpr int32_t kHideGlow = 1;
    constexpr int32_t kShowGlow = 2;
    if (aspect == nullptr || (mode != kHideGlow && mode != kShowGlow)) return;
    if (mode == kShowGlow || Holds(equipment_[EQUIP_STYLISH])) AvatarCircle(this, aspect[EQUIP_HEAD]);
    AvatarGloves(this, aspect[EQUIP_GLOVE]);
    AvatarBody(this, aspect[EQUIP_BODY]);
    AvatarSleeves(this, aspect[EQUIP_CUFF]);
    AvatarBoots(this, aspect[EQUIP_SHOES]);
    AvatarLeggins(this, aspect[EQUIP_LEGGINS]);
    if (mode == kHideGlow) {
        if (armourGlow > 0) UpdateEquipEffect(kGlowRemoveArmour);
        return;
    }
    UpdateEquipEffect(kGlowApply);
}

// Only answers and changes nothing. The null tests must come first, as MeetsRequirements reads the
// item's base unchecked.
bool CanEquipItem(const ItemRecord* item, CPlayer* player, int32_t position) {
    if (item == nullptr || item->base == nullptr || player == nullptr) return false;
    if (!MeetsRequirements(*player, *item) || !IsEquipKind(item->base->slotType)) return false;
    return player->PlacementAt(*item, position).position >= 0;
}
