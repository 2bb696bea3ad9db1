/*
 * Imports a mesh in the X file format, from a path or from memory, with its frame hierarchy and
 * animation. The D3DX loader calls the allocator, which works on the new mesh and provides the
 * skeleton; finish then connects the two. It points bones and unskinned pieces at the matrices of
 * their frames, gives the hierarchy to the skeleton and the skeleton to the mesh. The result is 1
 * with the mesh handed out, or -1 after a report and with everything made so far deleted.
 */
#include "v3d/d3d9/dot_x_mesh_serializer.h"

#include <vector>

#include "sbase/log.h"
#include "v3d/core/exceptor.h"
#include "v3d/d3d9/allocate_hierarchy.h"
#include "v3d/d3d9/d3d9_mesh.h"
#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/d3d9_sub_mesh.h"

namespace v3d {

namespace {

// The frame that holds a container, depth first: a frame, its children, then its siblings.
MeshFrame* FrameHolding(MeshFrame* root, const D3DXMESHCONTAINER* container) {
    // An explicit stack replaces recursion, so a deep hierarchy cannot exhaust the call stack. The
    // sibling is pushed before the child, which makes the child come off first.
    std::vector<D3DXFRAME*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        D3DXFRAME* frame = pending.back();
        pending.pop_back();
        for (D3DXMESHCONTAINER* c = frame->pMeshContainer; c != nullptr; c = c->pNextMeshContainer) {
            // The cast holds only because each frame was made as a MeshFrame by the allocator
            // given to the loader.
            if (c == container) return static_cast<MeshFrame*>(frame);
        }
        if (frame->pFrameSibling != nullptr) pending.push_back(frame->pFrameSibling);
        if (frame->pFrameFirstChild != nullptr) pending.push_back(frame->pFrameFirstChild);
    }
    return nullptr;
}

// Every frame after its parent, each given its parent.
std::vector<MeshFrame*> FrameList(MeshFrame* root) {
    std::vector<MeshFrame*> list;
    std::vector<std::pair<MeshFrame*, MeshFrame*>> pending;  // frame, parent
    if (root != nullptr) pending.emplace_back(root, nullptr);
    while (!pending.empty()) {
        // A root A with children B and C, where B has a child D, gives A, B, D, C. A sibling is
        // queued with the parent of the current frame, a child with the frame itself.
        auto [frame, parent] = pending.back();
        pending.pop_back();
        frame->parent = parent;
        list.push_back(frame);
        if (frame->pFrameSibling != nullptr)
            pending.emplace_back(static_cast<MeshFrame*>(frame->pFrameSibling), parent);
        if (frame->pFrameFirstChild != nullptr) {
            pending.emplace_back(static_cast<MeshFrame*>(frame->pFrameFirstChild), frame);
        }
    }
    return list;
}

}  // namespace

int32_t DotXMeshSerializer::import_mesh(const std::string& path, Mesh** mesh) {
    auto* made = new D3D9Mesh();
    // The allocator gets the mesh before loading starts, because the loader calls it back for each
    // frame and container it reads. From here on finish decides whether the mesh is handed out or
    // deleted.
    CAllocateHierarchy allocator(device_, made, path);
    D3DXFRAME* root = nullptr;
    ID3DXAnimationController* controller = nullptr;
    const HRESULT hr = D3DXLoadMeshHierarchyFromXA(path.c_str(), D3DXMESH_MANAGED, device_, &allocator,
                                                   nullptr, &root, &controller);
    return finish(hr, path, allocator, made, root, controller, mesh);
}

int32_t DotXMeshSerializer::import_mesh_from_memory(const void* bytes, uint32_t size, Mesh** mesh) {
    auto* made = new D3D9Mesh();
    CAllocateHierarchy allocator(device_, made, "");
    D3DXFRAME* root = nullptr;
    ID3DXAnimationController* controller = nullptr;
    const HRESULT hr = D3DXLoadMeshHierarchyFromXInMemory(bytes, size, D3DXMESH_MANAGED, device_, &allocator,
                                                          nullptr, &root, &controller);
    return finish(hr, "", allocator, made, root, controller, mesh);
}

