#pragma once

// The words that layout files use for the GUI element types, indexed by the element type
// number; the last one, "Null", is the type of anything not matched.
constexpr int kElementTypeNameCount = 18;
extern const char* const ElementTypeNames[kElementTypeNameCount];
