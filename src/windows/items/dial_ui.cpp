/*
 * Carries a prize box through its life on the dial. OpenBox locks box and key and sends the
 * request, Start puts up the ring, Spin asks for a result, PutItem sets the highlight running,
 * UpdatePerStep or Stop ends the run with a claim, and TakeBackItem or ReturnItem swaps the dial
 * item for the prize or the return item. stage_ decides what may be asked next, while givenBack_
 * holds openings closed unspun, so that their late answers stay apart from a newer one.
 */
#include "windows/items/dial_ui.h"

#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_element.h"
#include "ui/gui_window.h"
#include "windows/items/item_bags_ui.h"
#include "windows/services/shortcut_icon.h"
#include "windows/social/chat_ui.h"
#include "world/bag.h"
#include "world/player.h"

namespace {

void SystemLine(const char* key) {
    if (CChatUI* chat = CChatUI::Find()) chat->AddSystemLine(TextTable::Instance()->GetMessage(key));
}

}  // namespace

bool CDialUI::Init() {
    prizeList_ = ReadDialPrizes(sbase::GetLocalizationRoot() + "/Settings/Sys/dial.ini");
    if (!LoadLayout("DialUI.xml", kWindow)) return true;
    UI::IGUIElement* window = GetFrame();
    Listen(window);
    Listen(Require(spinButton_, kSpinButton));
    Listen(Require(closeButton_, kCloseButton));
    Listen(Require(addButton_, kAddButton));
    Listen(Require(stopButton_, kStopButton));
    Listen(Require(againButton_, kAgainButton));
    for (int32_t k = 0; k < kPrizes; ++k) {
        SlotElements& slot = slots_[static_cast<size_t>(k)];
        // Slot 2 takes the ids 390011 to 390013; the return slot, 16, takes 390053 to 390055 and
        // so ends just below kAgainButton.
        Listen(Require(slot.cell, kFirstSlot + 3 * k));
        Listen(Require(slot.icon, kFirstSlot + 3 * k + 1));
        Listen(Require(slot.lit, kFirstSlot + 3 * k + 2));
    }
    UI::ElementRef<UI::IGUIElement> middle;
    Require(middle, "MidTextmid");
    // The code below uses the required elements without null checks, so this exit must stay ahead
    // of it.
    if (IsInert()) return true;
    window->SetEnable(true);
    for (SlotElements& slot : slots_) {
        for (UI::IGUIElement* shown : {slot.icon.Get(), slot.lit.Get()}) {
            shown->SetResponseMouse(true);
            shown->SetVisible(false);
        }
    }
    middle.Get()->OnScale(220.0f, 1.0f);
    // Kept before SetAdds first rewrites the button; read later, the text would already carry a
    // count and grow to "(2)(1)".
    addText_ = addButton_.Get()->GetText();
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window)) {
        frame->SetUseEsc(false);
        // The window's X closes as the close button does: the box and key must not stay locked
        // behind a window closed another way.
        if (frame->GetCloseButton()) Listen(frame->GetCloseButton());
    }
    AnswerNotices();
    window->GetTopLevel()->UpdateRenderBuffer();
    return true;
}

void CDialUI::SetUsable(const UI::ElementRef<UI::IGUIElement>& button, bool usable) {
    if (UI::IGUIElement* element = button.Get()) element->SetEnable(usable);
}

void CDialUI::SetLit(int32_t slot, bool lit) {
    if (slot < 0 || slot >= kPrizes) return;
    if (UI::IGUIElement* frame = slots_[static_cast<size_t>(slot)].lit.Get()) frame->SetVisible(lit);
}

void CDialUI::ShowPrizes() {
    const std::string sheet = shortcut::IconSheet();
    for (size_t k = 0; k < slots_.size(); ++k) {
        UI::IGUIElement* icon = slots_[k].icon.Get();
        if (icon == nullptr) continue;
        const ItemRecord& prize = prizes_[k];
        icon->SetText(prize.count >= 2 ? std::to_wstring(prize.count).c_str() : L"");
        // A slot the server left empty shows nothing rather than another prize's picture.
        if (prize.base == nullptr) {
            icon->SetVisible(false);
            continue;
        }
        shortcut::ShowItem(icon, *prize.base, sheet);
        icon->SetVisible(true);
    }
}

