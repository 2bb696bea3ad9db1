#pragma once

#include "platform/win/cursor.h"
#include "platform/win/window_message.h"
#include "ui/element_ref.h"

namespace UI {
class GUIFont;
class GUIText;
class IGUIManager;
}  // namespace UI
namespace sbase {
class CIni;
}  // namespace sbase
namespace v3d {
class Camera;
class Overlay;
class SceneManager;
}  // namespace v3d

// The process frame: start-up, the message loop and shutdown.

// The main window, from start-up to shutdown.
extern HWND g_hMainWnd;
// The user interface, from start-up to shutdown.
extern UI::IGUIManager* g_pGUIManager;
// The text element on the main font, and the font, kept for the debug text.
extern UI::ElementRef<UI::GUIText> g_pMainText;
extern UI::GUIFont* g_pMainFont;
// The scene "main" that everything in the world is created in.
extern v3d::SceneManager* g_pSceneManager;
// The magic table (the data root's /Settings/Sys/magic.ini), from start-up to shutdown.
extern sbase::CIni* g_pMagicIni;
// "/Settings/Sys/Status.ini": the states the windows show and the effects they put on objects.
extern sbase::CIni* g_pStatusIni;
// The camera of the scene "main".
extern v3d::Camera* g_pCamera;
// The game logo "runeval_logo" that the logo and login screens draw.
extern v3d::Overlay* g_pLogoOverlay;
// The mouse in client pixels, read before every frame tick.
extern platform::POINT g_ptCursor;
// The four mouse cursors of the data root's /UI/Texture/ico/; null ones show the system arrow.
extern platform::HCURSOR g_hCursorNormal;
extern platform::HCURSOR g_hCursorAttack;
extern platform::HCURSOR g_hCursorHand;
extern platform::HCURSOR g_hCursorUndo;

// A font template the world's labels and numbers draw with: the text element made on the
// template's font at start-up, and the font; both null when template.xml lacks the template.
struct TemplateFontText {
    TemplateFontText(const char* name, UI::GUIText* madeText, UI::GUIFont* madeFont);
    const char* templateName;
    UI::ElementRef<UI::GUIText> text;
    UI::GUIFont* font;
};
constexpr int kTemplateFontCount = 16;
extern TemplateFontText g_TemplateFonts[kTemplateFontCount];

// Runs the client; answers the exit status when start-up failed (see core/startup.h),
// otherwise ends the process at shutdown.
int wWinMain();
// Start-up as the process runs it after the crash filter, up to the message loop: the
// application (see core/startup.h), the cursors, the logo module requested and the self-update
// hand-off. False with the exit status when start-up failed, everything then released.
bool StartClient(int* failureStatus);
// One turn of the message loop: the next waiting message is dispatched or, when none waits,
// the cursor is read and one frame tick runs; the loop ends at the quit message.
enum class LoopTurn { Message, Frame, Quit };
LoopTurn RunMessageLoopTurn();
// The start-up sequence; false when the client can't run (no window or no graphics).
bool InitApplication();
// Loads the four cursors from the data root.
void LoadMainCursors();
// Releases everything start-up made, in reverse dependence.
void ReleaseApplication();
// ReleaseApplication, then ends the process with exit code 0.
[[noreturn]] void ShutdownApplication();
// The script host's error callback: the text in a box captioned "lua error".
int OnLuaError(const char* text);
