// The warehouses from server data: item descriptions (ItemBaseAttribute.xml), then storage pages
// and storage answers one after another. A page is the byte 0, money (4 bytes), slot count,
// page, mask (2 bytes), a second-storage byte, a length byte and that many bytes of 32-byte
// entries; an answer is the byte 1, storage slot, bag and bag slot (2 bytes each), money (4
// bytes), a deposit byte and a second-storage byte. The first warehouse never has more than 40
// usable slots, and an answer that moves items neither makes nor loses a unit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/item_manager.h"
#include "support/scratch_data_root.h"
#include "world/player.h"
#include "world/storage.h"

namespace {

int64_t StorageFuzzUnits(CPlayer& player) {
    int64_t units = 0;
    auto add = [&units](const ItemRecord& record) {
        if (record.base != nullptr) units += record.count;
    };
    for (Bag& bag : player.bags)
        for (const ItemRecord& record : bag.slots) add(record);
    for (const ItemRecord& record : player.storage.items) add(record);
    for (const ItemRecord& record : player.secondStorage.items) add(record);
    return units;
}

template <class T>
T StorageFuzzRead(std::string_view& bytes) {
    T value{};
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes.remove_prefix(sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    const std::string path = fuzzsupport::WriteScratchFile("/Settings/Sys/ItemBaseAttribute.xml", parts[0]);
    ItemManager::Instance()->LoadItemBases(path.c_str());
    {
        CPlayer player;
        player.SetBagCount(CPlayer::kBagCount);
        std::string_view messages = parts[1];
        while (!messages.empty()) {
            const uint8_t kind = StorageFuzzRead<uint8_t>(messages);
            if (kind == 0 && messages.size() >= 10) {
                StoragePage page;
                page.money = StorageFuzzRead<int32_t>(messages);
                page.slotCount = StorageFuzzRead<int8_t>(messages);
                page.page = StorageFuzzRead<int8_t>(messages);
                page.mask = StorageFuzzRead<uint16_t>(messages);
                page.second = StorageFuzzRead<uint8_t>(messages) != 0;
                const size_t length =
                    std::min<size_t>(StorageFuzzRead<uint8_t>(messages) * 4u, messages.size());
                page.entries = reinterpret_cast<const uint8_t*>(messages.data());
                page.entryBytes = length;
                ApplyStoragePage(player, page);
                messages.remove_prefix(length);
            } else if (kind == 1 && messages.size() >= 12) {
                StorageAnswer answer;
                answer.storageIndex = StorageFuzzRead<int16_t>(messages);
                answer.bag = StorageFuzzRead<int16_t>(messages);
                answer.bagSlot = StorageFuzzRead<int16_t>(messages);
                answer.money = StorageFuzzRead<int32_t>(messages);
                answer.deposit = StorageFuzzRead<uint8_t>(messages) != 0;
                answer.second = StorageFuzzRead<uint8_t>(messages) != 0;
                const int64_t before = StorageFuzzUnits(player);
                ApplyStorageAnswer(player, answer);
                if (answer.money == 0 && StorageFuzzUnits(player) != before) __builtin_trap();
            } else {
                break;
            }
            if (player.storage.slotCount < 0 || player.storage.slotCount > Storage::kFirstStorageSlots)
                __builtin_trap();
            if (player.secondStorage.slotCount < 0 || player.secondStorage.slotCount > Storage::kSlots)
                __builtin_trap();
        }
    }
    ItemManager::Release();
    return 0;
}
