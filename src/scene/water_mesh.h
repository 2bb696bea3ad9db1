#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "scene/water_file.h"
#include "v3d/core/quaternion.h"
#include "v3d/core/vector3.h"

namespace v3d {
class Entity;
class OctreeSceneNode;
class RenderPass;
class SceneManager;
class SubMesh;
class TextureState;
}  // namespace v3d

// One water surface of a map: a mesh of quads whose texture cycles through a list of frames.
class CWaterMesh {
public:
    CWaterMesh(v3d::SceneManager* sceneManager, int32_t index);
    CWaterMesh(const CWaterMesh&) = delete;
    CWaterMesh& operator=(const CWaterMesh&) = delete;
    // Takes the surface out of the scene and its sub-mesh out of the mesh; the mesh and the frame
    // textures stay in the engine under their names.
    virtual ~CWaterMesh();

    // Reads the surface from its water file and its frames from the texture pack in the folder
    // directory (ending in "/"), then builds it. False, logged, for a file or pack that can't be
    // used or a name the scene already holds; nothing is then shown.
    bool Load(const std::string& folderDirectory, std::span<const uint8_t> waterFile,
              const std::string& fileLabel);
    // Shows the next frame's texture, from the first again after the last.
    void AdvanceFrame();

    uint32_t GetWaterId() const { return waterId_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetPackName() const { return packName_; }
    const std::vector<std::string>& GetFrameNames() const { return frameNames_; }
    int32_t GetCurrentFrame() const { return currentFrame_; }
    const std::vector<WaterQuad>& GetQuads() const { return quads_; }
    v3d::OctreeSceneNode* GetNode() const { return node_; }
    v3d::Entity* GetEntity() const { return entity_; }
    v3d::RenderPass* GetPass() const { return pass_.get(); }
    v3d::TextureState* GetTextureState() const { return state_.get(); }

private:
    void LoadFrameTextures(std::span<const std::span<const uint8_t>> images);
    bool CreateEntity(std::string& error);
    bool FillBuffers(v3d::SubMesh* submesh);

    v3d::SceneManager* sceneManager_;
    v3d::OctreeSceneNode* node_ = nullptr;
    v3d::Entity* entity_ = nullptr;
    v3d::SubMesh* submesh_ = nullptr;
    std::unique_ptr<v3d::RenderPass> pass_;
    std::unique_ptr<v3d::TextureState> state_;
    std::vector<WaterQuad> quads_;
    uint32_t waterId_;
    uint32_t vertexCount_ = 0;
    uint32_t triangleCount_ = 0;
    v3d::Vector3 position_{0.0f, 0.0f, 0.0f};
    v3d::Vector3 scale_{1.0f, 1.0f, 1.0f};
    v3d::Quaternion orientation_;
    std::string packName_ = "Water_Style_001";
    std::string name_;
    std::vector<std::string> frameNames_;  // by frame number
    int32_t currentFrame_ = 0;
};
