#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace v3d {

class AxisBox;
class IndexBuffer;
class RenderParameter;
class VertexBuffer;
class VertexDeclaration;
struct Matrix4;
struct OrientedBox;

// The primitive count drawn without an index buffer, from the type code and the vertex count:
// 0 and 5 give 0; 1 and 2 half the vertices; 3 a third; 4 two fewer; other codes -1.
int64_t PrimitiveCountWithoutIndices(int32_t primitive_type, uint32_t vertex_count);

// One drawable piece of a mesh: vertex streams, an optional index buffer and its layout.
class SubMesh {
public:
    SubMesh() = default;
    SubMesh(const SubMesh&) = delete;
    SubMesh& operator=(const SubMesh&) = delete;
    virtual ~SubMesh() = default;

    virtual void set_name(const std::string& name) { name_ = name; }
    virtual const std::string& get_name() const { return name_; }
    // The engine's code: 0 points, 1 lines, 2 line strip, 3 triangles (default), 4 strip, 5 fan.
    virtual void set_primitive_type(int32_t type) { primitive_type_ = type; }
    virtual int32_t get_primitive_type() const { return primitive_type_; }
    virtual int32_t get_oriented_box(OrientedBox& out, uint32_t reserved) = 0;
    virtual int32_t get_bounding_box(AxisBox& out, const Matrix4* transform) = 0;
    virtual uint32_t get_reserved() const { return reserved_; }
    virtual void fill_render_parameter(RenderParameter& parameter) = 0;
    // Follows the other piece's animation; -1 when the other has no skeleton.
    virtual int32_t share_animation(SubMesh* other) = 0;
    // Goes back to the piece's own animation; 1.
    virtual int32_t unshare_animation() = 0;
    virtual void get_frame_matrix(Matrix4& out) const = 0;
    virtual IndexBuffer* get_index_buffer() const = 0;
    // Null for a stream out of range.
    virtual VertexBuffer* get_vertex_buffer(uint32_t stream) const = 0;
    virtual uint32_t get_primitive_count() const = 0;
    virtual uint32_t get_vertex_count() const = 0;
    virtual VertexDeclaration* get_vertex_declaration() const = 0;
    virtual void update(float time_step) = 0;

protected:
    uint32_t reserved_ = 0;
    std::string name_;
    int32_t primitive_type_ = 3;
    std::vector<VertexBuffer*> vertex_buffers_;
    IndexBuffer* index_buffer_ = nullptr;
};

}  // namespace v3d
