#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace sbase {

// Hands out a file's bytes in order, refuses any read past their end and remembers where the
// reading stood, so that a reader of outside data can say where a file went wrong.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Left() const { return bytes_.size() - offset_; }
    size_t Offset() const { return offset_; }
    bool Copy(void* out, size_t size) {
        if (size > Left()) return false;
        if (size != 0) std::memcpy(out, bytes_.data() + offset_, size);
        offset_ += size;
        return true;
    }
    bool Word(uint32_t& out) { return Copy(&out, sizeof out); }
    bool Take(size_t size, std::span<const uint8_t>& out) {
        if (size > Left()) return false;
        out = bytes_.subspan(offset_, size);
        offset_ += size;
        return true;
    }
    bool Bytes(size_t size, std::vector<uint8_t>& out) {
        std::span<const uint8_t> taken;
        if (!Take(size, taken)) return false;
        out.assign(taken.begin(), taken.end());
        return true;
    }
    // A u32 count of records each at least `recordBytes` long, all of which fit in what is left.
    bool Count(size_t recordBytes, uint32_t& out) { return Word(out) && out <= Left() / recordBytes; }
    // A u32 count followed by that many fixed-size records.
    template <class Record>
    bool Records(std::vector<Record>& out) {
        uint32_t count = 0;
        if (!Count(sizeof(Record), count)) return false;
        out.resize(count);
        return Copy(out.data(), static_cast<size_t>(count) * sizeof(Record));
    }

private:
    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

// The value at `offset` of bytes the caller has already held to their length; records of outside
// data are packed, so the value may lie at any alignment.
template <class T>
T ReadAt(const uint8_t* bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

}  // namespace sbase
