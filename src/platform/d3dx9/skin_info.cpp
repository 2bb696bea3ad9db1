/*
 * Keeps, for each bone of a skin, the vertices it moves with their weights, and turns that
 * per-bone data into per-vertex blend weights and indices. A conversion gathers the strongest
 * influences of each vertex, lays out a new vertex format around them, creates and fills a mesh of
 * that format, then tabulates its faces by attribute. It reads the influences as they stand at
 * that moment, so they have to be set first; names and offset matrices are only stored and handed
 * back. A separate function skins such vertices on the CPU. Both sides share one convention: the
 * last weight is not stored but is one minus the others.
 */
#include "platform/d3dx9/skin_info.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/d3dx9/d3dx_math.h"

namespace {

constexpr DWORD kMaxInfluences = 4;

struct Bone {
    std::string name;
    // Tells a bone whose name was set to an empty string from one that was never named, for which
    // GetBoneName returns null.
    bool named = false;
    D3DXMATRIX offset{};
    // Runs parallel to `weights`: entry i of both describes one influence, so the two must always
    // have the same length.
    std::vector<DWORD> vertices;
    std::vector<float> weights;
};

// Bytes of one element carried from the source vertex into the converted one.
struct ElementCopy {
    WORD from, to, size;
};

struct Influence {
    DWORD bone;
    float weight;
};

// The strongest influences of one vertex so far, strongest first.
struct VertexInfluences {
    Influence slots[kMaxInfluences];
    DWORD count = 0;

