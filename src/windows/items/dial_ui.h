#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/item_data.h"
#include "data/item_record.h"
#include "protocol/gold_box_request.h"
#include "ui/element_ref.h"
#include "windows/items/dial_prizes.h"
#include "windows/services/game_window_base.h"

// The prize dial: a ring of 16 prizes the server chose, a highlight that runs around it and
// stops on the prize already decided, and the buttons that spin, stop, buy another spin, open
// another box and close. It holds the prizes, the bag slots and the claim the server's answers
// work on, and moves items between them and the main player's bags as those answers say.
class CDialUI : public GameWindowOf<CDialUI> {
public:
    static constexpr int32_t kWindow = 390000;
    static constexpr int32_t kSpinButton = 390001;
    static constexpr int32_t kCloseButton = 390002;
    static constexpr int32_t kAddButton = 390003;
    static constexpr int32_t kStopButton = 390004;
    static constexpr int32_t kAgainButton = 390056;
    // Slot k's cell, icon and lit frame are kFirstSlot + 3k, + 3k + 1 and + 3k + 2.
    static constexpr int32_t kFirstSlot = 390005;

    // The ring's 16 prizes and the item that comes back when the dial is cancelled.
    static constexpr int32_t kPrizes = 17;
    static constexpr int32_t kRingSlots = 16;
    static constexpr int32_t kReturnPrize = 16;
    // A flat bag slot (bag x 24 + slot) below this; kNoSlot for none.
    static constexpr int32_t kBagSlots = 96;
    static constexpr uint8_t kNoSlot = 255;
    // The item that stands in the bag slot the dial occupies.
    static constexpr int32_t kDialItemId = 4430;

    // Reads the static prize list, which the dial keeps by ItemID, and builds the window from its
    // layout. True either way: the prize list stands without the window.
    bool Init() override;
    const std::map<int32_t, DialPrize>& GetPrizeList() const { return prizeList_; }

    // How the highlight runs: idle, speeding up, at full speed, slowing down.
    enum DialState : int32_t { DialIdle = 0, DialAccelerating = 1, DialFullSpeed = 2, DialSlowing = 3 };
    // The highlight's slower and faster speeds; it moves every 16 - 2 x speed steps.
    static constexpr int32_t kSlowest = 1;
    static constexpr int32_t kFastest = 7;
    // No ring slot lit: the return slot's frame shows instead.
    static constexpr int32_t kNoHighlight = 16;

    // Why a prize box in the bags did not open on the dial; Opened when the request went out.
    // AnotherBoxOpen: a ring is asked for or stands unspun; Running: a spin is under way.
    enum class BoxOpening { Opened, Running, AnotherBoxOpen, BagsFull, NoKey };
    // A prize box of the bags opened on the dial: its key of the box's kind is looked up and both
    // are locked with their slots remembered, and the server is asked to open it. Refused while
    // another opening is under way at the server: from its request until its prize lands or the
    // server cancels it, or until the dial is closed unspun (the server takes the close before the
    // next opening). A spin goes on at the server after the dial closes, to its prize.
    BoxOpening OpenBox(int32_t bag, int32_t slot);
    // The text key that tells the player why a box of `kind` did not open; null for Opened.
    static const char* RefusalKey(BoxOpening refusal, int32_t kind);
    // One interface step of the spin while it runs.
    void UpdatePerStep() override;
    // The spin stopped by hand: the winning slot stays lit and the claim goes out.
    void Stop();
    // The adds left, 0 to 2 (anything else counts as 0), shown on the add button.
    void SetAdds(int32_t adds);
    // The window at rest and hidden: no ring slot lit, the return slot's frame lit, only the
    // spin button usable.
    void ResetSlots();
    // Another box of the same item from the bags, opened from the window: its key of the box's
    // kind is looked up and both are locked; without room, box or key the chat says why.
    bool SendRun();
    // An add item of the bags buys one more spin; without room, item or adds the chat says why.
    bool SendAddItem();
    // The player asks for a spin.
    bool Spin();
    // The dial closed: a running spin is claimed, an unspun ring (or one asked for) given back;
    // the box, the key and the add items it holds are free again, the bags show them so, and the
    // spin is forgotten. The server's answers still to come for a ring given back (the ring, the
    // cancel) are that opening's alone: they fill its ring's bag slot and touch nothing else.
    void Close();

    // The bags window opened a dial item: its id and dial kind, its bag slot and the key's.
    void RecordBox(int32_t itemId, int32_t kind, uint8_t boxSlot, uint8_t keySlot);
    // The server's prizes: the descriptions become the prize records, two adds when an add item
    // is named, the dial item takes the dial slot, and the window shows. The ring of an opening
    // the player closed before it came only takes its bag slot.
    void Start(int32_t addItemId, const std::array<ItemData, kPrizes>& prizes, uint8_t dialSlot);
    // The spin's outcome (winning slot 0 to 15; another is logged and refused): the dial slot
    // is taken first when none is remembered, and the highlight starts to run.
    bool PutItem(int32_t winningSlot, uint8_t dialSlot);
    // The won prize goes into the dial slot and the box's opening is over: what the dial locked
    // is free again and the dial may spin again.
    void TakeBackItem();
    // Cancelled: the box, the key and the add items are free again and the return item takes the
    // dial slot. The cancel that answers a close gives the return item to the closed opening's
    // ring slot and leaves the opening under way as it is.
    void ReturnItem();
    // The server takes `count` units of a bag item that is free or held by the dial: false when
    // the bag is not owned, the position lies outside it, the item is in another state, the
    // count is below 1 or more than the stack. Emptied at 0, free otherwise.
    bool ConsumeBagItem(int32_t bag, int32_t slot, int32_t count);
    // Sends the claim of the stopped spin and keeps its bytes.
    bool SendClaim();
    // Sends the kept claim again, unchanged; false when none was sent.
    bool ResendLastClaim();

