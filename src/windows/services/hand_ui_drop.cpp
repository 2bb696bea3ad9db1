// What letting go of the cursor's thing means: on a window that takes it (the window's own
// rules), on the world (the left button where no window took the click) or back where it came
// from (the right button or Esc), and the box that asks before a bag item is destroyed.
#include <cstddef>
#include <string>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "protocol/move_item_request.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "windows/items/item_bags_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/services/hand_ui.h"
#include "windows/services/message_box_actions.h"
#include "windows/services/message_box_ui.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "world/bag.h"
#include "world/item_notice_text.h"
#include "world/player.h"

namespace {

// The picture hangs this far up and left of the mouse.
constexpr float kPictureOffset = 16.0f;

// The box's OK for a bag item let go on the world. The box holds the item's id, bag and slot:
// by the time the player answers, the item may have been moved away, replaced or locked by
// another request, and then nothing is destroyed. A locked item takes the press.
bool DestroyAskedItem(MessageBoxUI& box) {
    CPlayer* player = MainPlayer;
    const ItemRecord* item = player ? player->GetBagItem(box.p2, box.p3) : nullptr;
    if (!item || !item->base || item->base->id != box.p1) return false;
    if (item->state != ITEM_FREE) return true;
    SendMoveItem(box.p2, box.p3, -1, -1);
    if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->HighlightEquipSlot();
    return false;
}

bool KeepAskedItem(MessageBoxUI&) {
    if (HandUI* hand = HandUI::Find(); hand && hand->IsHolding()) hand->Clear();
    return false;
}

}  // namespace

HandUI::HandUI() {
    TakeInput();
    MessageBoxActions::Register(MSGBOX_DESTROY_ITEM, &DestroyAskedItem, &KeepAskedItem);
}

HandUI::~HandUI() { MessageBoxActions::Unregister(MSGBOX_DESTROY_ITEM); }

bool HandUI::OnEvent(UI::GUIEvent* event) {
    if (!event || event->type != UI::GUIEventMouse || !IsHolding()) return false;
    switch (event->mouseKind) {
        case UI::MouseMove:
            Follow(event->mouseX, event->mouseY);
            return false;
        case UI::MouseLeftDown:
            break;
        default:
            return false;
    }
    switch (sourceKind_) {
        case BagItem:
            return DropBagItem();
        case BarShortcut:
            if (NewSkillUI* bar = NewSkillUI::Find(); bar && shortcutSlot_ >= 0)
                bar->ClearSlot(static_cast<size_t>(shortcutSlot_));
            Clear();
            return true;
        case GodSkill:
            if (NewGodSkillUI* bar = NewGodSkillUI::Find()) bar->ClearSlot();
            Clear();
            return true;
        case AutoFightShortcut:
            if (AutoFightUI* fight = AutoFightUI::Find()) fight->ClearSlot(shortcutSlot_);
            Clear();
            return true;
        case WindowSkill:
            Clear();
            return true;
        case NpcFunctionItem:
            // Taken out of the function dialog and let go: the item goes back to its bag.
            if (CNpcFun* dialog = CNpcFun::Find()) dialog->ClearItemSlot(sourceIndex_);
            Clear();
            return true;
        default:
            // Equipped and stored items wait on the cursor for a window or the right button.
            return false;
    }
}

void HandUI::Follow(int32_t mouseX, int32_t mouseY) {
    UI::GUIText* hand = hand_.Get();
    if (!hand || !IsHolding()) return;
    const UI::GUIRect now = hand->GetRelativeRect();
    const UI::GUIRect origin = hand->parent ? hand->parent->GetAbsoluteRect() : UI::GUIRect{};
    const float left = static_cast<float>(mouseX) - kPictureOffset - origin.left;
    const float top = static_cast<float>(mouseY) - kPictureOffset - origin.top;
    const UI::GUIRect moved{top, top + now.Height(), left, left + now.Width()};
    hand->SetBaseRect(moved);
    hand->SetRect(moved);
    if (!g_pGUIManager) return;
    // Windows opened since the pick went in front of the cursor's layer entry.
    if (UI::IGUIElement* window = GetFrame()) g_pGUIManager->BringToTop(window);
    g_pGUIManager->BringToTop(hand);
}

bool HandUI::PutBack() {
    if (!IsHolding()) return false;
    Clear();
    // What was held no longer lights the equipment positions it fits.
    if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->HighlightEquipSlot();
    return true;
}

bool HandUI::DropBagItem() {
    if (!item_ || item_->state != ITEM_FREE) return true;
    MessageBoxUI* box = MessageBoxUI::Find();
    const UI::GUIText* picture = hand_.Get();
    // The box asks one thing at a time: with another question open the item simply goes back.
    // Nor is an item the player cannot see on the cursor offered for destruction.
    if (!box || box->IsShown() || !item_->base || !picture || !picture->visible) {
        Clear();
        return true;
    }
    box->p1 = item_->base->id;
    box->p2 = sourceIndex_;
    box->p3 = sourceSlot_;
    box->Show(true);
    box->code = MSGBOX_DESTROY_ITEM;
    box->SetButtons(MSGBOX_OK_CANCEL);
    const ItemBagsUI* bags = ItemBagsUI::Find();
    if (const UI::IGUIElement* frame = bags ? bags->GetFrame() : nullptr)
        box->SetModalArea(frame->GetAbsoluteRect());
    // The picture goes with the question: the question names what it would destroy.
    const std::wstring text =
        std::wstring(TextTable::Instance()->GetMessage("DelItem")) + L' ' + NoticeItemText(*item_);
    box->SetText(text.c_str());
    Clear();
    return true;
}
