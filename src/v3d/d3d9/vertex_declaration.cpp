/*
 * Builds a vertex layout from owned elements and sums their sizes; copying goes through
 * add_element, so the target gets element objects of its own.
 */
#include "v3d/d3d9/vertex_declaration.h"

#include "v3d/core/exceptor.h"

namespace v3d {

int32_t VertexDeclaration::add_element(uint16_t source, uint16_t offset, uint8_t type, uint8_t semantic,
                                       uint8_t index) {
    if (elements_.size() >= kMaxElements) {
        Exceptor(0, "Too many vertex elements.", "VertexDeclaration::add_element", __FILE__, __LINE__, true);
        return -1;
    }
    elements_.push_back(std::make_unique<VertexElement>(source, offset, type, semantic, index));
    return 1;
}

int32_t VertexDeclaration::copy_from(const VertexDeclaration* other) {
    if (other == nullptr) {
        return -1;
    }
    // Without this check the clear below would destroy the elements about to be copied.
    if (other == this) {
        return 1;
    }
    elements_.clear();
    for (const auto& element : other->get_elements()) {
        add_element(element->source, element->offset, element->type, element->semantic, element->index);
    }
    return 1;
}

// Three floats, a colour and two floats give 12 + 4 + 8 = 24; offsets and gaps play no part.
uint32_t VertexDeclaration::get_vertex_size() {
    uint32_t size = 0;
    for (const auto& element : elements_) {
        size += element->get_size();
    }
    return size;
}

}  // namespace v3d
