/*
 * Turns the client's party and master/apprentice requests into structs, or refuses them with a
 * reason in `fault`. Both readers check the size first, then the type, and only then go through
 * the raw bytes to the names, so no field is read from a request of the wrong length. The first
 * failed check ends the reading, and a partly filled result is never returned. `fault` is written
 * without a null test, so callers must pass a string.
 */
#include "peer/team_requests.h"

#include "peer/record_io.h"
#include "peer/team_messages.h"

namespace peer {

namespace {

// Only the types sharing the 136-byte layout with two names belong here; adding one makes
// ReadTeamRequest parse it by those offsets.
bool IsPartyRequest(uint16_t type) {
    switch (type) {
        case kMsgTeam:
        case kMsgTeamAccept:
        case kMsgTeamRefuse:
        case kMsgTeamDelete:
        case kMsgTeamAppoint:
        case kMsgTeamDisband:
        case kMsgTeamLeave:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<TeamRequest> ReadTeamRequest(const ByteReader& request, uint16_t type, std::string* fault) {
    // Tests the type the caller expects, before the request itself is looked at; the type the
    // request carries is compared further down.
    if (!IsPartyRequest(type)) {
        *fault = std::to_string(type) + " is not a party request";
        return std::nullopt;
    }
    if (!ExactSize(request, 136, fault)) return std::nullopt;
    if (request.Type() != type) {
        *fault = "type " + std::to_string(request.Type()) + " instead of " + std::to_string(type);
        return std::nullopt;
    }
    TeamRequest read;
    read.type = type;
    read.id = request.I32(4);
    const auto* bytes = reinterpret_cast<const char*>(request.Bytes().data());
    if (!ReadField(bytes + 8, 64, "first name", &read.first, fault)) return std::nullopt;
    if (type == kMsgTeamDisband || type == kMsgTeamLeave) {
        // These two types must leave the second name's field blank, 72 + 64 = 136 being the end of
        // the message. `second` then stays empty.
        if (!AllZero(bytes + 72, 64)) {
            *fault = "bytes 72 to 135 are not zero";
            return std::nullopt;
        }
    } else if (!ReadField(bytes + 72, 64, "second name", &read.second, fault)) {
        return std::nullopt;
    }
    return read;
}

std::optional<PrenticeRequest> ReadPrenticeRequest(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 72, fault)) return std::nullopt;
    if (request.Type() != kMsgPrentice) {
        *fault = "type " + std::to_string(request.Type()) + " instead of " + std::to_string(kMsgPrentice);
        return std::nullopt;
    }
    PrenticeRequest read;
    read.operation = request.I32(4);
    // Operations 1 and 4 lie inside the range but are refused, so a plain range check would not
    // do.
    switch (read.operation) {
        case 0:
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
            break;
        default:
            *fault = "operation " + std::to_string(read.operation) + " is none of 0, 2, 3, 5, 6, 7";
            return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const char*>(request.Bytes().data());
    if (!ReadField(bytes + 8, 32, "first name", &read.first, fault)) return std::nullopt;
    if (!ReadField(bytes + 40, 32, "second name", &read.second, fault)) return std::nullopt;
    return read;
}

}  // namespace peer
