/*
 * Builds the skill bar from its layout and keeps the picture, text and sweep of a slot in step
 * with the skill and item it holds. Init binds the elements and hooks the mouse notices, which
 * lead to UseSlot, PickSlot, the tooltip or the second-row toggle. The slot arrays share one
 * index, and -1 stands for no skill or no item. World events come in through the constructor's two
 * subscriptions: a learnt skill goes to ReplaceSkill, a started cool-down to StartCoolDown, which
 * also passes it on to the god-skill bar and automatic fighting.
 */
#include "windows/skills/new_skill_ui.h"

#include <algorithm>
#include <string>

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/item_record.h"
#include "effects/skill_record.h"
#include "effects/spell_manager.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/color.h"
#include "ui/gui_button.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/services/shortcut_icon.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/skill_slot_cool_downs.h"
#include "windows/skills/skill_slot_kinds.h"
#include "world/player.h"

namespace {

const SkillRecord* SkillBarRecord(int32_t skillId) {
    SpellManager* spells = SpellManager::Instance();
    return spells ? spells->GetSkillControlerInfo(skillId)->record : nullptr;
}

// The base of an item id as the item table makes it; null for an id it does not know.
const ItemBase* SkillBarItemBase(int32_t itemId) {
    // A stack of one is made just to reach its base. Only that pointer leaves the function, so it
    // must point to something that outlives the local record.
    ItemData data;
    data.itemId = itemId;
    data.count = 1;
    ItemRecord record;
    ItemManager::Instance()->CreateItem(&data, &record);
    return record.base;
}

// Child 0 of a slot button is its picture; Init treats the children after it as the sweep's
// sprites.
UI::IGUIElement* SkillBarIcon(UI::GUIButton* slot) { return slot ? slot->GetChild(0) : nullptr; }

}  // namespace

NewSkillUI::NewSkillUI()
    : skills_{WorldEvents().Subscribe<SkillLearnt>(
                  [this](const SkillLearnt& learnt) { ReplaceSkill(learnt.skillId); }),
              WorldEvents().Subscribe<CoolDownStarted>([this](const CoolDownStarted& started) {
                  // The code goes before the skill id. Both parameters are int32_t, so swapped
                  // arguments would still compile.
                  StartCoolDown(started.code, started.skillId, started.common);
              })} {}

bool NewSkillUI::Init() {
    // A repeated call stops here, so the layout is not loaded again and the notices are not hooked
    // twice.
    if (initialised_) return true;
    if (!LoadLayout("NewSkillUI.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    if (auto* frame = dynamic_cast<UI::GUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
    window->SetVisible(true);
    window->SetEnable(false);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        // Element ids run on from the first one: slot 3 is button 120054 with companion 120154.
        UI::GUIButton* button = Require(slots_[slot], kFirstSlot + static_cast<int32_t>(slot));
        UI::IGUIElement* companion = Require(companions_[slot], kFirstCompanion + static_cast<int32_t>(slot));
        // A missing element only skips its slot; the IsInert check after all the lookups decides
        // whether Init fails.
        if (!button || !companion) continue;
        button->SetImageColor(white);
        if (slot >= kFirstRowSlots) {
            button->SetVisible(false);
            companion->SetVisible(false);
        }
        // Create comes before the loop below, which lays the children from index 1 upwards over
        // the picture at index 0.
        coolDowns[slot].Create(button);
        // The sweep lies over the slot's picture, wherever the layout put it in the button.
        if (const UI::IGUIElement* icon = SkillBarIcon(button)) {
            const UI::GUIRect area = icon->GetRelativeRect();
            for (size_t sprite = 1; sprite < button->children.size(); ++sprite) {
                button->children[sprite]->SetBaseRect(area);
                button->children[sprite]->SetRect(area);
            }
        }
    }
    // Eight elements, 120040 to 120047, belong to the second row and start hidden like its slots.
    for (size_t k = 0; k < kFirstRowSlots; ++k)
        if (UI::IGUIElement* element =
                Require(secondRowElements_[k], kFirstSecondRowElement + static_cast<int32_t>(k)))
            element->SetVisible(false);
    if (UI::GUIButton* next = Require(nextButton_, "NextSkill")) next->SetImageColor(white);
    secondRow_ = 0;
    if (IsInert()) return false;
    // Set only once the elements are accepted, so a failed Init can be tried again from the layout
    // on.
    initialised_ = true;
    AnswerNotices();
    UpdateItemCounts();
    // A new bar has -1 in slotSkills throughout, so here its slots get the empty icon, an empty
    // text and a stopped sweep.
    for (size_t slot = 0; slot < kSlotCount; ++slot)
        if (slotSkills[slot] < 0) ClearSlot(slot);
    return true;
}

UI::GUIButton* NewSkillUI::GetSlotButton(size_t slot) const {
    return slot < kSlotCount ? slots_[slot].Get() : nullptr;
}

void NewSkillUI::AnswerNotices() {
    // A drop on the button toggles the row just as a click does.
    for (UI::GUIEventKind kind : {UI::Clicked, UI::Dropped})
        OnElement(nextButton_.Get(), kind, [this](UI::GUIEvent&) {
            ToggleSecondRow();
            return false;
        });
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        UI::GUIButton* button = slots_[slot].Get();
        OnElement(button, UI::Hovered, [this, slot](UI::GUIEvent&) {
            ShowSlotTooltip(slot);
            return true;
        });
        // Three kinds of notice share one handler, because UseSlot tells a drop from a use by what
        // the cursor holds.
        for (UI::GUIEventKind kind : {UI::Clicked, UI::Dropped, UI::RClicked})
            OnElement(button, kind, [this, slot](UI::GUIEvent&) {
                UseSlot(slot);
                return true;
            });
        OnElement(button, UI::DragBegin, [this, slot](UI::GUIEvent&) {
            PickSlot(slot);
            return true;
        });
    }
}

