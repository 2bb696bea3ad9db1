/*
 * Overlaps two rectangles by taking the inner edges; touching ones give zero width or height, and
 * out is unchanged on failure.
 */
#include "v3d/core/rect.h"

#include <algorithm>

namespace v3d {

bool Rect::intersect(const Rect& other, Rect& out) const {
    if (left > other.right || other.left > right || top > other.bottom || other.top > bottom) return false;
    out = Rect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
               std::min(bottom, other.bottom));
    return true;
}

}  // namespace v3d
