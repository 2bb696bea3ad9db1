/*
 * Turns the objects of a parsed X file into a linked tree of frames, with mesh containers hung on
 * them and an animation controller that writes into the frames' matrices. Both load functions end
 * in HierarchyLoader::load, which builds the tree first and the controller second, because
 * animation outputs and bind poses are taken from finished frames. BuildMesh supplies plain
 * arrays, which are copied into D3DX objects before the caller's allocator makes a container from
 * them. Frames are linked in as soon as they exist, so a later failure can free the partial tree
 * through D3DXFrameDestroy, which walks the same child and sibling links as D3DXFrameFind.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx9/mesh_hierarchy.h"
#include "platform/d3dx9/xfile/x_file_parser.h"
#include "platform/d3dx9/xfile/x_mesh_builder.h"
#include "platform/d3dx9/xfile/x_readers.h"
#include "platform/win/data_file.h"
#include "platform/win/debug_output.h"

namespace {

using xfile::BuiltMesh;
using xfile::XDocument;
using xfile::XObject;
using xfile::XValueReader;

// Used when a file gives no AnimTicksPerSecond.
constexpr double kDefaultTicksPerSecond = 4800.0;
// Upper limits handed to the controller when it is created. The loader itself fills track 0 and
// leaves the other one free for the caller.
constexpr UINT kTracks = 2;
constexpr UINT kEvents = 30;

// Callers get just an HRESULT, so the reason for a failure goes out here as one line of debug
// text.
void Report(const std::string& text) { platform::OutputDebugText(("X file: " + text + "\n").c_str()); }

// Each triangle's neighbours across its three edges (UINT32_MAX where none): faces that share
// an edge's two vertices. Edges are bucketed by their lower vertex, so that matching them is a
// scan of a few entries each.
std::vector<DWORD> Adjacency(const std::vector<DWORD>& indices, DWORD vertex_count) {
    // One entry per corner: entry 3 * f + k is the neighbour of face f across the edge from its
    // corner k to the next. For triangles (0,1,2) and (2,1,3) the shared edge 1-2 is corner 1 and
    // corner 3, so entry 1 becomes 1 and entry 3 becomes 0.
    std::vector<DWORD> adjacency(indices.size(), UINT32_MAX);
    // Each corner's edge runs to the next corner of its face: its lower and higher vertex.
    std::vector<DWORD> low(indices.size()), high(indices.size());
    for (size_t face = 0; face + 2 < indices.size(); face += 3) {
        for (size_t k = 0; k < 3; ++k) {
            const DWORD a = indices[face + k], b = indices[face + (k + 1) % 3];
            low[face + k] = std::min(a, b);
            high[face + k] = std::max(a, b);
        }
    }
    // A counting sort. The counts go one slot up, so that after the running sum starts[v] is where
    // the edges with lower vertex v begin and starts[v + 1] is where they end. The extra slot
    // gives the last vertex an end too.
    std::vector<DWORD> starts(static_cast<size_t>(vertex_count) + 1, 0);
    for (size_t c = 0; c < indices.size(); ++c) ++starts[low[c] + 1];
    for (size_t v = 0; v < vertex_count; ++v) starts[v + 1] += starts[v];
    std::vector<DWORD> edges(indices.size());
    // A second copy of the bucket starts, used as write positions, because starts itself must stay
    // intact for the scan below.
    std::vector<DWORD> fill(starts.begin(), starts.end() - 1);
    for (size_t c = 0; c < indices.size(); ++c) edges[fill[low[c]]++] = static_cast<DWORD>(c);
    for (size_t v = 0; v < vertex_count; ++v) {
        for (DWORD i = starts[v]; i < starts[v + 1]; ++i) {
            const DWORD a = edges[i];
            if (adjacency[a] != UINT32_MAX) continue;
            for (DWORD j = i + 1; j < starts[v + 1]; ++j) {
                const DWORD b = edges[j];
                // Both edges already have the same lower vertex, so comparing the higher one
                // settles the match. Two edges of one face are not paired, and a matched edge is
                // taken out of play: where three faces share an edge, the first two pair up and
                // the third keeps UINT32_MAX.
                if (adjacency[b] == UINT32_MAX && high[a] == high[b] && a / 3 != b / 3) {
                    adjacency[a] = b / 3;
                    adjacency[b] = a / 3;
                    break;
                }
            }
        }
    }
    return adjacency;
}

// Builds one hierarchy from one document. frames_ and containers_ gather over the whole load and
// are not reset, so each file needs a fresh loader.
class HierarchyLoader {
public:
    HierarchyLoader(DWORD options, IDirect3DDevice9* device, ID3DXAllocateHierarchy* allocator)
        : options_(options), device_(device), allocator_(allocator) {}

    // Top-level frames become siblings in file order, and the first of them is handed back as the
    // root. A mesh that stands outside any frame gets a nameless frame of its own. The outputs are
    // written on success alone.
    HRESULT load(const XDocument& document, D3DXFRAME** root, ID3DXAnimationController** controller) {
        D3DXFRAME* first = nullptr;
        D3DXFRAME* last = nullptr;
        HRESULT hr = D3D_OK;
        for (const auto& object : document.objects) {
            D3DXFRAME* frame = nullptr;
            if (object->type == "Frame") {
                hr = load_frame(*object, &frame, 0);
            } else if (object->type == "Mesh") {
                hr = make_frame(nullptr, &frame);
                if (SUCCEEDED(hr)) hr = add_mesh(*object, frame);
            }
            // Linked before hr is looked at: load_frame may hand out a frame and still fail, and
            // the cleanup below reaches just what hangs on first.
            if (frame != nullptr) {
                (last != nullptr ? last->pFrameSibling : first) = frame;
                last = frame;
            }
            if (FAILED(hr)) break;
        }
        // Counts containers attached anywhere in the tree, so a file that holds frames or
        // animation but no mesh is refused.
        if (SUCCEEDED(hr) && containers_ == 0) {
            Report("no mesh in the file");
            hr = E_FAIL;
        }
        ID3DXAnimationController* made = nullptr;
        // Must come after the loop above, since it registers the frames collected in frames_ and
        // looks up animation targets from first.
        if (SUCCEEDED(hr)) hr = build_controller(document, first, &made);
        if (FAILED(hr)) {
            if (first != nullptr) D3DXFrameDestroy(first, allocator_);
            return hr;
        }
        *root = first;
        if (controller != nullptr) {
            *controller = made;
        } else if (made != nullptr) {
            // The caller did not ask for a controller, so the one reference to it is given up
            // here.
            made->Release();
        }
        return D3D_OK;
    }

private:
    // Each frame goes through here so that frames_ lists them all for the controller. An allocator
    // that reports success but hands back no frame is treated as out of memory, which lets callers
    // use the frame after checking the result alone.
    HRESULT make_frame(const char* name, D3DXFRAME** frame) {
        *frame = nullptr;
        HRESULT hr = allocator_->CreateFrame(name, frame);
        if (SUCCEEDED(hr) && *frame == nullptr) hr = E_OUTOFMEMORY;
        if (SUCCEEDED(hr)) frames_.push_back(*frame);
        return hr;
    }

    // The frame is handed out as soon as it exists, so that a failure below still frees it.
    HRESULT load_frame(const XObject& object, D3DXFRAME** out, int depth) {
        // The top level starts at depth 0, and this bound limits how far the recursion can use the
        // stack.
        if (depth > xfile::kMaxDepth) return D3DXERR_INVALIDDATA;
        HRESULT hr = make_frame(object.name.empty() ? nullptr : object.name.c_str(), out);
        if (FAILED(hr)) return hr;
        D3DXFRAME* frame = *out;
        D3DXFRAME* last_child = nullptr;
        for (const auto& child : object.children) {
            const XObject* data = child->resolved();
            // A reference is followed to its object; a child with nothing behind it is passed over
            // rather than failing the load.
            if (data == nullptr) continue;
            if (data->type == "FrameTransformMatrix") {
                XValueReader reader(*data);
                // The sixteen numbers go straight into the frame's matrix in row order, m[0][0] to
                // m[0][3] first.
                if (!reader.floats(&frame->TransformationMatrix.m[0][0], 16)) {
                    Report("a frame matrix cut short");
                    return D3DXERR_INVALIDDATA;
                }
            } else if (data->type == "Frame" && !child->is_reference()) {
                D3DXFRAME* sub = nullptr;
                hr = load_frame(*data, &sub, depth + 1);
                // Children keep file order: the first hangs on pFrameFirstChild, later ones on the
                // sibling before them. As in load, linking comes before the failure check.
                if (sub != nullptr) {
                    (last_child != nullptr ? last_child->pFrameSibling : frame->pFrameFirstChild) = sub;
                    last_child = sub;
                }
                if (FAILED(hr)) return hr;
            } else if (data->type == "Mesh") {
                hr = add_mesh(*data, frame);
                if (FAILED(hr)) return hr;
            }
        }
        return D3D_OK;
    }

    // Builds the arrays, then the D3DX mesh, then a skin if the mesh has bones, and passes all of
    // it to the allocator. A frame can take several meshes; their containers are chained in the
    // order they are read.
    HRESULT add_mesh(const XObject& object, D3DXFRAME* frame) {
        BuiltMesh built;
        std::string error;
        if (!xfile::BuildMesh(object, built, error)) {
            Report("mesh \"" + object.name + "\": " + error);
            return D3DXERR_INVALIDDATA;
        }
        if (built.dropped_weights > 0) {
            Report("mesh \"" + object.name + "\": " + std::to_string(built.dropped_weights) +
                   " skin weights name vertices outside the mesh and were dropped");
        }
        ID3DXMesh* mesh = nullptr;
        ID3DXSkinInfo* skin = nullptr;
        HRESULT hr = make_mesh(built, &mesh);
        if (SUCCEEDED(hr) && !built.bones.empty()) hr = make_skin(built, &skin);
        D3DXMESHCONTAINER* container = nullptr;
        if (SUCCEEDED(hr)) {
            // The texture names point into built, which ends with this function, so
            // CreateMeshContainer has to copy what it wants to keep. The list is not empty here,
            // because BuildMesh supplies a default material where the file gives none.
            std::vector<D3DXMATERIAL> materials(built.materials.size());
            for (size_t i = 0; i < materials.size(); ++i) {
                materials[i].MatD3D = built.materials[i].material;
                materials[i].pTextureFilename =
                    built.materials[i].has_texture ? built.materials[i].texture.data() : nullptr;
            }
            const std::vector<DWORD> adjacency = Adjacency(built.indices, built.vertex_count);
            const D3DXMESHDATA data{D3DXMESHTYPE_MESH, mesh};
            hr = allocator_->CreateMeshContainer(
                built.name.empty() ? nullptr : built.name.c_str(), &data, materials.data(), nullptr,
                static_cast<DWORD>(materials.size()), adjacency.data(), skin, &container);
        }
        // Gives up this function's own references whether or not the container was made. An
        // allocator that stores the mesh or skin must have taken its own reference by now.
        if (skin != nullptr) skin->Release();
        if (mesh != nullptr) mesh->Release();
        // A container is attached even if hr reports failure, so that it is destroyed together
        // with its frame.
        if (container != nullptr) {
            D3DXMESHCONTAINER** tail = &frame->pMeshContainer;
            while (*tail != nullptr) tail = &(*tail)->pNextMeshContainer;
            *tail = container;
            ++containers_;
        }
        return hr;
    }

    // Copies the arrays into a new mesh, with one attribute and three indices per triangle. On
    // failure nothing is left for the caller to release.
    HRESULT make_mesh(const BuiltMesh& built, ID3DXMesh** out) {
        const DWORD faces = static_cast<DWORD>(built.attributes.size());
        // The vertex count alone picks the index width, whatever the caller's options say. With
        // 65535 vertices the highest index is 65534 and fits 16 bits; from 65536 vertices on,
        // 32-bit indices are used.
        const bool wide = built.vertex_count > 0xFFFF;
        DWORD options = options_ & ~D3DXMESH_32BIT;
        if (wide) options |= D3DXMESH_32BIT;
        HRESULT hr =
            D3DXCreateMesh(faces, built.vertex_count, options, built.declaration.data(), device_, out);
        if (FAILED(hr)) return hr;
        ID3DXMesh* mesh = *out;
        void* data = nullptr;
        if (SUCCEEDED(hr = mesh->LockVertexBuffer(0, &data))) {
            std::memcpy(data, built.vertices.data(), built.vertices.size());
            mesh->UnlockVertexBuffer();
        }
        // Each buffer is locked only if the steps before it succeeded, so hr keeps the first
        // failure until the check at the end.
        if (SUCCEEDED(hr) && SUCCEEDED(hr = mesh->LockIndexBuffer(0, &data))) {
            if (wide) {
                std::memcpy(data, built.indices.data(), built.indices.size() * 4);
            } else {
                auto* indices = static_cast<uint16_t*>(data);
                for (size_t i = 0; i < built.indices.size(); ++i)
                    indices[i] = static_cast<uint16_t>(built.indices[i]);
            }
            mesh->UnlockIndexBuffer();
        }
        DWORD* attributes = nullptr;
        if (SUCCEEDED(hr) && SUCCEEDED(hr = mesh->LockAttributeBuffer(0, &attributes))) {
            std::memcpy(attributes, built.attributes.data(), built.attributes.size() * sizeof(DWORD));
            mesh->UnlockAttributeBuffer();
        }
        // Clearing *out matters as much as the release: add_mesh releases a mesh pointer that is
        // not null.
        if (FAILED(hr)) {
            mesh->Release();
            *out = nullptr;
        }
        return hr;
    }

    // Bone b is the b-th SkinWeights object of the mesh. Its vertex and weight arrays run in
    // parallel, so the length of one serves for both. A failing call ends the loop, and the
    // half-filled skin is released.
    HRESULT make_skin(const BuiltMesh& built, ID3DXSkinInfo** out) {
        HRESULT hr = D3DXCreateSkinInfo(built.vertex_count, built.declaration.data(),
                                        static_cast<DWORD>(built.bones.size()), out);
        for (DWORD b = 0; SUCCEEDED(hr) && b < built.bones.size(); ++b) {
            const xfile::BuiltBone& bone = built.bones[b];
            hr = (*out)->SetBoneName(b, bone.name.c_str());
            if (SUCCEEDED(hr)) hr = (*out)->SetBoneOffsetMatrix(b, &bone.offset);
            if (SUCCEEDED(hr)) {
                hr = (*out)->SetBoneInfluence(b, static_cast<DWORD>(bone.vertices.size()),
                                              bone.vertices.data(), bone.weights.data());
            }
        }
        if (FAILED(hr) && *out != nullptr) {
            (*out)->Release();
            *out = nullptr;
        }
        return hr;
    }

    // ---- Animation.

    HRESULT build_controller(const XDocument& document, D3DXFRAME* root, ID3DXAnimationController** out) {
        *out = nullptr;
        // The tick rate and the animation sets are taken from the top level of the document. The
        // rate may stand after the sets, so they are gathered first and built later. Zero is
        // ignored, because key times are divided by this rate to give seconds.
        double ticks = kDefaultTicksPerSecond;
        std::vector<const XObject*> sets;
        for (const auto& object : document.objects) {
            if (object->type == "AnimTicksPerSecond") {
                XValueReader reader(*object);
                uint32_t value = 0;
                if (reader.count(value) && value > 0) ticks = value;
            } else if (object->type == "AnimationSet") {
                sets.push_back(object.get());
            }
        }
        // A file without animation is a success that yields a null controller.
        if (sets.empty()) return D3D_OK;
        HRESULT hr = D3DXCreateAnimationController(static_cast<UINT>(frames_.size()),
                                                   static_cast<UINT>(sets.size()), kTracks, kEvents, out);
        if (FAILED(hr)) return hr;
        ID3DXAnimationController* controller = *out;
        // The controller is given the address of each frame's own matrix and writes there as it
        // advances, so the frames must outlive its use. Nameless frames are left out, as
        // animations find their targets by name.
        for (D3DXFRAME* frame : frames_) {
            if (frame->Name != nullptr && *frame->Name != '\0') {
                controller->RegisterAnimationOutput(frame->Name, &frame->TransformationMatrix, nullptr,
                                                    nullptr, nullptr);
            }
        }
        for (const XObject* object : sets) {
            ID3DXKeyframedAnimationSet* set = nullptr;
            hr = D3DXCreateKeyframedAnimationSet(object->name.c_str(), ticks, &set);
            if (SUCCEEDED(hr)) hr = fill_set(*object, root, set);
            if (SUCCEEDED(hr)) hr = controller->RegisterAnimationSet(set);
            // Drops the reference from creation on success and failure alike; the controller keeps
            // its own for a set it has registered.
            if (set != nullptr) set->Release();
            if (FAILED(hr)) break;
        }
        // The file's first set is put on track 0 and enabled, so playback works without further
        // setup by the caller. GetAnimationSet returns a reference, which is released once the
        // track has the set.
        ID3DXAnimationSet* first = nullptr;
        if (SUCCEEDED(hr)) hr = controller->GetAnimationSet(0, &first);
        if (SUCCEEDED(hr)) {
            controller->SetTrackAnimationSet(0, first);
            controller->SetTrackEnable(0, TRUE);
            first->Release();
        }
        if (FAILED(hr)) {
            controller->Release();
            *out = nullptr;
        }
        return hr;
    }

    // Registers one scale, rotation and translation track for each Animation that names a target.
    // The first reference among its children is taken as that target; an Animation without one is
    // skipped.
    HRESULT fill_set(const XObject& set_object, D3DXFRAME* root, ID3DXKeyframedAnimationSet* set) {
        for (const auto& child : set_object.children) {
            const XObject* animation = child->resolved();
            if (animation == nullptr || animation->type != "Animation") continue;
            std::string target;
            for (const auto& part : animation->children) {
                if (part->is_reference()) {
                    target = part->reference;
                    break;
                }
            }
            if (target.empty()) continue;
            std::vector<D3DXKEY_VECTOR3> scale;
            std::vector<D3DXKEY_QUATERNION> rotation;
            std::vector<D3DXKEY_VECTOR3> translation;
            for (const auto& part : animation->children) {
                // The target reference passes through this loop too, but it resolves to something
                // other than an AnimationKey and is skipped.
                const XObject* key = part->resolved();
                if (key == nullptr || key->type != "AnimationKey") continue;
                if (!read_keys(*key, scale, rotation, translation)) {
                    Report("animation of \"" + target + "\": keys that disagree with their counts");
                    return D3DXERR_INVALIDDATA;
                }
            }
            // A kind without keys holds the frame's own pose.
            D3DXVECTOR3 bind_scale{1, 1, 1};
            D3DXQUATERNION bind_rotation{0, 0, 0, 1};
            D3DXVECTOR3 bind_translation{0, 0, 0};
            // This reads the matrix as loaded, before the controller has written to it. For a
            // frame placed at (0, 5, 0) with rotation keys alone, the translation becomes a single
            // key of (0, 5, 0) at time 0. A target not found in the tree gets the identity values
            // above.
            if (const D3DXFRAME* frame = D3DXFrameFind(root, target.c_str())) {
                D3DXMatrixDecompose(&bind_scale, &bind_rotation, &bind_translation,
                                    &frame->TransformationMatrix);
            }
            if (scale.empty()) scale.push_back({0.0f, bind_scale});
            if (rotation.empty()) rotation.push_back({0.0f, bind_rotation});
            if (translation.empty()) translation.push_back({0.0f, bind_translation});
            HRESULT hr = set->RegisterAnimationSRTKeys(target.c_str(), static_cast<UINT>(scale.size()),
                                                       static_cast<UINT>(rotation.size()),
                                                       static_cast<UINT>(translation.size()), scale.data(),
                                                       rotation.data(), translation.data(), nullptr);
            if (FAILED(hr)) return hr;
        }
        return D3D_OK;
    }

    // Appends the keys of one AnimationKey object to the lists its type feeds. The data are a type
    // and a key count, then for each key a tick, a value count and the values.
    static bool read_keys(const XObject& object, std::vector<D3DXKEY_VECTOR3>& scale,
                          std::vector<D3DXKEY_QUATERNION>& rotation,
                          std::vector<D3DXKEY_VECTOR3>& translation) {
        XValueReader reader(object);
        uint32_t type = 0;
        uint32_t count = 0;
        // Each key takes at least two numbers, its tick and its value count, so a larger count
        // cannot be honest and is refused before the loop.
        if (!reader.count(type) || !reader.count(count) || count > reader.numbers_left() / 2) return false;
        // Values per key, indexed by type, so the range check below has to come before any lookup.
        static const uint32_t kValues[5] = {4, 3, 3, 16, 16};
        if (type > 4) return false;
        for (uint32_t k = 0; k < count; ++k) {
            uint32_t tick = 0;
            uint32_t values = 0;
            float v[16];
            // The value count is compared before the floats are read. As no entry of kValues
            // exceeds 16, the read stays inside v.
            if (!reader.count(tick) || !reader.count(values) || values != kValues[type] ||
                !reader.floats(v, values)) {
                return false;
            }
            // Times remain in ticks; the set was created with the rate that turns them into
            // seconds.
            const float time = static_cast<float>(tick);
            switch (type) {
                case 0:
                    // Stored w first, and for column vectors: the conjugate turns for rows.
                    rotation.push_back({time, {-v[1], -v[2], -v[3], v[0]}});
                    break;
                case 1:
                    scale.push_back({time, {v[0], v[1], v[2]}});
                    break;
                case 2:
                    translation.push_back({time, {v[0], v[1], v[2]}});
                    break;
                // Types 3 and 4 carry whole matrices. Each is split into its three parts, so one
                // such key adds an entry to every list. The rotation comes from the matrix itself
                // and needs no conjugate.
                default: {
                    D3DXMATRIX m;
                    std::memcpy(m.m, v, sizeof m.m);
                    D3DXKEY_VECTOR3 s{time, {}};
                    D3DXKEY_QUATERNION r{time, {}};
                    D3DXKEY_VECTOR3 t{time, {}};
                    D3DXMatrixDecompose(&s.Value, &r.Value, &t.Value, &m);
                    scale.push_back(s);
                    rotation.push_back(r);
                    translation.push_back(t);
                    break;
                }
            }
        }
        return true;
    }

    DWORD options_;
    // Borrowed from the caller for the length of the load; no reference is added or released on
    // either pointer.
    IDirect3DDevice9* device_;
    ID3DXAllocateHierarchy* allocator_;
    // All frames made so far, parents before their children. The tree owns them, not this list.
    std::vector<D3DXFRAME*> frames_;
    int containers_ = 0;
};

}  // namespace

// The document lives until load returns, and names passed to the allocator point into it, so
// CreateFrame must copy them. The user-data argument is accepted and ignored.
HRESULT D3DXLoadMeshHierarchyFromXInMemory(const void* data, DWORD size, DWORD options,
                                           IDirect3DDevice9* device, ID3DXAllocateHierarchy* allocator,
                                           ID3DXLoadUserData*, D3DXFRAME** root,
                                           ID3DXAnimationController** controller) {
    if (data == nullptr || device == nullptr || allocator == nullptr || root == nullptr)
        return D3DERR_INVALIDCALL;
    *root = nullptr;
    // Cleared before parsing, so that a refused file leaves both outputs null.
    if (controller != nullptr) *controller = nullptr;
    XDocument document;
    std::string error;
    if (!xfile::ParseXFile(static_cast<const uint8_t*>(data), size, document, error)) {
        Report(error);
        return D3DXERR_INVALIDDATA;
    }
    return HierarchyLoader(options, device, allocator).load(document, root, controller);
}

// Reads the file into memory and hands it on. Just the two pointers used here are checked; the
// in-memory function checks the rest.
HRESULT D3DXLoadMeshHierarchyFromXA(const char* file_name, DWORD options, IDirect3DDevice9* device,
                                    ID3DXAllocateHierarchy* allocator, ID3DXLoadUserData* user_data,
                                    D3DXFRAME** root, ID3DXAnimationController** controller) {
    if (file_name == nullptr || root == nullptr) return D3DERR_INVALIDCALL;
    std::vector<unsigned char> bytes;
    // The size limit makes the later cast to DWORD lossless.
    if (!platform::ReadDataFile(file_name, bytes) || bytes.size() > UINT32_MAX) {
        *root = nullptr;
        Report(std::string("cannot read ") + file_name);
        return D3DERR_NOTFOUND;
    }
    // An empty file still goes through the parser, which refuses it.
    static const unsigned char kNothing = 0;
    // data() of an empty vector may be null, which would come back as D3DERR_INVALIDCALL instead
    // of D3DXERR_INVALIDDATA, so a real address is passed with size 0.
    return D3DXLoadMeshHierarchyFromXInMemory(bytes.empty() ? &kNothing : bytes.data(),
                                              static_cast<DWORD>(bytes.size()), options, device, allocator,
                                              user_data, root, controller);
}

// Searches the root, its siblings and everything below them, and returns the first match. A null
// name looks for a frame without a name.
D3DXFRAME* D3DXFrameFind(const D3DXFRAME* root, const char* name) {
    // Iterative, so that a deep hierarchy cannot run the stack dry.
    std::vector<const D3DXFRAME*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        const D3DXFRAME* frame = pending.back();
        pending.pop_back();
        const bool match = name == nullptr ? frame->Name == nullptr
                                           : frame->Name != nullptr && std::strcmp(frame->Name, name) == 0;
        if (match) return const_cast<D3DXFRAME*>(frame);
        // The stack gives back the last entry first, so pushing the child after the sibling
        // searches a frame's whole subtree before its siblings. With duplicate names this order
        // decides which frame is found.
        if (frame->pFrameSibling != nullptr) pending.push_back(frame->pFrameSibling);
        if (frame->pFrameFirstChild != nullptr) pending.push_back(frame->pFrameFirstChild);
    }
    return nullptr;
}

// Destroys the root, its siblings and all their descendants. A null root is a success with nothing
// to do.
HRESULT D3DXFrameDestroy(D3DXFRAME* root, ID3DXAllocateHierarchy* allocator) {
    if (allocator == nullptr) return D3DERR_INVALIDCALL;
    std::vector<D3DXFRAME*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        D3DXFRAME* frame = pending.back();
        pending.pop_back();
        // The links are read before DestroyFrame frees the memory they live in. Each descendant
        // gets its own call, so DestroyFrame must free its one frame and leave the children alone.
        if (frame->pFrameSibling != nullptr) pending.push_back(frame->pFrameSibling);
        if (frame->pFrameFirstChild != nullptr) pending.push_back(frame->pFrameFirstChild);
        for (D3DXMESHCONTAINER* container = frame->pMeshContainer; container != nullptr;) {
            // Fetched first, because the container is gone after the call.
            D3DXMESHCONTAINER* next = container->pNextMeshContainer;
            allocator->DestroyMeshContainer(container);
            container = next;
        }
        allocator->DestroyFrame(frame);
    }
    return D3D_OK;
}