// Flat slot 50 is bag 2, slot 2 at 24 slots a bag. kNoSlot (255) lies above kBagSlots and gives
// null, so callers may pass a slot that was not remembered.
ItemRecord* CDialUI::BagRecord(int32_t flatSlot) {
    if (MainPlayer == nullptr || flatSlot < 0 || flatSlot >= kBagSlots) return nullptr;
    return MainPlayer->GetBagItem(flatSlot / Bag::kSlots, flatSlot % Bag::kSlots);
}

void CDialUI::PlaceDialItem(uint8_t flatSlot) {
    ItemRecord dialItem;
    CreateItemRecord(kDialItemId, -1, -1, -1, -1, -1, 1, 1, 1, &dialItem);
    if (dialItem.base == nullptr) return;
    // This state hides the dial item from the searches for boxes, keys and add items, which take
    // ITEM_FREE records alone. The record is built in a local first, so an unknown id leaves the
    // bag slot as it was.
    dialItem.state = ITEM_ON_DIAL;
    if (ItemRecord* slot = BagRecord(flatSlot)) *slot = dialItem;
}

void CDialUI::FillPrizes(const std::array<ItemData, kPrizes>& prizes) {
    const ItemManager* items = ItemManager::Instance();
    for (size_t i = 0; i < prizes.size(); ++i) {
        prizes_[i] = ItemRecord();
        if (items != nullptr) items->CreateItem(&prizes[i], &prizes_[i]);
    }
}

void CDialUI::RecordBox(int32_t itemId, int32_t kind, uint8_t boxSlot, uint8_t keySlot) {
    boxItemId_ = itemId;
    boxKind_ = kind;
    boxSlot_ = boxSlot;
    keySlot_ = keySlot;
}

void CDialUI::Start(int32_t addItemId, const std::array<ItemData, kPrizes>& prizes, uint8_t dialSlot) {
    // Filled before the check for a closed opening, because ReturnItem takes the return item from
    // prizes_ for closed openings too.
    FillPrizes(prizes);
    if (!givenBack_.empty() && givenBack_.front().ringOwed) {
        // The ring of an opening the player closed before it came: it stands in the bags until
        // the cancel that answers the close puts the return item (of these prizes) in its place.
        givenBack_.front() = GivenBack{.ringOwed = false, .ringSlot = dialSlot};
        PlaceDialItem(dialSlot);
        RefreshBags();
        return;
    }
    addItemId_ = addItemId;
    SetAdds(addItemId != 0 ? 2 : 0);
    dialSlot_ = dialSlot;
    // Start alone sets this stage, and Spin refuses in every other one.
    stage_ = Stage::RingStands;
    PlaceDialItem(dialSlot_);
    RefreshBags();
    // The pointer leads into prizes_, which FillPrizes has just overwritten, so it no longer names
    // a won prize.
    wonPrize_ = nullptr;
    running_ = false;
    ResetSlots();
    // ResetSlots put out just the highlight's frame. Frames won in earlier spins are known from
    // litSlots_ alone, so they go out before the set is emptied.
    for (int32_t slot : litSlots_) SetLit(slot, false);
    litSlots_.clear();
    Show(true);
    ShowPrizes();
    SetLit(kReturnPrize, true);
    SetUsable(againButton_, false);
    SetUsable(addButton_, false);
    if (UI::IGUIElement* frame = GetFrame()) frame->GetTopLevel()->UpdateRenderBuffer();
}

void CDialUI::ResetSlots() {
    Show(false);
    // Without a highlight, highlight_ is 16, which is also the return slot: this call then darkens
    // the return frame, and the SetLit two lines down must follow to light it again.
    SetLit(highlight_, false);
    highlight_ = kNoHighlight;
    SetLit(kReturnPrize, true);
    SetUsable(spinButton_, true);
    SetUsable(addButton_, false);
    SetUsable(stopButton_, false);
    SetUsable(againButton_, false);
}

bool CDialUI::PutItem(int32_t winningSlot, uint8_t dialSlot) {
    // The bound is the ring's 16 and not the array's 17: index 16 would be valid in prizes_ but
    // names the return item.
    if (winningSlot < 0 || winningSlot >= kRingSlots) {
        sbase::LogMsg("The dial's winning slot %d lies outside its %d prizes; refused", winningSlot,
                      kRingSlots);
        return false;
    }
    // TakeBackItem and Close forget the slot. When Start's ring still stands, its slot is kept and
    // the one sent with the outcome is ignored.
    if (dialSlot_ == kNoSlot) {
        dialSlot_ = dialSlot;
        PlaceDialItem(dialSlot_);
    }
    winningSlot_ = winningSlot;
    // A pointer, not a copy: prizes_ must stay unfilled until TakeBackItem has copied the prize
    // into the bag.
    wonPrize_ = &prizes_[static_cast<size_t>(winningSlot)];
    SetUsable(stopButton_, true);
    SetUsable(againButton_, false);
    SetUsable(addButton_, false);
    running_ = true;
    iv_ = kSlowest;
    dialState_ = DialAccelerating;
    runNum_ = 0;
    // Each run has to begin from 16, so that the first move lands on slot 0; the stopping point
    // worked out in UpdatePerStep counts from there.
    highlight_ = kNoHighlight;
    return true;
}

