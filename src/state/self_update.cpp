/*
 * Moves each freshly delivered executable into place by copy and delete, the patcher first and the
 * launcher second.
 */
#include "state/self_update.h"

#include <filesystem>
#include <system_error>

#include "protocol/log_print.h"

bool HandOffUpdatedFile(const char* from, const char* to, const char* traceLine) {
    std::error_code error;
    if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error))
        return false;
    // The result is not checked: a source that cannot be deleted is copied again next time.
    std::filesystem::remove(from, error);
    LogPrint("%s", traceLine);
    return true;
}

void HandOffSelfUpdates() {
    HandOffUpdatedFile("patcher.ex_", "patcher.exe", "update patcher files ...");
    HandOffUpdatedFile("launch.ex_", "launch.exe", "update launch files ...");
}
