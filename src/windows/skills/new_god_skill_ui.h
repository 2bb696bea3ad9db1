#pragma once
#include <cstdint>
#include <string>

#include "ui/element_ref.h"
#include "ui/gui_button.h"
#include "windows/services/cool_down_icon.h"
#include "windows/services/game_window_base.h"
#include "windows/skills/item_count_watch.h"
#include "world/world_events.h"

// The god-skill bar: one shortcut slot that the right mouse button uses, the portrait of the
// character's god and the button to live support. The slot holds a skill or an item like a slot
// of the skill bar and is kept in the skill bar's file.
class NewGodSkillUI : public GameWindowOf<NewGodSkillUI> {
public:
    static constexpr int32_t kWindowId = 120100;
    static constexpr int32_t kSlotId = 120078;
    static constexpr int32_t kPortraitId = 120102;
    // The portraits stand in a row of 70-pixel cells on the icon sheet, one per god up to 13.
    static constexpr uint16_t kLastGod = 13;

    // Builds the bar from its layout with the portrait of god `godIndex`; false when an element
    // it needs is missing.
    using GameWindowBase::Init;
    bool Init(uint16_t godIndex);

    // Drops what the cursor holds on the slot, or uses the slot (the right button in the world):
    // nothing while automatic fighting runs.
    void UseSlot();
    // The server took the slot's skill: its sweep starts again from the whole CoolingTime.
    void ResetTimer();
    // Puts a skill (item -1) or an item into the slot; an item the item table does not know
    // leaves the slot empty.
    void SetSlot(int32_t itemId, int32_t skillId);
    void ClearSlot();
    // The slot's item count over the main player's bags as its text; a slot whose item is gone
    // is emptied.
    void UpdateItemCount();
    // A skill's cool-down began `elapsedSeconds` ago: the slot holding it sweeps, and with
    // `common` a slot holding another skill takes the one-second sweep.
    void StartCoolDown(int32_t skillId, int32_t elapsedSeconds, bool common);

    int32_t slotItem = -1;
    int32_t slotSkill = -1;
    CoolDownIcon coolDown;
    void UpdateCoolDowns() override { coolDown.Update(); }
    std::wstring itemCountText;

    UI::GUIButton* SlotButton() const { return slot_.Get(); }
    UI::GUIButton* GmButton() const { return gmButton_.Get(); }

private:
    friend class GameWindowOf<NewGodSkillUI>;
    NewGodSkillUI();

    // The slot answers the mouse; the support button opens the live support page.
    void AnswerNotices();
    void ShowTooltip();
    void UseHeldOrSlot();
    void UseOwnSlot();
    // The slot takes the pair and shows it; the cursor lets go and the sweep stops.
    void TakeShortcut(int32_t itemId, int32_t skillId);
    void SetCountText(const std::wstring& text);
    void Sweep(float seconds, uint32_t elapsedMs);

    UI::ElementRef<UI::GUIButton> slot_;
    UI::ElementRef<UI::GUIButton> gmButton_;
    // The slot picture's icon sheet, put back after an item's own texture.
    std::string sheet_;
    // Learnt skills, as the world tells them.
    Subscription skills_;
    Subscription performed_;
    ItemCountWatch itemCount_{[this] { UpdateItemCount(); }};
};