    // Inserts in order and drops whatever falls past the fourth slot. With 0.5, 0.3, 0.2, 0.1
    // held, adding 0.4 walks `at` back from 4 to 1, shifts 0.3 and 0.2 down one and leaves 0.5,
    // 0.4, 0.3, 0.2. The strict comparison puts a newcomer behind an equal weight already held.
    void add(const Influence& influence) {
        DWORD at = count;
        while (at > 0 && slots[at - 1].weight < influence.weight) --at;
        // Reached when four are held and none is weaker than the newcomer; writing at this
        // position would run past the array.
        if (at >= kMaxInfluences) return;
        const DWORD last = count < kMaxInfluences ? count : kMaxInfluences - 1;
        // Runs from the end backwards so that each slot is copied before it is overwritten.
        for (DWORD i = last; i > at; --i) slots[i] = slots[i - 1];
        slots[at] = influence;
        if (count < kMaxInfluences) ++count;
    }
};

// Finds the first element of a usage with usage index 0, so a second set such as index 1 is passed
// over. The result points into the caller's array and lives only as long as that does.
const D3DVERTEXELEMENT9* FindElement(const D3DVERTEXELEMENT9* declaration, BYTE usage) {
    for (UINT i = 0, n = D3DXGetDeclLength(declaration); i < n; ++i) {
        if (declaration[i].Usage == usage && declaration[i].UsageIndex == 0) return &declaration[i];
    }
    return nullptr;
}

class SkinInfo final : public ID3DXSkinInfo {
public:
    SkinInfo(DWORD vertices, DWORD bones) : vertices_(vertices), bones_(bones) {
        // A new Bone has an all-zero matrix, which would collapse anything transformed by it;
        // identity leaves vertices unchanged until a real offset is set.
        for (auto& bone : bones_) D3DXMatrixIdentity(&bone.offset);
    }

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        // The count is kept in a local because the member no longer exists once the object has
        // deleted itself.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    DWORD GetNumBones() override { return static_cast<DWORD>(bones_.size()); }
    DWORD GetNumVertices() override { return vertices_; }
    // The pointer belongs to the skin and holds only until the bone is renamed or the skin is
    // destroyed.
    const char* GetBoneName(DWORD bone) override {
        return bone < bones_.size() && bones_[bone].named ? bones_[bone].name.c_str() : nullptr;
    }
    HRESULT SetBoneName(DWORD bone, const char* name) override {
        if (bone >= bones_.size() || name == nullptr) return D3DERR_INVALIDCALL;
        bones_[bone].name = name;
        bones_[bone].named = true;
        return D3D_OK;
    }
    // Gives direct access to the stored matrix, so writing through the pointer changes the skin.
    // It stays valid for the skin's lifetime, since the bone list is never resized after
    // construction.
    D3DXMATRIX* GetBoneOffsetMatrix(DWORD bone) override {
        return bone < bones_.size() ? &bones_[bone].offset : nullptr;
    }
    HRESULT SetBoneOffsetMatrix(DWORD bone, const D3DXMATRIX* offset) override {
        if (bone >= bones_.size() || offset == nullptr) return D3DERR_INVALIDCALL;
        bones_[bone].offset = *offset;
        return D3D_OK;
    }
    DWORD GetNumBoneInfluences(DWORD bone) override {
        return bone < bones_.size() ? static_cast<DWORD>(bones_[bone].vertices.size()) : 0;
    }
    // Replaces the bone's whole influence list rather than adding to it; a count of zero clears
    // it.
    HRESULT SetBoneInfluence(DWORD bone, DWORD count, const DWORD* vertices, const float* weights) override {
        if (bone >= bones_.size() || (count > 0 && (vertices == nullptr || weights == nullptr))) {
            return D3DERR_INVALIDCALL;
        }
        // All vertex numbers are checked before anything is stored, so a refused call leaves the
        // old list intact. Later code uses these numbers as array indices without checking them
        // again.
        for (DWORD i = 0; i < count; ++i) {
            if (vertices[i] >= vertices_) return D3DERR_INVALIDCALL;
        }
        bones_[bone].vertices.assign(vertices, vertices + count);
        bones_[bone].weights.assign(weights, weights + count);
        return D3D_OK;
    }
    // Both arrays need room for as many entries as GetNumBoneInfluences returns; no size is passed
    // in to check against.
    HRESULT GetBoneInfluence(DWORD bone, DWORD* vertices, float* weights) override {
        if (bone >= bones_.size() || vertices == nullptr || weights == nullptr) return D3DERR_INVALIDCALL;
        std::copy(bones_[bone].vertices.begin(), bones_[bone].vertices.end(), vertices);
        std::copy(bones_[bone].weights.begin(), bones_[bone].weights.end(), weights);
        return D3D_OK;
    }
    HRESULT GetMaxVertexInfluences(DWORD* max) override {
        if (max == nullptr) return D3DERR_INVALIDCALL;
        // Counts every stored entry, including those of zero weight and those beyond four. The
        // result can therefore exceed the number a conversion reports, which counts positive
        // weights only and stops at four.
        std::vector<DWORD> counts(vertices_, 0);
        for (const auto& bone : bones_) {
            for (DWORD v : bone.vertices) ++counts[v];
        }
        *max = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
        return D3D_OK;
    }

