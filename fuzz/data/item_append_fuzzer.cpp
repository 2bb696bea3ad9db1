// The bonus attributes of append slots (ItemAppendAttribute.xml) over any bytes, put into the
// slots of a few fixed items at every level.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/item_manager.h"
#include "support/item_exercise.h"
#include "support/scratch_data_root.h"

namespace {

constexpr std::string_view kItems =
    "<ItemBaseAttribute><Weapons><Sword><Blade ID=\"1\" Type=\"Weapon\" Attack=\"5,6,7\"/></Sword></Weapons>"
    "<Armors><Helm ID=\"2\" Type=\"Head\" Defence=\"1,2\"/><Potion ID=\"3\" Type=\"ConsumeItem\"/></Armors>"
    "</ItemBaseAttribute>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string items = fuzzsupport::WriteScratchFile("/Settings/Sys/ItemBaseAttribute.xml", kItems);
    std::string path = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/ItemAppendAttribute.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    ItemManager* manager = ItemManager::Instance();
    manager->LoadItemBases(items.c_str());
    manager->LoadItemAppends(path.c_str());
    fuzzsupport::ExerciseItems(*manager);
    ItemManager::Release();
    return 0;
}
