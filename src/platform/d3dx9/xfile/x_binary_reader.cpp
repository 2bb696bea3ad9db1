/*
 * Reads the binary form of a .X file body into a tree of XObject. One cursor moves forward through
 * the bytes: the token number decides what payload follows, and the remaining length is tested
 * before a payload is read or skipped. Top-level templates are skipped, while data objects are
 * read recursively and collect their numbers, strings and children. Failure travels up as false,
 * and the first message recorded is kept. References are stored by name only; their targets are
 * not looked up here.
 */
#include <cstring>

#include "platform/d3dx9/xfile/x_readers.h"

namespace xfile {

namespace {

// Token numbers of the binary form.
enum : uint16_t {
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kTemplate = 31,
};

// Points into the caller's buffer, which has to outlive the read; names, strings and numbers are
// copied out of it.
class BinaryReader {
public:
    BinaryReader(const uint8_t* begin, const uint8_t* end, int float_size)
        : p_(begin), begin_(begin), end_(end), float_size_(float_size) {}

    bool read(XDocument& document, std::string& error) {
        // The data may end only between top-level records. A single leftover byte is an error too,
        // since a token takes two.
        while (p_ < end_) {
            uint16_t token = 0;
            if (!word(token)) return fail(error, "a token cut short");
            if (token == kTemplate) {
                if (!skip_template()) return fail(error, "unterminated template");
                continue;
            }
            if (token != kName) return fail(error, "unexpected token at the top level");
            // The object joins the document only once it is complete; on failure it is freed with
            // everything below it.
            auto object = std::make_unique<XObject>();
            if (!name(object->type) || !read_object(*object, 0, error))
                return fail(error, "a bad data object");
            document.objects.push_back(std::move(object));
        }
        return true;
    }

private:
    bool fail(std::string& error, const char* what) {
        // The innermost failure gets here first, so its message wins over the general ones its
        // callers add. The 16 accounts for the file header, which ParseXFile leaves out of the
        // body; for compressed files the position counts in the unpacked data.
        if (error.empty()) error = std::string(what) + " (byte " + std::to_string(p_ - begin_ + 16) + ")";
        return false;
    }

    bool has(size_t bytes) const { return static_cast<size_t>(end_ - p_) >= bytes; }

    bool word(uint16_t& out) {
        if (!has(2)) return false;
        // Low byte first: the bytes 1F 00 give 31, kTemplate.
        out = static_cast<uint16_t>(p_[0] | (p_[1] << 8));
        p_ += 2;
        return true;
    }

    bool dword(uint32_t& out) {
        if (!has(4)) return false;
        // Copied with memcpy because names of any length come before it, so the cursor may not be
        // aligned.
        std::memcpy(&out, p_, 4);
        p_ += 4;
        return true;
    }

