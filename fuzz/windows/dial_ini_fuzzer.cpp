// The dial's prize list over any bytes: whatever the file holds, no more prizes are kept than the
// file has sections, and every kept prize is filed under its own ItemID.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/scratch_data_root.h"
#include "windows/items/dial_prizes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/dial.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::map<int32_t, DialPrize> prizes = ReadDialPrizes(path);
    if (prizes.size() > size) __builtin_trap();
    for (const auto& [itemId, prize] : prizes)
        if (prize.itemId != itemId) __builtin_trap();
    return 0;
}