    const ItemRecord& GetPrize(int32_t index) const { return prizes_[static_cast<size_t>(index)]; }
    int32_t GetAddItemId() const { return addItemId_; }
    int32_t GetBoxKind() const { return boxKind_; }
    int32_t GetAddsLeft() const { return addsLeft_; }
    uint8_t GetDialSlot() const { return dialSlot_; }
    int32_t GetWinningSlot() const { return winningSlot_; }
    const ItemRecord* GetWonPrize() const { return wonPrize_; }
    bool IsRunning() const { return running_; }
    int32_t GetRunNum() const { return runNum_; }
    int32_t GetSpeed() const { return iv_; }
    int32_t GetDialState() const { return dialState_; }
    int32_t GetHighlight() const { return highlight_; }
    bool IsLit(int32_t slot) const { return litSlots_.count(slot) != 0; }
    uint8_t GetBoxSlot() const { return boxSlot_; }
    uint8_t GetKeySlot() const { return keySlot_; }

private:
    friend class GameWindowOf<CDialUI>;
    CDialUI() = default;

    // The elements of one ring (or return) slot.
    struct SlotElements {
        UI::ElementRef<UI::IGUIElement> cell;
        UI::ElementRef<UI::IGUIElement> icon;
        UI::ElementRef<UI::IGUIElement> lit;
    };

    // Notifications only: prize tooltips, the buttons and the window's moves. Never handled, so
    // that the windows after it hear the same notice.
    void AnswerNotices();
    void ShowPrizeTooltip(int32_t slot, const UI::IGUIElement* at) const;
    // The prizes' icons and counts on the slots.
    void ShowPrizes();
    void SetLit(int32_t slot, bool lit);
    static void SetUsable(const UI::ElementRef<UI::IGUIElement>& button, bool usable);
    // The main player's record at a flat bag slot of an owned bag; null otherwise.
    static ItemRecord* BagRecord(int32_t flatSlot);
    // The dial item into a flat bag slot, when the tables know it.
    static void PlaceDialItem(uint8_t flatSlot);
    // The ring's 17 prize records from the server's descriptions.
    void FillPrizes(const std::array<ItemData, kPrizes>& prizes);
    // The next ring slot lit; the one left goes out unless it was won.
    void AdvanceHighlight();
    bool SendOperation(uint8_t operation);
    // The box, the key and the add items each return to free, whichever is remembered, and the
    // add items are forgotten.
    void ReleaseLocks();

    UI::ElementRef<UI::IGUIElement> spinButton_;
    UI::ElementRef<UI::IGUIElement> closeButton_;
    UI::ElementRef<UI::IGUIElement> addButton_;
    UI::ElementRef<UI::IGUIElement> stopButton_;
    UI::ElementRef<UI::IGUIElement> againButton_;
    std::array<SlotElements, kPrizes> slots_;
    // The add button's text as the layout has it; the adds left follow it.
    std::wstring addText_;

    std::map<int32_t, DialPrize> prizeList_;
    std::array<ItemRecord, kPrizes> prizes_{};
    int32_t addItemId_ = -1;
    int32_t addsLeft_ = 2;
    int32_t boxItemId_ = 0;
    int32_t boxKind_ = -1;
    uint8_t boxSlot_ = kNoSlot;
    uint8_t keySlot_ = kNoSlot;
    uint8_t dialSlot_ = kNoSlot;
    // The bag slots of the add items held for the spins bought, until the dial lets them go.
    std::vector<uint8_t> addSlots_;
    int32_t winningSlot_ = 0;
    const ItemRecord* wonPrize_ = nullptr;
    bool running_ = false;
    int32_t runNum_ = 0;
    int32_t iv_ = kSlowest;
    int32_t dialState_ = DialIdle;
    int32_t highlight_ = kNoHighlight;
    std::set<int32_t> litSlots_;
    // What the server holds of the opening under way, as far as the requests and answers go.
    enum class Stage {
        None,        // no opening: none asked for, its prize landed or the server cancelled it
        RingAsked,   // an opening or an add asked for; the ring not yet come
        RingStands,  // the ring stands unspun
        Spinning,    // a spin asked for, until its prize lands
    };
    Stage stage_ = Stage::None;
    // An opening closed unspun whose answers are still to come: the server sends its ring when
    // the close overtook it, and the cancel that answers the close.
    struct GivenBack {
        bool ringOwed = false;
        uint8_t ringSlot = kNoSlot;
    };
    // Oldest first: the server answers in the order it was asked.
    std::deque<GivenBack> givenBack_;
    std::optional<MsgGoldBox> lastClaim_;
};
