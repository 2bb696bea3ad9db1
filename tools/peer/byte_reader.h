#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// Reads a received request at the offsets its layout gives. Anything outside the request reads
// as zero or empty.
class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    size_t Size() const { return bytes_.size(); }
    uint16_t Type() const { return U16(2); }
    uint16_t SizeField() const { return U16(0); }

    uint8_t U8(size_t offset) const;
    uint16_t U16(size_t offset) const;
    uint32_t U32(size_t offset) const;
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    // The text of a field of `width` bytes, up to its first zero.
    std::string Text(size_t offset, size_t width) const;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    const std::vector<uint8_t>& bytes_;
};

}  // namespace peer
