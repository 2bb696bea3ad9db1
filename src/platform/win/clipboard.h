#pragma once
#include <optional>
#include <string>
#include <vector>

// The desktop clipboard's text as the game exchanges it: in the system code page, the way the
// Windows clipboard offered CF_TEXT. The default service keeps SDL's UTF-8 clipboard.
namespace platform {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    // Puts a system code page text on the clipboard; false when the clipboard refused it.
    virtual bool SetText(const std::string& ansiText) = 0;
    // The clipboard's text in the system code page; nothing when it holds no text or can't be
    // read.
    virtual std::optional<std::string> GetText() = 0;
};

// Keeps what is put on it; a test sets the text it answers, or makes it fail.
class ClipboardRecorder : public ClipboardService {
public:
    bool SetText(const std::string& ansiText) override;
    std::optional<std::string> GetText() override;

    std::optional<std::string> text;
    std::vector<std::string> puts;
    bool failing = false;
};

// Installs the service the clipboard goes to; null restores SDL's clipboard.
void SetClipboardService(ClipboardService* service);
ClipboardService& GetClipboardService();

}  // namespace platform
