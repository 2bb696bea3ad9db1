#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace v3d {

class AxisBox;
class Skeleton;
class SubMesh;
struct Matrix4;
struct OrientedBox;

// A named list of sub-meshes, drawn in order.
class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    virtual ~Mesh() = default;

    // Appends, null included; 1.
    virtual int32_t add_submesh(SubMesh* submesh) = 0;
    // Destroys the sub-mesh at the index and removes the entry; 1, or -1 out of range.
    virtual int32_t remove_submesh(uint32_t index) = 0;
    // Null out of range.
    virtual SubMesh* get_submesh(uint32_t index) const = 0;
    // Replaces the entry without destroying the old sub-mesh; 1, or -1 out of range.
    virtual int32_t set_submesh(uint32_t index, SubMesh* submesh) = 0;
    virtual uint32_t get_submesh_count() const = 0;
    virtual void set_frame_time(float time_step) = 0;
    virtual Skeleton* get_skeleton() const = 0;
    virtual int32_t get_oriented_box(OrientedBox& out, bool recompute, const Matrix4* transform) = 0;
    virtual int32_t get_bounding_box(AxisBox& out, bool recompute, const Matrix4* transform) = 0;
    virtual const std::vector<SubMesh*>& get_submeshes() const = 0;

    void set_name(const std::string& name) { name_ = name; }
    const std::string& get_name() const { return name_; }
    bool is_instance() const { return instance_ != 0; }

protected:
    uint8_t instance_ = 0;
    std::string name_;
};

}  // namespace v3d
