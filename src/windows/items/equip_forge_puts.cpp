// The forge window's work on the forge area: putting items in, the gem fill, the forge request
// and the rate and cost it shows.
#include <algorithm>
#include <string>

#include "data/forge_record.h"
#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "protocol/equip_forge_requests.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "state/scene_registry.h"
#include "ui/gui_element.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_counter_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/stall_counter_ui.h"
#include "windows/items/stall_sell_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace {

// The material types of the forge records.
constexpr int32_t kForgeUpgradeStone = 1;
constexpr int32_t kForgeLevelStone = 2;
constexpr int32_t kForgeAppendStone = 3;
constexpr int32_t kForgeExtraMaterial = 4;
constexpr int32_t kForgeProtection = 5;
// The forge slots of page 0.
constexpr int32_t kForgeStoneSlot = 1;
constexpr int32_t kForgeProtectionSlot = 2;
// The forge request's own refusals beside those of the forge record's check.
constexpr int32_t kForgeWindowOpen = 6;
// Both values pass through the same switch as the codes of Check, so they must keep their meaning
// there: 6 gives EquipInfo3 and 4 gives EquipInfo4.
constexpr int32_t kForgeBagsFull = 4;
// Below this rate the forge is not offered.
constexpr int32_t kForgeLeastRate = 5;
// The highest levels still accepted: a level stone works on level 7 but not 8, an append stone on
// append level 9 but not 10.
constexpr int32_t kForgeMaxLevelForLevelStone = 7;
constexpr int32_t kForgeMaxAppendLevel = 9;

template <class Window>
bool ForgePutSeesOpen() {
    // A window that exists but is hidden does not count as open.
    const Window* window = Window::Find();
    return window && window->IsShown();
}

void ForgeNotice(const char* key) {
    if (CSpecialMsgUI* feed = CSpecialMsgUI::Find())
        feed->AddMessage(PERSONAL_MSG_OTHER, TextTable::Instance()->GetMessage(key));
}

const ForgeRecord* ForgeRecordOf(const ItemRecord* item) {
    // Null covers a missing item, an item without base data and one without a forge record; a
    // result that is not null therefore also proves item->base, which callers rely on.
    return item && item->base ? ItemManager::Instance()->FindForge(item->base->id) : nullptr;
}

// The notice of a refused forge request; codes without a text stay silent.
const char* ForgeRefusalKey(int32_t code) {
    switch (code) {
        case 1:
        case 6:
        case 8:
        case 9:
            return "EquipInfo3";
        case 2:
            return "EquipInfo5";
        case 4:
            return "EquipInfo4";
        case 5:
            return "EquipInfo2";
        case 10:
            return "MoneyNotEnough";
        default:
            return nullptr;
    }
}

std::wstring ForgePutTextOf(const UI::IGUIElement* element) {
    return element ? element->text : std::wstring();
}

bool ForgeHasFreeBagSlot() { return MainPlayer && MainPlayer->CountFreeBagSlots() > 0; }

}  // namespace

void EquipForgeUI::SendPut(const ItemRecord& item, int32_t bag, int32_t slot, int32_t forgeSlot) const {
    const ItemData data = item.ToItemData();
    auto request = MakeRequest<MsgEquipForgePutItem>(MSG_EQUPFORGE_PUTITEM);
    request.bag = bag;
    request.slot = slot;
    request.forgeSlot = forgeSlot;
    request.kind = kind_;
    request.itemId = data.itemId;
    request.level = data.level;
    request.appendLevel = data.appendLevel;
    request.count = data.count;
    // Different non-zero bind values all go out as 1.
    request.bind = data.bind != 0 ? 1 : 0;
    // The whole array is copied, so the request's appendIds must be at least as long as the one in
    // ItemData.
    std::copy(std::begin(data.appendIds), std::end(data.appendIds), request.appendIds);
    SendRequest(request);
}

void EquipForgeUI::SendMaterialCount(int32_t bag, int32_t slot) const {
    auto request = MakeRequest<MsgEquipForgePutItem>(MSG_EQUPFORGE_PUTITEM);
    request.bag = bag;
    request.slot = slot;
    // The same message as a put, told apart by this slot number; the item fields are not filled in
    // here.
    request.forgeSlot = MsgEquipForgePutItem::kMaterialCountSlot;
    request.kind = kind_;
    SendRequest(request);
}

