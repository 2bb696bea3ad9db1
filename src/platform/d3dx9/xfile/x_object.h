#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xfile {

// One data object of a .X file as read, before any template gives it a meaning. The values of
// its members are kept in file order with separators dropped: numbers in `numbers` (integers
// and floats alike; a double holds every 32-bit integer exactly), strings in `strings`. Nested
// objects and references to named objects are `children`, in file order; a reference has a
// `reference` name and, once resolved, `target`.
struct XObject {
    std::string type;
    std::string name;
    std::vector<double> numbers;
    std::vector<std::string> strings;
    std::vector<std::unique_ptr<XObject>> children;
    std::string reference;
    const XObject* target = nullptr;

    bool is_reference() const { return !reference.empty(); }
    // The object itself, or for a reference the object it names (null when unresolved).
    const XObject* resolved() const { return is_reference() ? target : this; }
};

// The objects at the top level of a file, in file order.
struct XDocument {
    std::vector<std::unique_ptr<XObject>> objects;
};

// Reads numbers of an object one after the other, refusing to read past what was read from the
// file: a count or an array that claims more than is there fails instead of reading garbage.
class XValueReader {
public:
    explicit XValueReader(const XObject& object) : object_(object) {}

    // Both read every index of a mesh: kept here, so that they inline into the mesh builder.
    bool number(double& out) {
        if (next_number_ >= object_.numbers.size()) return false;
        out = object_.numbers[next_number_++];
        return true;
    }
    // A non-negative integer below 2^32.
    bool count(uint32_t& out) {
        double value = 0;
        if (!number(value) || !(value >= 0.0) || value > 4294967295.0) return false;
        // In that range the conversion is exact for whole numbers only.
        const auto whole = static_cast<uint32_t>(value);
        if (static_cast<double>(whole) != value) return false;
        out = whole;
        return true;
    }
    bool floats(float* out, size_t n);
    bool string(std::string& out);
    size_t numbers_left() const { return object_.numbers.size() - next_number_; }

private:
    const XObject& object_;
    size_t next_number_ = 0;
    size_t next_string_ = 0;
};

}  // namespace xfile
