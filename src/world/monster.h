#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "data/item_record.h"
#include "world/game_object.h"

class MainModuleState;
struct ItemData;

namespace v3d {
class Entity;
class RenderPass;
class TextureState;
}  // namespace v3d

// A monster in the scene: its model from the current map's monster configuration, drawn with
// the material its texture shares with every monster of that texture; a corpse with up to eight
// drops once dead; a fade-in on arrival and a dissolve when dead without drops.
class CMonster : public CGameObject {
public:
    static constexpr int kDropSlots = 8;
    // Beyond this ground distance from the main player a monster is not drawn.
    static constexpr float kDrawRange = 25.0f;

    CMonster();
    ~CMonster() override;

    // The corpse "ui_corpse_%06d", hidden, then the base's shadow.
    void Create() override;
    // The base step, then the fade-in and the dissolve of a dead monster without drops.
    void Update() override;
    // Hidden beyond 25 from the main player; otherwise turned, labelled while Shift is held,
    // its corpse placed under it.
    void Render() override;
    int32_t GetWeaponStyle() override { return 1; }
    // The base's death, after the monster's markers left both maps.
    bool Die() override;

    void ClearDrops();
    // The drops the server reports: every slot emptied, then slots 0 to count - 1 made from the
    // descriptions (count at most kDropSlots). An item the tables do not know leaves its slot
    // empty, and the count is that of the filled slots, so that the corpse still dissolves
    // once the rest is taken. With drops the loot marker shows; without, it stays as it was.
    void SetDrops(const ItemData* items, int32_t count);
    // The loot marker is the corpse node under the monster.
    void ShowLootMarker(bool show);
    // Empties one drop slot; an index outside 0 to 7 or an empty slot changes nothing.
    void RemoveDrop(int32_t slot);

    v3d::OctreeSceneNode* GetCorpseNode() const { return corpseNode_; }
    v3d::Entity* GetCorpseEntity() const { return corpseEntity_; }

    ItemRecord drops[kDropSlots];
    int32_t dropCount = 0;
    std::string textureName;     // the texture's path, the key of the shared material
    std::string definitionName;  // the monster kind's section in the configuration
    float attackRange = 0.0f;
    int32_t attackSound = 0;
    int32_t skillSound = 0;
    // "物", "魔" or "混" in the system code page (a space outside the Chinese locale); empty
    // for any other attack type.
    char attackMark[4] = {};

private:
    friend CMonster* CreateMonster(const char* definitionName, MainModuleState& module, int32_t id, float x,
                                   float z);

    // Draws the model with its own pass at colour and alpha `value`, blended by the pass colour.
    void DrawTranslucent(float value);

    std::string corpseName_;
    v3d::Entity* corpseEntity_ = nullptr;
    std::unique_ptr<v3d::RenderPass> corpsePass_;
    std::unique_ptr<v3d::TextureState> corpseTextureState_;
    v3d::RenderPass* sharedPass_ = nullptr;
};

// A monster of the kind `definitionName` of the main player's map, taken from the pool or made,
// placed at (x, z) and listed in the module's registry. Null, with a log line, when the map has
// no configuration or the configuration has no section of that name.
CMonster* CreateMonster(const char* definitionName, MainModuleState& module, int32_t id, float x, float z);

// The active monster of this server id in the module's monster list, or null (a player or NPC
// of that id included).
CMonster* FindListedMonster(int32_t id);
