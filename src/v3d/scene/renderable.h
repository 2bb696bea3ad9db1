#pragma once
#include <cstdint>

namespace v3d {

class Camera;
class RenderPass;
class RenderParaQueue;
struct Matrix4;
struct Vector3;

// What the render queue and the scene manager read of a queued scene node.
class Renderable {
public:
    Renderable() = default;
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;
    virtual ~Renderable() = default;

    // Fills one parameter per sub-mesh of the node's entity; true.
    virtual bool fill_render_parameters(RenderParaQueue& queue) = 0;
    // A copy of the matrix is kept (none for null); true.
    virtual bool set_pre_matrix(const Matrix4* matrix) = 0;
    // False when there is none.
    virtual bool get_pre_matrix(Matrix4& out) const = 0;
    virtual bool set_post_matrix(const Matrix4* matrix) = 0;
    virtual bool get_post_matrix(Matrix4& out) const = 0;
    virtual bool get_local_transform(Matrix4& out) = 0;
    virtual bool get_world_transform(Matrix4& out) = 0;
    virtual bool get_own_position(Vector3& out) const = 0;
    virtual bool get_world_position(Vector3& out) const = 0;
    // Squared, from the node's own position.
    virtual float get_camera_distance(const Camera& camera) const = 0;
    // The blended list is ordered by this word before distance; the client gives nodes that
    // must come first -1 or -2.
    virtual void set_tag(int32_t tag) { tag_ = tag; }
    virtual int32_t get_tag() const { return tag_; }
    // The pass of the first attached entity, or null.
    virtual RenderPass* get_render_pass() const = 0;

private:
    int32_t tag_ = 0;
};

}  // namespace v3d