    HRESULT ConvertToIndexedBlendedMesh(ID3DXMesh* mesh, DWORD options, DWORD palette_size, const DWORD*,
                                        DWORD* adjacency_out, DWORD* face_remap, ID3DXBuffer** vertex_remap,
                                        DWORD* max_vertex_influences, DWORD* bone_combination_count,
                                        ID3DXBuffer** bone_combinations, ID3DXMesh** out) override {
        if (mesh == nullptr || out == nullptr || palette_size == 0) return D3DERR_INVALIDCALL;
        *out = nullptr;
        // Influences are looked up by vertex number, so the mesh must have exactly the skin's
        // vertex count.
        if (mesh->GetNumVertices() != vertices_ || bones_.size() > 256) return D3DERR_INVALIDCALL;
        const std::vector<VertexInfluences> influences = strongest_influences();
        // Starts at one so that a skin without any influences still gets a valid layout, with
        // indices and a single implied weight.
        DWORD most = 1;
        for (const auto& list : influences) most = std::max(most, list.count);

        D3DVERTEXELEMENT9 source_declaration[MAX_FVF_DECL_SIZE];
        HRESULT hr = mesh->GetDeclaration(source_declaration);
        if (FAILED(hr)) return hr;
        const D3DVERTEXELEMENT9* position = FindElement(source_declaration, D3DDECLUSAGE_POSITION);
        // The position is copied as 12 raw bytes into a FLOAT3 element, so no other source type
        // will do.
        if (position == nullptr || position->Type != D3DDECLTYPE_FLOAT3) return D3DERR_INVALIDCALL;

        // Position, weights, indices, then every other element of the source in its order.
        D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE];
        UINT count = 0;
        WORD offset = 0;
        // Appends an element at the running offset in stream 0 and moves the offset past it, which
        // packs the elements without gaps.
        auto add = [&](BYTE type, BYTE usage, BYTE index) {
            declaration[count++] = {0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index};
            offset = static_cast<WORD>(offset + D3DXGetDeclTypeSize(type));
        };
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        const WORD weights_offset = offset;
        // One weight fewer than `most` is stored. With `most` at 3 this adds a FLOAT2 at offset
        // 12, the indices land at 20 and the remaining elements start at 24. With `most` at 1
        // there is no weight element and the indices sit at 12.
        if (most > 1) add(static_cast<BYTE>(D3DDECLTYPE_FLOAT1 + (most - 2)), D3DDECLUSAGE_BLENDWEIGHT, 0);
        const WORD indices_offset = offset;
        add(D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0);
        std::vector<ElementCopy> copies{{position->Offset, 0, 12}};
        for (UINT i = 0, n = D3DXGetDeclLength(source_declaration); i < n; ++i) {
            const D3DVERTEXELEMENT9& e = source_declaration[i];
            // The position is already placed, and any blend data of the source is replaced by the
            // skin's own.
            if (&e == position || e.Usage == D3DDECLUSAGE_BLENDWEIGHT ||
                e.Usage == D3DDECLUSAGE_BLENDINDICES) {
                continue;
            }
            // Keeps one array slot free for the end marker written after the loop.
            if (count + 1 >= MAX_FVF_DECL_SIZE) return D3DERR_INVALIDCALL;
            // Must come before `add`, which moves `offset` on to the next element.
            copies.push_back({e.Offset, offset, static_cast<WORD>(D3DXGetDeclTypeSize(e.Type))});
            add(e.Type, e.Usage, e.UsageIndex);
        }
        declaration[count] = D3DDECL_END();

        ID3DXMesh* converted = nullptr;
        // The source's 32-bit flag is carried over because `fill` copies the indices as raw bytes
        // at the source's index width.
        hr = D3DXCreateMesh(mesh->GetNumFaces(), vertices_, options | (mesh->GetOptions() & D3DXMESH_32BIT),
                            declaration, device_of(mesh), &converted);
        release_device();
        if (FAILED(hr)) return hr;
        hr = fill(mesh, converted, influences, most, copies, weights_offset, indices_offset);
        if (SUCCEEDED(hr))
            hr = combinations(converted, palette_size, bone_combination_count, bone_combinations);
        // The new mesh is handed out only when complete; on failure it is released here and `*out`
        // stays null.
        if (FAILED(hr)) {
            converted->Release();
            return hr;
        }
        // Faces and vertices keep their order, so both remap tables are the identity. The
        // adjacency gets UINT32_MAX, meaning no neighbour, in all three entries of each face.
        const DWORD faces = mesh->GetNumFaces();
        if (adjacency_out != nullptr) std::fill(adjacency_out, adjacency_out + faces * 3, UINT32_MAX);
        if (face_remap != nullptr) {
            for (DWORD i = 0; i < faces; ++i) face_remap[i] = i;
        }
        if (vertex_remap != nullptr) {
            *vertex_remap = nullptr;
            // A failure to create this optional table does not fail the conversion.
            if (SUCCEEDED(D3DXCreateBuffer(vertices_ * sizeof(DWORD), vertex_remap))) {
                auto* remap = static_cast<DWORD*>((*vertex_remap)->GetBufferPointer());
                for (DWORD i = 0; i < vertices_; ++i) remap[i] = i;
            }
        }
        if (max_vertex_influences != nullptr) *max_vertex_influences = most;
        *out = converted;
        return D3D_OK;
    }

private:
    // Private, so the object can only go away through Release.
    ~SkinInfo() override = default;

