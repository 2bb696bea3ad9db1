/*
 * Passes the server's mall messages on to the mall window: pages of goods, finished purchases and
 * discounts. Counts and lengths are checked before anything is copied into the fixed arrays, and a
 * message that fails is logged and dropped whole. The mall may be absent, in which case the data
 * is let go; after an accepted purchase the bags are refreshed all the same. The arrays handed
 * over live on the handler's stack and are valid only until it returns.
 */
#include "handlers/mall_cases.h"

#include <cstddef>
#include <cstdint>

#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/module_request.h"
#include "windows/items/mall.h"
#include "windows/items/mall_records.h"
#include "world/world_events.h"

namespace {

constexpr size_t kMallGoods = 8;
constexpr size_t kDiscounts = 8;
// The discounts the association mall keeps at most: the count is one byte.
constexpr int32_t kMaxDiscounts = 255;

// A mall page's category and goods, when they lie within the mall and the message.
struct MallPage {
    int32_t category = 0;
    int32_t categoryCount = 0;
    int32_t count = 0;
    // Room for exactly one full page; ReadMallPage refuses a larger count before it copies.
    MallItemRecord goods[CMall::kPageGoods];
};

bool ReadMallPage(const MessageReader& m, const char* name, MallPage& page) {
    page.category = m.U8(4);
    page.categoryCount = m.U8(5);
    page.count = m.U8(6);
    // The count is limited here because it decides how many bytes go into goods: a byte can claim
    // up to 255, more than the page may hold. The fields come from unsigned bytes, so no test for
    // negatives is needed.
    if (page.category >= CMall::kCategories || page.count > CMall::kPageGoods) {
        LogPrint("%s: category %d with %d goods; the mall holds 0 to %d of at most %d; dropped", name,
                 page.category, page.count, CMall::kCategories - 1, CMall::kPageGoods);
        return false;
    }
    const size_t length = static_cast<size_t>(page.count) * sizeof(MallItemRecord);
    // The length is checked against the message before the copy, so a page is taken with all its
    // claimed goods or not at all. Goods past the count are not filled from the message, and
    // readers must stop at count.
    if (!m.Has(kMallGoods, length)) {
        LogPrint("%s: %d goods claimed, %zu bytes hold fewer; dropped", name, page.count, m.Size());
        return false;
    }
    m.Bytes(kMallGoods, length, page.goods);
    return true;
}

void RefreshBagsAfterPurchase() { WorldEvents().Raise(BagsChanged{}); }

}  // namespace

void OnMallItemData(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_MALL_ITEMDATA");
    MallPage page;
    if (!ReadMallPage(m, "MSG_MALL_ITEMDATA", page)) return;
    if (CMall* mall = CMall::Find())
        mall->OnItemPage(page.category, page.categoryCount, page.goods, page.count);
}

void OnAssociationItemData(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_ASSOCIATION_ITEMDATA");
    MallPage page;
    if (!ReadMallPage(m, "MSG_ASSOCIATION_ITEMDATA", page)) return;
    if (CMall* mall = CMall::Find())
        mall->OnAssociationPage(page.category, page.categoryCount, page.goods, page.count);
}

void OnMallSell(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t category = m.I32(4);
    const int32_t index = m.I32(8);
    const int32_t count = m.I32(12);
    LogPrint("MSG_MALL_SELL INDEX=%d NUM=%d COUNT=%d", category, index, count);
    if (g_nCurModuleID != MODULE_MAIN) return;
    // These fields are signed words, so both ends are tested. The category and index must lie
    // within the mall's pages, and a purchase of fewer than one unit is refused.
    if (category < 0 || category >= CMall::kCategories || index < 0 || index >= CMall::kPageGoods ||
        count < 1) {
        LogPrint("MSG_MALL_SELL: good %d of category %d, %d of it, is outside the mall; dropped", index,
                 category, count);
        return;
    }
    if (CMall* mall = CMall::Find()) mall->OnBought(category, index, count);
    // Runs whether or not a mall was found, because the purchase concerns the bags too.
    RefreshBagsAfterPurchase();
}

void OnAssociationSell(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t index = m.I32(8);
    // Category and count are read only for this trace; the association mall is told the index
    // alone.
    LogPrint("MSG_ASSOCIATION_SELL INDEX=%d NUM=%d COUNT=%d", m.I32(4), index, m.I32(12));
    if (g_nCurModuleID != MODULE_MAIN) return;
    if (index < 0) {
        LogPrint("MSG_ASSOCIATION_SELL: good %d is outside the association mall; dropped", index);
        return;
    }
    if (CMall* mall = CMall::Find()) mall->OnAssociationBought(index);
    RefreshBagsAfterPurchase();
}

void OnAssociationDiscount(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_ASSOCIATIONDISCOUNT");
    // The count is one byte, so it cannot exceed the 255 entries of the array below and needs no
    // limit of its own; only the message's length has to be checked.
    const int32_t count = m.U8(4);
    const size_t length = static_cast<size_t>(count) * sizeof(AssociationDiscount);
    if (!m.Has(kDiscounts, length)) {
        LogPrint("MSG_ASSOCIATIONDISCOUNT: %d discounts claimed, %zu bytes hold fewer; dropped", count,
                 m.Size());
        return;
    }
    AssociationDiscount discounts[kMaxDiscounts];
    m.Bytes(kDiscounts, length, discounts);
    // Only the first count entries were filled from the message, so the count must go along with
    // the array. A count of 0 that passes the length check hands over an empty list.
    if (CMall* mall = CMall::Find()) mall->SetAssociationDiscounts(discounts, count);
}
