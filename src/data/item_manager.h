#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "data/forge_record.h"
#include "data/item_append.h"
#include "data/item_base.h"
#include "data/item_data.h"
#include "ui/xml_base.h"

struct ItemRecord;

// The read-only catalogue of items: item descriptions, the bonus attributes of append slots
// and the two forge tables, loaded once at start-up from "/Settings/Sys/" under the data root
// and then only looked up by id. Records point into its lists, which never move after loading.
class ItemManager : public XMLBase {
public:
    static constexpr int kAppendSlots = 255;

    static ItemManager* Instance();
    // Deletes the instance (shutdown); nothing may use its records afterwards.
    static void Release();

    ~ItemManager() override;

    // Reads the four tables; a file that fails leaves its table empty and does not stop the
    // others.
    void Load();
    bool LoadItemBases(const char* fileName);
    bool LoadItemAppends(const char* fileName);
    // Both forge loaders answer false whatever happens; Load does not look at the result.
    bool LoadEquipForge(const char* fileName);
    bool LoadBijouForge(const char* fileName);

    // The id itself when it names an item, else 0.
    int32_t GetItemBaseId(int32_t itemId) const;
    const ForgeRecord* FindForge(int32_t forgeId) const;
    const ItemBase* FindItemBase(int32_t itemId) const;
    const ItemAppend* FindItemAppend(int32_t appendId) const;
    // Every item description in file order, duplicates of an id included.
    const std::vector<ItemBase>& GetItemBases() const { return bases_; }

    // Fills a record from an item description; an unknown item id gives an empty record.
    void CreateItem(const ItemData* data, ItemRecord* record) const;
    // Puts a known append into slot 0 to 4 of a record; anything else changes nothing.
    void SetItemAppend(ItemRecord* record, int slot, int32_t appendId) const;

private:
    ItemManager() = default;

    void ParseItemBase(const TiXmlElement* element);
    bool LoadForge(const char* fileName, const char* rootTag, bool bijou);

    std::map<int32_t, ForgeRecord> forges_;
    std::vector<ItemBase> bases_;
    std::array<ItemAppend, kAppendSlots> appends_;
    std::map<int32_t, const ItemAppend*> appendIndex_;
    std::map<int32_t, const ItemBase*> baseIndex_;
};

// Builds a record from an item id, five append ids, level, append level and count (not bound)
// through ItemManager::CreateItem.
void CreateItemRecord(int32_t itemId, int32_t append0, int32_t append1, int32_t append2, int32_t append3,
                      int32_t append4, int8_t level, int8_t appendLevel, int8_t count, ItemRecord* record);
