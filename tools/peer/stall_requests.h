#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/stall_trade_messages.h"

// The client's stall requests, read strictly at their offsets, and the answers the game server
// gives them. A reader answers null with `fault` naming the first broken field.
namespace peer {

// MSG_STALL, 108 bytes: owner 4, flag 8 (0 or 1), the title in UTF-16 at 10 (32 units) and the
// owner's name at 74 (32 bytes); a closing carries neither.
struct StallStateRequest {
    int32_t owner = 0;
    uint8_t open = 0;
    std::string title;  // in the system code page
    std::string ownerName;
};
std::optional<StallStateRequest> ReadStallState(const ByteReader& request, std::string* fault);

// MSG_STALLADDITEM, 40 bytes: sale slot 0-5 at 4, page 0 at 8, bag 0-3 at 12, bag slot 0-23 at
// 16, exactly one of the Money (20) and Bijou (24) prices above 0, 28 zero, -1 at 32 and 36.
std::optional<OwnOffer> ReadStallAddItem(const ByteReader& request, std::string* fault);

// MSG_STALLDELITEM, 12 bytes: sale slot 0-5 at 4, page 0 at 8.
std::optional<int32_t> ReadStallDelItem(const ByteReader& request, std::string* fault);

// MSG_STALLBUYITEM, 96 bytes: seller 4, buyer 8, their names at 12 and 44, 76 zero, the offer's
// key at 80, page 0 at 88, slot 0-5 at 92.
struct StallPurchase {
    int32_t seller = 0;
    int32_t buyer = 0;
    std::string sellerName;
    std::string buyerName;
    std::array<int32_t, 2> serial{};
    int32_t page = 0;
    int32_t slot = 0;
};
std::optional<StallPurchase> ReadStallBuyItem(const ByteReader& request, std::string* fault);

// The game server's answer to a purchase from the scenario Trader's stall of `goods`:
// MSG_STALLBUYITEM for an offer among them under that key; null with `fault` for any other.
std::optional<std::vector<uint8_t>> AnswerStallPurchase(const StallPurchase& purchase,
                                                        const std::vector<StallOffer>& goods,
                                                        std::string* fault);

}  // namespace peer
