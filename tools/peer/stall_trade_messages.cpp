/*
 * Builds the outgoing stall and trade messages, and supplies the Trader's two sets of goods. Most
 * builders open a ByteWriter of fixed size and place each value at its own offset, so the order of
 * the calls does not shape the layout. Three trade messages end in a name and vary in length
 * instead; NamedMessage sizes those before their integers are filled in. The offsets have to stay
 * in step with those the request readers use for the same message.
 */
#include "peer/stall_trade_messages.h"

#include "peer/byte_writer.h"

namespace peer {

namespace {

constexpr size_t kStallSize = 108;
constexpr size_t kStallTitle = 10;
constexpr size_t kTradeNameWidth = 64;

// A message ending with a terminated name from `offset`.
ByteWriter NamedMessage(uint16_t type, size_t offset, const std::string& name) {
    // The name comes last, so it sets the size: a three-letter name at offset 16 gives 16 + 3 + 1
    // = 20 bytes. Fields added by the callers must end before `offset`.
    ByteWriter message(type, offset + name.size() + 1);
    message.Text(offset, name.size() + 1, name);
    return message;
}

}  // namespace

std::vector<uint8_t> StallState(int32_t owner, uint8_t open, const std::string& title) {
    ByteWriter message(kMsgStall, kStallSize);
    // The title may use the whole rest of the message, 108 - 10 = 98 bytes. It goes out as the
    // bytes of the string, not as the UTF-16 units that the request carries.
    message.I32(4, owner).U8(8, open).Text(kStallTitle, kStallSize - kStallTitle, title);
    return message.Take();
}

std::vector<uint8_t> StallAddItem(const OwnOffer& offer) {
    ByteWriter message(kMsgStallAddItem, 40);
    message.I32(4, offer.slot)
        .I32(8, offer.page)
        .I32(12, offer.bag)
        .I32(16, offer.bagSlot)
        .I32(20, offer.money)
        .I32(24, offer.bijou)
        .I32(32, offer.serial[0])
        .I32(36, offer.serial[1]);
    return message.Take();
}

// Four bytes leave no room for a slot, so the answer does not say which offer was removed.
std::vector<uint8_t> StallDelItem() { return ByteWriter(kMsgStallDelItem, 4).Take(); }

std::vector<uint8_t> StallItem(const StallOffer& offer) {
    ByteWriter message(kMsgStallItem, 100);
    message.I32(4, offer.owner)
        .I32(40, offer.serial[0])
        .I32(44, offer.serial[1])
        .I32(48, offer.page)
        .I32(52, offer.slot)
        .I32(56, offer.itemId);
    // Five entries of 4 bytes fill 60 to 79 and end right where the level begins; a longer array
    // would run into it.
    for (size_t i = 0; i < offer.appends.size(); ++i) message.I32(60 + 4 * i, offer.appends[i]);
    message.I32(80, offer.level)
        .I32(84, offer.appendLevel)
        .I32(88, offer.bind)
        .I32(92, offer.money)
        .I32(96, offer.bijou);
    return message.Take();
}

std::vector<StallOffer> TraderStallGoods() {
    StallOffer scroll;
    scroll.owner = 300;
    scroll.serial = {3001, 1};
    scroll.itemId = 4101;
    scroll.money = 40;
    // The copy takes over the owner, page and defaults. It also brings the price of 40, which must
    // be set back to 0 below so that the sword costs bijou alone.
    StallOffer sword = scroll;
    sword.serial = {3002, 1};
    sword.slot = 1;
    sword.itemId = 1001;
    sword.money = 0;
    sword.bijou = 6;
    return {scroll, sword};
}

std::vector<StallOffer> TraderWorldStallGoods() {
    std::vector<StallOffer> goods;
    const struct { int32_t itemId, money; } kGoods[] = {{4101, 40}, {5001, 60}, {1001, 150}};
    for (const auto& [itemId, money] : kGoods) {
        StallOffer offer;
        offer.owner = 300;
        // The slot is the number of goods already in the list, so it must be taken before
        // push_back. The third entry gets slot 2 and serial 3103, and reordering the table changes
        // both for its goods.
        offer.slot = static_cast<int32_t>(goods.size());
        offer.serial = {3101 + offer.slot, 1};
        offer.itemId = itemId;
        offer.money = money;
        goods.push_back(offer);
    }
    return goods;
}

std::vector<uint8_t> StallBuyItem(int32_t seller, int32_t buyer, std::array<int32_t, 2> serial, int32_t page,
                                  int32_t slot) {
    // Has the size of the request, but the two name fields from 12 to 75 are not filled in.
    ByteWriter message(kMsgStallBuyItem, 96);
    message.I32(4, seller).I32(8, buyer).I32(80, serial[0]).I32(84, serial[1]).I32(88, page).I32(92, slot);
    return message.Take();
}

std::vector<uint8_t> TradeState(const TradeSide& first, const TradeSide& second) {
    ByteWriter message(kMsgTrade, 148);
    message.I32(4, first.id)
        .I32(8, second.id)
        .I32(12, first.state)
        .I32(16, second.state)
        .Text(20, kTradeNameWidth, first.name)
        .Text(84, kTradeNameWidth, second.name);
    return message.Take();
}

std::vector<uint8_t> TradeMoney(int32_t player, int32_t money, int32_t bijou, const std::string& name) {
    ByteWriter message = NamedMessage(kMsgTradeMoney, 16, name);
    message.I32(4, player).I32(8, money).I32(12, bijou);
    return message.Take();
}

std::vector<uint8_t> TradeItem(const TradeOfferItem& item) {
    ByteWriter message = NamedMessage(kMsgTradeItem, 44, item.name);
    message.I32(4, item.player).I32(8, item.slot).I32(12, item.itemId);
    // The appends take 16 to 35, so the append level follows directly at 36.
    for (size_t i = 0; i < item.appends.size(); ++i) message.I32(16 + 4 * i, item.appends[i]);
    message.U8(36, item.appendLevel).U8(37, item.level).U8(40, item.count);
    return message.Take();
}

std::vector<uint8_t> TradeRemoveItem(int32_t player, int32_t slot, const std::string& name) {
    ByteWriter message = NamedMessage(kMsgTradeRemoveItem, 12, name);
    message.I32(4, player).I32(8, slot);
    return message.Take();
}

}  // namespace peer
