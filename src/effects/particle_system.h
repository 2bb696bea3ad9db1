/*
 * Base of the particle systems: it holds the mesh, entity and scene node they draw through, while
 * a derived class supplies the stepping and the capacity. Callers place the system through the
 * node accessors or through its own position, two values that are not kept in step.
 */
#pragma once
#include <cstdint>

#include "v3d/core/axis_box.h"
#include "v3d/core/vector3.h"

namespace v3d {
class Camera;
class Entity;
class Mesh;
class SceneNode;
}  // namespace v3d

// A set of particles drawn through one entity's mesh; the effect resource owns it and steps it
// once a frame.
class ParticleSystem {
public:
    ParticleSystem(v3d::Entity* entity, v3d::SceneNode* node, v3d::Mesh* mesh);
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    virtual ~ParticleSystem();

    virtual bool Update(v3d::Camera* camera, float dt) = 0;
    virtual void SetNodePosition(const v3d::Vector3& value);
    virtual void SetNodeScale(const v3d::Vector3& value);
    virtual v3d::Vector3 GetNodeScale() const;
    virtual v3d::Vector3 GetNodePosition() const;
    virtual bool IsNodeVisible() const;
    virtual void SetNodeVisible(bool visible);
    virtual uint32_t GetCapacity() const = 0;
    virtual v3d::Vector3 GetPosition() const;
    virtual void SetPosition(const v3d::Vector3& value);

    v3d::Entity* GetEntity() const { return entity_; }
    v3d::SceneNode* GetNode() const { return node_; }
    const v3d::AxisBox& GetBoundingBox() const { return boundingBox_; }

protected:
    v3d::AxisBox boundingBox_;
    // These three are borrowed: the destructor frees none of them, so they must outlive their use
    // here.
    v3d::Mesh* mesh_;
    v3d::Entity* entity_;
    v3d::SceneNode* node_;
    // Starts as the node's position at construction.
    v3d::Vector3 position_;
};
