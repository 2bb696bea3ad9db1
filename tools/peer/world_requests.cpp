/*
 * Checks client requests byte by byte before handing out their values. Each reader tests the exact
 * size first, because the fixed offsets read after it rely on that length, then the fields and the
 * bytes that must be zero. The first broken rule ends the reading, and `fault` must point to a
 * string.
 */
#include "peer/world_requests.h"

#include "peer/record_io.h"

namespace peer {

std::optional<EnterSceneRequest> ReadSceneEntry(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 32, fault)) return std::nullopt;
    auto entry = ReadEnterScene(request);
    const auto* bytes = reinterpret_cast<const char*>(request.Bytes().data());
    // The ticket's 25 bytes cover 6 to 30, which leaves byte 31 for the check below.
    if (!entry || !ReadField(bytes + 6, 25, "ticket", &entry->ticket, fault)) return std::nullopt;
    if (request.U8(31) != 0) {
        *fault = "byte 31 is " + std::to_string(request.U8(31)) + ", not zero";
        return std::nullopt;
    }
    return entry;
}

std::optional<uint32_t> ReadAppearanceShow(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 12, fault)) return std::nullopt;
    if (request.U32(4) != 0) {
        *fault = "bytes 4 to 7 are not zero";
        return std::nullopt;
    }
    const uint32_t flag = request.U32(8);
    if (flag > 1) {
        *fault = "flag " + std::to_string(flag) + " is neither 0 nor 1";
        return std::nullopt;
    }
    // Flag 0 is a valid answer, so callers must test whether the optional holds a value, not the
    // value itself.
    return flag;
}

std::optional<uint32_t> ReadTalkNpc(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 48, fault)) return std::nullopt;
    if (!AllZero(request.Bytes().data() + 8, 40)) {
        *fault = "bytes 8 to 47 are not zero";
        return std::nullopt;
    }
    // The id is passed on as sent; no range is checked here, and 0 is returned like any other.
    return request.U32(4);
}

std::optional<StallViewRequest> ReadStallView(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 104, fault)) return std::nullopt;
    StallViewRequest view;
    view.ownerId = request.U32(4);
    const auto* bytes = reinterpret_cast<const char*>(request.Bytes().data());
    if (!ReadField(bytes + 8, 32, "owner name", &view.ownerName, fault)) return std::nullopt;
    // The name ends at 8 + 32 = 40, and the 64 bytes from there complete the 104.
    if (!AllZero(bytes + 40, 64)) {
        *fault = "bytes 40 to 103 are not zero";
        return std::nullopt;
    }
    return view;
}

}  // namespace peer
