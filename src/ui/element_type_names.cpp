/*
 * Holds the type words in element type number order; a word left out would leave a null at the
 * end.
 */
#include "ui/element_type_names.h"

const char* const ElementTypeNames[kElementTypeNameCount] = {
    "Element",  "Text",       "Button",      "CheckBox",  "MultilineEditBox", "EditBox",
    "ListItem", "ListBox",    "ScrollBar",   "Tab",       "TabBar",           "Container",
    "Window",   "MessageBox", "ModalScreen", "HyperLink", "UIManager",        "Null",
};
