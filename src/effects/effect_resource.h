#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "effects/animation.h"
#include "effects/effect_file.h"

namespace v3d {
class Mesh;
class RenderPass;
class SceneManager;
class TextureState;
}  // namespace v3d

// What one effect file builds in a scene manager: the mesh parts' meshes, entities, nodes and
// passes, the emitters' particle systems, and the animation that moves them. Every name it
// gives the engine carries the suffix of its load, so two loads of one file show side by side.
class CEffectResource {
public:
    // `playCount` limits how often a trackless effect's mesh animation plays (-1 no limit).
    CEffectResource(v3d::SceneManager* sceneManager, int32_t playCount);
    CEffectResource(const CEffectResource&) = delete;
    CEffectResource& operator=(const CEffectResource&) = delete;
    // Clears, then destroys the nodes, entities and meshes the resource made.
    virtual ~CEffectResource();

    // Reads the file at the data path (its first character stands for the data tree's root, as
    // in "./Effect/name.rvm") and builds it. False when the file cannot be read or is refused
    // (logged with the offset); nothing is built then.
    bool Load(const std::string& path);
    // Builds from bytes already read; `source` names them in the log.
    bool LoadFromBytes(std::span<const uint8_t> bytes, const std::string& source);
    // Steps every particle system with the client's camera by 0.015 s.
    void Update();
    // The whole effect's placement, applied at once when there are no tracks to carry it or the
    // effect is not shown.
    void SetPosition(const v3d::Vector3& value);
    void SetOrientation(const v3d::Quaternion& value);
    void SetScale(const v3d::Vector3& value);
    // Shows or hides every part and particle system; the mesh animations restart, not looping.
    void SetVisible(bool visible);
    // Deletes passes, texture states, particle systems and records; the engine objects stay.
    void Clear();

    Animation* GetAnimation() const { return animation_.get(); }
    bool IsShown() const { return shown_ != 0; }
    void SetShown(bool shown) { shown_ = shown ? 1 : 0; }
    bool IsVisible() const { return visible_ != 0; }
    // The unique names of the parts and emitters in build order.
    const std::vector<std::string>& GetNames() const { return names_; }
    const EffectPartMap& GetParts() const { return parts_; }
    const EffectEmitterMap& GetEmitters() const { return emitters_; }
    const ParticleSystemMap& GetParticleSystems() const { return particleSystems_; }
    // Texture names this resource loaded, each with the bytes it was loaded from.
    const std::map<std::string, const std::vector<uint8_t>*>& GetLoadedTextures() const {
        return loadedTextures_;
    }

    // The number the next load's names end in.
    static int32_t GetLoadCounter();

private:
    // False when the entity could not be made, which ends the building of mesh parts.
    bool BuildPart(const std::string& name, const EffectPartRecord& part);
    void BuildEmitter(const std::string& name, const EffectEmitterRecord& emitter);
    void LoadTexture(const std::string& textureName, const std::vector<uint8_t>& bytes);
    void DestroyEngineObjects();

    v3d::SceneManager* sceneManager_;
    ParticleSystemMap particleSystems_;
    std::unique_ptr<Animation> animation_;
    std::vector<std::unique_ptr<v3d::TextureState>> textureStates_;
    std::vector<std::unique_ptr<v3d::RenderPass>> renderPasses_;
    std::vector<v3d::Mesh*> meshes_;
    std::vector<std::string> names_;
    EffectPartMap parts_;
    std::map<std::string, const std::vector<uint8_t>*> loadedTextures_;
    EffectEmitterMap emitters_;
    // Every name given to the engine, kept past Clear so that the destructor can free them.
    std::vector<std::string> engineNames_;
    uint8_t shown_ = 1;
    uint8_t visible_ = 1;
};
