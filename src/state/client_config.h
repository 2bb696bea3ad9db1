#pragma once
#include <cstdint>
#include <string>

#include "platform/win/game_window.h"
#include "sbase/ini.h"

// The values of ./config.ini, read once at start-up.
extern int32_t g_nScreenWidth;
extern int32_t g_nScreenHeight;
extern int32_t g_nIsWindows;
extern int32_t g_nFullWindows;
extern int32_t g_nSound;
extern int32_t g_nMapTerrain;
extern int32_t g_nMapWater;
extern int32_t g_nSkillDisplay;
extern int32_t g_nAvatar;
extern int32_t g_nRegion;
extern bool g_bLocaleZhCn;
// Factors from client-area pixels to the GUI's 1024 x 768 design screen.
extern float g_fMouseScaleX;
extern float g_fMouseScaleY;

// Reads the configuration values in their fixed order, sets the data root from Locals and
// whether the client runs in the zh_cn locale.
void ReadClientConfig(sbase::CIni& ini);
// Every value back to what a new process has before the configuration is read, the mouse's and
// the input method's scales among them; the data root is left to its own owner.
void ResetClientConfig();

// Where and how the main window is made, and the mouse scale that goes with it.
struct MainWindowPlacement {
    platform::WindowMode mode = platform::WindowMode::Popup;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The size the client renders at, which the mouse scale maps to the design screen: the client
    // area, the desktop, or the design screen itself when the configuration gives no area.
    int renderWidth = 1024;
    int renderHeight = 768;
    float mouseScaleX = 1.0f;
    float mouseScaleY = 1.0f;
};

// The window rule of the configuration for a screen (desktop) of the given size. The windows of a
// configured size are never larger than the desktop (a side that does not fit shrinks to it), and
// are centred on the desktop by that size and kept on it.
MainWindowPlacement PlaceMainWindow(int32_t isWindows, int32_t fullWindows, int32_t width, int32_t height,
                                    const RECT& desktop);

// The window title: the text of "AppTitle", with the region's name in the zh_cn locale.
std::wstring MainWindowTitle(const wchar_t* appTitle, bool localeZhCn, int32_t region);
