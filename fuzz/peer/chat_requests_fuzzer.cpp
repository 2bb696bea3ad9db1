// The peer's readers of the chat window's requests: a line said (as it came and again with its
// size field set to its length) and the receive mask. What a reader accepts keeps its layout's
// promises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/chat_requests.h"

namespace {

void ReadAll(const std::vector<uint8_t>& bytes) {
    peer::ByteReader request(bytes);
    std::string fault;
    if (auto line = peer::ReadSaidLine(request, &fault)) {
        const size_t units = line->addressee.size() + line->speakerName.size() + 1 + line->words.size();
        if (bytes.size() % 4 != 0 || units > 255 || line->speakerName.empty() || line->words.empty() ||
            bytes[15] != 0 || (line->channel == 1) == line->addressee.empty())
            __builtin_trap();
    } else if (fault.empty()) {
        __builtin_trap();
    }
    fault.clear();
    if (auto mask = peer::ReadTalkChannel(request, &fault)) {
        if (bytes.size() != 6 || (*mask & 0xE0) != 0xE0 || bytes[5] != 0) __builtin_trap();
    } else if (fault.empty()) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    ReadAll(bytes);
    if (bytes.size() >= 4 && bytes.size() <= 0xFFFF) {
        bytes[0] = static_cast<uint8_t>(bytes.size() & 0xFF);
        bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
        ReadAll(bytes);
    }
    return 0;
}
