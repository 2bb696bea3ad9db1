/*
 * Binds the automatic-fighting window to its layout and lets the mouse arrange its slots. Init
 * finds the elements, draws the slots and connects their events through AnswerSlots; a click or
 * drop then reaches DropOnSlot, which places what HandUI holds or passes a dragged slot on to
 * MoveSlot. The shared state is the pair slotSkills and slotItems: a scroll fills both, with its
 * item id and the skill it casts, while a plain skill leaves the item at -1. Drops are judged
 * against the skill sets, so Init loads those before anything else.
 */
#include <string>

#include "data/item_base.h"
#include "data/item_record.h"
#include "effects/spell_manager.h"
#include "state/main_module_state.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/gui_event.h"
#include "windows/services/close_on_esc.h"
#include "windows/services/hand_ui.h"
#include "windows/services/shortcut_icon.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/status/revive_ui.h"
#include "world/combat.h"

namespace {

// Position matters: Init binds boxes_[i] to the i-th name, so index 2 is "checkboxhp". Reordering
// the names would change which option a box index stands for.
constexpr const char* kAutoFightBoxNames[AutoFightUI::kBoxCount] = {
    "checkboxuseskill", "checkboxautofight", "checkboxhp", "checkboxmp", "checkboxred", "checkboxblue"};

const Color kAutoFightWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Skill -1 never cools, and neither does any skill while no spell manager exists, so empty slots
// and items without a skill pass the cool-down checks.
bool AutoFightSkillCools(int32_t skillId) {
    const SpellManager* spells = SpellManager::Existing();
    return skillId != -1 && spells != nullptr && !spells->IsCoolDownOver(skillId);
}

bool AutoFightReviveShown() {
    const ReviveUI* revive = ReviveUI::Find();
    return revive != nullptr && revive->IsShown();
}

UI::IGUIElement* AutoFightPicture(UI::GUIButton* slot) { return slot ? slot->GetChild(0) : nullptr; }

}  // namespace

// A missing button does not end the loop: the remaining elements are still looked up, and the
// IsInert check after the last Require decides whether the window is usable.
bool AutoFightUI::Init() {
    sets_ = LoadAutoFightSkillSets();
    if (!LoadLayout("AutoFight.xml", "AutoFightWindow")) return false;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        // Layout names count from 1 and slots from 0: slot 0 is "Skill1" and the leave slot, 8, is
        // "Skill9".
        const std::string name = "Skill" + std::to_string(slot + 1);
        UI::GUIButton* button = Require(slots_[slot], name.c_str());
        if (!button) continue;
        UI::IGUIElement* picture = AutoFightPicture(button);
        if (picture) picture->SetImageColor(kAutoFightWhite);
        coolDowns[slot].Create(button);
        if (picture) {
            // The sweep lies over the slot's picture, wherever the layout put it in the button.
            const UI::GUIRect area = picture->GetRelativeRect();
            // Child 0 is the picture itself, so the cool-down sprites that Create added are looked
            // for from child 1 on.
            for (size_t sprite = 1; sprite < button->children.size(); ++sprite) {
                button->children[sprite]->SetBaseRect(area);
                button->children[sprite]->SetRect(area);
            }
        }
    }
    for (size_t box = 0; box < kBoxCount; ++box) Require(boxes_[box], kAutoFightBoxNames[box]);
    Require(hpEdit_, "edithp");
    Require(mpEdit_, "editmp");
    Require(startButton_, "StartBtn");
    if (IsInert()) return false;
    // The switch event only reports changes, so a fight already running when the window is built
    // has to be read from the state here.
    ShowRunning(GetMainModuleState().IsAutoFighting());
    for (int32_t slot = 0; slot < static_cast<int32_t>(kSlotCount); ++slot) ShowSlotIcon(slot);
    AnswerSlots();
    CloseOnEsc(GetFrame());
    return true;
}

// Doubles as the range check of the callers: -1 or 9 gives null, just as a button that is gone
// does.
UI::GUIButton* AutoFightUI::SlotButton(int32_t slot) const {
    return slot >= 0 && slot < static_cast<int32_t>(kSlotCount) ? slots_[static_cast<size_t>(slot)].Get()
                                                                : nullptr;
}

