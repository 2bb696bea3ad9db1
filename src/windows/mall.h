#pragma once
#include <cstdint>
#include <vector>

#include "windows/game_window_base.h"
#include "windows/mall_records.h"

// The item mall window. Its layout, drawing and behaviour come with the window's own work; until then it
// holds only what the game screen calls on it, and keeps what the server's answers hand it.
class CMall : public GameWindowOf<CMall> {
public:
    // The most categories a mall has and the most goods of one category.
    static constexpr int32_t kCategories = 7;
    static constexpr int32_t kPageGoods = 16;

    // One category page as the server sent it.
    struct Page {
        int32_t category = -1;
        int32_t categoryCount = 0;
        std::vector<MallItemRecord> goods;
    };
    // A purchase the server granted.
    struct Purchase {
        int32_t category = -1;
        int32_t index = -1;
        int32_t count = 0;
    };

    // Shows the main player's bijou.
    void RefreshBalance() {}
    // A category page of the item mall (category 0 to 6, at most 16 goods).
    void OnItemPage(int32_t category, int32_t categoryCount, const MallItemRecord* goods, int32_t count) {
        lastItemPage = Page{category, categoryCount, {goods, goods + count}};
    }
    // The same for the association mall.
    void OnAssociationPage(int32_t category, int32_t categoryCount, const MallItemRecord* goods,
                           int32_t count) {
        lastAssociationPage = Page{category, categoryCount, {goods, goods + count}};
    }
    // A purchase of the item mall granted: the good of a category's index, `count` of it.
    void OnBought(int32_t category, int32_t index, int32_t count) {
        lastBought = Purchase{category, index, count};
    }
    // A purchase of the association mall granted.
    void OnAssociationBought(int32_t index) { lastAssociationBought = Purchase{-1, index, 0}; }
    void SetAssociationDiscounts(const AssociationDiscount* records, int32_t count) {
        discounts.assign(records, records + count);
    }

    Page lastItemPage;
    Page lastAssociationPage;
    Purchase lastBought;
    Purchase lastAssociationBought;
    std::vector<AssociationDiscount> discounts;

private:
    friend class GameWindowOf<CMall>;
    CMall() = default;
};
