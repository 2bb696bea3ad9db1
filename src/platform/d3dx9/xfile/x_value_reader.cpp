/*
 * Takes floats and strings from an object through two independent positions; a request that does
 * not fit fails and moves neither.
 */
#include "platform/d3dx9/xfile/x_object.h"

namespace xfile {

bool XValueReader::floats(float* out, size_t n) {
    if (numbers_left() < n) return false;
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(object_.numbers[next_number_ + i]);
    next_number_ += n;
    return true;
}

bool XValueReader::string(std::string& out) {
    if (next_string_ >= object_.strings.size()) return false;
    out = object_.strings[next_string_++];
    return true;
}

}  // namespace xfile
