#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/vertex_declaration.h"

namespace v3d {

// A vertex declaration that the device can bind. Adding elements only marks it dirty; the next
// bind makes the device declaration once.
class D3D9VertexDeclaration : public VertexDeclaration {
public:
    // An empty declaration on the device (not owned).
    explicit D3D9VertexDeclaration(IDirect3DDevice9* device);
    // Wraps a finished device element array: the device declaration is made at once and the
    // element list stays empty.
    D3D9VertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DDevice9* device);
    ~D3D9VertexDeclaration() override;

    int32_t add_element(uint16_t source, uint16_t offset, uint8_t type, uint8_t semantic,
                        uint8_t index) override;
    // Read back from the device declaration; the elements' own sizes when none could be made.
    uint32_t get_vertex_size() override;

    // Rebuilds the device declaration when the elements changed; null when none could be made.
    IDirect3DVertexDeclaration9* get_d3d_declaration();
    IDirect3DVertexDeclaration9* translate_vs();
    bool is_dirty() const { return dirty_; }
    bool is_created() const { return created_; }

private:
    bool dirty_ = false;
    bool created_ = false;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
};

}  // namespace v3d
