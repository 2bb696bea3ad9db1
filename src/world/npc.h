#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "world/game_object.h"

namespace sbase {
class CIni;
}

class MainModuleState;

namespace v3d {
class Entity;
class OctreeSceneNode;
}  // namespace v3d

using ItemVector = std::vector<ItemRecord>;
using ItemPageVector = std::vector<ItemVector>;

// A non-player character: a mesh of its own or an avatar dressed like a player, the quests it
// gives and takes back with the mark over its head that tells them, and its shop's goods.
// Released NPCs are pooled by sex and kind, so an avatar NPC is assembled once.
class CNPC : public CGameObject {
public:
    static constexpr int kQuests = 20;
    static constexpr int kMarks = 3;
    // Beyond this ground distance from the main player an NPC is not drawn.
    static constexpr float kDrawRange = 25.0f;
    // The marks stand this high over the NPC's feet.
    static constexpr float kMarkHeight = 2.2f;

    CNPC();
    ~CNPC() override;

    // The three quest marks "ui_questsN_%06d", hidden, then the base's shadow.
    void Create() override;
    // Hidden beyond 25 from the main player; otherwise shadowed (below 50 players), turned and
    // named.
    void Render() override;
    // The base release, then no quests, values, flag or goods, and the marks hidden.
    void Release() override;
    // An NPC has no level to fight with.
    int32_t GetLevel() const override { return 0; }

    // Shows the mark of the first quest the NPC can give the main player (mark 2), else of a
    // quest it takes back: complete (mark 1) before failed or in progress (mark 3). Whoever shows
    // the NPC's quests hears of it.
    void RefreshQuestMarks();
    // One page of the shop's goods from the 28-byte entries of an item-data message (`size`
    // bytes from `entries`). Page 0 empties the shop first; the pages must come in order, 0 to
    // 3, with at most 32 entries that lie within the bytes given. Anything else is logged and
    // dropped, and false answered.
    static bool SetTradeItems(CNPC* npc, const uint8_t* entries, size_t size, int8_t page, int8_t count);
    static constexpr int kGoodsPages = 4;
    static constexpr int kGoodsPerPage = 32;
    static constexpr size_t kGoodsEntrySize = 28;

    // The marks at (x, 2.2, z).
    void PlaceQuestMarks(float x, float z);
    v3d::OctreeSceneNode* GetMarkNode(int mark) const { return markNodes_[mark]; }

    uint8_t flag = 0;
    ItemPageVector goods;
    int32_t offeredQuests[kQuests];
    int32_t finishQuests[kQuests];
    int32_t values[2] = {};
    int32_t functionMask = 0;
    uint8_t avatar = 1;  // 1 an avatar NPC, 0 a mesh NPC; with the sex, the pool key

private:
    void ClearQuests();
    // The index of the mark RefreshQuestMarks shows; -1 for none.
    int QuestMark() const;
    void ShowOnlyMark(int mark);

    std::array<std::string, kMarks> markNames_;
    std::array<v3d::Entity*, kMarks> markEntities_{};
    std::array<v3d::OctreeSceneNode*, kMarks> markNodes_{};
};

// A purchase from the NPC's shop that the server granted: a copy of the goods record at `page`
// and `index` goes into the main player's bags (the goods keep their own count), then the shop
// window accounts for the price. A page or index the goods do not hold is logged and changes
// nothing, as do goods without an item or units; false then, or when the bags refused the item.
bool BuyFromNPC(const CNPC& npc, int32_t page, int32_t index);

// The NPC definitions ("/Settings/Sys/NPC.ini"), read when the logo screen is entered.
extern sbase::CIni* g_pNpcIni;

// An NPC of the kind `definitionName` of the NPC definitions (g_pNpcIni), taken from the pool of
// its sex and kind or made, placed at (x, z) and listed in the module's registry. Null, with a
// log line, when the definitions are not loaded or have no section of that name.
CNPC* CreateNPC(const char* definitionName, MainModuleState& module, int32_t id, float x, float z);