void NewSkillUI::ToggleSecondRow() {
    secondRow_ = secondRow_ == 0 ? 1 : 0;
    const bool shown = secondRow_ != 0;
    // Only slots 8 to 15 and their companions change; the first row is never touched.
    for (size_t slot = kFirstRowSlots; slot < kSlotCount; ++slot) {
        if (UI::GUIButton* button = slots_[slot].Get()) button->SetVisible(shown);
        if (UI::IGUIElement* companion = companions_[slot].Get()) companion->SetVisible(shown);
    }
    for (auto& element : secondRowElements_)
        if (UI::IGUIElement* row = element.Get()) row->SetVisible(shown);
}

void NewSkillUI::ShowSlotTooltip(size_t slot) {
    if (slotSkills[slot] == -1) return;
    // An item slot carries its item's skill as well, so the item is tested to choose the tooltip.
    if (slotItems[slot] == -1)
        shortcut::ShowSkillTooltip(slotSkills[slot], slots_[slot].Get());
    else
        shortcut::ShowItemTooltip(slotItems[slot], slots_[slot].Get());
}

void NewSkillUI::PickSlot(size_t slot) {
    if (slotSkills[slot] == -1 && slotItems[slot] == -1) return;
    HandUI* hand = HandUI::Find();
    if (!hand) return;
    // The cursor gets the pair and the slot's index, while the slot keeps its own content. Nothing
    // moves until DropOnSlot swaps the two slots, so a drag that ends elsewhere leaves the bar as
    // it was.
    hand->PickShortcut(slotItems[slot], static_cast<int32_t>(slot), slotSkills[slot]);
    UI::GUIText* picture = hand->GetPicture();
    const UI::GUIButton* button = slots_[slot].Get();
    if (!picture || !button) return;
    const UI::GUIRect origin = picture->parent ? picture->parent->GetAbsoluteRect() : UI::GUIRect{};
    UI::GUIRect rect = button->GetAbsoluteRect();
    // The picture's rectangle is relative to its parent, the button's is absolute. A button at
    // 500, 700 under a parent at 20, 10 gives 480, 690, which puts the picture exactly over the
    // slot.
    rect.Offset(-origin.left, -origin.top);
    picture->SetBaseRect(rect);
    picture->SetRect(rect);
}

void NewSkillUI::ShowEmptyIcon(size_t slot) {
    if (UI::IGUIElement* icon = SkillBarIcon(slots_[slot].Get())) icon->SetTexturePos(kEmptyCell, kEmptyCell);
}

void NewSkillUI::ShowSkillIcon(size_t slot, int32_t skillId) {
    UI::IGUIElement* icon = SkillBarIcon(slots_[slot].Get());
    // Without an icon the record is not looked up, and without a record the slot keeps the picture
    // it had.
    const SkillRecord* record = icon ? SkillBarRecord(skillId) : nullptr;
    if (record)
        icon->SetTexturePos(static_cast<float>(record->iconPos[0]), static_cast<float>(record->iconPos[1]));
}

