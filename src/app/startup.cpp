/*
 * Runs the start-up checks in a fixed order and turns the first failure into one report and an
 * exit status. A failing check stores its reason in a process-wide string, and the report reads
 * that string and empties it. Reasons must therefore be recorded before the report runs.
 */
#include "app/startup.h"

#include <sys/stat.h>

#include <cstdio>

#include "app/application.h"
#include "platform/win/message_box.h"
#include "platform/win/video_driver.h"
#include "sbase/log.h"
#include "ui/free_type_texture.h"

namespace {

std::string g_failure;

constexpr const char* kStartInside =
    ": the client starts inside its data tree (content/ of the project, where `make run` starts it)";

bool IsFile(const char* path) {
    // stat follows links, so a link to a regular file passes, while a directory or a dangling link
    // does not.
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool FailStartup(const std::string& line) {
    if (g_failure.empty()) g_failure = line;
    return false;
}

bool CheckDataTree() {
    for (const char* file : {"config.ini", "gpu_vs_sm.code"}) {
        if (!IsFile(file))
            return FailStartup(std::string("start-up failed: ./") + file + " is missing" + kStartInside);
    }
    if (!UI::CanOpenFontFace(kMainFontFile))
        return FailStartup(std::string("start-up failed: ") + kMainFontFile +
                           " is missing or not a readable font: install the package fonts-wqy-microhei "
                           "(scripts/install-deps) and configure the build (make release-config), which "
                           "links it there");
    return true;
}

bool CheckDisplay() {
    std::string reason;
    if (platform::ChooseVideoDriver(&reason)) return true;
    return FailStartup("no display: " + reason);
}

int ReportStartupFailure() {
    const std::string line =
        g_failure.empty() ? "start-up failed (the log under ./Log tells more)" : g_failure;
    g_failure.clear();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    sbase::LogMsg("%s", line.c_str());
    // The box comes last because it can wait for an answer; by then the line is already on
    // standard error and passed to the log.
    if (platform::CanShowMessageBox())
        platform::MessageBoxAnsi(line.c_str(), "Error", platform::MB_OK | platform::MB_ICONERROR);
    return kExitStartupFailed;
}

bool StartApplication(int* failureStatus) {
    // The checks short-circuit: with config.ini missing, neither the display nor the application
    // is tried.
    if (CheckDataTree() && CheckDisplay() && InitApplication()) return true;
    // Reported first: the box is shown while the window is still there to own it.
    *failureStatus = ReportStartupFailure();
    platform::ReleaseChosenVideo();
    // Everything is released here, in order, so that nothing is left for static destructors.
    ReleaseApplication();
    return false;
}
