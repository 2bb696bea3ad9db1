/*
 * Runs a one-slot bar that holds either a skill or an item with its skill, next to a god's
 * portrait. Init binds the layout and AnswerNotices connects the mouse; clicks and drops go
 * through UseSlot to UseHeldOrSlot, which puts what the hand holds into the slot with TakeShortcut
 * or else uses the slot through UseOwnSlot. slotItem and slotSkill are the state behind the
 * picture, the count text and the sweep. An item whose count reaches zero empties the slot.
 */
#include "windows/skills/new_god_skill_ui.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "effects/skill_record.h"
#include "effects/spell_manager.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/gui_window.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/live_support.h"
#include "windows/services/shortcut_icon.h"
#include "windows/services/suspend_win.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_approach.h"
#include "windows/skills/skill_slot_kinds.h"
#include "world/combat.h"
#include "world/player.h"

namespace {

constexpr float kGodPortraitWidth = 70.0f;
// Portraits lie side by side in one texture row: god 3 starts at x = 3 * 70 = 210, y = 616.
constexpr float kGodPortraitRow = 616.0f;
// Where the right-button hint stands against the slot's corner.
constexpr int32_t kGodHintRight = 8;
constexpr int32_t kGodHintUp = 6;
constexpr float kGodCommonSeconds = 1.0f;

bool GodSkillCools(int32_t skillId) {
    const SpellManager* spells = SpellManager::Existing();
    return skillId != -1 && spells != nullptr && !spells->IsCoolDownOver(skillId);
}

// A skill without a record gives 0 seconds, so its sweep has no length.
float GodCoolingSeconds(int32_t skillId) {
    const SkillRecord* record = shortcut::SkillOf(skillId);
    return record ? static_cast<float>(record->coolingTime) : 0.0f;
}

bool GodBarAutoFighting() { return GetMainModuleState().IsAutoFighting(); }

}  // namespace

// The sweep of a plain skill comes from outside: GodSkillPerformed runs ResetTimer here, while
// UseOwnSlot only sends the request and starts no sweep for it.
NewGodSkillUI::NewGodSkillUI()
    : skills_(WorldEvents().Subscribe<SkillLearnt>([this](const SkillLearnt& learnt) {
          // A learnt skill takes the slot of the skill of its kind.
          if (slotSkill != -1 && learnt.record != nullptr && SkillKindOf(slotSkill) == learnt.record->kind)
              SetSlot(-1, learnt.skillId);
      })),
      performed_(
          WorldEvents().Subscribe<GodSkillPerformed>([this](const GodSkillPerformed&) { ResetTimer(); })) {}

