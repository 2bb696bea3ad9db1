#pragma once
#include <cstdint>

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

// The engine's handles every part of the game reads; the application sets them at start-up and
// clears them at shutdown (see state/engine_handles.h).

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
// The state table (the data root's /Settings/Sys/Status.ini), from start-up to shutdown.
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
// Copies of the Shift and Control flags of the last key message.
extern bool g_bShiftDown;
extern bool g_bCtrlDown;
// Which cursor the pointer shows over the window: 0 normal, 1 attack, 2 undo, 3 hand.
extern int32_t g_nCursorKind;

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
