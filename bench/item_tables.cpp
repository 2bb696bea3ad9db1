/*
 * Measures loading four item tables from disk through ItemManager, using XML made up on the spot.
 * Constructing the fixture writes the files into a folder under the system's temporary directory,
 * and its destructor removes that folder. The benchmark therefore builds the fixture once before
 * the loop and keeps it alive until the last pass, so only parsing and manager set-up are timed,
 * not the writing. Each pass takes the manager, loads items, appends and both forge tables by
 * path, looks up one item and releases the manager.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/item_manager.h"

namespace {

// A table the size of a live game's: 2,000 items in 20 groups with every per-level list, all
// 255 appends with fifteen levels, and 500 forge rows of each kind.
class ItemTables {
public:
    // The folder has to exist before the first write, because an ofstream does not create missing
    // directories.
    ItemTables() : folder_(std::filesystem::temp_directory_path() / "bench_item_tables") {
        std::filesystem::create_directories(folder_);
        WriteItems();
        WriteAppends();
        WriteForge("EquipForge.xml", "EquipForge",
                   " BaseProyAdd=\"90,80,70,60,50,40,30,20,10,5\" Amoney=\"100\"");
        WriteForge("BijouForge.xml", "BijouForge", " MaterialType=\"2\" MaterialProyAdd=\"5\"");
    }
    ~ItemTables() { std::filesystem::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }

private:
    // The stream is a temporary, so it is flushed and closed at the end of the statement and a
    // later load finds the whole file.
    void Write(const char* name, const std::string& text) const { std::ofstream(folder_ / name) << text; }

    // The separator goes before every value but the first, so there is no trailing comma: List(3,
    // 2, 10) gives 3,5,7 and so on up to 21.
    static std::string List(int first, int step, int count) {
        std::ostringstream text;
        for (int i = 0; i < count; ++i) text << (i ? "," : "") << first + step * i;
        return text.str();
    }

    void WriteItems() const {
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<ItemBaseAttribute>\n<Weapons>\n";
        int id = 1;
        for (int group = 0; group < 20; ++group) {
            // True once, before Group10 opens: Group0 to Group9 lie inside Weapons, the other ten
            // directly under the root.
            if (group == 10) xml << "</Weapons>\n";
            xml << "<Group" << group << ">\n";
            // The id runs on across groups, so Group3 holds items 301 to 400.
            for (int n = 0; n < 100; ++n, ++id) {
                xml << "<Item" << id << " ID=\"" << id << "\" Texture=\"Icon\\item.rvo\" Icon=\"3,4\" Type=\""
                    << (group < 10 ? "weapon" : "armor") << "\" Equip=\"1\" Money=\"" << id * 3
                    << "\" Class=\"1,2\" PlayLv=\"20\" Attack=\"" << List(10, 5, 10) << "\" Defence=\""
                    << List(3, 2, 10) << "\" MaxHP=\"" << List(100, 20, 10) << "\" Hit=\"" << List(1, 1, 10)
                    << "\" AttackSpeed=\"1.0,0.98,0.96,0.94,0.92,0.9,0.88,0.86,0.84,0.82\""
                    << " PhysicalDamage=\"0.01,0.02,0.03,0.04,0.05,0.06,0.07,0.08,0.09,0.1\" BaseFraction=\""
                    << List(0, 10, 10) << "\" ArmEff=\"0,301,302,303\" PartId=\"" << List(id, 1, 3)
                    << "\" Distribution=\"1,2,3\" />\n";
            }
            xml << "</Group" << group << ">\n";
        }
        xml << "</ItemBaseAttribute>\n";
        Write("ItemBaseAttribute.xml", xml.str());
    }

    void WriteAppends() const {
        std::ostringstream xml;
        xml << "<ItemAppendAttribute>\n";
        for (int id = 1; id <= ItemManager::kAppendSlots; ++id) {
            xml << "<Append" << id << " ID=\"" << id << "\" Type=\"" << id % 19 << "\"";
            for (int level = 1; level <= 15; ++level) xml << " L" << level << "=\"" << level * 1.5 << "\"";
            xml << " Distribution=\"1,2\" />\n";
        }
        xml << "</ItemAppendAttribute>\n";
        Write("ItemAppendAttribute.xml", xml.str());
    }

    // The extra text is pasted unchanged after the last attribute, so it must begin with a space.
    void WriteForge(const char* name, const char* root, const char* extra) const {
        std::ostringstream xml;
        xml << "<" << root << ">\n";
        for (int id = 1; id <= 500; ++id)
            xml << "<Row ID=\"" << id << "\" NextID=\"" << id + 1 << "\" BadID=\"0\" Probability=\"50\""
                << extra << " />\n";
        xml << "</" << root << ">\n";
        Write(name, xml.str());
    }

    std::filesystem::path folder_;
};

void BM_LoadItemTables(benchmark::State& state) {
    ItemTables tables;
    for (auto _ : state) {
        ItemManager* items = ItemManager::Instance();
        items->LoadItemBases(tables.Path("ItemBaseAttribute.xml").c_str());
        items->LoadItemAppends(tables.Path("ItemAppendAttribute.xml").c_str());
        items->LoadEquipForge(tables.Path("EquipForge.xml").c_str());
        items->LoadBijouForge(tables.Path("BijouForge.xml").c_str());
        // 2000 is the last id written, 20 groups of 100.
        benchmark::DoNotOptimize(items->FindItemBase(2000));
        ItemManager::Release();
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LoadItemTables)->Unit(benchmark::kMillisecond);

}  // namespace
