/*
 * Index width, count and byte size for derived buffers to fill in; the flag and the size are
 * separate fields, so both must change together.
 */
#pragma once
#include "v3d/d3d9/base_buffer.h"

namespace v3d {

class IndexBuffer : public BaseBuffer {
public:
    bool is_32bit() const { return indices_32bit_ != 0; }
    uint32_t get_index_count() const { return index_count_; }
    uint32_t get_index_size() const { return index_size_; }

protected:
    uint8_t indices_32bit_ = 0;
    uint32_t index_count_ = 0;
    uint32_t index_size_ = 2;
};

}  // namespace v3d
