// The peer's readers of the warehouse's and the function dialog's requests over any bytes: what
// they accept has the request's size and fields inside the ranges they promise.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/storage_fun_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    for (int pass = 0; pass < 2; ++pass) {
        const peer::ByteReader request(bytes);
        std::string fault;
        if (auto move = peer::ReadStorageRequest(request, &fault)) {
            if (bytes.size() != 20 || move->into > 1 || move->storage > 1 || move->money < 0 ||
                move->bag > 127 || move->bagSlot > 23 || (move->bag > 3 && move->bagSlot != -1))
                __builtin_trap();
        }
        if (auto choice = peer::ReadNpcFunRequest(request, &fault)) {
            if (bytes.size() != 92 || choice->values.size() > 8) __builtin_trap();
            for (const int32_t item : choice->items)
                if (item < -1 || item / 100 > 3 || item % 100 > 23) __builtin_trap();
        }
        // Again with the size field telling the truth, so that the fields behind it are read.
        if (bytes.size() < 2) break;
        bytes[0] = static_cast<uint8_t>(bytes.size() & 0xFF);
        bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    }
    return 0;
}
