/*
 * Gives each address in use a number from one rising counter, so a number kept from an ended use
 * does not match a later use of the same address.
 */
#include "ui/element_use.h"

#include <unordered_map>

namespace UI {

namespace {

std::unordered_map<const IGUIElement*, uint64_t>& Uses() {
    static std::unordered_map<const IGUIElement*, uint64_t> uses;
    return uses;
}

uint64_t g_lastUse = 0;

}  // namespace

uint64_t CurrentElementUse(IGUIElement* element) {
    auto [entry, added] = Uses().try_emplace(element, 0);
    // Numbers start at 1, so the 0 of an empty ElementRef matches no use.
    if (added) entry->second = ++g_lastUse;
    return entry->second;
}

bool IsElementUse(const IGUIElement* element, uint64_t use) {
    auto found = Uses().find(element);
    return found != Uses().end() && found->second == use;
}

void EndElementUse(const IGUIElement* element) { Uses().erase(element); }

}  // namespace UI
