// The details window of a player target: its belief, class, ranks and fighting values, and the
// pictures of its equipment with their tooltips.
#include <cstdio>
#include <string>

#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"
#include "windows/items/item_view_ui.h"
#include "windows/services/close_on_esc.h"
#include "windows/status/target_info.h"
#include "world/player.h"

namespace {

// The texts below the details window, in the order RefreshDetails fills them.
constexpr const char* kTargetDetailNames[TargetInfo::kDetailTexts] = {
    "BeliefText",
    "ClassText",
    "CreditText",
    "KnightText",
    "UnionText",
    "DutyText",
    "AttackText",
    "DefendText",
    "MagicAttackText",
    "MagicDefendText",
    "CureText",
    "HitText",
    "DodgeText",
    "CritAppendText",
    "CritDefendText",
    "PhyDamageAppendText",
    "MagicDamageAppendText",
    "DamageSorbText",
};

// The picture an empty equipment slot shows, a cell of its own texture.
struct TargetSlotCell {
    float x;
    float y;
};
// Indexed by equipment slot, in step with emptyTextures_, which supplies the texture for each
// cell. Slots 8 and 9 share one cell, and so do slots 10 and 11.
constexpr TargetSlotCell kTargetEmptyCells[TargetInfo::kEquipSlots] = {
    {648, 792}, {828, 792}, {720, 792}, {612, 792}, {684, 792}, {792, 792},
    {756, 792}, {576, 792}, {864, 792}, {864, 792}, {540, 792}, {540, 792},
};

// The format must take exactly one integer: "B%d" with 2 looks up the text "B2", plain "%d" with 3
// looks up "3".
std::wstring TargetKeyed(const char* format, int32_t value) {
    char key[32];
    std::snprintf(key, sizeof key, format, value);
    return TextTable::Instance()->GetMessage(key);
}

// Two decimals, so 1.5 is shown as "1.50". Even the largest float, with 39 digits before the
// point, fits the buffer.
std::wstring TargetReal(float value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

void TargetInfo::LoadDetails() {
    UI::IGUIElement* details = g_pGUIManager ? g_pGUIManager->GetElementById(kDetailsWindow, false) : nullptr;
    details_ = UI::ElementRef<UI::IGUIElement>(details);
    if (!details) {
        // The remaining elements are looked up below the window, so without it only the window
        // itself is put through Require and the method ends.
        Require(details_, kDetailsWindow);
        return;
    }
    details->SetVisible(false);
    for (int32_t i = 0; i < kDetailTexts; ++i) Require(detailTexts_[i], details, kTargetDetailNames[i]);
    // One run of ids covers the equipment slots and the extra slots behind them. A missing slot
    // does not end the loop; the others are still bound.
    for (int32_t i = 0; i < kEquipSlots + kExtraSlots; ++i) {
        equipSlots_[i] = UI::ElementRef<UI::IGUIElement>(details->GetChildById(kFirstEquipSlot + i, true));
        UI::IGUIElement* slot = equipSlots_[i].Get();
        if (!slot) {
            Require(equipSlots_[i], kFirstEquipSlot + i);
            continue;
        }
        Listen(slot);
        if (i >= kEquipSlots) {
            // The extra slots are kept hidden and have no entry in emptyTextures_.
            slot->SetVisible(false);
        } else if (UI::IGUIElement* picture = slot->GetChild(0)) {
            // The layout's own texture is remembered now, before an item's icon can replace it, so
            // that RefreshDetails can put it back.
            emptyTextures_[i] = picture->texture;
        }
    }
    CloseOnEsc(details);
    details->UpdateRenderBuffer();
}

// Extra slots count as out of range here. The picture is the slot's first child, and null comes
// back when the slot or the child is missing.
UI::IGUIElement* TargetInfo::GetEquipPicture(int32_t slot) const {
    if (slot < 0 || slot >= kEquipSlots) return nullptr;
    UI::IGUIElement* element = equipSlots_[slot].Get();
    return element ? element->GetChild(0) : nullptr;
}

// Does nothing while the window is hidden, so it has to be made visible before a refresh can fill
// it. A target that is gone or is no player closes the window.
void TargetInfo::RefreshDetails() {
    UI::IGUIElement* details = details_.Get();
    if (!details || !details->visible) return;
    CGameObject* target = GetTarget();
    if (!target || target->kind != OBJECT_PLAYER) {
        details->SetVisible(false);
        return;
    }
    // The cast is unchecked and relies on the test of kind above.
    CPlayer& player = static_cast<CPlayer&>(*target);
    const PlayerSheetValues& values = player.sheetValues;
    // The order must match kTargetDetailNames, because entry i goes into detailTexts_[i]; a new
    // value needs its place in both lists.
    const std::wstring texts[kDetailTexts] = {
        TargetKeyed("B%d", values.belief),   TargetKeyed("%d", player.playerClass),
        std::to_wstring(values.credit),      std::to_wstring(values.knightRank),
        std::to_wstring(values.unionValue),  std::to_wstring(player.duty),
        std::to_wstring(values.attack),      std::to_wstring(values.defence),
        std::to_wstring(values.magicAttack), std::to_wstring(values.magicDefence),
        TargetReal(values.healing),          std::to_wstring(values.hit),
        std::to_wstring(values.dodge),       std::to_wstring(values.critBonus),
        std::to_wstring(values.critDefence), TargetReal(values.physicalBonus),
        TargetReal(values.magicBonus),       std::to_wstring(values.absorption),
    };
    for (int32_t i = 0; i < kDetailTexts; ++i)
        if (UI::IGUIElement* text = detailTexts_[i].Get()) text->SetText(texts[i].c_str());
    details->UpdateRenderBuffer();
    for (int32_t i = 0; i < kEquipSlots; ++i) {
        UI::IGUIElement* picture = GetEquipPicture(i);
        if (!picture) continue;
        // An item's own icon sheet must not stay behind once the slot is empty again.
        picture->SetTexture(emptyTextures_[i]);
        picture->SetTexturePos(kTargetEmptyCells[i].x, kTargetEmptyCells[i].y);
        const ItemRecord* item = player.GetEquipment(i);
        // An item without its base data is treated as an empty slot and keeps the picture just
        // set.
        if (!item || !item->base) continue;
        // When the base names no texture, this only moves to another cell of the slot's own
        // texture.
        picture->SetTexturePos(item->base->icon[0], item->base->icon[1]);
        if (!item->base->texture.empty() && g_pGUIManager) {
            const std::string file = sbase::GetLocalizationRoot() + "/UI/Texture/" + item->base->texture;
            picture->SetTexture(g_pGUIManager->LoadTexture(file.c_str(), file.c_str()));
        }
    }
}

// The target and its item are looked up again at each call, so the tooltip does not depend on the
// last RefreshDetails. An empty slot returns early and leaves the tooltip untouched.
void TargetInfo::ShowEquipTooltip(int32_t slot, const UI::GUIRect& at) {
    ItemViewUI* tooltip = ItemViewUI::Find();
    CGameObject* target = GetTarget();
    if (!tooltip || !target || target->kind != OBJECT_PLAYER) return;
    const ItemRecord* item = static_cast<CPlayer*>(target)->GetEquipment(slot);
    if (!item || !item->base) return;
    tooltip->BuildTooltip(item, false, ItemViewUI::BasePrices);
    // The tooltip is placed by the rectangle's upper left corner, with fractions dropped.
    tooltip->ShowAt(static_cast<int32_t>(at.left), static_cast<int32_t>(at.top));
}
