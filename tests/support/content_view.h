#pragma once
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace testsupport {

// A link at `link` to the file or folder `target`, made canonical so that it holds from anywhere.
void LinkTo(const std::filesystem::path& target, const std::filesystem::path& link);

// The content tree's Localization folder below `into`, seen through links except each locale's
// Settings/User, which is the test's own and starts empty: what a player saved while playing
// from content/ never reaches a test, and what a test saves never reaches content/.
void LinkLocalization(const std::filesystem::path& into);

// A data tree below `into` that reads as the content tree: its entries through links but for those
// named in `except` and what the client writes (its logs, crash report and screenshots), the
// Localization folder as LinkLocalization gives it, and an empty Log folder of its own, so that a
// client run in it writes nothing into content/.
void LinkContent(const std::filesystem::path& into, std::initializer_list<std::string_view> except = {});

}  // namespace testsupport
