/*
 * Builds triangle meshes on a device and translates vertex declarations into vertex-format codes.
 * A mesh is made in two steps: the constructor takes a device reference, then create checks the
 * sizes and makes the buffers, and only after that succeeds is the mesh handed out. Vertices and
 * indices live in device buffers reached through lock and unlock, while the attributes sit in
 * plain memory, one per face in index order. Optimize makes a copy by the same two steps and fills
 * it with the faces sorted by attribute.
 */
#include "platform/d3dx9/d3dx_mesh.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

namespace {

// These bits request work and do not describe a mesh, so Optimize strips them before the flags
// become the options of the copy.
constexpr DWORD kOptimizeBits = D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE;

bool SameElement(const D3DVERTEXELEMENT9& a, const D3DVERTEXELEMENT9& b) {
    return a.Stream == b.Stream && a.Offset == b.Offset && a.Type == b.Type && a.Method == b.Method &&
           a.Usage == b.Usage && a.UsageIndex == b.UsageIndex;
}

D3DPOOL PoolOf(DWORD options) {
    // Each option is a pair of bits and both must be set: 0x220 is managed, while 0x200 alone
    // falls through to the default pool. Managed wins if both pairs are present.
    if ((options & D3DXMESH_MANAGED) == D3DXMESH_MANAGED) return D3DPOOL_MANAGED;
    if ((options & D3DXMESH_SYSTEMMEM) == D3DXMESH_SYSTEMMEM) return D3DPOOL_SYSTEMMEM;
    return D3DPOOL_DEFAULT;
}

class Mesh final : public ID3DXMesh {
public:
    // The reference keeps the device alive as long as the mesh.
    Mesh(IDirect3DDevice9* device, DWORD options) : device_(device), options_(options) { device_->AddRef(); }

