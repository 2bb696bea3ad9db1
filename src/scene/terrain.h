#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scene/map_file.h"
#include "v3d/core/quaternion.h"
#include "v3d/core/vector3.h"

namespace v3d {
class Entity;
class OctreeSceneNode;
class RenderPass;
class SceneManager;
class SubMesh;
class Texture;
class TextureState;
}  // namespace v3d

// One static object of the map (a building, a tree, a prop) as the loader made it.
struct SceneEntry {
    v3d::OctreeSceneNode* node = nullptr;  // null for the "root" entry
    v3d::Entity* entity = nullptr;
    v3d::Vector3 position;  // relative to the parent node
    v3d::Vector3 scale;
    v3d::Quaternion orientation;
    std::string texturePath;
    std::string meshPath;
    std::string name;
    std::string parentName;
    int32_t materialKey = -1;
};

// The render pass and texture unit shared by every scene object of one texture.
struct TexturePass {
    std::unique_ptr<v3d::RenderPass> pass;
    std::unique_ptr<v3d::TextureState> state;
};

// One 16 x 16-cell piece of the ground: its own mesh drawn in one pass over the four
// composite surfaces.
struct GroundBlock {
    v3d::OctreeSceneNode* node = nullptr;
    v3d::Entity* entity = nullptr;
    v3d::SubMesh* submesh = nullptr;
    std::unique_ptr<v3d::RenderPass> pass;
    std::array<std::unique_ptr<v3d::TextureState>, 4> states;
};

// The map the player is on: header, scene objects with their materials, the walk grid and
// the ground. With no map loaded (before the first load, after ClearMap and after a failed
// load) the map is 0 x 0 cells and both walk grids are all blocked.
class CTerrain {
public:
    CTerrain();
    CTerrain(const CTerrain&) = delete;
    CTerrain& operator=(const CTerrain&) = delete;
    virtual ~CTerrain();

    // Binds the terrain to the scene of g_pSceneManager with its root node and makes the four
    // composite surface textures.
    void LoadDefaultSurfaces(v3d::OctreeSceneNode* root);
    // Replaces the current map by "./Map/" followed by the name. False when the file is
    // missing, short or damaged: the map then stays cleared (the caller tells the player).
    bool LoadMap(const std::string& mapName);
    // Whether a map load was tried before, in this terrain's life.
    bool HasLoadedBefore() const { return loadedBefore_; }
    // Removes every object, pass, mesh and texture name of the current map, and its water.
    void ClearMap();
    void SetVisible(bool visible);

    // The cell of a world point; not clamped, points off the map give cells off the map.
    void WorldToCell(float x, float z, int32_t& column, int32_t& row) const;
    // Whether a world point is off the map or on a blocked sub-cell.
    bool IsBlocked(float x, float z) const;
    // The value of the key in the map's surface settings; empty when the file or key is missing.
    std::string GetSurfacePath(const char* key) const;

    // The stages of LoadMap after the file is read, in order.
    void ReadMaterials(const MapFileContents& file);
    void ReadSceneNodes(const MapFileContents& file);
    void ReadWalkGrid(const MapFileContents& file);
    void BuildTerrain(const MapFileContents& file);

    const MapHeader& GetHeader() const { return header_; }
    float GetAngle() const { return angle_; }
    const std::string& GetFolderPath() const { return folderPath_; }
    // Row-major from the north-west, 16 * width bytes a row.
    const uint8_t* GetWalkGrid() const { return walkGrid_.data(); }
    // 128 bytes a row, one per cell: 1 where a sub-cell of the cell holds exactly 1.
    const uint8_t* GetCoarseWalkGrid() const { return coarseGrid_.data(); }
    const std::map<std::string, std::unique_ptr<SceneEntry>>& GetSceneEntries() const { return entries_; }
    const std::map<int32_t, MapMaterial>& GetMaterials() const { return materials_; }
    const std::map<std::string, TexturePass>& GetTexturePasses() const { return texturePasses_; }
    uint32_t GetGroundBlockCount() const { return blockCount_; }
    const GroundBlock& GetGroundBlock(uint32_t slot) const { return blocks_[slot]; }
    const std::vector<std::string>& GetUsedMeshes() const { return usedMeshes_; }
    const std::vector<std::string>& GetUsedTextures() const { return usedTextures_; }
    v3d::Texture* GetComposite(uint32_t index) const { return composites_[index]; }

    static constexpr const char* kCompositeNames[4] = {"./Map/Surface/TEX0.rvo", "./Map/Surface/TEX1.rvo",
                                                       "./Map/Surface/TEX2.rvo", "./Map/Surface/TEX3.rvo"};

private:
    void CreateSceneObject(const MapNodeRecord& record, SceneEntry& parent, int32_t materialKey);
    void ApplyMaterial(v3d::OctreeSceneNode* node, const MapMaterial& material);
    TexturePass& TexturePassOf(const std::string& path);
    void ReadTerrainGeometry(const MapFileContents& file, uint32_t blocksMade);
    void MakeGroundBlock(uint32_t slot);
    void LoadSurfaces();
    void RememberName(std::vector<std::string>& names, const std::string& name);
    // Leaves the map 0 x 0 with both walk grids blocked.
    void ForgetGrid();

    std::vector<std::string> usedMeshes_;
    std::vector<std::string> usedTextures_;
    float angle_ = 0.0f;
    MapHeader header_{};
    std::string folderPath_;
    std::map<std::string, std::unique_ptr<SceneEntry>> entries_;
    std::map<std::string, TexturePass> texturePasses_;
    int32_t materialCounter_ = 0;
    std::map<int32_t, MapMaterial> materials_;
    std::vector<uint8_t> coarseGrid_;
    uint32_t blockCount_ = 0;
    std::vector<uint8_t> walkGrid_;
    std::array<GroundBlock, kMaxGroundBlocks> blocks_;
    v3d::SceneManager* sceneManager_ = nullptr;
    v3d::OctreeSceneNode* root_ = nullptr;
    std::array<v3d::Texture*, 4> composites_{};
    bool loadedBefore_ = false;
};

// The one terrain, from start-up to shutdown.
extern CTerrain* g_pTerrain;
