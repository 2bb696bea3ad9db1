#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "ui/element_ref.h"
#include "windows/items/mall_records.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

namespace UI {
class GUICheckBox;
class GUIListBox;
class GUIListItem;
class GUITabBar;
class GUIText;
}  // namespace UI

// The item mall: up to seven categories of goods the server sends on request, each on a page of
// the window, bought with bijou or money. Nothing is charged before the server grants a purchase.
class CMall : public GameWindowOf<CMall> {
public:
    // The most categories a mall has, the most goods one message brings and the cells of a page.
    static constexpr int32_t kCategories = 7;
    static constexpr int32_t kPageGoods = 16;
    static constexpr int32_t kPageCells = 20;
    // Price kinds of a good.
    static constexpr uint8_t kBindingGold = 1;
    static constexpr uint8_t kMoney = 2;
    static constexpr uint8_t kBijou = 3;
    // A discount of this or more charges the full price.
    static constexpr int32_t kNoDiscount = 100;
    // The longest payment address a browser is handed; a longer one is refused, never cut.
    static constexpr size_t kMaxPaymentAddress = 511;

    // One good of the catalogue: the item and what the mall says of it.
    struct Good {
        ItemRecord item;
        MallItemRecord record;
    };
    // The three price lines of a good's cell.
    struct PriceLines {
        std::wstring promotion;
        std::wstring price;
        std::wstring newPrice;
    };

    // The item mall's window: seven pages of 20 cells, each cell with its tag, discount, price and
    // discounted price texts, the bijou balance and the buy and payment buttons.
    static constexpr int32_t kWindow = 290000;
    static constexpr int32_t kBuyButton = 290001;
    static constexpr int32_t kPayButton = 290002;
    static constexpr int32_t kFirstCell = 290100;
    static constexpr int32_t kPageStride = 100;
    static constexpr int32_t kFirstTag = 291100;
    static constexpr int32_t kFirstPromotion = 292100;
    static constexpr int32_t kFirstPrice = 293100;
    static constexpr int32_t kFirstNewPrice = 294100;
    // A cell's place in the window; page -1 for an id outside the cells.
    struct CellPlace {
        int32_t page = -1;
        int32_t index = -1;
    };
    static CellPlace CellOf(int32_t id);

    // "/UI/XML/MallUIConfig.xml": the window hidden on its first page, every cell answering here.
    bool Init() override;
    // Every tab title and cell emptied and the choice forgotten.
    void ClearList();
    // The catalogue into the pages: titles, icons, counts, tags and price lines.
    void FillList();
    // What the window shows (tests and pictures read them).
    std::wstring GetTabText(int32_t page) const;
    std::wstring GetCellText(int32_t page, int32_t index) const;
    bool IsCellIconShown(int32_t page, int32_t index) const;
    bool IsCellTicked(int32_t page, int32_t index) const;
    // The text of one of a cell's four texts, by the first id of its table.
    std::wstring GetCellLine(int32_t firstId, int32_t page, int32_t index) const;

    // The first call asks the server for the catalogue; later ones show or hide the window.
    void Toggle();
    // Shows the main player's bijou.
    void RefreshBalance();
    // A category page of the item mall. Pages come in order from category 0, which starts the
    // catalogue anew; a page out of order or beyond the seventh is logged and dropped. The last
    // page opens the window.
    void OnItemPage(int32_t category, int32_t categoryCount, const MallItemRecord* goods, int32_t count);
    // A purchase granted: the good goes into the bags and its prices are charged. An answer naming
    // no good of the catalogue changes nothing.
    void OnBought(int32_t page, int32_t index, int32_t count);

    // The selected good bought: it asks the server once the money and the bags' room suffice.
    bool Buy();
    // Whether the player can pay every price of the good; a shortfall posts its notice.
    bool CheckMoney(int32_t page, int32_t index) const;
    // Ticks the good's cell alone and remembers it as the selection.
    void SelectCell(int32_t page, int32_t index);
    // Opens the payment page for the account and server; false when nothing opened.
    bool OpenPaymentPage();

