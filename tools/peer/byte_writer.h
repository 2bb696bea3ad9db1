#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// Builds one message byte by byte at the offsets its layout gives, deliberately apart from the
// client's own record types. The message starts zero-filled with its size and type set.
class ByteWriter {
public:
    ByteWriter(uint16_t type, size_t size);

    ByteWriter& U8(size_t offset, uint8_t value);
    ByteWriter& U16(size_t offset, uint16_t value);
    ByteWriter& U32(size_t offset, uint32_t value);
    ByteWriter& I32(size_t offset, int32_t value) { return U32(offset, static_cast<uint32_t>(value)); }
    ByteWriter& F32(size_t offset, float value);
    // Writes text into a field of `width` bytes, cut to leave at least one zero byte.
    ByteWriter& Text(size_t offset, size_t width, const std::string& text);
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    void Put(size_t offset, const void* data, size_t length);
    std::vector<uint8_t> bytes_;
};

}  // namespace peer