bool NewGodSkillUI::Init(uint16_t godIndex) {
    if (!LoadLayout("NewGodSkillUI.xml", kWindowId)) return false;
    UI::IGUIElement* window = GetFrame();
    if (auto* frame = dynamic_cast<UI::GUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
    // The frame itself takes no input; the handlers are attached to the slot and the GM button
    // instead.
    window->SetEnable(false);
    window->SetResponseMouse(false);
    UI::IGUIElement* shown = window->GetChildById(120101, true);
    UI::IGUIElement* portrait = window->GetChildById(kPortraitId, true);
    UI::IGUIElement* hidden = window->GetChildById(120103, true);
    if (!shown || !portrait || !hidden) return false;
    if (UI::GUIButton* slot = Require(slot_, kSlotId)) {
        slot->SetTexture(nullptr);
        if (UI::IGUIElement* picture = slot->GetChild(0)) {
            picture->SetImageColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
            // Read before any item is shown, while the picture still has the layout's sheet;
            // drawing a skill later needs it again.
            sheet_ = shortcut::SheetOf(picture);
        }
        coolDown.Create(slot);
        // Create has just added the sweep's sprites behind the picture, so children from 1 on are
        // laid over the picture's area.
        if (const UI::IGUIElement* picture = slot->GetChild(0)) {
            const UI::GUIRect area = picture->GetRelativeRect();
            for (size_t sprite = 1; sprite < slot->children.size(); ++sprite) {
                slot->children[sprite]->SetBaseRect(area);
                slot->children[sprite]->SetRect(area);
            }
        }
    }
    // Looked up without Require because the button is optional: a layout lacking it still gives a
    // working bar.
    if (UI::GUIButton* gm = dynamic_cast<UI::GUIButton*>(window->GetChildByName("GmBtn", false)))
        gmButton_ = UI::ElementRef<UI::GUIButton>(gm);
    shown->SetVisible(true);
    // An index above kLastGod keeps the texture position the layout gave the portrait.
    if (godIndex <= kLastGod) portrait->SetTexturePos(godIndex * kGodPortraitWidth, kGodPortraitRow);
    portrait->SetVisible(true);
    hidden->SetVisible(false);
    for (int32_t id : {120104, 120059})
        if (UI::IGUIElement* element = window->GetChildById(id, true)) element->SetTexture(nullptr);
    if (UI::IGUIElement* element = window->GetChildById(120059, true)) element->SetVisible(false);
    // A missing slot button did not stop the steps above; it ends the setup here, before handlers
    // are attached.
    if (IsInert()) return false;
    AnswerNotices();
    Show(true);
    UpdateItemCount();
    return true;
}

void NewGodSkillUI::AnswerNotices() {
    for (UI::GUIEventKind kind : {UI::Clicked, UI::Dropped})
        OnElement(gmButton_.Get(), kind, [](UI::GUIEvent&) {
            OpenLiveSupportPage();
            return false;
        });
    UI::GUIButton* slot = slot_.Get();
    OnElement(slot, UI::Hovered, [this](UI::GUIEvent&) {
        ShowTooltip();
        return true;
    });
    // One handler serves all three gestures, because what happens depends on the hand's content
    // and not on the gesture.
    for (UI::GUIEventKind kind : {UI::Clicked, UI::Dropped, UI::RClicked})
        OnElement(slot, kind, [this](UI::GUIEvent&) {
            UseSlot();
            return true;
        });
    OnElement(slot, UI::DragBegin, [this](UI::GUIEvent&) {
        // An empty slot answers the drag without putting anything in the hand.
        if (slotItem == -1 && slotSkill == -1) return true;
        if (HandUI* hand = HandUI::Find()) {
            hand->PickGodSkill(slotItem, slotSkill);
            shortcut::PlaceCursorOver(*hand, slot_.Get());
        }
        return true;
    });
}

void NewGodSkillUI::ShowTooltip() {
    const UI::GUIButton* slot = slot_.Get();
    if (slot == nullptr) return;
    const UI::GUIRect at = slot->GetAbsoluteRect();
    // The skill decides whether the slot counts as empty, so an item whose skill is -1 also gets
    // the hint.
    if (slotSkill == -1) {
        CSuspendWin* tip = CSuspendWin::Find();
        if (tip == nullptr) return;
        tip->AddText(TextTable::Instance()->GetMessage("RightHotket"));
        // With the slot's corner at (400, 300) the hint is placed from (408, 294).
        tip->Resize(CSuspendWin::RightAbove, false, static_cast<int32_t>(at.left) + kGodHintRight,
                    static_cast<int32_t>(at.top) - kGodHintUp);
        return;
    }
    if (slotItem == -1) {
        shortcut::ShowSkillTooltip(slotSkill, slot);
        return;
    }
    // An item's tooltip is the one of its first free stack.
    if (MainPlayer == nullptr) return;
    int32_t bag = -1, index = -1;
    // The bag and index are filled because the call asks for them; only the stack is used. When no
    // stack is found, no tooltip appears.
    const ItemRecord* stack = MainPlayer->FindItemById(slotItem, &bag, &index);
    ItemViewUI* tooltip = ItemViewUI::Find();
    if (stack == nullptr || tooltip == nullptr) return;
    tooltip->BuildTooltip(stack, true, ItemViewUI::BasePrices);
    tooltip->ShowAt(static_cast<int32_t>(at.left), static_cast<int32_t>(at.top));
}

void NewGodSkillUI::UseSlot() {
    // Automatic fighting blocks placing as well as using, since both go through the call below.
    if (GodBarAutoFighting()) return;
    UseHeldOrSlot();
}

void NewGodSkillUI::UseHeldOrSlot() {
    HandUI* hand = HandUI::Find();
    // A missing hand window counts as an empty hand, so the slot can still be used.
    const int32_t held = hand ? hand->GetSourceKind() : HandUI::Nothing;
    switch (held) {
        case HandUI::BagItem: {
            const ItemRecord* item = hand->GetItem();
            // An item that cannot be used breaks out instead of returning: the click then uses the
            // slot's own content and the item stays in the hand.
            if (item == nullptr || item->base == nullptr || !item->base->use) break;
            if (GodSkillCools(item->base->skill)) {
                ShowSkillNotice("Skill06");
                return;
            }
            TakeShortcut(item->base->id, item->base->skill);
            return;
        }
        case HandUI::WindowSkill:
            if (GodSkillCools(hand->GetSkillId())) {
                ShowSkillNotice("Skill06");
                return;
            }
            TakeShortcut(-1, hand->GetSkillId());
            return;
        // The slot's own pair let go on itself is neither used nor placed again, and the hand
        // keeps it.
        case HandUI::GodSkill:
            return;
        case HandUI::BarShortcut:
            // The bar keeps its own slot: this one takes a copy.
            if (GodSkillCools(hand->GetSkillId())) {
                ShowSkillNotice("Skill06");
                return;
            }
            // Any negative item id becomes exactly -1, the one value the rest of the class tests
            // for "no item".
            TakeShortcut(hand->GetItemId() < 0 ? -1 : hand->GetItemId(), hand->GetSkillId());
            return;
        default:
            break;
    }
    UseOwnSlot();
}

// Replaces the slot without asking whether it may; the callers have already refused cooling
// skills.
void NewGodSkillUI::TakeShortcut(int32_t itemId, int32_t skillId) {
    slotItem = itemId;
    slotSkill = skillId;
    if (UI::IGUIElement* picture = slot_.Get() ? slot_.Get()->GetChild(0) : nullptr) {
        shortcut::ShowHeld(picture, itemId, skillId, sheet_);
        // ClearSlot hides the picture instead of emptying it, so each new content has to show it
        // again.
        picture->SetVisible(true);
    }
    if (HandUI* hand = HandUI::Find()) hand->Clear();
    // This can undo the placement: an item copied from the bar with none left in the bags counts
    // 0, and the slot is emptied at once.
    UpdateItemCount();
    // The sweep still running belonged to the former skill.
    coolDown.Stop();
}

void NewGodSkillUI::UseOwnSlot() {
    CPlayer* player = MainPlayer;
    if (slotSkill == -1 || player == nullptr) return;
    if (GodSkillCools(slotSkill)) {
        ShowSkillNotice("Skill06");
        return;
    }
    if (slotItem == -1) {
        if (player->UseSkill(player->GetTarget(), slotSkill, nullptr) == CGameObject::kSkillOutOfRange)
            ApproachForSkill(*player, slotSkill, shortcut::SkillOf(slotSkill));
        return;
    }
    ItemBagsUI* bags = ItemBagsUI::Find();
    // When the item was not used, no sweep is started anywhere.
    if (bags == nullptr || !bags->UseItemById(slotItem)) return;
    // The local copy gives the sweep, the bags, the bar and the fight window the same id, whatever
    // happens to the slot in between.
    const int32_t skill = slotSkill;
    Sweep(GodCoolingSeconds(skill), 0);
    bags->StartItemCooldown(skill);
    // The bar's slots of the skill sweep its whole time from now, with no common sweep.
    if (NewSkillUI* bar = NewSkillUI::Find())
        bar->StartCoolDown(SpellManager::kWholeCoolingTime, skill, false);
    if (AutoFightUI* fight = AutoFightUI::Find()) fight->RestartCoolDown(skill);
}

void NewGodSkillUI::ResetTimer() {
    if (slotSkill == -1) return;
    Sweep(GodCoolingSeconds(slotSkill), 0);
}

// The duration is set before Start so that the elapsed time is measured against the new length.
// For a 10-second skill, 4000 ms elapsed leaves 6 seconds to sweep.
void NewGodSkillUI::Sweep(float seconds, uint32_t elapsedMs) {
    coolDown.SetDuration(seconds);
    coolDown.Start(elapsedMs);
    coolDown.Show();
}

// Unlike TakeShortcut, this leaves the hand, the count text and the sweep alone; a caller that
// sets an item needs UpdateItemCount for its number.
void NewGodSkillUI::SetSlot(int32_t itemId, int32_t skillId) {
    if (itemId != -1 && shortcut::ItemBaseOf(itemId) == nullptr) {
        // An item the item table does not know has no picture and could never be used.
        ClearSlot();
        return;
    }
    slotItem = itemId;
    slotSkill = skillId;
    UI::IGUIElement* picture = slot_.Get() ? slot_.Get()->GetChild(0) : nullptr;
    if (picture == nullptr) return;
    // The item goes first because its skill id is usually set too and would otherwise decide the
    // picture.
    if (const ItemBase* base = shortcut::ItemBaseOf(itemId)) {
        shortcut::ShowItem(picture, *base, sheet_);
        picture->SetVisible(true);
    } else if (skillId != -1) {
        shortcut::ShowSkill(picture, skillId, sheet_);
        picture->SetVisible(true);
    }
}

void NewGodSkillUI::ClearSlot() {
    if (UI::GUIButton* slot = slot_.Get()) {
        if (UI::IGUIElement* picture = slot->GetChild(0)) picture->SetVisible(false);
    }
    SetCountText(std::wstring());
    coolDown.Stop();
    slotItem = -1;
    slotSkill = -1;
}

// The kept text and the button's text are written together here, so they stay equal as long as
// changes come this way.
void NewGodSkillUI::SetCountText(const std::wstring& text) {
    itemCountText = text;
    if (UI::GUIButton* slot = slot_.Get()) slot->SetText(text.c_str());
}

void NewGodSkillUI::UpdateItemCount() {
    if (slotItem == -1) {
        SetCountText(std::wstring());
        return;
    }
    // No main player counts as 0, which empties an item slot just as running out does.
    const int32_t count = MainPlayer ? MainPlayer->CountItemById(slotItem) : 0;
    if (count <= 0) {
        ClearSlot();
        return;
    }
    SetCountText(std::to_wstring(count));
}

void NewGodSkillUI::StartCoolDown(int32_t skillId, int32_t elapsedSeconds, bool common) {
    if (skillId == -1) return;
    if (skillId == slotSkill) {
        // The product is formed in 64 bits and then capped: 5,000,000 seconds would be
        // 5,000,000,000 ms, above the 4,294,967,295 that 32 unsigned bits hold. Negative input
        // counts as 0. Note that this takes elapsed seconds, while the fight window's `code` means
        // remaining ones.
        const int64_t elapsedMs = elapsedSeconds > 0 ? int64_t{elapsedSeconds} * 1000 : 0;
        Sweep(GodCoolingSeconds(skillId), static_cast<uint32_t>(std::min<int64_t>(elapsedMs, UINT32_MAX)));
    } else if (slotSkill != -1 && common && coolDown.HasLessLeftThan(kGodCommonSeconds)) {
        // The common second never shortens a longer wait: with 5 seconds left the sweep goes on,
        // with 0.4 left it is replaced by a full second.
        Sweep(kGodCommonSeconds, 0);
    }
}
