#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "windows/game_window_base.h"
#include "windows/mall_records.h"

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

    std::vector<std::vector<Good>> catalogue_;
    int32_t selectedPage_ = -1;
    int32_t selectedIndex_ = -1;
    bool requested_ = false;
    std::wstring balanceText_;
    std::string localAddress_;
};
