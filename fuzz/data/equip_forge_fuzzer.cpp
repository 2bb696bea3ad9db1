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
    fuzzsupport::CheckForgeRows(*manager, size);
    ItemManager::Release();
    return 0;
}
