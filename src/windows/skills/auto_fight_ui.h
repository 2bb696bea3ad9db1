#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/element_ref.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "v3d/core/vector3.h"
#include "windows/services/cool_down_icon.h"
#include "windows/services/game_window_base.h"
#include "windows/skills/skill_file.h"
#include "windows/skills/skill_slot_cool_downs.h"
#include "windows/skills/skill_slot_kinds.h"
#include "world/world_events.h"

// Automatic fighting: eight attack slots and a leave slot that the combat step of the game screen
// uses on its own, four options its scripts set, and the two remedy thresholds the player types.
// The slots and the boxes are kept per character in AutoFightUI.xml.
class AutoFightUI : public GameWindowOf<AutoFightUI> {
public:
    static constexpr size_t kSlotCount = 9;
    static constexpr int32_t kAttackSlots = 8;
    static constexpr int32_t kLeaveSlot = 8;
    static constexpr int32_t kFirstSlotId = 122001;
    static constexpr int kEdition = 1002;
    // The six check boxes in the file's attribute order: use skills, attack, the HP and MP
    // thresholds, leave without HP or MP remedies.
    static constexpr size_t kBoxCount = 6;

    // Builds the window from its layout and reads the skill file's sets; false when an element it
    // needs is missing.
    bool Init() override;
    void LoadSettings() override { LoadConfig(); }
    void SaveSettings() override { SaveConfig(); }
    // The character's slots, boxes and thresholds from the file.
    void LoadConfig();
    void SaveConfig();

    // What the cursor holds, let go on slot `slot` (0 to 8): only skills and scrolls the slot
    // accepts are placed; a cooling skill is refused with a notice.
    void DropOnSlot(int32_t slot);
    // Empties the slot and stops its sweep.
    void ClearSlot(int32_t slot);
    // Puts the pair in the slot as the file gave it; an item the item table does not know leaves
    // the slot empty.
    void SetSlot(int32_t itemId, int32_t slot, int32_t skillId);

    // When slot 8 holds a way home and the remedies the options watch have run out: goes home.
    void CheckLeave();
    // The next attack slot (0 to 7) holding a skill, round the slots from the last one given;
    // -1, and the round starts afresh, when none holds one.
    int32_t NextSkillSlot();
    // Whether the slot can be used now: the checks of the skill request that need no target, so
    // a slot that would only be refused is not tried.
    bool CanUseSlot(int32_t slot) const;
    // Uses the slot: a skill at the window's target point for a ground skill, else at the main
    // player's target (out of range, the player walks in when the target is near and the skill
    // waits to be cast on arrival); an item through the bags. 0 when used or not sent, -1 when
    // refused.
    int32_t UseSlot(int32_t slot);
    // Where the ground skills are aimed.
    void SetTargetPoint(const v3d::Vector3& point) { targetPoint_ = point; }
    const v3d::Vector3& GetTargetPoint() const { return targetPoint_; }

    // The window's options, set by its scripts: attack the target, use the skill slots, go
    // home when no HP or no MP remedy is left.
    bool attackOption = false;
    bool skillOption = false;
    bool leaveWithoutHeal = false;
    bool leaveWithoutMana = false;
    std::array<CoolDownIcon, kSlotCount> coolDowns;
    // The skill and the item each slot holds, -1 for none.
    std::array<int32_t, kSlotCount> slotSkills = MakeEmptySlots();
    std::array<int32_t, kSlotCount> slotItems = MakeEmptySlots();
    void UpdateCoolDowns() override {
        for (CoolDownIcon& icon : coolDowns) icon.Update();
    }
    // A skill's cool-down began (`code`: remaining seconds, 999 the whole CoolingTime): the slots
    // holding it sweep, and with `common` the other skill slots take the one-second sweep.
    void StartCoolDown(int32_t code, int32_t skillId, bool common) {
        StartSlotCoolDowns(coolDowns, slotSkills, code, skillId, common);
    }
    // The skill was used elsewhere: the slots holding it sweep its whole CoolingTime.
    void RestartCoolDown(int32_t skillId);
    // A newly learnt skill takes every slot holding a skill of its Kind.
    void ReplaceSkill(int32_t skillId);

    const AutoFightSkillSets& SkillSets() const { return sets_; }
    // Whether slot `slot` takes skill `skillId` from the skill window or the bar.
    bool AcceptsSkill(int32_t slot, int32_t skillId) const;

    UI::GUIButton* SlotButton(int32_t slot) const;
    UI::GUICheckBox* Box(size_t box) const { return box < kBoxCount ? boxes_[box].Get() : nullptr; }
    UI::GUIEdit* HpEdit() const { return hpEdit_.Get(); }
    UI::GUIEdit* MpEdit() const { return mpEdit_.Get(); }
    UI::GUIButton* StartButton() const { return startButton_.Get(); }

private:
    friend class GameWindowOf<AutoFightUI>;
    static std::array<int32_t, kSlotCount> MakeEmptySlots() {
        std::array<int32_t, kSlotCount> slots;
        slots.fill(-1);
        return slots;
    }
    AutoFightUI();

    // The slots' tooltips, drops and drags.
    void AnswerSlots();
    void ShowSlotIcon(int32_t slot);
    void ShowSlotTooltip(int32_t slot);
    // Swaps the pair of slot `from` into slot `to`, when the skill on the move is accepted there.
    void MoveSlot(int32_t from, int32_t to);
    int32_t UseItemSlot(int32_t slot);
    // The start button names what a press does: stop while the fighting runs, else start.
    void ShowRunning(bool running);

    v3d::Vector3 targetPoint_;
    // The attack slot NextSkillSlot gave last; -1 before the first.
    int32_t roundRobin_ = -1;
    AutoFightSkillSets sets_;
    std::array<UI::ElementRef<UI::GUIButton>, kSlotCount> slots_;
    // Each slot picture's icon sheet, put back after an item's own texture.
    std::array<std::string, kSlotCount> sheets_;
    std::array<UI::ElementRef<UI::GUICheckBox>, kBoxCount> boxes_;
    UI::ElementRef<UI::GUIEdit> hpEdit_;
    UI::ElementRef<UI::GUIEdit> mpEdit_;
    UI::ElementRef<UI::GUIButton> startButton_;
    // Learnt skills and started cool-downs, as the world tells them.
    std::array<Subscription, 2> skills_;
    // The fighting started or stopped, by the button or by anything else (a click in the world,
    // a path, a change of map): the button follows.
    Subscription switched_ = WorldEvents().Subscribe<AutoFightSwitched>(
        [this](const AutoFightSwitched& switched) { ShowRunning(switched.running); });
    // The server moving the player elsewhere, which closes it.
    Subscription sceneLeft_ = WorldEvents().Subscribe<SceneLeft>([this](const SceneLeft&) { Show(false); });
};
