#include "state/client_config.h"

#include <algorithm>
#include <cstring>

#include "platform/win/text_input.h"
#include "protocol/log_print.h"
#include "sbase/data_root.h"

int32_t g_nScreenWidth = 0;
int32_t g_nScreenHeight = 0;
int32_t g_nIsWindows = 0;
int32_t g_nFullWindows = 0;
int32_t g_nSound = 0;
int32_t g_nMapTerrain = 0;
int32_t g_nMapWater = 0;
int32_t g_nSkillDisplay = 0;
int32_t g_nAvatar = 0;
int32_t g_nRegion = 0;
bool g_bLocaleZhCn = false;
float g_fMouseScaleX = 1.0f;
float g_fMouseScaleY = 1.0f;

void ReadClientConfig(sbase::CIni& ini) {
    g_nScreenWidth = ini.GetInt("SYSTEM", "SCREENWIDTH");
    g_nScreenHeight = ini.GetInt("SYSTEM", "SCREENHEIGHT");
    g_nIsWindows = ini.GetInt("SYSTEM", "ISWINDOWS");
    g_nFullWindows = ini.GetInt("SYSTEM", "FULL_WINDOWS");
    g_nSound = ini.GetInt("SYSTEM", "SOUND");
    g_nMapTerrain = ini.GetInt("DEBUG", "MAP_TERRAIN");
    g_nMapWater = ini.GetInt("DEBUG", "MAP_WATER");
    g_nSkillDisplay = ini.GetInt("DEBUG", "SKILL_DISPLAY");
    g_nAvatar = ini.GetInt("DEBUG", "AVATAR");
    // A window needs an area: without one there is nothing to render into and the mouse scale
    // divides by zero.
    if (g_nScreenWidth <= 0 || g_nScreenHeight <= 0) {
        LogPrint("SCREENWIDTH %d x SCREENHEIGHT %d has no area: 1024 x 768", g_nScreenWidth, g_nScreenHeight);
        g_nScreenWidth = 1024;
        g_nScreenHeight = 768;
    }
    g_nRegion = ini.GetInt("SYSTEM", "Region");
    const char* locals = ini.GetString("SYSTEM", "Locals");
    sbase::SetLocalizationRoot(std::string("./Localization/") + locals);
    g_bLocaleZhCn = std::strcmp(locals, "zh_cn") == 0;
}

void ResetClientConfig() {
    for (int32_t* value : {&g_nScreenWidth, &g_nScreenHeight, &g_nIsWindows, &g_nFullWindows, &g_nSound,
                           &g_nMapTerrain, &g_nMapWater, &g_nSkillDisplay, &g_nAvatar, &g_nRegion})
        *value = 0;
    g_bLocaleZhCn = false;
    g_fMouseScaleX = g_fMouseScaleY = 1.0f;
    // The input method's caret is scaled with the mouse, from the same window size.
    platform::SetTextInputScale(1.0f, 1.0f);
}

namespace {

// Where a window of `size` starts on a desktop side running from `start` for `extent`: centred,
// raised by `lift`, and never before the desktop's start, so that a window as large as the desktop
// or larger starts at its corner and a smaller one lies wholly on it.
int CentreOnDesktop(int start, int extent, int size, int lift) {
    if (size >= extent) return start;
    return start + std::max(0, (extent - size) / 2 - lift);
}

}  // namespace

MainWindowPlacement PlaceMainWindow(int32_t isWindows, int32_t fullWindows, int32_t width, int32_t height,
                                    const RECT& desktop) {
    MainWindowPlacement placement;

    if (isWindows == 0 && fullWindows == 0) {
        placement.mode = platform::WindowMode::Captioned;
    } else if (isWindows == 0 && fullWindows == 1) {
        placement.mode = platform::WindowMode::DesktopCovering;
        placement.width = desktop.right;
        placement.height = desktop.bottom;
        placement.renderWidth = desktop.right;
        placement.renderHeight = desktop.bottom;
        if (desktop.right > 0 && desktop.bottom > 0) {
            placement.mouseScaleX = 1024.0f / static_cast<float>(desktop.right);
            placement.mouseScaleY = 768.0f / static_cast<float>(desktop.bottom);
        }
        return placement;
    }
    // A size larger than the desktop shrinks to it, side by side: the layout scales to any size,
    // but a window hanging off the desktop hides the bars along its edges, and a popup has no
    // border to drag it back by. The window is centred by its own size, 10 pixels above the middle.
    const int desktopWidth = desktop.right - desktop.left;
    const int desktopHeight = desktop.bottom - desktop.top;
    if (desktopWidth > 0) width = std::min(width, desktopWidth);
    if (desktopHeight > 0) height = std::min(height, desktopHeight);
    placement.x = CentreOnDesktop(desktop.left, desktopWidth, width, 0);
    placement.y = CentreOnDesktop(desktop.top, desktopHeight, height, 10);
    placement.width = width;
    placement.height = height;
    // A popup is a window of exactly its configured size, not a full-screen mode of that
    // resolution: like the captioned window it renders its client area and scales the mouse to it.
    if (width > 0 && height > 0) {
        placement.renderWidth = width;
        placement.renderHeight = height;
        placement.mouseScaleX = 1024.0f / static_cast<float>(width);
        placement.mouseScaleY = 768.0f / static_cast<float>(height);
    }
    return placement;
}

std::wstring MainWindowTitle(const wchar_t* appTitle, bool localeZhCn, int32_t region) {
    std::wstring title = appTitle ? appTitle : L"";
    if (localeZhCn && region == 1) title += L" [\u4e00\u533a\u7535\u4fe1]";
    if (localeZhCn && region == 2) title += L" [\u4e8c\u533a\u7f51\u901a]";
    // The title buffer holds 256 units with its terminator.
    if (title.size() > 255) title.resize(255);
    return title;
}