bool EquipForgeUI::Place(ItemRecord* item, int32_t forgeSlot, int32_t element) {
    if (!MainPlayer || !MainPlayer->equipForge.PutItem(item, forgeSlot, element)) return false;
    // A stack that fills several slots is already ITEM_IN_FORGE from the second one on and passes
    // through unchanged.
    if (item->state == ITEM_FREE) item->state = ITEM_IN_FORGE;
    return true;
}

void EquipForgeUI::AfterPut() {
    RefreshSlots();
    if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->Refresh();
    if (HandUI* hand = HandUI::Find()) hand->Clear();
}

void EquipForgeUI::PutFromCursor(int32_t element) {
    HandUI* hand = HandUI::Find();
    ItemRecord* item = hand ? hand->GetItem() : nullptr;
    // For a bag item the cursor's source index and slot are the bag and slot sent to the server,
    // so items picked up elsewhere are turned away.
    if (!item || !item->base || hand->GetSourceKind() != HandUI::BagItem) return;
    PutOnElement(item, hand->GetSourceIndex(), hand->GetSourceSlot(), element);
}

void EquipForgeUI::PutEquip(ItemRecord* item, int32_t bag, int32_t slot) {
    if (!item || !item->base) return;
    // The first element of the current page, which PutOnElement reads back as target slot 0.
    PutOnElement(item, bag, slot, kind_ * kItemsPerPage);
}

void EquipForgeUI::PutMaterial(ItemRecord* item, int32_t bag, int32_t slot) {
    const ForgeRecord* record = ForgeRecordOf(item);
    if (!record || !MainPlayer) return;
    // The slot the material's type asks for; extra materials take the first empty of theirs, and
    // gems the first empty forge slot.
    int32_t target = -1;
    const EquipForge& forge = MainPlayer->equipForge;
    // On page 0 the type picks the slot. The search for extra materials ends at kUnitSlot, which
    // is accepted even when occupied, so further materials gather there. Types above 5 find no
    // slot on this page, and pages other than 0 and 1 leave the target at -1.
    if (kind_ == 0) {
        if (record->materialType >= kForgeUpgradeStone && record->materialType <= kForgeAppendStone)
            target = kForgeStoneSlot;
        else if (record->materialType == kForgeProtection)
            target = kForgeProtectionSlot;
        else if (record->materialType == kForgeExtraMaterial)
            for (int32_t s = 3; s <= EquipForge::kUnitSlot && target < 0; ++s)
                if (!forge.slots[s] || s == EquipForge::kUnitSlot) target = s;
    } else if (kind_ == 1) {
        for (int32_t s = 0; s < EquipForge::kSlots && target < 0; ++s)
            if (!forge.slots[s]) target = s;
    }
    if (target < 0) return;
    PutOnElement(item, bag, slot, kind_ * kItemsPerPage + target);
}

bool EquipForgeUI::PutOnElement(ItemRecord* item, int32_t bag, int32_t slot, int32_t element) {
    // Element numbers run page after page: dividing by kItemsPerPage gives the page, the remainder
    // the slot. An element of a page that is not shown is refused.
    if (!MainPlayer || element < 0 || element >= kSlotElements || element / kItemsPerPage != kind_)
        return false;
    if (kind_ == 0 || kind_ == 2) {
        const int32_t put = PutAsEquipment(item, bag, slot, element);
        // PutAsEquipment answers 1 for placed, 0 for refused and -1 for not an equipment put. On
        // page 0 a -1 goes on to the material path; page 2 takes no materials, so there it ends as
        // false.
        if (put >= 0 || kind_ == 2) return put > 0;
    }
    return PutAsMaterial(item, bag, slot, element);
}

int32_t EquipForgeUI::PutAsEquipment(ItemRecord* item, int32_t bag, int32_t slot, int32_t element) {
    const int32_t target = element % kItemsPerPage;
    // Checked first and answered with 0 rather than -1, so the material path is not tried after
    // the notice.
    if (!ForgeRecordOf(item)) {
        ForgeNotice(kind_ == 0 ? "EquipInfo2" : "EquipInfo3");
        return 0;
    }
    // Page 0 takes equipment in slot 0 alone, page 2 in each of its forge slots.
    const bool onTarget = kind_ == 0 ? target == 0 : target < EquipForge::kSlots;
    if (!onTarget || !item->base->equip) return -1;
    if (!Place(item, kind_ == 0 ? 0 : target, element)) return 0;
    SendPut(*item, bag, slot, kind_ == 0 ? 0 : target);
    AfterPut();
    return 1;
}

