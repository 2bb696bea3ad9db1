#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/wire_records.h"

// Moving the packed records between bytes, and the checks every text field of a request passes.
namespace peer {

// A zero-filled record with its size and type set.
template <class Record>
Record NewRecord(uint16_t type) {
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record;
    std::memset(&record, 0, sizeof record);
    record.header.size = static_cast<uint16_t>(sizeof record);
    record.header.type = type;
    return record;
}

template <class Record>
std::vector<uint8_t> ToBytes(const Record& record) {
    const auto* at = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(at, at + sizeof record);
}

// Whether the request is exactly `size` bytes, size field included; `fault` says why not.
bool ExactSize(const ByteReader& request, size_t size, std::string* fault);
// Whether the request is of `type` and then exactly `size` bytes; `fault` says why not.
bool ExactTypeAndSize(const ByteReader& request, uint16_t type, size_t size, std::string* fault);
// Whether the request's bytes from `from` up to `to` are zero; `fault` names them when not.
bool ZeroBetween(const ByteReader& request, size_t from, size_t to, std::string* fault);

// The request as its record, or null with `fault` saying why when it is not exactly the
// record's size, size field included.
template <class Record>
std::optional<Record> CopyExact(const ByteReader& request, std::string* fault) {
    static_assert(std::is_trivially_copyable_v<Record>);
    if (!ExactSize(request, sizeof(Record), fault)) return std::nullopt;
    Record record;
    std::memcpy(&record, request.Bytes().data(), sizeof record);
    return record;
}

// Writes `text` into a field of `width` bytes, cut to leave at least one zero byte.
void PutField(char* field, size_t width, const std::string& text);

// The text of a request's field, which must end inside its width and be zero after its end.
// False with `fault` naming the field otherwise.
bool ReadField(const char* field, size_t width, const char* name, std::string* text, std::string* fault);

// Whether every byte of the range is zero.
bool AllZero(const void* bytes, size_t length);

}  // namespace peer