void AutoFightUI::AnswerSlots() {
    // A slot answers by its id and only as the window's own button.
    const auto answer = [this](UI::GUIEventKind kind, auto action) {
        // The ids run from 122001 to 122009, so 122009 - 122001 = 8 is the leave slot.
        OnIds(kFirstSlotId, static_cast<int32_t>(kSlotCount), kind, [this, action](UI::GUIEvent& event) {
            const int32_t slot = event.caller->GetID() - kFirstSlotId;
            if (SlotButton(slot) != event.caller) return false;
            action(slot);
            return true;
        });
    };
    answer(UI::Hovered, [this](int32_t slot) { ShowSlotTooltip(slot); });
    // A click places the held thing just as a drop does; with nothing in the hand, DropOnSlot
    // falls through to its default case and changes nothing.
    for (UI::GUIEventKind kind : {UI::Clicked, UI::Dropped})
        answer(kind, [this](int32_t slot) { DropOnSlot(slot); });
    answer(UI::DragBegin, [this](int32_t slot) {
        const auto index = static_cast<size_t>(slot);
        if (slotSkills[index] == -1 && slotItems[index] == -1) return;
        if (HandUI* hand = HandUI::Find()) {
            hand->PickAutoFightSlot(slotItems[index], slot, slotSkills[index]);
            shortcut::PlaceCursorOver(*hand, SlotButton(slot));
        }
    });
}

void AutoFightUI::ShowSlotTooltip(int32_t slot) {
    const auto index = static_cast<size_t>(slot);
    // An item slot also carries a skill id, so the skill is tested first for emptiness and the
    // item then chooses the kind of tooltip.
    if (slotSkills[index] == -1) return;
    if (slotItems[index] == -1)
        shortcut::ShowSkillTooltip(slotSkills[index], SlotButton(slot));
    else
        shortcut::ShowItemTooltip(slotItems[index], SlotButton(slot));
}

bool AutoFightUI::AcceptsSkill(int32_t slot, int32_t skillId) const {
    // The leave slot is settled here and never reaches the attack sets: a returning skill fits
    // slot 8 only, unless one of the three attack sets lists it too.
    if (slot == kLeaveSlot) return sets_.returnSkills.count(skillId) != 0;
    return slot >= 0 && slot < kAttackSlots &&
           (sets_.targetAttack.count(skillId) != 0 || sets_.groundAttack.count(skillId) != 0 ||
            sets_.addSelf.count(skillId) != 0);
}

void AutoFightUI::DropOnSlot(int32_t slot) {
    HandUI* hand = HandUI::Find();
    // SlotButton stands in for a range check, which makes the index below valid. Nothing can be
    // placed while the revive window is shown.
    if (hand == nullptr || SlotButton(slot) == nullptr || AutoFightReviveShown()) return;
    const auto index = static_cast<size_t>(slot);
    switch (hand->GetSourceKind()) {
        case HandUI::BagItem: {
            const ItemRecord* item = hand->GetItem();
            // Bag items go to the leave slot alone, and only usable ones. A refused item returns
            // without clearing the hand, so the player still holds it.
            if (slot != kLeaveSlot || item == nullptr || item->base == nullptr || !item->base->use) return;
            const ItemBase& base = *item->base;
            if (sets_.returnScrolls.count(base.id) == 0) return;
            if (AutoFightSkillCools(base.skill)) {
                ShowSkillNotice("Skill06");
                return;
            }
            // ClearSlot must come before the new values because it writes -1 to both arrays; it
            // also stops the sweep of the skill that was there.
            ClearSlot(slot);
            slotSkills[index] = base.skill;
            slotItems[index] = base.id;
            shortcut::ShowItem(AutoFightPicture(SlotButton(slot)), base, sheets_[index]);
            hand->Clear();
            return;
        }
        case HandUI::WindowSkill:
        case HandUI::BarShortcut: {
            const int32_t skillId = hand->GetSkillId();
            if (!AcceptsSkill(slot, skillId)) return;
            if (AutoFightSkillCools(skillId)) {
                ShowSkillNotice("Skill06");
                return;
            }
            // The slot may have held a scroll: clearing it resets slotItems to -1, without which
            // ShowSlotIcon would go on drawing the item.
            ClearSlot(slot);
            slotSkills[index] = skillId;
            ShowSlotIcon(slot);
            hand->Clear();
            return;
        }
        case HandUI::AutoFightShortcut:
            MoveSlot(hand->GetShortcutSlot(), slot);
            return;
        default:
            return;
    }
}

