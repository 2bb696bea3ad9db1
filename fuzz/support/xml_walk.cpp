/*
 * Walks a TinyXML subtree in document order by following child, sibling and parent links, so
 * nesting depth costs no stack; a null start gives 0.
 */
#include "support/xml_walk.h"

#include <cstring>

namespace fuzzsupport {

size_t WalkXml(const TiXmlNode* start) {
    size_t count = 0;
    size_t bytes = 0;
    const TiXmlNode* node = start;
    while (node) {
        ++count;
        bytes += std::strlen(node->Value());
        if (const TiXmlElement* element = node->ToElement()) {
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
                int number = 0;
                a->QueryIntValue(&number);
                bytes += std::strlen(a->Name()) + std::strlen(a->Value());
            }
            // Null unless the element's first child is text.
            if (const char* text = element->GetText()) bytes += std::strlen(text);
        }
        if (node->FirstChild()) {
            node = node->FirstChild();
            continue;
        }
        while (node != start && !node->NextSibling()) node = node->Parent();
        // Back at the start, its subtree is done and its own siblings stay unvisited: from a in
        // <a><b/><c/></a> the count is 3.
        if (node == start) break;
        node = node->NextSibling();
    }
    (void)bytes;
    return count;
}

}  // namespace fuzzsupport
