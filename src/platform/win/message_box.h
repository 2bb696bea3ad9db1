#pragma once
#include <string>
#include <vector>

// Message boxes with the Windows flag and answer numbers. With no display, or while a test
// records them, a box is logged and answered at once so that nothing ever blocks.
namespace platform {

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRecord {
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
    unsigned type = 0;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Texts are UTF-8. Answers the button pressed (IDOK and so on).
    virtual int Show(const std::string& caption, const std::string& text, unsigned type) = 0;
};

// Keeps every box it is shown and answers with a fixed button.
class MessageBoxRecorder : public MessageBoxService {
public:
    explicit MessageBoxRecorder(int answer = IDOK) : answer_(answer) {}
    int Show(const std::string& caption, const std::string& text, unsigned type) override;
    std::vector<MessageBoxRecord> boxes;

private:
    int answer_;
};

// Installs the service boxes go to; null restores the default (an SDL box when a display
// exists, otherwise a line on standard error answered with OK or YES).
void SetMessageBoxService(MessageBoxService* service);
MessageBoxService& GetMessageBoxService();
// Whether a box would reach a person (or a test's recorder) rather than standard error.
bool CanShowMessageBox();

// Shows a box whose texts are in the system code page.
int MessageBoxAnsi(const char* text, const char* caption, unsigned type);
// Shows a box whose texts are wide.
int MessageBoxWide(const wchar_t* text, const wchar_t* caption, unsigned type);

}  // namespace platform
