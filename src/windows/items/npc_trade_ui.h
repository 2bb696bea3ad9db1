#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "windows/services/npc_dialogue_bond.h"
#include "world/object_ref.h"
#include "world/world_events.h"

class CNPC;
struct ItemRecord;

namespace UI {
class GUITabBar;
}

// The NPC shop: up to four tab pages of the goods the NPC sells, each priced in one to three
// currencies. A right click on a good checks the balances and the bags' room and asks the
// server; only the server's grant charges the price, with one notice per currency.
class NPCTradeUI : public GameWindowOf<NPCTradeUI> {
public:
    static constexpr int32_t kWindow = 171000;
    static constexpr int32_t kTabBar = 171001;
    static constexpr int32_t kFirstCell = 171100;
    static constexpr int32_t kPageStride = 100;
    static constexpr int32_t kPages = 4;
    static constexpr int32_t kCells = 45;
    // Currency kinds of a good's prices.
    static constexpr uint8_t kBindingGold = 1;
    static constexpr uint8_t kMoney = 2;
    static constexpr uint8_t kBijou = 3;

    struct Purchase {
        int32_t index = -1;
        int32_t page = -1;
    };
    // A good's place from a cell id; page -1 for an id outside the cells.
    static Purchase CellOf(int32_t id);

    // "/UI/XML/NpcTrade.xml": the window hidden and closed by Esc, every cell's picture a little
    // see-through.
    bool Init() override;
    // The window's top-left corner to (x, y), its size kept.
    void MoveTo(float x, float y);
    // Every tab's title and picture and every cell's icon and count emptied.
    void Clear();
    // Shows the NPC's goods and remembers the NPC.
    void Fill(const CNPC& npc);
    int32_t GetFilledNpc() const { return npc_.id; }
    int32_t GetFilledPages() const { return filledPages_; }
    int32_t GetFillCount() const { return fills_; }

    // Whether every balance the good at (page, index) is priced in covers price × count; a short
    // one posts its notice, a price of an unknown currency fails without one.
    bool CheckMoney(int32_t index, int32_t page);
    // The right click on a good: the checks, then MSG_NPC_SELL; nothing is charged yet. True when
    // the request went out.
    bool Buy(int32_t index, int32_t page);
    // The server granted the good at (page, index) of the shown NPC: each of its prices is
    // charged with a notice. An answer naming no current good charges nothing.
    void OnBought(int32_t index, int32_t page);
    const Purchase& GetLastBought() const { return lastBought_; }

    // The good at (page, index) of the remembered NPC, or null.
    const ItemRecord* GetGood(int32_t index, int32_t page) const;
    // The cell's count text and whether its icon shows (tests and pictures read them).
    std::wstring GetCellText(int32_t page, int32_t index) const;
    bool IsCellIconShown(int32_t page, int32_t index) const;
    std::wstring GetTabText(int32_t page) const;

private:
    friend class GameWindowOf<NPCTradeUI>;
    NPCTradeUI();

    const CNPC* GetNpc() const;
    UI::IGUIElement* Cell(int32_t page, int32_t index) const;
    UI::IGUIElement* TabButton(int32_t page) const;
    void ShowGood(UI::IGUIElement* cell, const ItemRecord& good);
    bool OnCellHovered(UI::IGUIElement* cell);
    // The cells' tooltips and right-click purchases; leaving any element hides the item tooltip.
    void AnswerNotices();

    UI::ElementRef<UI::GUITabBar> tabBar_;
    std::array<UI::ElementRef<UI::IGUIElement>, kPages * kCells> cells_;

    ObjectRef npc_;
    int32_t filledPages_ = 0;
    int32_t fills_ = 0;
    Purchase lastBought_;
    // The goods bought, as the world tells them.
    Subscription items_;
    // The NPC it deals with, whose leaving or distance closes it.
    NpcDialogueBond bond_;
    Subscription died_ =
        WorldEvents().Subscribe<MainPlayerDied>([this](const MainPlayerDied&) { Show(false); });
};
