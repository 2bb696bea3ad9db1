/*
 * Gives the shared engine handles their storage and their values before start-up: null pointers, a
 * cursor at 0, 0 and no key held. No engine object is made here, so a reader that runs before the
 * application has set a handle finds it null.
 */
#include "state/engine_handles.h"

#include "ui/gui_text.h"

// A bare pointer such as this owns nothing: setting it to null frees no object.
sbase::CIni* g_pMagicIni = nullptr;
sbase::CIni* g_pStatusIni = nullptr;
v3d::SceneManager* g_pSceneManager = nullptr;
v3d::Camera* g_pCamera = nullptr;
HWND g_hMainWnd = nullptr;
UI::IGUIManager* g_pGUIManager = nullptr;
UI::ElementRef<UI::GUIText> g_pMainText;
UI::GUIFont* g_pMainFont = nullptr;
v3d::Overlay* g_pLogoOverlay = nullptr;
platform::POINT g_ptCursor{0, 0};
platform::HCURSOR g_hCursorNormal = nullptr;
platform::HCURSOR g_hCursorAttack = nullptr;
platform::HCURSOR g_hCursorHand = nullptr;
platform::HCURSOR g_hCursorUndo = nullptr;
bool g_bShiftDown = false;
bool g_bCtrlDown = false;
int32_t g_nCursorKind = 0;

// Only the pointer to the name is kept, so the characters must outlive the entry, as the literals
// below do.
TemplateFontText::TemplateFontText(const char* name, UI::GUIText* madeText, UI::GUIFont* madeFont)
    : templateName(name), text(madeText), font(madeFont) {}

// The entries must number exactly kTemplateFontCount: one too many does not compile, nor does one
// too few, since TemplateFontText has no default constructor.
TemplateFontText g_TemplateFonts[kTemplateFontCount] = {
    {"T_ChatEdit", nullptr, nullptr},         {"T_friendlysellfont", nullptr, nullptr},
    {"T_enemysellfont", nullptr, nullptr},    {"T_friendlytitlefont", nullptr, nullptr},
    {"T_enemytitlefont", nullptr, nullptr},   {"T_friendlynamefont", nullptr, nullptr},
    {"T_enemynamefont", nullptr, nullptr},    {"T_neutralnamefont", nullptr, nullptr},
    {"T_normalattackfont", nullptr, nullptr}, {"T_criticalattackfont", nullptr, nullptr},
    {"T_missattackfont", nullptr, nullptr},   {"T_healHPfont", nullptr, nullptr},
    {"T_healMPfont", nullptr, nullptr},       {"T_normaldeffont", nullptr, nullptr},
    {"T_crisdeffont", nullptr, nullptr},      {"T_missdeffont", nullptr, nullptr},
};
