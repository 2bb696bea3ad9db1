#pragma once
#include <functional>
#include <string>
#include <string_view>

// Opens web pages in the user's browser. The address is handed over as one argument, never
// through a shell, so no part of it is ever run as a command.
namespace platform {

// Percent-encodes a query value (everything but unreserved characters).
std::string PercentEncode(std::string_view value);

// False when the address is not an http or https address or the desktop's opener could not be
// started. Returns once the opener runs, never waiting for it or the browser.
bool OpenWebPage(const std::string& url);

// Replaces the browser launcher (tests record the address instead); empty restores it.
void SetWebPageLauncher(std::function<bool(const std::string&)> launcher);

}  // namespace platform
