/*
 * Keeps what the mouse cursor carries and drives the picture that stands for it. Init binds the
 * elements, PickItem records an item with its source and shows the icon, and Clear drops the hold
 * and hides the picture through Show. IsHolding looks at the held item and ids, not at visibility,
 * so hiding the picture does not end a hold.
 */
#include "windows/hand_ui.h"

#include <string>

#include "core/application.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "sbase/data_root.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"

bool HandUI::Init() {
    UI::IGUIElement* window = g_pGUIManager ? g_pGUIManager->GetElementByName("HandWin", false) : nullptr;
    if (window) {
        SetFrame(window);
        window->SetVisible(false);
        window->SetResponseMouse(false);
    }
    UI::GUIText* hand = Require(hand_, "Hand");
    if (!hand) return false;
    hand->SetEnable(false);
    hand->SetResponseMouse(false);
    hand->SetVisible(false);
    window->UpdateRenderBuffer();
    return true;
}

void HandUI::PickItem(int32_t sourceSlot, int32_t sourceKind, ItemRecord* item, int32_t sourceIndex) {
    sourceSlot_ = sourceSlot;
    sourceKind_ = sourceKind;
    item_ = item;
    sourceIndex_ = sourceIndex;
    // The source and record are stored before this check, so the getters and IsHolding answer for
    // the new item even when no picture can be drawn.
    UI::GUIText* hand = hand_.Get();
    if (!item || !hand || !g_pGUIManager) return;
    g_pGUIManager->BringToTop(hand);
    if (UI::IGUIElement* icon = hand->GetChild(0); icon && item->base) {
        icon->SetTexturePos(item->base->icon[0], item->base->icon[1]);
        // Item data names icon textures from the interface's texture folder ("Icon\\weapon1.rvo").
        if (!item->base->texture.empty()) {
            const std::string file = sbase::GetLocalizationRoot() + "/UI/Texture/" + item->base->texture;
            icon->SetTexture(g_pGUIManager->LoadTexture(file.c_str(), file.c_str()));
        }
    }
    Show(true);
}

void HandUI::Clear() {
    item_ = nullptr;
    // IsHolding tests these three ids as well as the item, so each must return to -1 or the cursor
    // would still count as full.
    shortcutSlot_ = skillId_ = itemId_ = -1;
    sourceKind_ = Nothing;
    Show(false);
}

void HandUI::Show(bool show) {
    if (UI::GUIText* hand = hand_.Get()) hand->SetVisible(show);
    GameWindowBase::Show(show);
    if (!show && g_pGUIManager)
        if (UI::IGUIElement* window = GetFrame()) g_pGUIManager->BringToTop(window);
}

bool HandUI::IsHolding() const {
    return item_ != nullptr || shortcutSlot_ != -1 || skillId_ != -1 || itemId_ != -1;
}
