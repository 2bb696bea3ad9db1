/*
 * Turns a list of engine vertex elements into a device declaration and keeps it until the list
 * changes. add_element sets the dirty mark, and get_d3d_declaration acts on it by calling
 * translate_vs, so several additions in a row cost one device object. A declaration can also be
 * built straight from a device element array, in which case there is nothing to translate. The
 * device declaration is owned here and released on a rebuild and in the destructor.
 */
#include "v3d/d3d9/d3d9_vertex_declaration.h"

#include "platform/d3d9/vertex_format.h"
#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_tools.h"

namespace v3d {

D3D9VertexDeclaration::D3D9VertexDeclaration(IDirect3DDevice9* device) : device_(device) {}

// The device is not kept, so translate_vs has nothing to work with on such an object and the
// declaration made here stays in force.
D3D9VertexDeclaration::D3D9VertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DDevice9* device) {
    HRESULT hr = device != nullptr && elements != nullptr
                     ? device->CreateVertexDeclaration(elements, &declaration_)
                     : D3DERR_INVALIDCALL;
    if (FAILED(hr)) {
        declaration_ = nullptr;
        Exceptor(hr, "Create declaration failed.", "D3D9VertexDeclaration::D3D9VertexDeclaration()", __FILE__,
                 __LINE__, true);
        return;
    }
    created_ = true;
}

D3D9VertexDeclaration::~D3D9VertexDeclaration() {
    if (declaration_ != nullptr) {
        declaration_->Release();
    }
}

int32_t D3D9VertexDeclaration::add_element(uint16_t source, uint16_t offset, uint8_t type, uint8_t semantic,
                                           uint8_t index) {
    int32_t result = VertexDeclaration::add_element(source, offset, type, semantic, index);
    // Only an answer of 1 from the base class counts as a change; on any other the current device
    // declaration stays valid.
    if (result == 1) {
        dirty_ = true;
    }
    return result;
}

IDirect3DVertexDeclaration9* D3D9VertexDeclaration::get_d3d_declaration() {
    if (dirty_) {
        translate_vs();
        // The mark is cleared even when the translation failed. A failing list is therefore tried
        // and reported once, not at each bind, until another element is added.
        dirty_ = false;
    }
    return declaration_;
}

IDirect3DVertexDeclaration9* D3D9VertexDeclaration::translate_vs() {
    if (device_ == nullptr) {
        return nullptr;
    }
    // One slot more than the element limit, for the end marker written after the loop. The list
    // must not hold more than kMaxElements.
    D3DVERTEXELEMENT9 array[kMaxElements + 1];
    size_t count = 0;
    BYTE texture_sets = 0;
    for (const auto& element : elements_) {
        D3DVERTEXELEMENT9& out = array[count++];
        out.Stream = element->source;
        out.Offset = element->offset;
        out.Type = D3D9Tools::to_d3d_decl_type(element->type);
        out.Method = 0;
        out.Usage = D3D9Tools::to_d3d_decl_usage(element->semantic);
        // Colours and coordinate sets are numbered by their place, whatever index the caller gave.
        switch (element->semantic) {
            case VES_DIFFUSE:
                out.UsageIndex = 0;
                break;
            case VES_SPECULAR:
                out.UsageIndex = 1;
                break;
            case VES_TEXTURE_COORDINATES:
                // Two coordinate sets that both came with index 3 get 0 and 1, in the order they
                // were added.
                out.UsageIndex = texture_sets++;
                break;
            default:
                out.UsageIndex = element->index;
                break;
        }
    }
    array[count] = D3DDECL_END();
    // The old declaration must be released before the create call overwrites the pointer, or its
    // reference would be lost.
    if (declaration_ != nullptr) {
        declaration_->Release();
        declaration_ = nullptr;
    }
    HRESULT hr = device_->CreateVertexDeclaration(array, &declaration_);
    if (FAILED(hr)) {
        declaration_ = nullptr;
        created_ = false;
        Exceptor(hr, "CreateVertexShader() is failed!", "D3D9VertexDeclaration::translate_vs()", __FILE__,
                 __LINE__, true);
        return nullptr;
    }
    created_ = true;
    return declaration_;
}

uint32_t D3D9VertexDeclaration::get_vertex_size() {
    IDirect3DVertexDeclaration9* declaration = get_d3d_declaration();
    if (declaration == nullptr) {
        return VertexDeclaration::get_vertex_size();
    }
    D3DVERTEXELEMENT9 array[MAXD3DDECLLENGTH + 1];
    UINT count = MAXD3DDECLLENGTH + 1;
    if (FAILED(declaration->GetDeclaration(array, &count))) {
        return VertexDeclaration::get_vertex_size();
    }
    uint32_t size = 0;
    // Adds up the vertex sizes of the streams, with the element count as the upper bound for
    // stream numbers. Two FLOAT3 in stream 0 and a FLOAT2 in stream 1 give 24 + 8 = 32; stream 2
    // is unused and adds 0.
    for (uint32_t stream = 0; stream < get_element_count(); ++stream) {
        size += D3DXGetDeclVertexSize(array, stream);
    }
    return size;
}

}  // namespace v3d
