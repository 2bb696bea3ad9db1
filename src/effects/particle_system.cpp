/*
 * Passes placement, scale and visibility calls on to the scene node and keeps a separate position
 * of its own. The node may be null: setters then do nothing, getters return a default vector and
 * the system counts as hidden.
 */
#include "effects/particle_system.h"

#include "v3d/scene/scene_node.h"

ParticleSystem::ParticleSystem(v3d::Entity* entity, v3d::SceneNode* node, v3d::Mesh* mesh)
    : mesh_(mesh), entity_(entity), node_(node) {
    // Copied once; SetPosition later changes only this copy, and SetNodePosition only the node.
    if (node_ != nullptr) node_->get_position(position_);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::SetNodePosition(const v3d::Vector3& value) {
    if (node_ != nullptr) node_->set_position(value);
}

void ParticleSystem::SetNodeScale(const v3d::Vector3& value) {
    if (node_ != nullptr) node_->set_scale(value);
}

v3d::Vector3 ParticleSystem::GetNodeScale() const {
    v3d::Vector3 scale;
    if (node_ != nullptr) node_->get_scale(scale);
    return scale;
}

v3d::Vector3 ParticleSystem::GetNodePosition() const {
    v3d::Vector3 position;
    if (node_ != nullptr) node_->get_position(position);
    return position;
}

bool ParticleSystem::IsNodeVisible() const { return node_ != nullptr && node_->is_visible() != 0; }

void ParticleSystem::SetNodeVisible(bool visible) {
    if (node_ != nullptr) node_->set_visible(visible ? 1 : 0);
}

v3d::Vector3 ParticleSystem::GetPosition() const { return position_; }

void ParticleSystem::SetPosition(const v3d::Vector3& value) { position_ = value; }
