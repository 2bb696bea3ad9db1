#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <lua.hpp>
#include <map>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "windows/services/npc_dialogue_bond.h"
#include "world/world_events.h"

namespace UI {
class GUICheckBox;
}

// One option of a scripted NPC function page, as the page gives it.
struct NpcFunOption {
    int32_t functionId = 0;
    int32_t npcId = 0;
    int32_t value = 0;
    uint8_t flag = 0;
};

// The NPC function dialog: a page of options from the server whose texts the layout's script
// writes, the option the player ticks, up to four bag items placed in its slots and three typed
// amounts. OK sends the whole path of choices made in this dialog; the server answers with the
// next page or ends it. The script shows the window; this class never does.
class CNpcFun : public GameWindowOf<CNpcFun> {
public:
    // The page message is this long at least: NPC, function id, 20 option values and the flag.
    static constexpr size_t kPageSize = 93;
    static constexpr int kPageOptions = 20;
    static constexpr int32_t kFirstOptionBox = 800001;
    static constexpr int32_t kOptionBoxes = 12;
    static constexpr int32_t kFirstMarkerBox = 800013;
    static constexpr int32_t kItemSlots = 4;
    static constexpr int32_t kOkButton = 800020;
    static constexpr int32_t kCancelButton = 800021;
    static constexpr int32_t kFirstItemSlot = 800031;
    static constexpr int32_t kCloseButton = 800040;
    // The request carries this many chosen values; later ones stay behind.
    static constexpr size_t kSentValues = 8;

    bool Init() override;
    // Hiding gives the placed items back, whoever hides the window (the player walking away
    // from the NPC included), so that no bag item stays locked by a dialog nobody sees.
    void Show(bool show) override;

    // A new page from the whole message (header included, `size` bytes): the page state is reset,
    // the script builds the window, every non-zero value of the page's twenty becomes an option,
    // in order, and the script writes each. A page shorter than kPageSize is logged and changes
    // nothing.
    bool SetOptions(const uint8_t* message, size_t size);
    // The first request of a dialog, from the NPC talk window: the chosen values and -1 in every
    // other field.
    void SendRequest(int32_t functionId, int32_t npcId);
    void ClearChoices() { chosenValues_.clear(); }
    void AddChoice(int32_t value) { chosenValues_.push_back(value); }
    // The page state back to its start; the chosen values stay, and placed items go back.
    void Reset();
    // Runs "Set_NpcFun_UI" for the function with the number of values chosen so far.
    void SetUI(int32_t functionId, int32_t count);
    // Places the cursor's free bag item in item slot `index` (0 to 3), locking it; false when the
    // slot or the cursor's contents are refused.
    bool PutItem(int32_t index);
    // Gives the item placed in the slot back to its bag and empties the slot.
    void ClearItemSlot(int32_t index);
    void ReturnAllItems();
    void Close();
    // The OK button's step.
    void Confirm();

    const std::vector<NpcFunOption>& GetOptions() const { return options_; }
    int32_t GetFunctionId() const { return functionId_; }
    const std::vector<int32_t>& GetChoices() const { return chosenValues_; }
    int32_t GetCurrentOption() const { return currentOption_; }
    // The bag and slot of the item placed in slot `index`, or {-1, -1}.
    std::array<int32_t, 2> GetPlacedItem(int32_t index) const;
    const std::vector<ItemRecord>& GetScriptItems() const { return scriptItems_; }

    // What the script library sets.
    void SetHaveMessageBox(bool on) { haveMessageBox_ = on; }
    void SetEndMessage(bool on) { endMessage_ = on; }
    void SetNeedMessage(bool on) { needMessage_ = on; }
    void AddScriptItem(const ItemRecord& item) { scriptItems_.push_back(item); }

private:
    friend class GameWindowOf<CNpcFun>;
    CNpcFun();

    struct Placed {
        int32_t bag = -1;
        int32_t slot = -1;
    };

    // The item slots, the buttons, the option boxes and the amounts typed in.
    void AnswerNotices();
    void ShowPlacedTooltip(UI::IGUIElement* caller) const;
    // The bag item placed in the slot, when it is still there.
    ItemRecord* PlacedItem(int32_t index) const;
    void GiveBack(int32_t index);
    void ClearSlotPicture(int32_t index);
    void TickOnly(UI::ElementRef<UI::GUICheckBox>* boxes, int32_t count, int32_t ticked);
    int32_t ItemSlotOf(const UI::IGUIElement* element) const;
    // Sends MSG_NPCFUN with the chosen values and the placed items and amounts given.
    void SendChoices(const NpcFunOption& option, bool withAmounts) const;

    uint8_t needMessage_ = 1;
    uint8_t haveMessageBox_ = 0;
    uint8_t endMessage_ = 0;
    std::vector<NpcFunOption> options_;
    int32_t currentOption_ = -1;
    std::vector<int32_t> chosenValues_;
    std::vector<ItemRecord> scriptItems_;
    int32_t bijouAmount_ = -1;
    int32_t moneyAmount_ = -1;
    int32_t numberAmount_ = -1;
    int32_t functionId_ = 0;
    std::array<UI::ElementRef<UI::GUICheckBox>, kOptionBoxes> optionBoxes_;
    std::array<UI::ElementRef<UI::GUICheckBox>, kItemSlots> markerBoxes_;
    UI::ElementRef<UI::IGUIElement> bijouEdit_;
    UI::ElementRef<UI::IGUIElement> moneyEdit_;
    UI::ElementRef<UI::IGUIElement> numberEdit_;
    std::map<int32_t, Placed> placedItems_;
    std::array<UI::ElementRef<UI::IGUIElement>, kItemSlots> itemSlots_;
    UI::ElementRef<UI::IGUIElement> closeButton_;
    // The NPC it deals with, whose leaving or distance closes it.
    NpcDialogueBond bond_;
};

// An amount typed into one of the dialog's boxes: a decimal number from 0 to 2147483647, or -1
// for anything else (an empty box included).
int32_t NpcFunAmount(const std::wstring& text);

// The script tables of the NPC windows: `NPCFUN` (the function dialog's requests and flags) and
// `LivingSkill`.
void RegisterNpcFunLua(lua_State* L);
