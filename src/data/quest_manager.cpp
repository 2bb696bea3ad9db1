/*
 * Fills the quest table from XML and resets the play records. The constructor runs Init, which
 * resets the records and calls Load; Load passes each child of the root to ParseQuest, which picks
 * the quest by its ID attribute and looks up the reader for the other attributes in QuestKeys.
 * Attributes are handled in file order, so ID has to come before a quest's data, and ExplorerMapID
 * before ExplorerMapPosition. A file that cannot be loaded leaves the static data as it was.
 */
#include "data/quest_manager.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/item_value_text.h"
#include "sbase/data_root.h"
#include "sbase/log.h"

using namespace itemtext;

namespace {

QuestManager* g_questManager = nullptr;

using QuestKey = void (*)(QuestInfo&, const char*);

// Positions are whole numbers: "120,45" gives (120, 45), and a text without a comma gives y 0.
void ReadPosition(const char* text, v3d::Vector2& position) {
    int32_t x = 0, y = 0;
    ReadIntPair(text, x, y);
    position = v3d::Vector2(static_cast<float>(x), static_cast<float>(y));
}

void ReadExplorerMaps(QuestInfo& info, const char* text) {
    // Points once made are kept, since quest records may hold pointers to them; building them anew
    // on a second load would leave those dangling.
    if (!info.explorerPoints.empty()) return;
    // ReadIntList returns at least one value, so an empty text still makes one point, with map 0.
    for (int32_t map : ReadIntList(text)) {
        auto point = std::make_unique<ExplorerPoint>();
        point->mapId = map;
        info.explorerPoints.push_back(std::move(point));
    }
}

// Values pair up as x,y in the order of the map list. With two maps, "10,20,30" gives (10, 20) for
// the first and x 30 for the second, whose y stays as it was; surplus values are ignored.
void ReadExplorerPositions(QuestInfo& info, const char* text) {
    std::vector<int32_t> values = ReadIntList(text);
    for (size_t k = 0; k < info.explorerPoints.size() && 2 * k < values.size(); ++k) {
        ExplorerPoint& point = *info.explorerPoints[k];
        point.x = values[2 * k];
        if (2 * k + 1 < values.size()) point.y = values[2 * k + 1];
        point.spare = 0;
        point.explored = 0;
    }
}

// The keys view string literals, which live as long as the program, so the map built on the first
// call stays valid. Names match exactly, case included.
const std::unordered_map<std::string_view, QuestKey>& QuestKeys() {
    static const std::unordered_map<std::string_view, QuestKey> keys = {
        {"Color", [](QuestInfo& q, const char* v) { q.nameColor = ReadInt(v); }},
        {"MinLevel", [](QuestInfo& q, const char* v) { q.minLevel = ReadInt(v); }},
        {"MaxLevel", [](QuestInfo& q, const char* v) { q.maxLevel = ReadInt(v); }},
        {"Class", [](QuestInfo& q, const char* v) { q.classValue = ReadInt(v); }},
        {"Belief", [](QuestInfo& q, const char* v) { q.belief = ReadInt(v); }},
        {"Faction", [](QuestInfo& q, const char* v) { q.faction = ReadInt(v); }},
        {"GiverMapID", [](QuestInfo& q, const char* v) { q.giverMap = ReadInt(v); }},
        {"ResponderMapID", [](QuestInfo& q, const char* v) { q.responderMap = ReadInt(v); }},
        {"CreatureMapID", [](QuestInfo& q, const char* v) { q.creatureMap = ReadInt(v); }},
        {"ItemMapID", [](QuestInfo& q, const char* v) { q.itemMap = ReadInt(v); }},
        {"UIQuestSort", [](QuestInfo& q, const char* v) { q.category = ReadInt(v); }},
        {"Giver", [](QuestInfo& q, const char* v) { ReadPosition(v, q.giver); }},
        {"Responder", [](QuestInfo& q, const char* v) { ReadPosition(v, q.responder); }},
        {"GiverName", [](QuestInfo& q, const char* v) { q.giverName = v; }},
        {"ResponderName", [](QuestInfo& q, const char* v) { q.responderName = v; }},
        {"Item1", [](QuestInfo& q, const char* v) { ReadPosition(v, q.items[0]); }},
        {"Item2", [](QuestInfo& q, const char* v) { ReadPosition(v, q.items[1]); }},
        {"Item3", [](QuestInfo& q, const char* v) { ReadPosition(v, q.items[2]); }},
        {"Item4", [](QuestInfo& q, const char* v) { ReadPosition(v, q.items[3]); }},
        {"Creature1", [](QuestInfo& q, const char* v) { ReadPosition(v, q.creatures[0]); }},
        {"Creature2", [](QuestInfo& q, const char* v) { ReadPosition(v, q.creatures[1]); }},
        {"Creature3", [](QuestInfo& q, const char* v) { ReadPosition(v, q.creatures[2]); }},
        {"Creature4", [](QuestInfo& q, const char* v) { ReadPosition(v, q.creatures[3]); }},
        {"ExplorerMapID", ReadExplorerMaps},
        {"ExplorerMapPosition", ReadExplorerPositions},
    };
    return keys;
}

}  // namespace

// The pointer is set only after the constructor returns, so nothing run by the loading may call
// Instance: it would start constructing another manager.
QuestManager* QuestManager::Instance() {
    if (!g_questManager) g_questManager = new QuestManager();
    return g_questManager;
}

void QuestManager::Release() { SAFE_DELETE(g_questManager); }

QuestManager::QuestManager() { Init(); }

QuestManager::~QuestManager() = default;

// Calling it again clears the records but not infos_: an attribute the file no longer has keeps
// its earlier value.
void QuestManager::Init() {
    for (int id = 0; id < kMaxQuests; ++id) {
        records_[id].Reset();
        records_[id].questId = id;
    }
    Load();
}

void QuestManager::Load() {
    std::string path = sbase::GetLocalizationRoot() + "/Settings/Sys/Quest.xml";
    if (!XMLBase::Load(path.c_str())) return;
    const TiXmlElement* root = RootElement();
    if (!root) return;
    for (const TiXmlElement* quest = root->FirstChildElement(); quest; quest = quest->NextSiblingElement())
        ParseQuest(quest);
}

void QuestManager::ParseQuest(const TiXmlElement* element) {
    // Attributes before "ID" belong to quest 0, as they always have.
    QuestInfo* info = &infos_[0];
    const auto& keys = QuestKeys();
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        if (std::strcmp(attribute->Name(), "ID") == 0) {
            // A value without digits reads 0 and so selects quest 0.
            info = GetQuestInfo(ReadInt(attribute->Value()));
            if (!info) {
                sbase::LogMsg("Quest.xml: quest id %s is outside 0 to %d; the rest of its element skipped",
                              attribute->Value(), kMaxQuests - 1);
                return;
            }
            continue;
        }
        auto key = keys.find(attribute->Name());
        // Unknown attribute names are passed over without a message.
        if (key != keys.end()) key->second(*info, attribute->Value());
    }
}
