/*
 * Records which part piece fills which slot of which model mesh, and frees a piece's source when
 * its slot changes. PlaceInstance and PlaceStored wrap their mesh in a HeldPart and hand it to
 * Place; parts that leave go through Drop, which knows both ways of freeing one. The table is
 * shared by all models and keyed by mesh address, so Release must run before a new mesh can take
 * over that address.
 */
#include "world/avatar_part_slots.h"

#include <map>

#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/sub_mesh.h"

namespace {

struct HeldPart {
    v3d::SubMesh* piece = nullptr;
    // An instance of a part mesh, or null for a stored mesh known by its name.
    v3d::Mesh* instance = nullptr;
    std::string stored_name;
};

using ModelSlots = std::map<uint32_t, HeldPart>;

std::map<const v3d::Mesh*, ModelSlots>& Models() {
    static std::map<const v3d::Mesh*, ModelSlots> models;
    return models;
}

// Frees a part that has left its slot (or whose slot shows something else by now).
void Drop(v3d::Mesh* model, uint32_t slot, HeldPart& held) {
    // Place puts the new piece in before it drops the old one, and ReleaseAvatarModel restores
    // base pieces before releasing; this test keeps either from being cleared.
    if (model->get_submesh(slot) == held.piece) model->set_submesh(slot, nullptr);
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    if (held.instance != nullptr) {
        // The instance gave up the piece when it was placed: the piece goes on its own.
        if (meshes != nullptr) {
            meshes->destroy_submesh(&held.piece);
            meshes->destroy_mesh(held.instance->get_name(), &held.instance);
        }
    } else if (meshes != nullptr) {
        meshes->remove_mesh(held.stored_name);
    }
}

v3d::SubMesh* Place(v3d::Mesh* model, uint32_t slot, HeldPart held) {
    if (held.piece == nullptr || model->set_submesh(slot, held.piece) != 1) {
        // An instance whose target slot does not exist still holds its piece, so the piece is
        // forgotten here and goes with the instance rather than on its own.
        held.piece = nullptr;
        Drop(model, slot, held);
        return nullptr;
    }
    ModelSlots& slots = Models()[model];
    auto previous = slots.find(slot);
    if (previous != slots.end()) {
        Drop(model, slot, previous->second);
        previous->second = held;
    } else {
        slots.emplace(slot, held);
    }
    return held.piece;
}

}  // namespace

v3d::SubMesh* AvatarPartSlots::PlaceInstance(v3d::Mesh* model, uint32_t slot, v3d::Mesh* part) {
    HeldPart held;
    held.instance = part;
    held.piece = part->get_submesh(0);
    if (held.piece != nullptr && slot < model->get_submesh_count()) part->set_submesh(0, nullptr);
    return Place(model, slot, held);
}

v3d::SubMesh* AvatarPartSlots::PlaceStored(v3d::Mesh* model, uint32_t slot, v3d::Mesh* part,
                                           const std::string& stored_name) {
    HeldPart held;
    held.piece = part->get_submesh(0);
    held.stored_name = stored_name;
    return Place(model, slot, held);
}

void AvatarPartSlots::Empty(v3d::Mesh* model, uint32_t slot) {
    // Runs even when no part is recorded for the slot, so it also takes a base piece out of view;
    // the model's base_pieces still has that one.
    model->set_submesh(slot, nullptr);
    auto found = Models().find(model);
    if (found == Models().end()) return;
    auto held = found->second.find(slot);
    if (held == found->second.end()) return;
    Drop(model, slot, held->second);
    found->second.erase(held);
    if (found->second.empty()) Models().erase(found);
}

void AvatarPartSlots::EmptyStored(v3d::Mesh* model, const std::string& stored_name) {
    auto found = Models().find(model);
    if (found == Models().end()) return;
    for (const auto& [slot, held] : found->second) {
        if (held.instance == nullptr && held.stored_name == stored_name) {
            // Empty erases the entry being looked at, and the model's whole table if it was the
            // last, so the loop must end here.
            Empty(model, slot);
            return;
        }
    }
}

void AvatarPartSlots::Release(v3d::Mesh* model) {
    auto found = Models().find(model);
    if (found == Models().end()) return;
    for (auto& [slot, held] : found->second) Drop(model, slot, held);
    Models().erase(found);
}
