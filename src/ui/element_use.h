#pragma once
#include <cstdint>

namespace UI {

class IGUIElement;

// Numbers each use of an element, so that a script handle can tell whether the element it was
// made for is still the one at that address. An element's use ends when it goes back to its
// pool or is deleted; taking it again, or a new element at the same address, starts a new one.

// The element's current use number, starting a use when it has none.
uint64_t CurrentElementUse(IGUIElement* element);
bool IsElementUse(const IGUIElement* element, uint64_t use);
void EndElementUse(const IGUIElement* element);

}  // namespace UI
