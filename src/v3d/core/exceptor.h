#pragma once
#include <cstdint>
#include <string>

#include "platform/d3d9/d3d9_types.h"

namespace v3d {

// The engine's error report. A failing operation builds one where it fails and then returns
// its own failure value; nothing is thrown. The record formats a fixed multi-line text, writes
// it to the log and, when asked, shows it in a box owned by the error-box window.
class Exceptor {
public:
    Exceptor(int32_t code, const std::string& description, const std::string& function,
             const std::string& file, int32_t line);
    Exceptor(int32_t code, const std::string& description, const std::string& function,
             const std::string& file, int32_t line, bool show);
    virtual ~Exceptor() = default;

    // The formatted text, which replaced the caller's description when the record was built.
    virtual const std::string& get_description() const { return description_; }

    int32_t get_code() const { return code_; }

private:
    void format();

    int32_t code_;
    int32_t line_;
    std::string description_;
    std::string function_;
    std::string file_;
    bool show_;
};

// The window that owns the error boxes; while it is null no box is shown. Engine start-up
// sets it and shutdown clears it.
void set_error_box_window(HWND window);
HWND get_error_box_window();

}  // namespace v3d
