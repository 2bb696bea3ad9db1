// The dial's answers to the player: prize tooltips, its buttons and the window's moves.
#include "ui/gui_button.h"
#include "ui/gui_window.h"
#include "windows/items/dial_ui.h"
#include "windows/items/item_view_ui.h"

void CDialUI::AnswerNotices() {
    // Every notice climbs on, so that the windows after this one hear it too.
    for (int32_t k = 0; k < kPrizes; ++k) {
        const SlotElements& slot = slots_[static_cast<size_t>(k)];
        // All three elements of a slot answer alike. k is captured by value, so each handler keeps
        // its own index into prizes_, where 16 is the return item.
        for (UI::IGUIElement* element : {slot.cell.Get(), slot.icon.Get(), slot.lit.Get()}) {
            OnElement(element, UI::Hovered, [this, k](UI::GUIEvent& event) {
                ShowPrizeTooltip(k, event.caller);
                return false;
            });
            OnElement(element, UI::Left, [](UI::GUIEvent&) {
                if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
                return false;
            });
        }
    }
    const auto click = [this](UI::IGUIElement* button, auto action) {
        // The action is captured by copy, because the handler runs after this function has
        // returned and a reference would dangle.
        OnElement(button, UI::Clicked, [action](UI::GUIEvent&) {
            action();
            return false;
        });
    };
    click(spinButton_.Get(), [this] {
        // Disabled at the click so that one ring is asked to spin once; ResetSlots enables it
        // again, and Spin itself refuses unless a ring stands.
        SetUsable(spinButton_, false);
        Spin();
    });
    click(closeButton_.Get(), [this] { Close(); });
    if (auto* window = dynamic_cast<UI::IGUIWindow*>(GetFrame()))
        click(window->GetCloseButton(), [this] { Close(); });
    click(addButton_.Get(), [this] { SendAddItem(); });
    click(stopButton_.Get(), [this] { Stop(); });
    click(againButton_.Get(), [this] { SendRun(); });
    OnElement(GetFrame(), UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return false;
    });
}

void CDialUI::ShowPrizeTooltip(int32_t slot, const UI::IGUIElement* at) const {
    const ItemRecord& prize = prizes_[static_cast<size_t>(slot)];
    ItemViewUI* tooltip = ItemViewUI::Find();
    // Slots have no base before the first Start, and an empty prize keeps none, so neither shows a
    // tooltip. The element passed in must not be null, as it is dereferenced below.
    if (tooltip == nullptr || prize.base == nullptr) return;
    tooltip->ShowBeside(&prize, true, 0, *at);
}
