/*
 * Turns raw client requests into typed records, or into null with the reason in `fault`. Each
 * reader settles the type and exact size first, so that the fixed offsets it reads afterwards lie
 * inside the message, and then goes on to names and values. Checks joined with || stop at the
 * first failure, whose reason is the one reported. Whether an id or a name really belongs to the
 * player is left to the StatusScenario handlers that call these readers.
 */
#include "peer/status_requests.h"

#include "peer/message_ids.h"
#include "peer/record_io.h"
#include "peer/stall_trade_messages.h"
#include "peer/team_messages.h"
#include "peer/title_queue_messages.h"

namespace peer {

namespace {

// There is no bounds check here, so the caller must have matched the message size beforehand. In a
// trade the second name runs from 84 to 84 + 64 = 148, exactly the end. An empty field is refused
// as well as one ReadField rejects.
bool StatusName(const ByteReader& request, size_t offset, size_t width, const char* name, std::string* text,
                std::string* fault) {
    const auto* field = reinterpret_cast<const char*>(request.Bytes().data()) + offset;
    if (!ReadField(field, width, name, text, fault)) return false;
    if (!text->empty()) return true;
    *fault = std::string(name) + " is empty";
    return false;
}

bool StatusValue(const ByteReader& request, size_t offset, int32_t wanted, std::string* fault) {
    if (request.I32(offset) == wanted) return true;
    *fault = "the value at " + std::to_string(offset) + " is " + std::to_string(request.I32(offset)) +
             " instead of " + std::to_string(wanted);
    return false;
}

}  // namespace

std::optional<TeamInfoQuery> ReadTeamInfoQuery(const ByteReader& request, std::string* fault) {
    TeamInfoQuery query;
    if (!ExactTypeAndSize(request, kMsgTeamInfo, 72, fault)) return std::nullopt;
    query.asker = request.U8(4);
    if (query.asker != kTargetWindowAsks && query.asker != kGuildWindowAsks) {
        *fault = "the asker at 4 is " + std::to_string(query.asker) + " instead of 1 or 2";
        return std::nullopt;
    }
    // The name fills bytes 5 to 68, so the padding starts at 69.
    if (!StatusName(request, 5, 64, "name", &query.name, fault) || !ZeroBetween(request, 69, 72, fault))
        return std::nullopt;
    return query;
}

std::optional<TradeRequest> ReadTradeRequest(const ByteReader& request, std::string* fault) {
    TradeRequest read;
    if (!ExactTypeAndSize(request, kMsgTrade, 148, fault) || !StatusValue(request, 16, 1, fault) ||
        !StatusName(request, 20, 64, "own name", &read.ownName, fault) ||
        !StatusName(request, 84, 64, "other name", &read.targetName, fault))
        return std::nullopt;
    read.ownId = request.I32(4);
    read.targetId = request.I32(8);
    read.operation = request.I32(12);
    if (read.operation != 1 && read.operation != 2 && read.operation != 4) {
        *fault = "operation " + std::to_string(read.operation) + " is none of 1, 2 and 4";
        return std::nullopt;
    }
    // Decided on the ids alone: equal names under different ids pass here.
    if (read.ownId == read.targetId) {
        *fault = "a trade with oneself";
        return std::nullopt;
    }
    return read;
}

std::optional<TargetInfoRequest> ReadTargetInfoRequest(const ByteReader& request, std::string* fault) {
    TargetInfoRequest read;
    if (!ExactTypeAndSize(request, kTargetInfo, 72, fault) ||
        !StatusName(request, 8, 64, "name", &read.targetName, fault))
        return std::nullopt;
    // Taken as it comes; OnTargetInfo compares it with the connection's player.
    read.ownId = request.I32(4);
    return read;
}

std::optional<ReviveRequest> ReadReviveRequest(const ByteReader& request, std::string* fault) {
    if (!ExactTypeAndSize(request, kMsgRevive, 12, fault)) return std::nullopt;
    return ReviveRequest{request.I32(4), request.I32(8)};
}

std::optional<int32_t> ReadChangeDesigRequest(const ByteReader& request, std::string* fault) {
    if (!ExactTypeAndSize(request, kMsgChangeDesig, 8, fault)) return std::nullopt;
    const int32_t id = request.I32(4);
    if (id >= 0) return id;
    *fault = "title id " + std::to_string(id);
    return std::nullopt;
}

}  // namespace peer
