#pragma once
#include <cstdint>

#include "ui/element_use.h"

namespace UI {

// A reference from C++ to an element the GUI manager owns. Elements go back to their pools and
// are handed out again while a window still refers to them; like a script's handle, the
// reference remembers the use it was made for and answers null once that use has ended, so a
// window never acts on an element that now belongs to something else.
template <class Element>
class ElementRef {
public:
    ElementRef() = default;
    explicit ElementRef(Element* element)
        : element_(element), use_(element ? CurrentElementUse(element) : 0) {}

    // The element, or null when none was set or its use has ended.
    Element* Get() const { return element_ && IsElementUse(element_, use_) ? element_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = ElementRef(); }

private:
    Element* element_ = nullptr;
    uint64_t use_ = 0;
};

}  // namespace UI