void AutoFightUI::MoveSlot(int32_t from, int32_t to) {
    HandUI* hand = HandUI::Find();
    // Only the source is checked here; DropOnSlot has already checked the target and the hand.
    // Letting a slot go on itself changes nothing and leaves the hand full.
    if (from < 0 || from >= static_cast<int32_t>(kSlotCount) || from == to) return;
    // The moving pair is read from the hand, while the pair it displaces is read from the target
    // slot.
    const int32_t skill = hand->GetSkillId(), item = hand->GetItemId();
    const auto source = static_cast<size_t>(from), target = static_cast<size_t>(to);
    const auto accepts = [this](int32_t slot, int32_t itemId, int32_t skillId) {
        if (itemId != -1) return slot == kLeaveSlot && sets_.returnScrolls.count(itemId) != 0;
        return skillId == -1 || AcceptsSkill(slot, skillId);
    };
    // The slot's former pair goes back to where the held one came from: both must fit.
    if (!accepts(to, item, skill) || !accepts(from, slotItems[target], slotSkills[target])) return;
    // Neither side may be cooling, since the swap exchanges ids only and does not carry a running
    // sweep along. Moving slot 2 to an empty slot 5 checks just the held skill, as -1 never cools.
    if (AutoFightSkillCools(slotSkills[target]) || AutoFightSkillCools(skill)) {
        ShowSkillNotice("Skill06");
        return;
    }
    slotSkills[source] = slotSkills[target];
    slotItems[source] = slotItems[target];
    slotSkills[target] = skill;
    slotItems[target] = item;
    // Both pictures are redrawn after all four values are written, each with the icon sheet of its
    // own slot.
    for (size_t slot : {target, source})
        shortcut::ShowHeld(AutoFightPicture(slots_[slot].Get()), slotItems[slot], slotSkills[slot],
                           sheets_[slot]);
    hand->Clear();
}

void AutoFightUI::ClearSlot(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount)) return;
    const auto index = static_cast<size_t>(slot);
    slotSkills[index] = -1;
    slotItems[index] = -1;
    shortcut::ShowEmpty(AutoFightPicture(SlotButton(slot)), sheets_[index]);
    coolDowns[index].Stop();
}

// Neither AcceptsSkill nor the cool-downs are asked here, so the caller answers for the pair
// fitting the slot.
void AutoFightUI::SetSlot(int32_t itemId, int32_t slot, int32_t skillId) {
    if (slot < 0 || slot >= static_cast<int32_t>(kSlotCount)) return;
    const auto index = static_cast<size_t>(slot);
    // An item the item table does not know has no picture and could never be used.
    if (itemId != -1 && shortcut::ItemBaseOf(itemId) == nullptr) {
        ClearSlot(slot);
        return;
    }
    slotItems[index] = itemId;
    slotSkills[index] = skillId;
    if (itemId != -1 || skillId != -1) ShowSlotIcon(slot);
}

void AutoFightUI::ShowSlotIcon(int32_t slot) {
    const auto index = static_cast<size_t>(slot);
    UI::IGUIElement* picture = AutoFightPicture(SlotButton(slot));
    if (picture == nullptr) return;
    // The sheet has to be remembered before the first item is drawn, because an item brings its
    // own texture and the layout's sheet could not be read back afterwards.
    if (sheets_[index].empty()) sheets_[index] = shortcut::SheetOf(picture);
    // The item is tried before the skill because a scroll's slot holds both; the other order would
    // draw the scroll as its skill.
    if (const ItemBase* base = shortcut::ItemBaseOf(slotItems[index]))
        shortcut::ShowItem(picture, *base, sheets_[index]);
    else if (slotSkills[index] != -1)
        shortcut::ShowSkill(picture, slotSkills[index], sheets_[index]);
    else
        shortcut::ShowEmpty(picture, sheets_[index]);
}