    // GetDevice adds a reference, which is parked in `device_` until release_device gives it back;
    // each call needs that partner.
    IDirect3DDevice9* device_of(ID3DXMesh* mesh) {
        mesh->GetDevice(&device_);
        return device_;
    }
    void release_device() {
        if (device_ != nullptr) device_->Release();
        device_ = nullptr;
    }

    // Each vertex's strongest influences, strongest first (earlier bones first among equals),
    // their weights scaled to sum to one.
    std::vector<VertexInfluences> strongest_influences() const {
        std::vector<VertexInfluences> influences(vertices_);
        for (DWORD b = 0; b < bones_.size(); ++b) {
            const Bone& bone = bones_[b];
            for (size_t i = 0; i < bone.vertices.size(); ++i) {
                // Skipping weights that are not positive keeps them from taking a slot, and
                // ensures that a list with entries has a positive sum to divide by below.
                if (bone.weights[i] > 0.0f) influences[bone.vertices[i]].add({b, bone.weights[i]});
            }
        }
        for (auto& list : influences) {
            float sum = 0.0f;
            // Dropped influences are made up for by scaling: 0.5, 0.4, 0.3, 0.2 add up to 1.4 and
            // become about 0.36, 0.29, 0.21, 0.14. An empty list skips both loops, so nothing is
            // divided by zero.
            for (DWORD i = 0; i < list.count; ++i) sum += list.slots[i].weight;
            for (DWORD i = 0; i < list.count; ++i) list.slots[i].weight /= sum;
        }
        return influences;
    }

    // Writes the converted vertices from `copies` and the influence lists, then copies the index
    // and attribute buffers unchanged. Both meshes must have the same number of vertices and
    // faces.
    HRESULT fill(ID3DXMesh* source, ID3DXMesh* target, const std::vector<VertexInfluences>& influences,
                 DWORD most, const std::vector<ElementCopy>& copies, WORD weights_offset,
                 WORD indices_offset) {
        const DWORD source_size = source->GetNumBytesPerVertex();
        const DWORD target_size = target->GetNumBytesPerVertex();
        void* from = nullptr;
        void* to = nullptr;
        HRESULT hr = source->LockVertexBuffer(D3DLOCK_READONLY, &from);
        if (FAILED(hr)) return hr;
        hr = target->LockVertexBuffer(0, &to);
        if (FAILED(hr)) {
            source->UnlockVertexBuffer();
            return hr;
        }
        for (DWORD v = 0; v < vertices_; ++v) {
            const auto* in = static_cast<const unsigned char*>(from) + static_cast<size_t>(v) * source_size;
            auto* out = static_cast<unsigned char*>(to) + static_cast<size_t>(v) * target_size;
            for (const ElementCopy& c : copies) std::memcpy(out + c.to, in + c.from, c.size);
            // One shorter than the slots, as the last weight is implied. With `most` at 3 and
            // weights 0.5, 0.3, 0.2, only 0.5 and 0.3 are stored, while all three indices are; a
            // reader recovers 0.2 as the remainder.
            float weights[kMaxInfluences - 1] = {};
            unsigned char indices[kMaxInfluences] = {};
            const auto& list = influences[v];
            for (DWORD i = 0; i < list.count; ++i) {
                // Fits a byte because the conversion refuses more than 256 bones.
                indices[i] = static_cast<unsigned char>(list.slots[i].bone);
                if (i + 1 < most) weights[i] = list.slots[i].weight;
            }
            // The indices are all zero here, so the full weight goes to bone 0. Without a weight
            // element the implied weight of one has the same effect.
            if (list.count == 0 && most > 1) weights[0] = 1.0f;
            if (most > 1) std::memcpy(out + weights_offset, weights, sizeof(float) * (most - 1));
            std::memcpy(out + indices_offset, indices, sizeof indices);
        }
        target->UnlockVertexBuffer();
        source->UnlockVertexBuffer();
        // Faces and their attributes stay as they were.
        hr = source->LockIndexBuffer(D3DLOCK_READONLY, &from);
        if (FAILED(hr)) return hr;
        hr = target->LockIndexBuffer(0, &to);
        if (SUCCEEDED(hr)) {
            const size_t index_size = (source->GetOptions() & D3DXMESH_32BIT) ? 4 : 2;
            std::memcpy(to, from, static_cast<size_t>(source->GetNumFaces()) * 3 * index_size);
            target->UnlockIndexBuffer();
        }
        source->UnlockIndexBuffer();
        DWORD* source_attributes = nullptr;
        DWORD* target_attributes = nullptr;
        if (SUCCEEDED(hr) && SUCCEEDED(source->LockAttributeBuffer(D3DLOCK_READONLY, &source_attributes)) &&
            SUCCEEDED(target->LockAttributeBuffer(0, &target_attributes))) {
            std::memcpy(target_attributes, source_attributes, sizeof(DWORD) * source->GetNumFaces());
            target->UnlockAttributeBuffer();
            source->UnlockAttributeBuffer();
        }
        return hr;
    }

