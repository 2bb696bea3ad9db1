#pragma once
#include <array>
#include <cstdint>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

namespace UI {
class GUITabBar;
}
struct ItemRecord;

// The equipment forge: the player's forge work area (the six forge slots of the main player's
// EquipForge and its result) on three pages, one per forge kind: 0 equipment, 1 gems, 2 a new
// roll of appends. Every item put here is mirrored to the server at once and locked while it
// lies in the forge; the forge request waits for the server's answer, and until then the window
// neither opens nor closes.
class EquipForgeUI : public GameWindowOf<EquipForgeUI> {
public:
    static constexpr int32_t kWindow = 370000;
    static constexpr int32_t kCloseButton = 370001;
    static constexpr int32_t kResultFrame = 370004;
    static constexpr int32_t kForgeButton = 370005;   // page 0
    static constexpr int32_t kForgeButton2 = 370006;  // pages 1 and 2
    static constexpr int32_t kFillButton = 370007;    // page 1
    static constexpr int32_t kPages = 3;
    // Each page shows the six forge slots on "Item0" to "Item5" and the result on "Item6".
    static constexpr int32_t kItemsPerPage = 7;
    static constexpr int32_t kSlotElements = kPages * kItemsPerPage;
    static constexpr int32_t kResultItem = 6;
    static constexpr int32_t kReadmeTexts = 18;
    static constexpr int32_t kHints = 10;
    // A stack fills the six gem slots only when it holds more than this many.
    static constexpr int32_t kFillLeastCount = 5;

    bool Init() override;
    // Nothing while the forge request waits; else the result is forgotten, the work area emptied
    // (Reset) and the window shown or hidden.
    void Show(bool show) override;
    // Empties the work area here and on the server, frees the items it held and clears the
    // rate and the cost.
    void Reset();
    // The "EquipForge" key: only while no request waits, the result is forgotten, the work area
    // emptied and the window opened or closed.
    void ToggleFromKey();

    // The right click on a bag item while the forge is open: as the item to forge, and as a
    // material.
    void PutEquip(ItemRecord* item, int32_t bag, int32_t slot);
    void PutMaterial(ItemRecord* item, int32_t bag, int32_t slot);

    // The forge slot most recently filled and the slot element that shows it; the window redraws
    // that element.
    void RecordPlacement(int32_t slot, int32_t element) {
        lastSlot_ = slot;
        lastElement_ = element;
    }
    int32_t GetLastSlot() const { return lastSlot_; }
    int32_t GetLastElement() const { return lastElement_; }
    // Set from the forge request until its answer: the window then neither shows nor hides.
    void SetWaiting(bool waiting) { busy_ = waiting; }
    bool IsWaiting() const { return busy_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetMaterialId() const { return materialId_; }

private:
    friend class GameWindowOf<EquipForgeUI>;
    EquipForgeUI();

    // The slot element's index (page × 7 + item), or -1 for another element.
    int32_t SlotIndexOf(const UI::IGUIElement* element) const;
    bool OnHovered(UI::IGUIElement* element);
    // Only notifications: hovers, clicks, drags and drops on the slots and buttons, the tab
    // bar's page changes (the window's moves keep it on the screen).
    void AnswerNotices();
    // The kind of forging the tabs show, taken at every press.
    void NoteKind();
    // The reset button and the frame's close button forget the result and start over.
    void ResetFromButton();
    void OnPageChanged(int32_t page);
    // Shows the buttons and texts of the page and hides the others'.
    void ShowPageParts(int32_t page);
    // Closes the forge while the player deals with items in a window that excludes it.
    bool CloseForOtherWindows();

    // The request, the fill and the put of the cursor's item onto a slot element.
    void SendForge();
    void Fill();
    void PutFromCursor(int32_t element);
    // Puts a bag item onto a slot element of the active page by the page's rules; true when the
    // item went into the forge.
    bool PutOnElement(ItemRecord* item, int32_t bag, int32_t slot, int32_t element);
    // Puts as an item to forge (pages 0 and 2); -1 when the rule does not apply, else whether
    // it was put.
    int32_t PutAsEquipment(ItemRecord* item, int32_t bag, int32_t slot, int32_t element);
    bool PutAsMaterial(ItemRecord* item, int32_t bag, int32_t slot, int32_t element);
    bool PutAsGem(ItemRecord* item, int32_t bag, int32_t slot, int32_t element);
    // Places the item into a forge slot, locks it and tells the server.
    bool Place(ItemRecord* item, int32_t forgeSlot, int32_t element);
    void SendPut(const ItemRecord& item, int32_t bag, int32_t slot, int32_t forgeSlot) const;
    void SendMaterialCount(int32_t bag, int32_t slot) const;
    // After a put: the slots and the bags redrawn and the cursor let go.
    void AfterPut();

    void RefreshSlots();
    void CheckProbability();
    // The rate's and cost's texts emptied and the protection text hidden.
    void ClearFigures();

    UI::ElementRef<UI::GUITabBar> kindTabs_;
    UI::ElementRef<UI::IGUIElement> closeButton_;
    UI::ElementRef<UI::IGUIElement> resetButton_;
    std::array<UI::ElementRef<UI::IGUIElement>, kSlotElements> slots_;
    UI::ElementRef<UI::IGUIElement> forgeButton_;
    UI::ElementRef<UI::IGUIElement> forgeButton2_;
    UI::ElementRef<UI::IGUIElement> fillButton_;
    UI::ElementRef<UI::IGUIElement> resultFrame_;
    UI::ElementRef<UI::IGUIElement> goldText_;
    UI::ElementRef<UI::IGUIElement> goldValueText_;
    UI::ElementRef<UI::IGUIElement> goldNextText_;
    UI::ElementRef<UI::IGUIElement> rateText_;
    UI::ElementRef<UI::IGUIElement> rateText2_;
    UI::ElementRef<UI::IGUIElement> rateValueText_;
    UI::ElementRef<UI::IGUIElement> noLoseText_;
    std::array<UI::ElementRef<UI::IGUIElement>, kReadmeTexts> readme_;
    std::array<UI::ElementRef<UI::IGUIElement>, kHints> hints_;

    int32_t lastSlot_ = 0;
    int32_t lastElement_ = 0;
    int32_t materialId_ = 0;
    int32_t kind_ = 0;
    // The stack last put on the gem page, by its place: the fill acts on what that place holds
    // then, never on a remembered record.
    int32_t fillBag_ = -1;
    int32_t fillSlot_ = -1;
    bool busy_ = false;
    // The forge's placements, as the world tells them.
    Subscription items_;
};