    // The good at that place, or null.
    const Good* FindGood(int32_t page, int32_t index) const;
    const std::vector<std::vector<Good>>& GetCatalogue() const { return catalogue_; }
    bool IsCatalogueRequested() const { return requested_; }
    int32_t GetSelectedPage() const { return selectedPage_; }
    int32_t GetSelectedIndex() const { return selectedIndex_; }
    const std::wstring& GetBalanceText() const { return balanceText_; }

    // A good's tags, each in its own colour: "HOT" red, " NEW" green.
    static std::wstring TagText(const MallItemRecord& record);
    // What a cell shows of a good's prices.
    static PriceLines MakePriceLines(const MallItemRecord& record);
    // The bijou a bijou price charges: the discounted unit price times the count, in 64 bits.
    static int64_t ChargedBijou(int32_t unitPrice, int32_t discount, int32_t count);
    // The payment page's address, or nothing when it would be longer than a browser is handed.
    static std::optional<std::string> MakePaymentAddress(const std::string& host,
                                                         const std::string& timeStamp,
                                                         const std::string& account,
                                                         const std::string& address, int32_t serverKey,
                                                         int32_t serverId);
    // The local time as fourteen digits, year to second.
    static std::string TimeStamp();

    // The association mall: the guild window's mall page, whose goods come in one list and whose
    // cells are made at run time, four to a row.
    static constexpr int32_t kFirstMarketCell = 300100;
    static constexpr int32_t kMarketColumns = 4;
    // What the server says of one association discount key; kept, read by nothing yet.
    struct DiscountValues {
        uint8_t key = 0;
        int32_t first = 0;
        int32_t second = 0;
    };
    // The elements of one market cell, all children of its row.
    struct MarketCell {
        UI::ElementRef<UI::GUICheckBox> box;
        UI::ElementRef<UI::GUIText> tags;
        UI::ElementRef<UI::GUIText> price;
        UI::ElementRef<UI::GUIText> tagPicture;
        UI::ElementRef<UI::GUIText> pricePicture;
    };

    // Finds the guild window's mall page and readies it; false when the page is missing, which
    // leaves the item mall as it is.
    bool InitAssociationPage();
    // Asks the server for the guild goods the first time only.
    void RequestAssociationItems();
    // A page of the guild goods, with the item mall's checks: pages count in order from category
    // 0, which starts the list anew. The last page builds the cells.
    void OnAssociationPage(int32_t category, int32_t categoryCount, const MallItemRecord* goods,
                           int32_t count);
    // The guild goods as one list, as if the pages had brought them all, and the market built for
    // them; the choice goes. Unlike the pages it takes any number of goods.
    void SetAssociationGoods(const std::vector<MallItemRecord>& records);
    // Makes the page's cells anew for the current goods, then fills them.
    void BuildMarket();
    // Shows each good in its cell: count, icon, tags and price line.
    void FillAssociationList();
    // Ticks the good's cell alone and remembers it as the selection.
    void SelectAssociationCell(int32_t index);
    // Whether the player can pay every price of the good; a shortfall posts its notice.
    bool CheckAssociationMoney(int32_t index) const;
    // The selected guild good bought: it asks the server once the money and the bags' room suffice.
    bool BuyAssociationGood();
    // A purchase granted: the good goes into the bags and its prices are charged. An answer naming
    // no current good changes nothing.
    void OnAssociationBought(int32_t index);
    void SetAssociationDiscounts(const AssociationDiscount* records, int32_t count);
    // The page's answers to the player: tooltips, ticks, the buy and pay buttons, given before
    // the item mall's event table. False for anything else, which the item mall answers.
    bool OnAssociationEvent(UI::GUIEvent* event);

