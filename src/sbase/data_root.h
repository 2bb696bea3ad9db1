#pragma once
#include <string>

namespace sbase {

// The localised data root, "./Localization/" followed by the configured locale, without a
// trailing separator. Start-up sets it once before anything localised loads; every
// localised data path is this root followed by a path that begins with "/".
const std::string& GetLocalizationRoot();
void SetLocalizationRoot(const std::string& root);

}  // namespace sbase