    // Starts a new entry whenever the attribute differs from that of the face before. Attributes
    // 0, 0, 1, 1, 1 give two entries: faces 0 to 1 and faces 2 to 4. An attribute that comes back
    // later gets a further entry, and each entry spans all vertices.
    HRESULT combinations(ID3DXMesh* mesh, DWORD palette_size, DWORD* count, ID3DXBuffer** table) {
        DWORD* attributes = nullptr;
        HRESULT hr = mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes);
        if (FAILED(hr)) return hr;
        std::vector<D3DXBONECOMBINATION> ranges;
        for (DWORD face = 0; face < mesh->GetNumFaces(); ++face) {
            if (ranges.empty() || ranges.back().AttribId != attributes[face]) {
                ranges.push_back({attributes[face], face, 0, 0, mesh->GetNumVertices(), nullptr});
            }
            ++ranges.back().FaceCount;
        }
        mesh->UnlockAttributeBuffer();
        // Set before the table is looked at, so a caller can ask for the count alone.
        if (count != nullptr) *count = static_cast<DWORD>(ranges.size());
        if (table == nullptr) return D3D_OK;
        *table = nullptr;
        // The buffer holds all entries first, then one list of `palette_size` bone numbers per
        // entry. With 4-byte pointers, two entries and a palette of 4, the entries take 48 bytes
        // and the lists start at 48 and 64, 80 bytes in all.
        const size_t header = ranges.size() * sizeof(D3DXBONECOMBINATION);
        const size_t ids = static_cast<size_t>(palette_size) * sizeof(DWORD);
        hr = D3DXCreateBuffer(static_cast<DWORD>(header + ranges.size() * ids), table);
        if (FAILED(hr)) return hr;
        auto* bytes = static_cast<unsigned char*>((*table)->GetBufferPointer());
        for (size_t r = 0; r < ranges.size(); ++r) {
            auto* bone_ids = reinterpret_cast<DWORD*>(bytes + header + r * ids);
            // With 3 bones and a palette of 4 the list reads 0, 1, 2, UINT32_MAX.
            for (DWORD i = 0; i < palette_size; ++i) bone_ids[i] = i < bones_.size() ? i : UINT32_MAX;
            ranges[r].BoneId = bone_ids;
        }
        // Copied last, once each BoneId is filled in. Those pointers lead into this same buffer,
        // so they die with it.
        std::memcpy(bytes, ranges.data(), header);
        return D3D_OK;
    }

    ULONG references_ = 1;
    DWORD vertices_;
    std::vector<Bone> bones_;
    // Set only between device_of and release_device.
    IDirect3DDevice9* device_ = nullptr;
};

}  // namespace

// On success the caller owns the skin's first reference and ends it with Release.
HRESULT D3DXCreateSkinInfo(DWORD vertices, const D3DVERTEXELEMENT9* declaration, DWORD bones,
                           ID3DXSkinInfo** skin) {
    if (skin == nullptr || declaration == nullptr) return D3DERR_INVALIDCALL;
    *skin = new (std::nothrow) SkinInfo(vertices, bones);
    return *skin != nullptr ? D3D_OK : E_OUTOFMEMORY;
}

