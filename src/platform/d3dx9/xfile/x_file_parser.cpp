/*
 * Checks the header of a .X file, unpacks a compressed body, hands it to the text or binary reader
 * and then links references to the objects they name. Linking takes two passes over the finished
 * tree, names first, so a reference can point to an object that comes later in the file. Targets
 * are plain pointers into the document's own objects and last only as long as those do.
 */
#include "platform/d3dx9/xfile/x_file_parser.h"

#include <cstring>
#include <unordered_map>

#include "platform/d3dx9/xfile/x_readers.h"

namespace xfile {

namespace {

// A parent is entered before its children, so of two objects with one name the outer or earlier
// one is kept.
void CollectNames(const XObject& object, std::unordered_map<std::string, const XObject*>& names) {
    // The first object of a name wins, as references are meant to name one object.
    if (!object.name.empty()) names.emplace(object.name, &object);
    for (const auto& child : object.children) {
        if (!child->is_reference()) CollectNames(*child, names);
    }
}

void ResolveReferences(XObject& object, const std::unordered_map<std::string, const XObject*>& names) {
    for (auto& child : object.children) {
        if (child->is_reference()) {
            // An unknown name leaves the target null and is not an error. The search doesn't go on
            // into the target, so a reference to its own ancestor can't make the recursion
            // endless.
            auto found = names.find(child->reference);
            child->target = found != names.end() ? found->second : nullptr;
        } else {
            ResolveReferences(*child, names);
        }
    }
}

}  // namespace

bool ParseXFile(const uint8_t* data, size_t size, XDocument& document, std::string& error) {
    document.objects.clear();
    error.clear();
    if (data == nullptr || size < 16 || std::memcmp(data, "xof ", 4) != 0) {
        error = "not a .X file (no \"xof \" header)";
        return false;
    }
    const std::string format(reinterpret_cast<const char*>(data) + 8, 4);
    const std::string float_bits(reinterpret_cast<const char*>(data) + 12, 4);
    int float_size = 0;
    if (float_bits == "0032") float_size = 4;
    if (float_bits == "0064") float_size = 8;
    if (float_size == 0) {
        error = "an unknown float size \"" + float_bits + "\"";
        return false;
    }
    const uint8_t* body = data + 16;
    const uint8_t* end = data + size;
    // Has to live until the reader is done, as body and end point into it for compressed files.
    std::vector<uint8_t> inflated;
    if (format == "tzip" || format == "bzip") {
        if (!InflateMszip(body, end, inflated, error)) return false;
        body = inflated.data();
        end = inflated.data() + inflated.size();
    }
    bool ok = false;
    if (format == "txt " || format == "tzip") {
        ok = ReadTextObjects(reinterpret_cast<const char*>(body), reinterpret_cast<const char*>(end),
                             document, error);
    } else if (format == "bin " || format == "bzip") {
        ok = ReadBinaryObjects(body, end, float_size, document, error);
    } else {
        error = "an unknown format \"" + format + "\"";
        return false;
    }
    if (!ok) {
        document.objects.clear();
        return false;
    }
    std::unordered_map<std::string, const XObject*> names;
    for (const auto& object : document.objects) CollectNames(*object, names);
    for (auto& object : document.objects) ResolveReferences(*object, names);
    return true;
}

}  // namespace xfile