    bool name(std::string& out) {
        uint32_t length = 0;
        // The length is tested before the text is copied. Strings have the same layout, so
        // read_object uses this for them as well.
        if (!dword(length) || !has(length)) return false;
        out.assign(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        return true;
    }

    // Skips the record that follows a token, whatever the token is.
    bool skip_record(uint16_t token) {
        uint32_t count = 0;
        switch (token) {
            case kName:
            case kString:
                return dword(count) && has(count) && (p_ += count, true);
            case kInteger:
                return has(4) && (p_ += 4, true);
            case kGuid:
                return has(16) && (p_ += 16, true);
            case kIntegerList:
                return dword(count) && has(static_cast<size_t>(count) * 4) &&
                       (p_ += static_cast<size_t>(count) * 4, true);
            case kFloatList:
                // Three floats of 8 bytes move the cursor by 24. The comma expression advances it
                // and yields true, so the whole chain tells success.
                return dword(count) && has(static_cast<size_t>(count) * float_size_) &&
                       (p_ += static_cast<size_t>(count) * float_size_, true);
            default:
                // Braces carry no payload and end here, as do token numbers not listed above; the
                // cursor stays right after the token.
                return true;
        }
    }

    bool skip_template() {
        int depth = 0;
        while (true) {
            uint16_t token = 0;
            // Payloads are skipped with their tokens, so bytes inside a name or a GUID can't be
            // taken for a brace.
            if (!word(token) || !skip_record(token)) return false;
            if (token == kOpenBrace) ++depth;
            // Stops at the brace that closes the first one opened: with one nested pair, depth
            // goes 1, 2, 1, 0.
            if (token == kCloseBrace && --depth <= 0) return true;
        }
    }

    // After the type name: an optional name, the opening brace, an optional GUID, the members.
    bool read_object(XObject& object, int depth, std::string& error) {
        // Top-level objects have depth 0, and kMaxDepth itself still passes. The limit keeps
        // deeply nested input from using up the stack.
        if (depth > kMaxDepth) return fail(error, "objects nested too deep");
        uint16_t token = 0;
        if (!word(token)) return false;
        if (token == kName) {
            if (!name(object.name) || !word(token)) return false;
        }
        if (token != kOpenBrace) return fail(error, "a data object without its opening brace");
        while (true) {
            if (!word(token)) return fail(error, "a data object without its closing brace");
            switch (token) {
                case kCloseBrace:
                    return true;
                // A name between the braces is the type of a nested object, not a value.
                case kName: {
                    auto child = std::make_unique<XObject>();
                    if (!name(child->type) || !read_object(*child, depth + 1, error)) return false;
                    object.children.push_back(std::move(child));
                    break;
                }
                // A brace with no type before it opens a reference to an object elsewhere.
                case kOpenBrace:
                    if (!read_reference(object)) return fail(error, "a bad reference");
                    break;
                case kString: {
                    std::string text;
                    if (!name(text)) return fail(error, "a string cut short");
                    object.strings.push_back(std::move(text));
                    break;
                }
                case kInteger: {
                    uint32_t value = 0;
                    if (!dword(value)) return fail(error, "an integer cut short");
                    // Integers and floats share one list in file order: the integer 3 followed by
                    // the floats 0.5 and 1 gives 3, 0.5, 1. Children are kept apart, so their
                    // place among the numbers is lost.
                    object.numbers.push_back(value);
                    break;
                }
                case kIntegerList:
                    if (!integer_list(object)) return fail(error, "an integer list cut short");
                    break;
                case kFloatList:
                    if (!float_list(object)) return fail(error, "a float list cut short");
                    break;
                default:
                    // The object's own GUID lands here and is dropped.
                    if (!skip_record(token)) return fail(error, "a token cut short");
                    break;
            }
        }
    }

    bool read_reference(XObject& object) {
        auto reference = std::make_unique<XObject>();
        uint16_t token = 0;
        if (!word(token)) return false;
        if (token == kName) {
            if (!name(reference->reference) || !word(token)) return false;
        }
        if (token == kGuid) {
            if (!skip_record(token) || !word(token)) return false;
        }
        if (token != kCloseBrace) return false;
        // A reference by GUID alone is read past and leaves no child; one with a name becomes a
        // child that ParseXFile links later.
        if (!reference->reference.empty()) object.children.push_back(std::move(reference));
        return true;
    }

    bool integer_list(XObject& object) {
        uint32_t count = 0;
        // The count is checked against the bytes present before reserve, so a huge count in a
        // short file fails without asking for memory.
        if (!dword(count) || !has(static_cast<size_t>(count) * 4)) return false;
        object.numbers.reserve(object.numbers.size() + count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t value = 0;
            std::memcpy(&value, p_ + static_cast<size_t>(i) * 4, 4);
            object.numbers.push_back(value);
        }
        p_ += static_cast<size_t>(count) * 4;
        return true;
    }

    bool float_list(XObject& object) {
        uint32_t count = 0;
        if (!dword(count) || !has(static_cast<size_t>(count) * float_size_)) return false;
        object.numbers.reserve(object.numbers.size() + count);
        for (uint32_t i = 0; i < count; ++i) {
            // A size other than 8 is read as 4-byte floats, so float_size has to be 4 or 8.
            if (float_size_ == 8) {
                double value = 0;
                std::memcpy(&value, p_ + static_cast<size_t>(i) * 8, 8);
                object.numbers.push_back(value);
            } else {
                float value = 0;
                std::memcpy(&value, p_ + static_cast<size_t>(i) * 4, 4);
                object.numbers.push_back(value);
            }
        }
        p_ += static_cast<size_t>(count) * float_size_;
        return true;
    }

    const uint8_t* p_;
    const uint8_t* begin_;
    const uint8_t* end_;
    size_t float_size_;
};

}  // namespace

bool ReadBinaryObjects(const uint8_t* begin, const uint8_t* end, int float_size, XDocument& document,
                       std::string& error) {
    // Objects read before a failure stay in the document; ParseXFile clears them.
    return BinaryReader(begin, end, float_size).read(document, error);
}

}  // namespace xfile
