#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/element_ref.h"
#include "windows/services/cool_down_icon.h"
#include "windows/services/game_window_base.h"
#include "windows/skills/item_count_watch.h"
#include "world/world_events.h"

namespace UI {
class GUIButton;
}  // namespace UI
struct ItemBase;

// The skill shortcut bar: sixteen slots along the bottom of the screen, each holding a skill or a
// usable item (with the item's skill, whose cool-down is the item's). Slots 0 to 7 are always
// shown and answer the keys 1 to 8; slots 8 to 15 form a second row that "NextSkill" shows and
// answer F1 to F8. The slots of every character are kept in "/Settings/User/Skill.xml".
class NewSkillUI : public GameWindowOf<NewSkillUI> {
public:
    static constexpr size_t kSlotCount = 16;
    static constexpr size_t kFirstRowSlots = 8;
    static constexpr int32_t kWindow = 120000;
    static constexpr int32_t kFirstSlot = 120051;
    static constexpr int32_t kFirstCompanion = 120151;
    static constexpr int32_t kFirstSecondRowElement = 120040;
    // The icon sheet's cell an empty slot shows.
    static constexpr float kEmptyCell = 982.0f;
    // A skill out of range by less than this (squared distance beyond the squared reach) is
    // walked to.
    static constexpr float kApproachMargin = 256.0f;
    static constexpr int kSettingsEdition = 1002;

    // One cool-down per slot.
    std::array<CoolDownIcon, kSlotCount> coolDowns;
    // The skill each slot holds (an item slot: the item's skill), -1 for none.
    std::array<int32_t, kSlotCount> slotSkills = MakeEmptySlots();
    // The item each slot uses, -1 for none, and the count shown on it.
    std::array<int32_t, kSlotCount> slotItems = MakeEmptySlots();
    std::array<std::wstring, kSlotCount> slotTexts;

    // Loads "/UI/XML/NewSkillUI.xml": the bar shown without its close button, the first row's
    // slots and their cool-downs; the second row hidden.
    bool Init() override;

    // Drops what the cursor holds onto the slot, or, holding nothing it takes, uses the slot.
    void UseSlot(size_t slot);
    // Puts the pair into the slot with its icon; an item unknown to the item table leaves the
    // slot empty.
    void SetSlot(int32_t itemId, size_t slot, int32_t skillId);
    // Empties a slot: no skill, no item, no text, the empty icon, its cool-down stopped.
    void ClearSlot(size_t slot);
    // Each item slot shows its item's count over the main player's bags; a slot whose item is
    // gone is emptied.
    void UpdateItemCounts();
    // A newly learnt skill takes every slot holding a skill of its Kind.
    void ReplaceSkill(int32_t skillId);
    // The slots holding the skill sweep its whole CoolingTime from the start.
    void RestartCoolDown(int32_t skillId);
    // A skill's cool-down began (`code`: remaining seconds, 999 the whole CoolingTime): the slots
    // holding it sweep, and with `common` the other skill slots take the one-second sweep.
    void StartCoolDown(int32_t code, int32_t skillId, bool common);
    void UpdateCoolDowns() override {
        for (CoolDownIcon& icon : coolDowns) icon.Update();
    }

    // The slots of the main player from "/Settings/User/Skill.xml", with the god-skill slot.
    void LoadConfig();
    // Writes them (with `reset`, every slot empty) and clears the new-role flag.
    void SaveConfig(int reset);
    // The reset save for a role just created, which may come before the bar exists.
    static void SaveNewRoleConfig();
    void LoadSettings() override { LoadConfig(); }
    void SaveSettings() override { SaveConfig(0); }

    // Shows or hides the second row of slots.
    void ToggleSecondRow();
    bool IsSecondRowShown() const { return secondRow_ != 0; }
    UI::GUIButton* GetSlotButton(size_t slot) const;

    // The element name of a character in the settings file: "player", "DB" and the role id.
    static std::string SettingsElementName(int32_t roleId);

private:
    friend class GameWindowOf<NewSkillUI>;
    static std::array<int32_t, kSlotCount> MakeEmptySlots() {
        std::array<int32_t, kSlotCount> slots;
        slots.fill(-1);
        return slots;
    }
    NewSkillUI();

    // Writes the bar's slots, or every slot empty without a bar.
    static void WriteConfig(const NewSkillUI* bar);
    void ShowEmptyIcon(size_t slot);
    void ShowSkillIcon(size_t slot, int32_t skillId);
    void ShowItemIcon(size_t slot, const ItemBase& base);
    // The icon a pair shows after a swap: the first free stack of its item in the bags, else
    // its skill, else none.
    void ShowPairIcon(size_t slot);
    void SetSlotText(size_t slot, const std::wstring& text);
    void ShowSlotTooltip(size_t slot);
    // Every GUI event is offered; the bar answers its slots' and its "NextSkill" button's.
    void AnswerNotices();
    void PickSlot(size_t slot);
    // The drops of UseSlot; true when the cursor's thing was taken (or refused).
    bool DropOnSlot(size_t slot);
    void UseSkillSlot(size_t slot);
    void UseItemSlot(size_t slot);

    std::array<UI::ElementRef<UI::GUIButton>, kSlotCount> slots_;
    std::array<UI::ElementRef<UI::IGUIElement>, kSlotCount> companions_;
    std::array<UI::ElementRef<UI::IGUIElement>, kFirstRowSlots> secondRowElements_;
    UI::ElementRef<UI::GUIButton> nextButton_;
    int32_t secondRow_ = 0;
    bool initialised_ = false;
    // Learnt skills and started cool-downs, as the world tells them.
    std::array<Subscription, 2> skills_;
    ItemCountWatch itemCounts_{[this] { UpdateItemCounts(); }};
};