bool EquipForgeUI::PutAsMaterial(ItemRecord* item, int32_t bag, int32_t slot, int32_t element) {
    const ForgeRecord* record = ForgeRecordOf(item);
    if (!record) return false;
    const int32_t type = record->materialType;
    const int32_t target = element % kItemsPerPage;
    if (type <= 0) {
        ForgeNotice(kind_ == 0 ? "EquipInfo1" : "EquipInfo2");
        return false;
    }
    int32_t forgeSlot = -1;
    // The page test makes the order matter: a type 2 stone on page 0 must be dropped on slot 1,
    // while on page 1 it falls to the next branch and counts as a gem. Type 4 fits slots 3 to
    // kUnitSlot, type 5 slot 2, both on page 0 alone.
    if (type >= kForgeUpgradeStone && type <= kForgeAppendStone && kind_ == 0) {
        if (target == kForgeStoneSlot) forgeSlot = kForgeStoneSlot;
    } else if ((type >= kForgeUpgradeStone && type <= kForgeAppendStone) || type > kForgeProtection) {
        return PutAsGem(item, bag, slot, element);
    } else if (type == kForgeExtraMaterial) {
        if (kind_ == 0 && target >= 3 && target <= EquipForge::kUnitSlot) forgeSlot = target;
    } else if (kind_ == 0 && target == kForgeProtectionSlot) {
        forgeSlot = kForgeProtectionSlot;
    }
    if (forgeSlot < 0) {
        // Types 1 to 3 dropped on the wrong slot are refused without a notice.
        if (type == kForgeExtraMaterial || type == kForgeProtection) ForgeNotice("EquipInfo2");
        return false;
    }
    if (!Place(item, forgeSlot, element)) return false;
    if (type == kForgeProtection && noLoseText_.Get()) noLoseText_.Get()->SetVisible(true);
    SendPut(*item, bag, slot, forgeSlot);
    // The unit slot can gather several materials, so the item is also handed to AddMaterial. If
    // CountMaterials then gives at least 1, a second message for the same bag place follows the
    // put.
    if (forgeSlot == EquipForge::kUnitSlot) {
        EquipForge& forge = MainPlayer->equipForge;
        forge.AddMaterial(item);
        if (forge.CountMaterials() >= 1) SendMaterialCount(bag, slot);
    }
    AfterPut();
    return true;
}

bool EquipForgeUI::PutAsGem(ItemRecord* item, int32_t bag, int32_t slot, int32_t element) {
    // The first gem placed fixes the material for the whole round; 0 means none is chosen yet, and
    // SendForge sets it back to 0.
    if (materialId_ != 0 && materialId_ != item->base->id) {
        ForgeNotice("EquipInfo3");
        return false;
    }
    const int32_t target = element % kItemsPerPage;
    if (kind_ != 1 || target >= EquipForge::kSlots) return false;
    // Each slot holds one unit: a stack goes into no more slots than it has units.
    const EquipForge& forge = MainPlayer->equipForge;
    // Slots are matched by id and by bound or unbound, not by stack. With 3 units and 3 matching
    // slots filled, a fourth put is refused.
    const int32_t held = static_cast<int32_t>(
        std::count_if(std::begin(forge.slots), std::end(forge.slots), [item](const ItemRecord* gem) {
            return gem && gem->base && gem->base->id == item->base->id &&
                   (gem->bind != 0) == (item->bind != 0);
        }));
    if (held >= item->count) return false;
    // The combined gem needs a bag slot: without one nothing goes in, so that the client and the
    // server never disagree about what lies in the forge.
    if (!ForgeHasFreeBagSlot()) {
        ForgeNotice("EquipInfo4");
        return false;
    }
    if (!Place(item, target, element)) return false;
    // Set after Place has succeeded, so a refused gem neither fixes the material nor becomes the
    // stack that Fill draws from.
    materialId_ = item->base->id;
    fillBag_ = bag;
    fillSlot_ = slot;
    SendPut(*item, bag, slot, target);
    AfterPut();
    return true;
}

void EquipForgeUI::Fill() {
    if (!MainPlayer || kind_ != 1) return;
    ItemRecord* stack = MainPlayer->GetBagItem(fillBag_, fillSlot_);
    // The remembered place may hold something else by now: only the material itself, and only a
    // stack big enough for all six slots, fills them.
    if (stack && stack->base && materialId_ != 0 && stack->base->id == materialId_ &&
        stack->count > kFillLeastCount) {
        for (int32_t forgeSlot = 0; forgeSlot < EquipForge::kSlots; ++forgeSlot) {
            // A slot that does not accept the gem is skipped and the remaining ones are still
            // tried; each success is sent as its own put.
            if (!Place(stack, forgeSlot, kItemsPerPage + forgeSlot)) continue;
            SendPut(*stack, fillBag_, fillSlot_, forgeSlot);
            RefreshSlots();
            if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->Refresh();
        }
    }
    // Forgotten whether or not anything was filled, so another Fill needs a fresh gem put first;
    // materialId_ stays fixed.
    fillBag_ = fillSlot_ = -1;
}

