#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "ui/element_ref.h"
#include "windows/game_window_base.h"
#include "windows/mall_records.h"

namespace UI {
class GUICheckBox;
class GUIListBox;
class GUITabBar;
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
    // A purchase of the association mall granted.
    struct Purchase {
        int32_t category = -1;
        int32_t index = -1;
        int32_t count = 0;
    };
    // One category page of the association mall as the server sent it.
    struct Page {
        int32_t category = -1;
        int32_t categoryCount = 0;
        std::vector<MallItemRecord> goods;
    };

    // The item mall's window: seven pages of 20 cells, each cell with its tag, discount, price and
    // discounted price texts, the bijou balance and the buy and payment buttons.
    static constexpr int32_t kWindow = 290000;
    static constexpr int32_t kBuyButton = 290001;
    static constexpr int32_t kPayButton = 290002;
    static constexpr int32_t kAssociationPayButton = 290004;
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
    bool OnEvent(UI::GUIEvent* event) override;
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
    // The same for the association mall.
    void OnAssociationPage(int32_t category, int32_t categoryCount, const MallItemRecord* goods,
                           int32_t count) {
        lastAssociationPage = Page{category, categoryCount, {goods, goods + count}};
    }
    // A purchase granted: the good goes into the bags and its prices are charged. An answer naming
    // no good of the catalogue changes nothing.
    void OnBought(int32_t page, int32_t index, int32_t count);
    // A purchase of the association mall granted.
    void OnAssociationBought(int32_t index) { lastAssociationBought = Purchase{-1, index, 0}; }
    void SetAssociationDiscounts(const AssociationDiscount* records, int32_t count) {
        discounts.assign(records, records + count);
    }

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

    Page lastAssociationPage;
    Purchase lastAssociationBought;
    std::vector<AssociationDiscount> discounts;

private:
    friend class GameWindowOf<CMall>;
    CMall() = default;

    void Charge(int32_t page, int32_t index);

    // The item mall's window.
    static size_t CellSlot(int32_t page, int32_t index) {
        return static_cast<size_t>(page * kPageCells + index);
    }
    UI::GUICheckBox* Cell(int32_t page, int32_t index) const;
    UI::IGUIElement* CellText(int32_t firstId, int32_t page, int32_t index) const;
    UI::IGUIElement* TabButton(int32_t page) const;
    void ShowGood(int32_t page, int32_t index, const Good& good);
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
};
