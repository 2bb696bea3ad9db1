#pragma once
#include "v3d/d3d9/base_buffer.h"

namespace v3d {

class VertexDeclaration;

class VertexBuffer : public BaseBuffer {
public:
    // The declaration of a wrapped mesh buffer; null for buffers the manager made.
    virtual VertexDeclaration* get_vertex_declaration() const = 0;

    uint32_t get_vertex_count() const { return vertex_count_; }
    uint32_t get_vertex_size() const { return vertex_size_; }

protected:
    uint32_t vertex_count_ = 0;
    uint32_t vertex_size_ = 0;
    uint8_t made_on_device_ = 0;
};

}  // namespace v3d
