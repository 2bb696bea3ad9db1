// The peer's strict readers of the quest dialogue's and the quest log's requests: the input is
// one request, read as it came and again with its size field set to its length. Whatever a
// reader accepts must hold what its layout promises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/quest_dialogue_requests.h"

namespace {

bool Quest(int32_t quest) { return quest >= 0 && quest < 2000; }

void ReadAll(const std::vector<uint8_t>& bytes) {
    peer::ByteReader request(bytes);
    std::string fault;
    if (auto quest = peer::ReadQuestViewRequest(request, &fault))
        if (bytes.size() != 12 || !Quest(*quest)) __builtin_trap();
    if (auto quest = peer::ReadAcceptQuestRequest(request, &fault))
        if (bytes.size() != 232 || !Quest(*quest) || bytes[72] != 0xFF) __builtin_trap();
    if (auto handIn = peer::ReadCompleteQuestRequest(request, &fault))
        if (bytes.size() != 16 || !Quest(handIn->quest) || handIn->reward < -1 || handIn->reward > 3)
            __builtin_trap();
    if (auto quest = peer::ReadCancelQuestRequest(request, &fault))
        if (bytes.size() != 20 || !Quest(*quest)) __builtin_trap();
    if (peer::ReadFindQuestRequest(request, &fault) && bytes.size() != 8) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    ReadAll(bytes);
    if (bytes.size() >= 2) {
        bytes[0] = static_cast<uint8_t>(bytes.size() & 0xFF);
        bytes[1] = static_cast<uint8_t>((bytes.size() >> 8) & 0xFF);
        ReadAll(bytes);
    }
    return 0;
}
