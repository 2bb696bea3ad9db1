#pragma once
#include <cstdint>
#include <string_view>

// What the target window's menu asks of the server about the player it shows, sent as the main
// player (protocol/target_requests.h holds the records). Each answers whether the request went out;
// none is sent without a main player.
bool SendTeamInfoQuery(std::string_view name, uint8_t asker = 1);
bool SendTradeAsk(uint32_t targetId, std::string_view targetName);
// The trade window's lock (2) or cancel (4) of the trade with that partner.
bool SendTradeOperation(uint32_t partnerId, std::string_view partnerName, uint32_t operation);
bool SendTargetInfoRequest(std::string_view name);
