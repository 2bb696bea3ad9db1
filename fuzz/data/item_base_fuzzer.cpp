// The item descriptions (ItemBaseAttribute.xml) over any bytes, then every item built from them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/item_manager.h"
#include "support/item_exercise.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/ItemBaseAttribute.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    ItemManager* manager = ItemManager::Instance();
    manager->LoadItemBases(path.c_str());
    fuzzsupport::ExerciseItems(*manager);
    ItemManager::Release();
    return 0;
}