void NewSkillUI::ShowItemIcon(size_t slot, const ItemBase& base) {
    UI::IGUIElement* icon = SkillBarIcon(slots_[slot].Get());
    if (!icon) return;
    icon->SetTexturePos(base.icon[0], base.icon[1]);
    // The cell is set in any case; the texture is replaced only for an item that names its own,
    // read from the localized texture folder.
    if (!base.texture.empty() && g_pGUIManager) {
        const std::string file = sbase::GetLocalizationRoot() + "/UI/Texture/" + base.texture;
        icon->SetTexture(g_pGUIManager->LoadTexture(file.c_str(), file.c_str()));
    }
}

void NewSkillUI::ShowPairIcon(size_t slot) {
    CPlayer* player = MainPlayer;
    int32_t bag = 0, place = 0;
    // The item's stack must be found in the bags for its icon to be shown. Otherwise the pair
    // falls back to its skill's icon, then to the empty one.
    const ItemRecord* stack =
        player && slotItems[slot] != -1 ? player->FindItemById(slotItems[slot], &bag, &place) : nullptr;
    if (stack && stack->base)
        ShowItemIcon(slot, *stack->base);
    else if (slotSkills[slot] != -1)
        ShowSkillIcon(slot, slotSkills[slot]);
    else
        ShowEmptyIcon(slot);
}

void NewSkillUI::SetSlotText(size_t slot, const std::wstring& text) {
    slotTexts[slot] = text;
    if (UI::GUIButton* button = slots_[slot].Get()) button->SetText(text.c_str());
}

void NewSkillUI::SetSlot(int32_t itemId, size_t slot, int32_t skillId) {
    if (slot >= kSlotCount) return;
    if (itemId != -1) {
        // The item table is asked before anything is stored, so an unknown id empties the slot,
        // its text and sweep included, and never leaves half of the new pair behind.
        const ItemBase* base = SkillBarItemBase(itemId);
        if (!base) {
            ClearSlot(slot);
            return;
        }
        slotItems[slot] = itemId;
        // The skill is stored as passed in, not read from the item's base. The count text is not
        // set here either: a caller has to follow with UpdateItemCounts, as LoadConfig does.
        slotSkills[slot] = skillId;
        ShowItemIcon(slot, *base);
        return;
    }
    slotItems[slot] = itemId;
    slotSkills[slot] = skillId;
    if (skillId != -1) ShowSkillIcon(slot, skillId);
}

void NewSkillUI::ClearSlot(size_t slot) {
    if (slot >= kSlotCount) return;
    slotSkills[slot] = -1;
    slotItems[slot] = -1;
    SetSlotText(slot, L"");
    ShowEmptyIcon(slot);
    coolDowns[slot].Stop();
}

void NewSkillUI::ReplaceSkill(int32_t skillId) {
    const int32_t kind = SkillKindOf(skillId);
    // Without this return a skill of kind -1 would match every held skill whose kind is also -1
    // and replace them all.
    if (kind == -1) return;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        if (slotSkills[slot] == -1 || SkillKindOf(slotSkills[slot]) != kind) continue;
        // ClearSlot writes -1 into the slot, so it has to run before the new skill is stored. It
        // also stops the old skill's sweep.
        ClearSlot(slot);
        slotSkills[slot] = skillId;
        ShowSkillIcon(slot, skillId);
    }
}

void NewSkillUI::RestartCoolDown(int32_t skillId) {
    if (skillId == -1) return;
    // The final false leaves the slots with other skills alone: no one-second sweep for them.
    StartSlotCoolDowns(coolDowns, slotSkills, SpellManager::kWholeCoolingTime, skillId, false);
}

void NewSkillUI::StartCoolDown(int32_t code, int32_t skillId, bool common) {
    // The bar is told a code, but the god-skill bar wants the seconds already elapsed.
    // StartSlotCoolDowns returns that figure, so it must run first.
    const int32_t elapsedSeconds = StartSlotCoolDowns(coolDowns, slotSkills, code, skillId, common);
    // Either window may be absent, and then its part is skipped.
    if (NewGodSkillUI* godBar = NewGodSkillUI::Find()) godBar->StartCoolDown(skillId, elapsedSeconds, common);
    if (AutoFightUI* autoFight = AutoFightUI::Find()) autoFight->RestartCoolDown(skillId);
}

// Role 42 gives "playerDB42". A role id of -7 gives "playerDB-7", since the minus sign is not
// among the replaced characters. Loading and saving both build the name here, so a change would
// lose the entries already saved.
std::string NewSkillUI::SettingsElementName(int32_t roleId) {
    std::string name = "playerDB" + std::to_string(roleId);
    // Characters an XML name cannot hold become full stops (a role id carries only its sign).
    for (char& c : name)
        if (std::string_view("=~!@#%^&*()_+|$").find(c) != std::string_view::npos) c = '.';
    return name;
}
