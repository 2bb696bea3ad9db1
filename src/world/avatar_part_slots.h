#pragma once
#include <cstdint>
#include <string>

namespace v3d {
class Mesh;
class SubMesh;
}  // namespace v3d

// Keeps track of the part pieces each avatar model wears, by slot of the model's mesh.
//
// A part piece is the first sub-mesh of a mesh that belongs to this model alone: either an
// instance of a part mesh (shared buffers, its own skeleton copy that the piece refers to), or a
// glow mesh stored in the mesh manager under a name of its own. The model's mesh only points at
// the piece; the mesh that keeps the piece alive is held here until the slot changes again or
// the model is released, so replacing a part frees the old one and two models never share one.
class AvatarPartSlots {
public:
    // Puts the first sub-mesh of `part` (an instance the caller hands over) into the slot and
    // answers the piece; null, with the instance destroyed, when the mesh has no such slot or
    // no piece. The part instance gives up the piece so that it never frees it twice.
    static v3d::SubMesh* PlaceInstance(v3d::Mesh* model, uint32_t slot, v3d::Mesh* part);
    // The same for a mesh stored in the mesh manager under `stored_name`, removed from there
    // when the slot lets it go.
    static v3d::SubMesh* PlaceStored(v3d::Mesh* model, uint32_t slot, v3d::Mesh* part,
                                     const std::string& stored_name);
    // Empties the slot and frees the part piece that was in it.
    static void Empty(v3d::Mesh* model, uint32_t slot);
    // Empties the slot holding the stored mesh of that name, if this model has one.
    static void EmptyStored(v3d::Mesh* model, const std::string& stored_name);
    // Frees every part piece of the model; a slot that still shows a part is emptied. Must run
    // before the model's mesh is destroyed, which would otherwise free the pieces under us.
    static void Release(v3d::Mesh* model);
};
