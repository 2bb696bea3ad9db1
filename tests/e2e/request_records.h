#pragma once
// Requests as their layouts give them, byte by byte, and the peer's record lines picked by type:
// what the end-to-end tests compare the client's requests with.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace e2e {

using Bytes = std::vector<uint8_t>;

inline Bytes Request(uint16_t type, uint16_t size) {
    Bytes m(size, 0);
    m[0] = static_cast<uint8_t>(size & 0xFF);
    m[1] = static_cast<uint8_t>(size >> 8);
    m[2] = static_cast<uint8_t>(type & 0xFF);
    m[3] = static_cast<uint8_t>(type >> 8);
    return m;
}
inline void Put(Bytes& m, size_t offset, const std::string& text) {
    std::memcpy(m.data() + offset, text.data(), text.size());
}
inline void Put16(Bytes& m, size_t offset, int16_t v) {
    m[offset] = static_cast<uint8_t>(v & 0xFF);
    m[offset + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void Put32(Bytes& m, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) m[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutFloat(Bytes& m, size_t offset, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(m, offset, bits);
}

constexpr uint16_t kWalkStep = 10159;
constexpr uint16_t kTalkNpc = 10057;
constexpr uint16_t kNpcDataRequest = 10058;

// What a click on an NPC sends: the talk, and the first time also the request for its data.
inline Bytes TalkRequest(uint32_t npcId) {
    Bytes m = Request(kTalkNpc, 48);
    Put32(m, 4, npcId);
    return m;
}
inline Bytes NpcDataRequest(uint32_t npcId) {
    Bytes m = Request(kNpcDataRequest, 8);
    Put32(m, 4, npcId);
    return m;
}

// The 32-bit value at a byte offset of a recorded request (the line's fourth field is its bytes
// in hex); 0 past the request's end.
inline uint32_t RecordedU32(const std::string& line, size_t offset) {
    const size_t hex = line.rfind(' ') + 1;
    if (hex + 2 * (offset + 4) > line.size()) return 0;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint32_t>(std::stoul(
                                   line.substr(hex + 2 * (offset + static_cast<size_t>(i)), 2), nullptr, 16));
    return value;
}
inline float RecordedFloat(const std::string& line, size_t offset) {
    const uint32_t bits = RecordedU32(line, offset);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The record lines of the given request types, in the order they arrived.
inline std::vector<std::string> OfTypes(const std::vector<std::string>& records,
                                        const std::vector<int>& types) {
    std::vector<std::string> found;
    for (const std::string& line : records) {
        int type = -1;
        if (std::sscanf(line.c_str(), "%*u %d", &type) != 1) continue;
        for (int wanted : types)
            if (type == wanted) found.push_back(line);
    }
    return found;
}

// The record lines of every other request type: what the client asked for besides the mini
// map's pings, which go out on their own clock whatever else happens.
inline std::vector<std::string> Besides(const std::vector<std::string>& records,
                                        const std::vector<int>& types) {
    std::vector<std::string> kept;
    for (const std::string& line : records)
        if (OfTypes({line}, types).empty()) kept.push_back(line);
    return kept;
}

}  // namespace e2e