void CDialUI::TakeBackItem() {
    if (dialSlot_ >= kBagSlots) return;
    ItemRecord* slot = BagRecord(dialSlot_);
    if (slot != nullptr && wonPrize_ != nullptr) *slot = *wonPrize_;
    wonPrize_ = nullptr;
    // The server used up the box and the key for the prize: what stays locked of them is no
    // longer the dial's, and "again" locks the next box's.
    ReleaseLocks();
    stage_ = Stage::None;
    RefreshBags();
    dialSlot_ = kNoSlot;
    SetUsable(stopButton_, false);
    SetUsable(addButton_, true);
    // Comes after the button is enabled, since SetAdds disables it again when no adds are left.
    SetAdds(addsLeft_);
    SetUsable(againButton_, true);
}

void CDialUI::ReleaseLocks() {
    const auto release = [](uint8_t flatSlot) {
        // The state test leaves alone a slot whose item has since moved to another state, and
        // makes a second release harmless.
        if (ItemRecord* item = BagRecord(flatSlot); item != nullptr && item->state == ITEM_ON_DIAL)
            item->state = ITEM_FREE;
    };
    release(boxSlot_);
    release(keySlot_);
    for (uint8_t flatSlot : addSlots_) release(flatSlot);
    addSlots_.clear();
}

void CDialUI::ReturnItem() {
    // Answers come in the order of the requests, so a waiting entry goes before the current
    // opening. If its ring never came, ringSlot is kNoSlot, nothing is written and just the entry
    // is dropped.
    if (!givenBack_.empty()) {
        // The answer to a close: the opening the player closed let go of what it locked then.
        if (ItemRecord* slot = BagRecord(givenBack_.front().ringSlot)) *slot = prizes_[kReturnPrize];
        givenBack_.pop_front();
        RefreshBags();
        return;
    }
    ReleaseLocks();
    stage_ = Stage::None;
    if (ItemRecord* slot = BagRecord(dialSlot_)) *slot = prizes_[kReturnPrize];
    RefreshBags();
    boxSlot_ = kNoSlot;
    keySlot_ = kNoSlot;
    dialSlot_ = kNoSlot;
}

bool CDialUI::ConsumeBagItem(int32_t bag, int32_t slot, int32_t count) {
    ItemRecord* item = MainPlayer != nullptr ? MainPlayer->GetBagItem(bag, slot) : nullptr;
    if (item == nullptr || item->base == nullptr || count < 1 || item->count < count) return false;
    if (item->state != ITEM_FREE && item->state != ITEM_ON_DIAL) return false;
    item->count -= count;
    if (item->count == 0) {
        item->Clear();
    } else {
        // What remains of a stack is unlocked even if the dial held it: taking 1 from 5 locked
        // keys leaves 4 free ones.
        item->state = ITEM_FREE;
    }
    return true;
}

void CDialUI::AdvanceHighlight() {
    if (!IsLit(highlight_)) SetLit(highlight_, false);
    highlight_ = highlight_ >= kRingSlots - 1 ? 0 : highlight_ + 1;
    SetLit(highlight_, true);
}

void CDialUI::UpdatePerStep() {
    if (!running_) return;
    ++runNum_;
    // Speed 1 moves the highlight every 14 steps and speed 7 every 2; a speed of 8 would divide by
    // zero. With the speed rising at each move, the first moves of a run fall on steps 14, 24, 30,
    // 32, 36, 40 and 42.
    if (runNum_ % (16 - 2 * iv_) != 0) return;
    AdvanceHighlight();
    if (dialState_ == DialAccelerating) {
        if (iv_ < kFastest)
            ++iv_;
        else
            dialState_ = DialFullSpeed;
    } else if (dialState_ == DialSlowing) {
        if (iv_ > kSlowest) {
            --iv_;
        } else {
            runNum_ = 0;
            dialState_ = DialIdle;
            litSlots_.insert(highlight_);
            SendClaim();
            return;
        }
    }
    // The threshold makes the run end on the winning slot. Full speed begins at step 42 on slot 6,
    // then moves every 2 steps. For slot 3 the limit is 180: step 182 finds the highlight on 12,
    // and the seven moves of slowing down go 13, 14, 15, 0, 1, 2, 3. Changing the speeds, the 174,
    // the ring size or the starting highlight breaks this, and the slot marked as won above would
    // no longer be winningSlot_.
    if ((dialState_ == DialIdle || dialState_ == DialFullSpeed) && runNum_ > 2 * winningSlot_ + 174)
        dialState_ = DialSlowing;
}