    // Meant to run once, right after construction. A failure can leave the mesh half built; the
    // caller then calls Release, and the destructor skips buffers that are still null.
    HRESULT create(DWORD faces, DWORD vertices, const D3DVERTEXELEMENT9* declaration) {
        const UINT length = D3DXGetDeclLength(declaration);
        // No end marker was found within the limit, so the elements plus a marker would not fit in
        // declaration_.
        if (length >= MAX_FVF_DECL_SIZE) return D3DERR_INVALIDCALL;
        for (UINT i = 0; i < length; ++i) {
            // The mesh has a single vertex buffer, so elements of other streams would have no
            // data.
            if (declaration[i].Stream != 0) return D3DERR_INVALIDCALL;
        }
        // The extra element is the end marker, which later length scans depend on.
        std::memcpy(declaration_, declaration, sizeof(D3DVERTEXELEMENT9) * (length + 1));
        vertex_size_ = D3DXGetDeclVertexSize(declaration_, 0);
        // Not an error: a declaration without an equivalent format is valid and reports 0.
        if (FAILED(D3DXFVFFromDeclarator(declaration_, &fvf_))) fvf_ = 0;
        // 65535 vertices use indices 0 to 65534, which still fit in 16 bits.
        if (vertices > 0xFFFF && (options_ & D3DXMESH_32BIT) == 0) return D3DERR_INVALIDCALL;
        // Computed in 64 bits so that oversized requests are caught below: 200 million vertices of
        // 32 bytes need 6.4 billion bytes, which would wrap in 32 bits.
        const uint64_t vertex_bytes = static_cast<uint64_t>(vertices) * vertex_size_;
        // Three indices per face: 10 faces take 60 bytes with 16-bit indices and 120 with 32-bit
        // ones.
        const uint64_t index_bytes = static_cast<uint64_t>(faces) * 3 * ((options_ & D3DXMESH_32BIT) ? 4 : 2);
        if (faces == 0 || vertices == 0 || vertex_size_ == 0 || vertex_bytes > UINT32_MAX ||
            index_bytes > UINT32_MAX) {
            return D3DERR_INVALIDCALL;
        }
        faces_ = faces;
        vertices_ = vertices;
        HRESULT hr = device_->CreateVertexBuffer(static_cast<UINT>(vertex_bytes), 0, fvf_, PoolOf(options_),
                                                 &vertex_buffer_, nullptr);
        if (FAILED(hr)) return hr;
        hr = device_->CreateIndexBuffer(static_cast<UINT>(index_bytes), 0,
                                        (options_ & D3DXMESH_32BIT) ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                        PoolOf(options_), &index_buffer_, nullptr);
        if (FAILED(hr)) return hr;
        // Faces start with attribute 0. The vector is not resized after this, so pointers from
        // LockAttributeBuffer stay valid while the mesh lives.
        attributes_.assign(faces, 0);
        return D3D_OK;
    }

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    DWORD GetNumFaces() override { return faces_; }
    DWORD GetNumVertices() override { return vertices_; }
    DWORD GetFVF() override { return fvf_; }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) override {
        if (declaration == nullptr) return D3DERR_INVALIDCALL;
        // Copies the whole array, not just the used part, so the caller needs room for
        // MAX_FVF_DECL_SIZE elements.
        std::memcpy(declaration, declaration_, sizeof declaration_);
        return D3D_OK;
    }
    DWORD GetNumBytesPerVertex() override { return vertex_size_; }
    DWORD GetOptions() override { return options_; }
    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        // The caller gets its own reference and must release it.
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }
    HRESULT GetVertexBuffer(IDirect3DVertexBuffer9** buffer) override {
        if (buffer == nullptr) return D3DERR_INVALIDCALL;
        vertex_buffer_->AddRef();
        *buffer = vertex_buffer_;
        return D3D_OK;
    }
    HRESULT GetIndexBuffer(IDirect3DIndexBuffer9** buffer) override {
        if (buffer == nullptr) return D3DERR_INVALIDCALL;
        index_buffer_->AddRef();
        *buffer = index_buffer_;
        return D3D_OK;
    }
    HRESULT LockVertexBuffer(DWORD flags, void** data) override {
        // Offset 0 and size 0 lock the entire buffer.
        return vertex_buffer_->Lock(0, 0, data, flags);
    }
    HRESULT UnlockVertexBuffer() override { return vertex_buffer_->Unlock(); }
    HRESULT LockIndexBuffer(DWORD flags, void** data) override {
        return index_buffer_->Lock(0, 0, data, flags);
    }
    HRESULT UnlockIndexBuffer() override { return index_buffer_->Unlock(); }
    // Gives direct access to the stored attributes and ignores the flags. Writes take effect at
    // once, so the matching unlock has nothing to do.
    HRESULT LockAttributeBuffer(DWORD, DWORD** data) override {
        if (data == nullptr) return D3DERR_INVALIDCALL;
        *data = attributes_.data();
        return D3D_OK;
    }
    HRESULT UnlockAttributeBuffer() override { return D3D_OK; }

    HRESULT UpdateSemantics(const D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE]) override {
        if (declaration == nullptr) return D3DERR_INVALIDCALL;
        const UINT length = D3DXGetDeclLength(declaration);
        // The checks all come before the first write, so a rejected declaration leaves the mesh as
        // it was. The size must match because the vertex bytes are not moved.
        if (length >= MAX_FVF_DECL_SIZE || D3DXGetDeclVertexSize(declaration, 0) != vertex_size_) {
            return D3DERR_INVALIDCALL;
        }
        for (UINT i = 0; i < length; ++i) {
            if (declaration[i].Stream != 0) return D3DERR_INVALIDCALL;
        }
        std::memcpy(declaration_, declaration, sizeof(D3DVERTEXELEMENT9) * (length + 1));
        if (FAILED(D3DXFVFFromDeclarator(declaration_, &fvf_))) fvf_ = 0;
        return D3D_OK;
    }

    // Ignores both adjacency arguments, and sorts the faces by attribute whichever optimisation
    // bits are set.
    HRESULT Optimize(DWORD flags, const DWORD*, DWORD*, DWORD* face_remap, ID3DXBuffer** vertex_remap,
                     ID3DXMesh** mesh) override {
        if (mesh == nullptr) return D3DERR_INVALIDCALL;
        *mesh = nullptr;
        std::vector<DWORD> order(faces_);
        std::iota(order.begin(), order.end(), 0);
        // After the sort, order[new face] is the old face. Attributes {1, 0, 1, 0} give {1, 3, 0,
        // 2}; stability keeps 1 before 3 and 0 before 2.
        std::stable_sort(order.begin(), order.end(),
                         [this](DWORD a, DWORD b) { return attributes_[a] < attributes_[b]; });
        // The copy keeps the index size of this mesh.
        const DWORD options = (flags & ~kOptimizeBits) | (options_ & D3DXMESH_32BIT);
        // The pool comes from the flags, not from this mesh, so the copy can live in a different
        // one.
        auto* copy = new (std::nothrow) Mesh(device_, options);
        if (copy == nullptr) return E_OUTOFMEMORY;
        HRESULT hr = copy->create(faces_, vertices_, declaration_);
        if (SUCCEEDED(hr)) hr = copy_into(*copy, order);
        if (FAILED(hr)) {
            // Drops the only reference, which deletes the copy together with any buffers it
            // already has.
            copy->Release();
            return hr;
        }
        // The caller must provide room for one entry per face; entry i is the old number of new
        // face i.
        if (face_remap != nullptr) std::copy(order.begin(), order.end(), face_remap);
        if (vertex_remap != nullptr) {
            *vertex_remap = nullptr;
            if (SUCCEEDED(D3DXCreateBuffer(vertices_ * sizeof(DWORD), vertex_remap))) {
                auto* remap = static_cast<DWORD*>((*vertex_remap)->GetBufferPointer());
                // Vertices keep their places, so this map is the identity.
                std::iota(remap, remap + vertices_, 0u);
            }
        }
        *mesh = copy;
        return D3D_OK;
    }

