/*
 * Fills and sends the target window's three records. Each starts zeroed by MakeRequest, so fields
 * not set here and the bytes after a short name stay zero, and each function returns SendRequest's
 * result.
 */
#include "protocol/target_requests.h"

#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/request.h"

bool SendTeamInfoQueryRecord(std::string_view name, uint8_t asker) {
    auto request = MakeRequest<MsgTeamInfoQuery>(MSG_TEAMINFO);
    request.query = asker;
    platform::CopyAnsiField(request.name, sizeof request.name, name);
    return SendRequest(request);
}

// Serves each trade operation: an ask passes operation 1 with partnerState 1, a cancel 4 with 0.
// Both values go out as given.
bool SendTradeRecord(uint32_t ownId, std::string_view ownName, uint32_t partnerId,
                     std::string_view partnerName, uint32_t operation, uint32_t partnerState) {
    auto request = MakeRequest<MsgTradeRequest>(MSG_TRADE);
    request.ownId = ownId;
    request.targetId = partnerId;
    request.operation = operation;
    platform::CopyAnsiField(request.ownName, sizeof request.ownName, ownName);
    platform::CopyAnsiField(request.targetName, sizeof request.targetName, partnerName);
    request.partnerState = partnerState;
    return SendRequest(request);
}

bool SendTargetInfoRecord(uint32_t ownId, std::string_view name) {
    auto request = MakeRequest<MsgTargetInfoRequest>(MSG_TARGETINFO);
    request.ownId = ownId;
    platform::CopyAnsiField(request.name, sizeof request.name, name);
    return SendRequest(request);
}
