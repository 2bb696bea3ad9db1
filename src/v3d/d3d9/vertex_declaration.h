#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "v3d/d3d9/vertex_element.h"

namespace v3d {

// The engine's own description of a vertex layout, built element by element by the code that
// makes vertex data.
class VertexDeclaration {
public:
    using ElementList = std::vector<std::unique_ptr<VertexElement>>;

    // The device array holds 32 entries, one of them the end marker.
    static constexpr uint32_t kMaxElements = 31;

    VertexDeclaration() = default;
    VertexDeclaration(const VertexDeclaration&) = delete;
    VertexDeclaration& operator=(const VertexDeclaration&) = delete;

    // 1; -1 (with a report) when the declaration already holds the most elements it can.
    virtual int32_t add_element(uint16_t source, uint16_t offset, uint8_t type, uint8_t semantic,
                                uint8_t index);
    // Replaces the elements by copies of the other's; -1 for null.
    virtual int32_t copy_from(const VertexDeclaration* other);
    virtual const ElementList& get_elements() const { return elements_; }
    virtual uint32_t get_element_count() const { return static_cast<uint32_t>(elements_.size()); }
    // The sum of the elements' sizes.
    virtual uint32_t get_vertex_size();
    virtual ~VertexDeclaration() = default;

protected:
    ElementList elements_;
};

}  // namespace v3d
