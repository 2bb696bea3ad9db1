#include "v3d/d3d9/base_buffer.h"

#include <cstring>

#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_tools.h"

namespace v3d {

namespace {

bool OutOfRange(uint64_t offset, uint64_t length, uint64_t size) { return offset + length > size; }

}  // namespace

void BaseBuffer::read_bytes(const char* function, uint32_t offset, uint32_t length, void* destination) {
    if (destination == nullptr) {
        Exceptor(0, "Invalidate pointer!", function, __FILE__, __LINE__, true);
        return;
    }
    if (locked_ != 0) {
        if (length > lock_extent()) {
            Exceptor(0, "The range is outside the locked bytes.", function, __FILE__, __LINE__, true);
            return;
        }
        std::memcpy(destination, lock_pointer(), length);
        return;
    }
    if (length == 0) {
        return;
    }
    if (OutOfRange(offset, length, size_)) {
        Exceptor(0, "The range is outside the buffer.", function, __FILE__, __LINE__, true);
        return;
    }
    void* data = lock(offset, length, BBLOCK_READONLY);
    if (data == nullptr) {
        Exceptor(0, "Failed to lock()", function, __FILE__, __LINE__, true);
        return;
    }
    std::memcpy(destination, data, length);
    unlock();
}

void BaseBuffer::write_bytes(const char* function, uint32_t offset, uint32_t length, const void* source) {
    if (source == nullptr) {
        Exceptor(0, "Failed to lock()", function, __FILE__, __LINE__, true);
        return;
    }
    if (locked_ != 0) {
        if (length > lock_extent()) {
            Exceptor(0, "The range is outside the locked bytes.", function, __FILE__, __LINE__, true);
            return;
        }
        std::memcpy(lock_pointer(), source, length);
        return;
    }
    if (length == 0) {
        return;
    }
    if (OutOfRange(offset, length, size_)) {
        Exceptor(0, "The range is outside the buffer.", function, __FILE__, __LINE__, true);
        return;
    }
    void* data = lock(offset, length, 0);
    if (data == nullptr) {
        Exceptor(0, "Failed to lock()", function, __FILE__, __LINE__, true);
        return;
    }
    std::memcpy(data, source, length);
    unlock();
}

}  // namespace v3d