void EquipForgeUI::SendForge() {
    if (!MainPlayer) return;
    EquipForge& forge = MainPlayer->equipForge;
    // The window and bag tests below override this code. With a trade window open the player is
    // told about that, even if Check found another reason or passed.
    int32_t code = forge.Check(kind_);
    if (ForgePutSeesOpen<StorageUI>() || ForgePutSeesOpen<NPCTradeUI>() || ForgePutSeesOpen<TradeUI>() ||
        ForgePutSeesOpen<StallSellUI>() || ForgePutSeesOpen<StallBuyUI>() ||
        ForgePutSeesOpen<StallCounterUI>())
        code = kForgeWindowOpen;
    else if (!ForgeHasFreeBagSlot())
        code = kForgeBagsFull;
    if (code != EquipForge::kCheckPassed) {
        if (const char* key = ForgeRefusalKey(code)) ForgeNotice(key);
        return;
    }
    // Stored before the request goes out, for the equipment page alone.
    if (kind_ == 0) forge.successRate = forge.GetSuccessRate();
    auto request = MakeRequest<MsgEquipForge>(MSG_EQUPFORGE);
    request.kind = kind_;
    SendRequest(request);
    // The next round may start with a different gem.
    materialId_ = 0;
    busy_ = true;
    RefreshSlots();
    if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->Refresh();
    if (HandUI* hand = HandUI::Find()) hand->Clear();
    ClearFigures();
}

void EquipForgeUI::CheckProbability() {
    if (!MainPlayer) return;
    const EquipForge& forge = MainPlayer->equipForge;
    const ItemRecord* equipment = forge.slots[0];
    const ItemRecord* stone = forge.slots[kForgeStoneSlot];
    // Without both equipment and stone the rate and the button are left as they are.
    if (!equipment || !equipment->base || !stone || !stone->base) return;
    const ForgeRecord* stoneRecord = ForgeRecordOf(stone);
    const ForgeRecord* equipmentRecord = ForgeRecordOf(equipment);
    const int32_t type = stoneRecord ? stoneRecord->materialType : 0;
    const bool appended = std::any_of(std::begin(equipment->appends), std::end(equipment->appends),
                                      [](const ItemAppend* append) { return append != nullptr; });
    // Each stone type has its own bar: an upgrade stone needs a next item id of at least 1, an
    // append stone at least one append, and level and append stones a level within the limits
    // above.
    const bool invalid = !stoneRecord ||
                         (type == kForgeUpgradeStone && (!equipmentRecord || equipmentRecord->nextId < 1)) ||
                         (type == kForgeAppendStone && !appended) ||
                         (type == kForgeLevelStone && equipment->level > kForgeMaxLevelForLevelStone) ||
                         (type == kForgeAppendStone && equipment->appendLevel > kForgeMaxAppendLevel);
    const int32_t rate = forge.GetSuccessRate();
    UI::IGUIElement* rateText = rateValueText_.Get();
    UI::IGUIElement* forgeButton = forgeButton_.Get();
    if (!rateText || !forgeButton) return;
    // A rate of 4 shows the error and disables the button, 5 is still offered. A stone that cannot
    // work on this equipment is refused whatever the rate.
    if (rate < kForgeLeastRate || invalid) {
        rateText->SetText(TextTable::Instance()->GetMessage("ProbabilityError"));
        forgeButton->SetEnable(false);
    } else {
        // The number is set between two texts taken from other elements, so the wording around it
        // comes from them; the cost below is built the same way.
        const std::wstring shown =
            ForgePutTextOf(rateText_.Get()) + std::to_wstring(rate) + ForgePutTextOf(rateText2_.Get());
        rateText->SetText(shown.c_str());
        forgeButton->SetEnable(true);
        if (UI::IGUIElement* gold = goldValueText_.Get()) {
            const std::wstring cost = ForgePutTextOf(goldText_.Get()) + std::to_wstring(forge.GetCost()) +
                                      ForgePutTextOf(goldNextText_.Get());
            gold->SetText(cost.c_str());
            gold->SetVisible(true);
        }
    }
    rateText->SetVisible(true);
}
