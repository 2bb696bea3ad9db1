#pragma once
#include <tinyxml.h>

#include <cstddef>

namespace fuzzsupport {

// Visits every node of a document without recursion, reading each name, text and attribute
// as a reader would; answers the number of nodes.
size_t WalkXml(const TiXmlNode* node);

}  // namespace fuzzsupport