private:
    // Reached only through Release. The device goes last, after the buffers made from it.
    ~Mesh() override {
        if (index_buffer_ != nullptr) index_buffer_->Release();
        if (vertex_buffer_ != nullptr) vertex_buffer_->Release();
        device_->Release();
    }

    // Copies raw bytes, so the copy must have been created with the same counts, declaration and
    // index size. A source buffer that was locked is unlocked even if locking the copy fails, and
    // hr carries that failure out.
    HRESULT copy_into(Mesh& copy, const std::vector<DWORD>& order) {
        void* source = nullptr;
        void* target = nullptr;
        HRESULT hr = LockVertexBuffer(D3DLOCK_READONLY, &source);
        if (FAILED(hr)) return hr;
        hr = copy.LockVertexBuffer(0, &target);
        if (SUCCEEDED(hr)) {
            std::memcpy(target, source, static_cast<size_t>(vertices_) * vertex_size_);
            copy.UnlockVertexBuffer();
        }
        UnlockVertexBuffer();
        if (FAILED(hr)) return hr;
        hr = LockIndexBuffer(D3DLOCK_READONLY, &source);
        if (FAILED(hr)) return hr;
        hr = copy.LockIndexBuffer(0, &target);
        if (SUCCEEDED(hr)) {
            // A face moves as one block of 6 or 12 bytes, which preserves its winding.
            const size_t face_bytes = ((options_ & D3DXMESH_32BIT) ? 4 : 2) * 3;
            for (size_t i = 0; i < order.size(); ++i) {
                std::memcpy(static_cast<char*>(target) + i * face_bytes,
                            static_cast<const char*>(source) + order[i] * face_bytes, face_bytes);
                // The attribute must move with its face, since the two are matched by position
                // alone.
                copy.attributes_[i] = attributes_[order[i]];
            }
            copy.UnlockIndexBuffer();
        }
        UnlockIndexBuffer();
        return hr;
    }

    ULONG references_ = 1;
    IDirect3DDevice9* device_;
    DWORD options_;
    D3DVERTEXELEMENT9 declaration_[MAX_FVF_DECL_SIZE] = {};
    DWORD fvf_ = 0;
    DWORD vertex_size_ = 0;
    DWORD faces_ = 0;
    DWORD vertices_ = 0;
    IDirect3DVertexBuffer9* vertex_buffer_ = nullptr;
    IDirect3DIndexBuffer9* index_buffer_ = nullptr;
    std::vector<DWORD> attributes_;
};

}  // namespace

UINT D3DXGetDeclLength(const D3DVERTEXELEMENT9* declaration) {
    if (declaration == nullptr) return 0;
    const D3DVERTEXELEMENT9 end = D3DDECL_END();
    for (UINT i = 0; i < MAX_FVF_DECL_SIZE; ++i) {
        // Stream 0xFF ends the list even if the other fields differ from the standard marker.
        if (SameElement(declaration[i], end) || declaration[i].Stream == 0xFF) return i;
    }
    return MAX_FVF_DECL_SIZE;
}

