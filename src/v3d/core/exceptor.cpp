#include "v3d/core/exceptor.h"

#include <cstdio>

#include "platform/win/message_box.h"
#include "sbase/log.h"

namespace v3d {

namespace {

HWND g_error_box_window = nullptr;

}  // namespace

void set_error_box_window(HWND window) { g_error_box_window = window; }
HWND get_error_box_window() { return g_error_box_window; }

Exceptor::Exceptor(int32_t code, const std::string& description, const std::string& function,
                   const std::string& file, int32_t line)
    : Exceptor(code, description, function, file, line, false) {}

Exceptor::Exceptor(int32_t code, const std::string& description, const std::string& function,
                   const std::string& file, int32_t line, bool show)
    : code_(code), line_(line), description_(description), function_(function), file_(file), show_(show) {
    format();
    // A box may be suppressed (no window yet, or show off); the log keeps every record.
    sbase::LogMsg("%s", description_.c_str());
    // The platform's box service never blocks without a display or under a test's recorder.
    if (show_ && g_error_box_window) {
        platform::MessageBoxAnsi(description_.c_str(), "EXCEPTION", platform::MB_OK | platform::MB_ICONERROR);
    }
}

// Formatted once: formatting again would wrap the text inside itself.
void Exceptor::format() {
    char number[256];
    std::string text =
        "An exception has been thrown!\n\n-----------------------------------\nDescription:\n"
        "-----------------------------------\nError #: ";
    std::snprintf(number, sizeof(number), "%d [ 0x%x ]", code_, static_cast<uint32_t>(code_));
    text += number;
    text += "\nFunction: ";
    text += function_;
    text += "\nDescription: ";
    text += description_;
    text += ". ";
    if (line_ > 0) {
        text += "\nFile: ";
        text += file_;
        std::snprintf(number, sizeof(number), "\nLine: %d", line_);
        text += number;
    }
    description_ = std::move(text);
}

}  // namespace v3d
