#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "data/item_manager.h"

// A potion (4001) stacking to 99, a sword (1001) and body armour (2190), written where the item
// table is read from under the given file name; once a process.
inline void LoadBenchItems(const std::string& fileName) {
    if (ItemManager::Instance()->FindItemBase(4001) != nullptr) return;
    const std::filesystem::path table = std::filesystem::temp_directory_path() / fileName;
    std::ofstream(table)
        << "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<ItemBaseAttribute>\r\n<Goods>\r\n"
           "<Potion ID=\"4001\" Type=\"consume item\" Overlap=\"99\" Use=\"1\" />\r\n"
           "<Sword ID=\"1001\" Type=\"weapon\" Equip=\"1\" Hand=\"2\" "
           "Attack=\"30,34,38,42,46,50,54,58,62,66\" />\r\n"
           "<Plate ID=\"2190\" Type=\"armor\" Equip=\"1\" Defence=\"22,25,28,31,34,37,40,43,46,49\" />\r\n"
           "</Goods>\r\n</ItemBaseAttribute>\r\n";
    ItemManager::Instance()->LoadItemBases(table.string().c_str());
    std::filesystem::remove(table);
}