int32_t DotXMeshSerializer::finish(HRESULT loaded, const std::string& source, CAllocateHierarchy& allocator,
                                   D3D9Mesh* mesh, D3DXFRAME* loaded_root,
                                   ID3DXAnimationController* controller, Mesh** out) {
    // Cleared first, so the caller finds null after any failure below.
    if (out != nullptr) *out = nullptr;
    D3D9Skeleton* skeleton = allocator.get_skeleton();
    // Each use of this comes before set_skeleton, so mesh and skeleton are not yet connected and
    // both are deleted here.
    auto fail = [&](const std::string& why) {
        Exceptor(loaded, "Can not import the mesh \"" + source + "\": " + why,
                 "DotXMeshSerializer::import_mesh", __FILE__, __LINE__, true);
        // The skeleton owns the hierarchy once it has its root; the mesh owns the pieces.
        delete mesh;
        delete skeleton;
        if (controller != nullptr) controller->Release();
        return -1;
    };
    if (FAILED(loaded) || skeleton == nullptr || mesh->get_submesh_count() == 0) {
        // The skeleton has not been given the root yet, so deleting it would not free the frames;
        // they are deleted here. After a failed load the root is left alone.
        if (SUCCEEDED(loaded)) DeleteFrameHierarchy(static_cast<MeshFrame*>(loaded_root));
        return fail("the file could not be read");
    }
    auto* root = static_cast<MeshFrame*>(loaded_root);
    // Set before the pieces are matched, so that a failure there frees the frames along with the
    // skeleton.
    skeleton->set_root_frame(root);
    skeleton->set_controller(controller);
    for (size_t s = 0; s < skeleton->get_skin_count(); ++s) {
        SkinBinding* skin = skeleton->get_skin(s);
        for (DWORD j = 0; j < skin->bone_frames.size(); ++j) {
            const char* name = skin->skin->GetBoneName(j);
            auto* frame = static_cast<MeshFrame*>(name != nullptr ? D3DXFrameFind(root, name) : nullptr);
            // A bone the hierarchy lacks cannot move: its vertices keep the pose they were
            // modelled in, rather than the whole model being refused.
            if (frame == nullptr) {
                sbase::LogMsg("Mesh \"%s\": no frame for the bone \"%s\"; its vertices stay in place.",
                              source.c_str(), name != nullptr ? name : "");
                continue;
            }
            // The bone gets the address of the frame's combined matrix, not a copy, so it follows
            // the frame on every update. The index j is the bone's number in the skin data and in
            // bone_frames alike.
            skin->bone_frames[j] = &frame->combined;
        }
    }
    for (SubMesh* submesh : mesh->get_submeshes()) {
        auto* piece = static_cast<D3D9SubMesh*>(submesh);
        // A skinned piece is moved by its bones, so only the rigid ones are tied to the frame that
        // holds their container.
        if (piece->is_skinned()) continue;
        MeshContainer* container = allocator.find_container(piece);
        MeshFrame* frame = container != nullptr ? FrameHolding(root, container) : nullptr;
        if (frame == nullptr) return fail("a piece without its frame");
        piece->set_frame(&frame->combined, skeleton);
    }
    // FrameList also fills in the parent pointers, so it has to run before the update below
    // combines the frames.
    skeleton->set_frames(FrameList(root));
    mesh->set_skeleton(skeleton);
    if (controller != nullptr) {
        ID3DXAnimationSet* first = nullptr;
        // Animation starts with set 0 when there is one. GetAnimationSet adds a reference, which
        // is given back once the skeleton has been told of the set.
        if (SUCCEEDED(controller->GetAnimationSet(0, &first))) {
            skeleton->set_current_set(first);
            first->Release();
        }
        // Drops the reference that the loader handed to the import.
        controller->Release();
    }
    // Static files are never advanced: their frames are combined once here.
    skeleton->update(0.0f, nullptr);
    *out = mesh;
    return 1;
}

}  // namespace v3d