// Jumps to the state the full run would reach. SendClaim clears running_, so UpdatePerStep does
// not go on to claim the same spin again.
void CDialUI::Stop() {
    runNum_ = 0;
    dialState_ = DialIdle;
    if (!IsLit(highlight_)) SetLit(highlight_, false);
    highlight_ = winningSlot_;
    SetLit(winningSlot_, true);
    litSlots_.insert(winningSlot_);
    SetUsable(stopButton_, false);
    SendClaim();
}

bool CDialUI::SendOperation(uint8_t operation) {
    MsgGoldBox request = MakeRequest<MsgGoldBox>(MSG_GOLD_BOX);
    request.operation = operation;
    request.boxItemId = boxItemId_;
    request.boxSlot = boxSlot_;
    return SendRequest(request);
}

void CDialUI::SetAdds(int32_t adds) {
    addsLeft_ = adds >= 0 && adds <= 2 ? adds : 0;
    UI::IGUIElement* button = addButton_.Get();
    if (button == nullptr) return;
    button->SetText((addText_ + L"(" + std::to_wstring(addsLeft_) + L")").c_str());
    // Disables at zero but does not enable above it; a caller that wants the button usable enables
    // it first.
    if (addsLeft_ == 0) button->SetEnable(false);
}

bool CDialUI::SendAddItem() {
    // Both 0 and -1 mean no add item: 0 is what Start gets when none is named, -1 the value before
    // the first Start.
    if (addItemId_ == 0 || addItemId_ == -1 || addsLeft_ <= 0 || MainPlayer == nullptr) {
        SystemLine("DialAddedLose");
        return false;
    }
    if (MainPlayer->CountFreeBagSlots() == 0) {
        SystemLine("DialFull");
        return false;
    }
    for (int32_t flatSlot = 0; flatSlot < kBagSlots; ++flatSlot) {
        ItemRecord* item = BagRecord(flatSlot);
        if (item == nullptr || item->base == nullptr || item->state != ITEM_FREE ||
            item->base->id != addItemId_)
            continue;
        item->state = ITEM_ON_DIAL;
        addSlots_.push_back(static_cast<uint8_t>(flatSlot));
        // Set so that OpenBox refuses another box meanwhile, and Close records that a ring is
        // still owed.
        stage_ = Stage::RingAsked;
        SendOperation(GOLD_BOX_ADD);
        SetAdds(addsLeft_ - 1);
        return true;
    }
    SystemLine("DialAddedLose");
    return false;
}

bool CDialUI::Spin() {
    if (stage_ != Stage::RingStands) return false;
    stage_ = Stage::Spinning;
    return SendOperation(GOLD_BOX_SPIN);
}

void CDialUI::Close() {
    // The claim reads boxItemId_ and boxSlot_, so it goes out before they are cleared below.
    // stage_, dialSlot_ and wonPrize_ are left as they are, because TakeBackItem still needs them
    // when the prize arrives. A spin asked for but not yet answered takes neither branch and also
    // keeps its stage.
    if (running_) {
        Stop();
    } else if (stage_ == Stage::RingAsked || stage_ == Stage::RingStands) {
        SendOperation(GOLD_BOX_CLOSE);
        // The entry copies stage_ and dialSlot_, so it must be queued before both are reset.
        givenBack_.push_back(GivenBack{.ringOwed = stage_ == Stage::RingAsked,
                                       .ringSlot = stage_ == Stage::RingStands ? dialSlot_ : kNoSlot});
        dialSlot_ = kNoSlot;
        stage_ = Stage::None;
    }
    ReleaseLocks();
    boxKind_ = -1;
    boxItemId_ = 0;
    boxSlot_ = kNoSlot;
    keySlot_ = kNoSlot;
    running_ = false;
    runNum_ = 0;
    dialState_ = DialIdle;
    ResetSlots();
    RefreshBags();
}

