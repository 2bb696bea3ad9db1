/*
 * Builds a view of the content tree out of links, with real folders where a test may write.
 * LinkContent walks the top level and leaves Localization to LinkLocalization, which goes down
 * into each locale to keep its Settings/User apart.
 */
#include "support/content_view.h"

#include <algorithm>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace testsupport {

// The target must exist, as canonical throws otherwise.
void LinkTo(const fs::path& target, const fs::path& link) {
    if (fs::is_directory(target))
        fs::create_directory_symlink(fs::canonical(target), link);
    else
        fs::create_symlink(fs::canonical(target), link);
}

void LinkLocalization(const fs::path& into) {
    for (const fs::directory_entry& locale : fs::directory_iterator(ContentDir() / "Localization")) {
        const fs::path mine = into / "Localization" / locale.path().filename();
        // Makes the locale, Settings and User folders in one go, before any link is placed in
        // them.
        fs::create_directories(mine / "Settings" / "User");
        for (const fs::directory_entry& entry : fs::directory_iterator(locale.path())) {
            // Linked whole, Settings would bring the content tree's User folder with it.
            if (entry.path().filename() != "Settings") LinkTo(entry.path(), mine / entry.path().filename());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(locale.path() / "Settings")) {
            if (entry.path().filename() != "User")
                LinkTo(entry.path(), mine / "Settings" / entry.path().filename());
        }
    }
}

void LinkContent(const fs::path& into, std::initializer_list<std::string_view> except) {
    for (const fs::directory_entry& entry : fs::directory_iterator(ContentDir())) {
        const std::string name = entry.path().filename().string();
        // What the client writes beside its data: its logs, its crash report and its screenshots.
        if (name == "Localization" || name == "Log" || name == "Error.log" || name == "ScreensHot") continue;
        // Names must match in full and in case; listing Localization changes nothing, as it is
        // built below anyway.
        if (std::find(except.begin(), except.end(), name) == except.end()) LinkTo(entry.path(), into / name);
    }
    fs::create_directory(into / "Log");
    LinkLocalization(into);
}

}  // namespace testsupport
