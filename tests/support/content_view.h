#pragma once
#include <filesystem>

namespace testsupport {

// A link at `link` to the file or folder `target`, made canonical so that it holds from anywhere.
void LinkTo(const std::filesystem::path& target, const std::filesystem::path& link);

// The content tree's Localization folder below `into`, seen through links except each locale's
// Settings/User, which is the test's own and starts empty: what a player saved while playing
// from content/ never reaches a test, and what a test saves never reaches content/.
void LinkLocalization(const std::filesystem::path& into);

}  // namespace testsupport
