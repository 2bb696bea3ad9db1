/*
 * Decodes the stall requests and enforces their value ranges, then matches a purchase against a
 * list of goods. Each reader checks the exact size before it touches an offset, because the reads
 * that follow rely on it. Faults are reported one at a time, and a null result means the struct
 * filled so far is thrown away. Nothing is shared between calls.
 */
#include "peer/stall_requests.h"

#include <string>

#include "peer/object_messages.h"
#include "peer/record_io.h"
#include "platform/win/code_page.h"

namespace peer {

namespace {

// Counts the terminator too, so a title has at most 31 units. The field ends at 10 + 2 * 32 = 74,
// where the owner's name starts.
constexpr size_t kTitleUnits = 32;

// Both bounds are inclusive. Passing the same number twice pins the value, as the page checks do
// with 0 and 0.
bool InRange(int32_t value, int32_t low, int32_t high, const char* name, std::string* fault) {
    if (value >= low && value <= high) return true;
    *fault = std::string(name) + " " + std::to_string(value) + " is outside " + std::to_string(low) + " to " +
             std::to_string(high);
    return false;
}

}  // namespace

std::optional<StallStateRequest> ReadStallState(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 108, fault)) return std::nullopt;
    StallStateRequest state;
    state.owner = request.I32(4);
    state.open = request.U8(8);
    if (state.open > 1) {
        *fault = "flag " + std::to_string(state.open) + " is neither 0 nor 1";
        return std::nullopt;
    }
    // These bytes frame the title and the name (74 + 32 = 106) and must be zero in an opening and
    // a closing alike, so they are tested before the two cases part.
    if (request.U8(9) != 0 || request.U16(106) != 0) {
        *fault = "reserved bytes are not zero";
        return std::nullopt;
    }
    // A closing must have its whole text area zero, and it returns with `title` and `ownerName`
    // still empty.
    if (state.open == 0) {
        if (!ZeroBetween(request, 10, 106, fault)) return std::nullopt;
        return state;
    }
    std::u16string units;
    // Stops at the first zero unit or after 32 units, so a count of 32 below means that no
    // terminator was found.
    for (size_t i = 0; i < kTitleUnits && request.U16(10 + 2 * i) != 0; ++i)
        units += char16_t(request.U16(10 + 2 * i));
    if (units.size() == kTitleUnits) {
        *fault = "title has no terminator";
        return std::nullopt;
    }
    // Starts at the terminator itself, so nothing may hide behind the title: with 5 units, bytes
    // 20 to 73 must be zero.
    if (!ZeroBetween(request, 10 + 2 * units.size(), 74, fault)) return std::nullopt;
    state.title = platform::WideToAnsiText(platform::Utf16LeToWide(units.data(), units.size()));
    const auto* bytes = reinterpret_cast<const char*>(request.Bytes().data());
    if (!ReadField(bytes + 74, 32, "owner name", &state.ownerName, fault)) return std::nullopt;
    return state;
}

std::optional<OwnOffer> ReadStallAddItem(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 40, fault)) return std::nullopt;
    OwnOffer offer;
    offer.slot = request.I32(4);
    offer.page = request.I32(8);
    offer.bag = request.I32(12);
    offer.bagSlot = request.I32(16);
    offer.money = request.I32(20);
    offer.bijou = request.I32(24);
    if (!InRange(offer.slot, 0, 5, "slot", fault) || !InRange(offer.page, 0, 0, "page", fault) ||
        !InRange(offer.bag, 0, 3, "bag", fault) || !InRange(offer.bagSlot, 0, 23, "bag slot", fault))
        return std::nullopt;
    // The comparison refuses both prices set and neither set: 40 and 0 pass, 0 and 0 or 40 and 6
    // do not. The tests for negatives are needed beside it, since -1 and 6 would pass the
    // comparison.
    if (offer.money < 0 || offer.bijou < 0 || (offer.money > 0) == (offer.bijou > 0)) {
        *fault = "prices " + std::to_string(offer.money) + " and " + std::to_string(offer.bijou) +
                 " are not one price above 0";
        return std::nullopt;
    }
    if (!ZeroBetween(request, 28, 32, fault)) return std::nullopt;
    // In the answer this pair of integers holds the serial. The client cannot name one itself, so
    // anything but -1 is refused.
    if (request.I32(32) != -1 || request.I32(36) != -1) {
        *fault = "bytes 32 to 39 are not -1 -1";
        return std::nullopt;
    }
    return offer;
}

// The page has to be 0 and is not returned, so the slot alone identifies the offer.
std::optional<int32_t> ReadStallDelItem(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 12, fault)) return std::nullopt;
    const int32_t slot = request.I32(4);
    if (!InRange(slot, 0, 5, "slot", fault) || !InRange(request.I32(8), 0, 0, "page", fault))
        return std::nullopt;
    return slot;
}

std::optional<StallPurchase> ReadStallBuyItem(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 96, fault)) return std::nullopt;
    StallPurchase purchase;
    purchase.seller = request.I32(4);
    purchase.buyer = request.I32(8);
    const auto* bytes = reinterpret_cast<const char*>(request.Bytes().data());
    if (!ReadField(bytes + 12, 32, "seller name", &purchase.sellerName, fault) ||
        !ReadField(bytes + 44, 32, "buyer name", &purchase.buyerName, fault) ||
        !ZeroBetween(request, 76, 80, fault))
        return std::nullopt;
    purchase.serial = {request.I32(80), request.I32(84)};
    purchase.page = request.I32(88);
    purchase.slot = request.I32(92);
    if (!InRange(purchase.page, 0, 0, "page", fault) || !InRange(purchase.slot, 0, 5, "slot", fault))
        return std::nullopt;
    return purchase;
}

// The seller is checked first, so a wrong seller is reported even if the slot is wrong too. Buyer
// and names are not compared with anything; the buyer's id is just copied into the answer.
std::optional<std::vector<uint8_t>> AnswerStallPurchase(const StallPurchase& purchase,
                                                        const std::vector<StallOffer>& goods,
                                                        std::string* fault) {
    if (purchase.seller != static_cast<int32_t>(kScenarioPlayerId)) {
        *fault = "seller " + std::to_string(purchase.seller) + " keeps no stall";
        return std::nullopt;
    }
    for (const StallOffer& offer : goods) {
        // Page, slot and both halves of the serial must agree. The serial catches a client that
        // asks for a slot whose offer is no longer the one it saw.
        if (offer.page == purchase.page && offer.slot == purchase.slot && offer.serial == purchase.serial)
            return StallBuyItem(purchase.seller, purchase.buyer, purchase.serial, purchase.page,
                                purchase.slot);
    }
    *fault = "no offer at slot " + std::to_string(purchase.slot) + " under that key";
    return std::nullopt;
}

}  // namespace peer