// Works by guess and check: the loop collects format bits loosely, and expanding them back into a
// declaration shows whether order, offsets and types really match. Cases the loop lets through are
// settled by that comparison.
HRESULT D3DXFVFFromDeclarator(const D3DVERTEXELEMENT9* declaration, DWORD* fvf) {
    if (declaration == nullptr || fvf == nullptr) return D3DERR_INVALIDCALL;
    const UINT length = D3DXGetDeclLength(declaration);
    if (length >= MAX_FVF_DECL_SIZE) return D3DERR_INVALIDCALL;
    // Build the format the elements suggest, then keep it only when it describes exactly them.
    DWORD candidate = 0;
    // Counts the blend values that follow the position; packed indices count as one.
    UINT betas = 0;
    DWORD last_beta = 0;
    UINT textures = 0;
    for (UINT i = 0; i < length; ++i) {
        const D3DVERTEXELEMENT9& e = declaration[i];
        switch (e.Usage) {
            case D3DDECLUSAGE_POSITION:
                candidate |= D3DFVF_XYZ;
                break;
            case D3DDECLUSAGE_POSITIONT:
                candidate |= D3DFVF_XYZRHW;
                break;
            case D3DDECLUSAGE_BLENDWEIGHT:
                // FLOAT1 to FLOAT4 are types 0 to 3, so type + 1 is the number of weights.
                betas += e.Type <= D3DDECLTYPE_FLOAT4 ? e.Type + 1u : 0u;
                break;
            case D3DDECLUSAGE_BLENDINDICES:
                ++betas;
                last_beta =
                    e.Type == D3DDECLTYPE_D3DCOLOR ? D3DFVF_LASTBETA_D3DCOLOR : D3DFVF_LASTBETA_UBYTE4;
                break;
            case D3DDECLUSAGE_NORMAL:
                candidate |= D3DFVF_NORMAL;
                break;
            case D3DDECLUSAGE_PSIZE:
                candidate |= D3DFVF_PSIZE;
                break;
            case D3DDECLUSAGE_COLOR:
                candidate |= e.UsageIndex == 0 ? D3DFVF_DIFFUSE : D3DFVF_SPECULAR;
                break;
            case D3DDECLUSAGE_TEXCOORD:
                if (e.UsageIndex < 8 && e.Type <= D3DDECLTYPE_FLOAT4) {
                    // The format stores a count, not a set of indices, so the highest index
                    // decides: TEXCOORD1 alone gives 2, and the comparison then finds a set the
                    // declaration lacks.
                    textures = std::max<UINT>(textures, e.UsageIndex + 1u);
                    static const DWORD kFormats[4] = {D3DFVF_TEXTUREFORMAT1, D3DFVF_TEXTUREFORMAT2,
                                                      D3DFVF_TEXTUREFORMAT3, D3DFVF_TEXTUREFORMAT4};
                    // Each coordinate set has two size bits starting at bit 16, so set 1 uses bits
                    // 18 and 19.
                    candidate |= kFormats[e.Type] << (e.UsageIndex * 2 + 16);
                }
                break;
            default:
                return D3DERR_INVALIDCALL;
        }
    }
    // Five blend values are the most a vertex format can express.
    if (betas > 5) return D3DERR_INVALIDCALL;
    if (betas > 0) {
        if ((candidate & D3DFVF_XYZ) == 0) return D3DERR_INVALIDCALL;
        // Blend formats replace the plain position code and are two apart. Three weights plus
        // packed indices make betas = 4, so the code is D3DFVF_XYZB1 + 6, which is D3DFVF_XYZB4.
        candidate = (candidate & ~D3DFVF_XYZ) | (D3DFVF_XYZB1 + (betas - 1) * 2) | last_beta;
    }
    candidate |= textures << D3DFVF_TEXCOUNT_SHIFT;
    D3DVERTEXELEMENT9 check[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(candidate, check))) return D3DERR_INVALIDCALL;
    // Running through index length includes the end marker, so a candidate that expands to extra
    // elements fails as well. The loop stops at the first difference and so never reads past the
    // shorter list.
    for (UINT i = 0; i <= length; ++i) {
        if (!SameElement(check[i], declaration[i])) return D3DERR_INVALIDCALL;
    }
    *fvf = candidate;
    return D3D_OK;
}

HRESULT D3DXCreateMesh(DWORD faces, DWORD vertices, DWORD options, const D3DVERTEXELEMENT9* declaration,
                       IDirect3DDevice9* device, ID3DXMesh** mesh) {
    if (mesh == nullptr || device == nullptr || declaration == nullptr) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    auto* created = new (std::nothrow) Mesh(device, options);
    if (created == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = created->create(faces, vertices, declaration);
    if (FAILED(hr)) {
        // Deletes the partly built mesh; the caller's pointer stays null.
        created->Release();
        return hr;
    }
    *mesh = created;
    return D3D_OK;
}