CDialUI::BoxOpening CDialUI::OpenBox(int32_t bag, int32_t slot) {
    ItemRecord* box = MainPlayer != nullptr ? MainPlayer->GetBagItem(bag, slot) : nullptr;
    if (box == nullptr || box->base == nullptr || box->base->goldBoxIdx == -1) return BoxOpening::NoKey;
    if (IsShown() && running_) return BoxOpening::Running;
    // A second opening would make the server let go of the ring that holds the first box, and
    // the bags of that box's key and ring; a spin is the server's until its prize.
    if (stage_ != Stage::None)
        return stage_ == Stage::Spinning ? BoxOpening::Running : BoxOpening::AnotherBoxOpen;
    if (MainPlayer->CountFreeBagSlots() == 0) return BoxOpening::BagsFull;
    const int32_t kind = box->base->goldBoxIdx;
    // A kind of 0 would otherwise accept the first free item whose key field is 0 as the key.
    if (kind < 1) return BoxOpening::NoKey;
    for (int32_t flatSlot = 0; flatSlot < kBagSlots; ++flatSlot) {
        // The first free match in flat order is taken; the box is skipped so that it cannot serve
        // as its own key.
        ItemRecord* key = BagRecord(flatSlot);
        if (key == nullptr || key == box || key->base == nullptr || key->state != ITEM_FREE ||
            key->base->key != kind)
            continue;
        key->state = ITEM_ON_DIAL;
        box->state = ITEM_ON_DIAL;
        // Recorded before the request is sent, because SendOperation reads the box's id and slot
        // from these fields. Bag 1, slot 5 is remembered as 29.
        RecordBox(box->base->id, kind, static_cast<uint8_t>(bag * Bag::kSlots + slot),
                  static_cast<uint8_t>(flatSlot));
        stage_ = Stage::RingAsked;
        SendOperation(GOLD_BOX_OPEN);
        return BoxOpening::Opened;
    }
    return BoxOpening::NoKey;
}

const char* CDialUI::RefusalKey(BoxOpening refusal, int32_t kind) {
    switch (refusal) {
        case BoxOpening::Opened:
            return nullptr;
        case BoxOpening::Running:
            return "DialRun";
        case BoxOpening::AnotherBoxOpen:
            return "DialOpen";
        case BoxOpening::BagsFull:
            return "DialFull";
        case BoxOpening::NoKey:
            return kind == 5 ? "ActivityDialLose" : "DialLose";
    }
    return nullptr;
}

bool CDialUI::SendClaim() {
    MsgGoldBox claim = MakeRequest<MsgGoldBox>(MSG_GOLD_BOX);
    claim.operation = GOLD_BOX_CLAIM;
    claim.boxItemId = boxItemId_;
    claim.boxSlot = boxSlot_;
    // Kept before sending, so ResendLastClaim can repeat the claim even if this send fails.
    lastClaim_ = claim;
    running_ = false;
    return SendRequest(claim);
}

bool CDialUI::ResendLastClaim() { return lastClaim_.has_value() && SendRequest(*lastClaim_); }

bool CDialUI::SendRun() {
    // TakeBackItem leaves boxSlot_ remembered, which is what lets "again" work after a prize;
    // Close and ReturnItem forget it, and then this returns without a chat line.
    if (boxSlot_ >= kBagSlots || MainPlayer == nullptr) return false;
    // The last stack of the box's item: the one the bags would show at the end.
    int32_t boxSlot = -1;
    for (int32_t flatSlot = 0; flatSlot < kBagSlots; ++flatSlot) {
        const ItemRecord* item = BagRecord(flatSlot);
        if (item != nullptr && item->base != nullptr && item->state == ITEM_FREE &&
            item->base->id == boxItemId_)
            boxSlot = flatSlot;
    }
    if (boxSlot < 0) {
        SystemLine(RefusalKey(BoxOpening::NoKey, boxKind_));
        return false;
    }
    const int32_t kind = BagRecord(boxSlot)->base->goldBoxIdx;
    const BoxOpening opening = OpenBox(boxSlot / Bag::kSlots, boxSlot % Bag::kSlots);
    if (opening != BoxOpening::Opened) {
        SystemLine(RefusalKey(opening, kind));
        return false;
    }
    // Until the ring is there, a second click would only be refused.
    SetUsable(againButton_, false);
    RefreshBags();
    return true;
}