HRESULT SkinBlendedVertices(const D3DVERTEXELEMENT9* declaration, const D3DXMATRIX* palette, DWORD bone_count,
                            const void* source, void* target, DWORD vertex_count) {
    if (declaration == nullptr || palette == nullptr || source == nullptr || target == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const D3DVERTEXELEMENT9* position = FindElement(declaration, D3DDECLUSAGE_POSITION);
    const D3DVERTEXELEMENT9* weights = FindElement(declaration, D3DDECLUSAGE_BLENDWEIGHT);
    const D3DVERTEXELEMENT9* indices = FindElement(declaration, D3DDECLUSAGE_BLENDINDICES);
    const D3DVERTEXELEMENT9* normal = FindElement(declaration, D3DDECLUSAGE_NORMAL);
    // At most three stored weights are accepted, so that the implied one still fits the four-entry
    // array below.
    if (position == nullptr || indices == nullptr || position->Type != D3DDECLTYPE_FLOAT3 ||
        (normal != nullptr && normal->Type != D3DDECLTYPE_FLOAT3) ||
        (weights != nullptr && weights->Type > D3DDECLTYPE_FLOAT3)) {
        return D3DERR_INVALIDCALL;
    }
    const DWORD stride = D3DXGetDeclVertexSize(declaration, 0);
    // The float types are numbered from FLOAT1 as 0, so the type plus one is the number of floats
    // stored.
    const DWORD explicit_weights = weights != nullptr ? weights->Type + 1u : 0u;
    // Carries over every byte that is not skinned. Source and target must not overlap, as memcpy
    // does not allow it.
    std::memcpy(target, source, static_cast<size_t>(stride) * vertex_count);
    for (DWORD v = 0; v < vertex_count; ++v) {
        const auto* in = static_cast<const unsigned char*>(source) + static_cast<size_t>(v) * stride;
        auto* out = static_cast<unsigned char*>(target) + static_cast<size_t>(v) * stride;
        float w[kMaxInfluences] = {};
        if (weights != nullptr) std::memcpy(w, in + weights->Offset, sizeof(float) * explicit_weights);
        float rest = 1.0f;
        for (DWORD i = 0; i < explicit_weights; ++i) rest -= w[i];
        // The implied weight: stored weights 0.5 and 0.3 leave 0.2 for the third bone. Without a
        // weight element the first bone gets the whole 1.0.
        w[explicit_weights] = rest;
        unsigned char bone[kMaxInfluences];
        std::memcpy(bone, in + indices->Offset, sizeof bone);
        D3DXVECTOR3 p;
        std::memcpy(&p, in + position->Offset, sizeof p);
        D3DXVECTOR3 n{};
        if (normal != nullptr) std::memcpy(&n, in + normal->Offset, sizeof n);
        D3DXVECTOR3 skinned_p{0, 0, 0};
        D3DXVECTOR3 skinned_n{0, 0, 0};
        for (DWORD i = 0; i <= explicit_weights; ++i) {
            // The weight of a skipped bone is not shared among the others, so a vertex whose
            // indices are all out of range ends at the origin.
            if (bone[i] >= bone_count || w[i] == 0.0f) continue;
            D3DXVECTOR3 moved;
            D3DXVec3TransformCoord(&moved, &p, &palette[bone[i]]);
            skinned_p = {skinned_p.x + moved.x * w[i], skinned_p.y + moved.y * w[i],
                         skinned_p.z + moved.z * w[i]};
            // Applies no translation, unlike the position above. The sum is not normalised again,
            // so blended normals can come out shorter than one.
            D3DXVec3TransformNormal(&moved, &n, &palette[bone[i]]);
            skinned_n = {skinned_n.x + moved.x * w[i], skinned_n.y + moved.y * w[i],
                         skinned_n.z + moved.z * w[i]};
        }
        std::memcpy(out + position->Offset, &skinned_p, sizeof skinned_p);
        if (normal != nullptr) std::memcpy(out + normal->Offset, &skinned_n, sizeof skinned_n);
    }
    return D3D_OK;
}
