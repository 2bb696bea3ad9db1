// The equip forge table (EquipForge.xml) over any bytes, then its rows looked up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/item_manager.h"
#include "support/item_exercise.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/EquipForge.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    ItemManager* manager = ItemManager::Instance();
    manager->LoadEquipForge(path.c_str());
    for (int32_t id = -1; id < 64; ++id) {
        if (const ForgeRecord* row = manager->FindForge(id)) {
            if (row->baseRates.size() + row->appendRates.size() + row->costA.size() + row->costB.size() +
                    row->costC.size() >
                size)
                __builtin_trap();
        }
    }
    ItemManager::Release();
    return 0;
}
