#pragma once
#include <cstdint>
#include <string>

namespace sbase {

// The localised data root, "./Localization/" followed by the configured locale, without a
// trailing separator. Start-up sets it once before anything localised loads; every
// localised data path is this root followed by a path that begins with "/".
const std::string& GetLocalizationRoot();
void SetLocalizationRoot(const std::string& root);
// Counts the calls of SetLocalizationRoot: a table kept from files under the root need look at
// its file again only when this changed, not on every use.
uint64_t LocalizationRootGeneration();

}  // namespace sbase
