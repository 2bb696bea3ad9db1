/*
 * Holds the one root string shared by the whole process and a counter of its changes.
 */
#include "sbase/data_root.h"

namespace sbase {
namespace {

std::string& Root() {
    static std::string root;
    return root;
}

uint64_t g_generation = 0;

}  // namespace

const std::string& GetLocalizationRoot() { return Root(); }

void SetLocalizationRoot(const std::string& root) {
    // Setting an equal root still raises the counter.
    Root() = root;
    ++g_generation;
}

uint64_t LocalizationRootGeneration() { return g_generation; }

}  // namespace sbase
