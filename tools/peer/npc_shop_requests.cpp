/*
 * Turns the raw bytes of three client requests into plain values, or into a reason for refusing
 * them. Each reader runs the shared framing check first, then reads its fields at fixed offsets,
 * and the purchase and sale readers go on to test ranges. The ranges describe the message alone;
 * whether a good really lies at a page and index is for the caller to decide.
 */
#include "peer/npc_shop_requests.h"

#include "peer/item_messages.h"
#include "peer/npc_quest_messages.h"

namespace peer {

namespace {

constexpr size_t kPurchaseSize = 24;
constexpr size_t kSaleSize = 8;
constexpr size_t kIdentifySize = 8;
constexpr int16_t kBags = 4;
constexpr int16_t kBagSlots = 24;

// The size, size field and type every strict read starts with; empty when they hold.
std::string Frame(const ByteReader& request, const char* name, size_t size, uint16_t type) {
    const std::string bytes = std::to_string(size);
    // The real length comes first, so the size field and the type are read only from a message of
    // the full length.
    if (request.Size() != size)
        return std::string(name) + " is " + std::to_string(request.Size()) + " bytes, not " + bytes;
    if (request.SizeField() != size) return std::string(name) + "'s size field is not " + bytes;
    if (request.Type() != type) return std::string("not ") + name;
    return {};
}

template <class T>
std::optional<T> Refuse(std::string* fault, const std::string& why) {
    // A caller may pass null when it needs no reason. On success `fault` is left untouched.
    if (fault != nullptr) *fault = why;
    return std::nullopt;
}

}  // namespace

std::optional<NpcPurchase> ReadNpcPurchase(const ByteReader& request, std::string* fault) {
    const std::string framing = Frame(request, "MSG_NPC_SELL", kPurchaseSize, kMsgNpcSell);
    if (!framing.empty()) return Refuse<NpcPurchase>(fault, framing);
    NpcPurchase purchase{request.I32(4), request.I32(8), request.I32(12), request.I32(16), request.I32(20)};
    if (purchase.page < 0 || purchase.page > 3)
        return Refuse<NpcPurchase>(fault, "page " + std::to_string(purchase.page));
    if (purchase.index < 0 || purchase.index > 31)
        return Refuse<NpcPurchase>(fault, "index " + std::to_string(purchase.index));
    // The NPC and item id pass as read; the scenario compares them with its goods.
    if (purchase.count < 1) return Refuse<NpcPurchase>(fault, "count " + std::to_string(purchase.count));
    return purchase;
}

std::optional<BagSale> ReadBagSale(const ByteReader& request, std::string* fault) {
    const std::string framing = Frame(request, "MSG_SELL", kSaleSize, kMsgSell);
    if (!framing.empty()) return Refuse<BagSale>(fault, framing);
    // Read unsigned, then cast: 0xFFFF becomes -1 and fails the lower bound below.
    const BagSale sale{static_cast<int16_t>(request.U16(4)), static_cast<int16_t>(request.U16(6))};
    if (sale.bag < 0 || sale.bag >= kBags || sale.slot < 0 || sale.slot >= kBagSlots)
        return Refuse<BagSale>(fault,
                               "bag " + std::to_string(sale.bag) + " slot " + std::to_string(sale.slot));
    return sale;
}

bool ReadIdentifyDesig(const ByteReader& request, std::string* fault) {
    std::string why = Frame(request, "_MSG_IDENTIFY_DESIG", kIdentifySize, kMsgIdentifyDesigRequest);
    // Tested only when the framing held, so the first fault found is the one reported.
    if (why.empty() && request.U32(4) != 0) why = "_MSG_IDENTIFY_DESIG's bytes 4 to 7 are not zero";
    if (why.empty()) return true;
    if (fault != nullptr) *fault = why;
    return false;
}

}  // namespace peer