    const std::vector<Good>& GetAssociationGoods() const { return associationGoods_; }
    int32_t GetAssociationSelected() const { return associationSelected_; }
    bool IsAssociationRequested() const { return associationRequested_; }
    const std::map<uint8_t, DiscountValues>& GetAssociationDiscounts() const { return associationDiscounts_; }
    const std::vector<MarketCell>& GetMarketCells() const { return marketCells_; }

private:
    friend class GameWindowOf<CMall>;
    CMall();

    void Charge(int32_t page, int32_t index);
    // What both malls share of a purchase: the money test, the goods into the bags, the charge.
    static Good MakeGood(const MallItemRecord& record);
    static bool CanPay(const Good& good);
    // Whether the bags take the good's count; a shortfall posts its notice.
    static bool HasRoomFor(const Good& good);
    static void Deliver(const Good& good, int32_t count);
    static void ChargeGood(const Good& good);

    const Good* FindAssociationGood(int32_t index) const;
    void ChargeAssociation(int32_t index);
    void ShowAssociationBalance();
    // A row of four cells in the list, with ids from `firstId` on.
    void AddMarketRow(UI::GUIListItem* row, int32_t firstId);

    // The item mall's window.
    bool InitItemMall();
    static size_t CellSlot(int32_t page, int32_t index) {
        return static_cast<size_t>(page * kPageCells + index);
    }
    UI::GUICheckBox* Cell(int32_t page, int32_t index) const;
    UI::IGUIElement* CellText(int32_t firstId, int32_t page, int32_t index) const;
    UI::IGUIElement* TabButton(int32_t page) const;
    void ShowGood(int32_t page, int32_t index, const Good& good);
    // Binds the item mall's cells, its buttons and its frame's moves.
    void AnswerNotices();
    bool OnCellHovered(UI::IGUIElement* cell, const CellPlace& at);
    bool OnCellChecked(UI::GUICheckBox* cell, const CellPlace& at);

    static constexpr size_t kCells = static_cast<size_t>(kCategories * kPageCells);
    UI::ElementRef<UI::GUITabBar> tabBar_;
    std::array<UI::ElementRef<UI::GUIListBox>, kCategories> lists_;
    std::array<UI::ElementRef<UI::GUICheckBox>, kCells> cells_;
    std::array<UI::ElementRef<UI::IGUIElement>, kCells> tags_;
    std::array<UI::ElementRef<UI::IGUIElement>, kCells> promotions_;
    std::array<UI::ElementRef<UI::IGUIElement>, kCells> prices_;
    std::array<UI::ElementRef<UI::IGUIElement>, kCells> newPrices_;
    UI::ElementRef<UI::IGUIElement> balance_;
    UI::ElementRef<UI::IGUIElement> buyButton_;
    UI::ElementRef<UI::IGUIElement> payButton_;

    std::vector<std::vector<Good>> catalogue_;
    int32_t selectedPage_ = -1;
    int32_t selectedIndex_ = -1;
    bool requested_ = false;
    std::wstring balanceText_;
    std::string localAddress_;

    std::vector<Good> associationGoods_;
    int32_t associationPages_ = 0;
    int32_t associationSelected_ = -1;
    bool associationRequested_ = false;
    std::map<uint8_t, DiscountValues> associationDiscounts_;
    std::vector<MarketCell> marketCells_;
    UI::ElementRef<UI::IGUIElement> guildWindow_;
    UI::ElementRef<UI::GUITabBar> guildTabs_;
    UI::ElementRef<UI::IGUIElement> associationPage_;
    UI::ElementRef<UI::IGUIElement> associationBuy_;
    UI::ElementRef<UI::IGUIElement> associationPay_;
    UI::ElementRef<UI::GUIListBox> associationList_;
    UI::ElementRef<UI::GUIText> associationBalance_;
    UI::ElementRef<UI::IGUIElement> associationBalanceFrame_;
    UI::ElementRef<UI::IGUIElement> associationThumb_;
    Subscription money_ =
        WorldEvents().Subscribe<MoneyChanged>([this](const MoneyChanged&) { RefreshBalance(); });
};
