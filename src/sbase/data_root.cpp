#include "sbase/data_root.h"

namespace sbase {
namespace {

std::string& Root() {
    static std::string root;
    return root;
}

}  // namespace

const std::string& GetLocalizationRoot() { return Root(); }

void SetLocalizationRoot(const std::string& root) { Root() = root; }

}  // namespace sbase
