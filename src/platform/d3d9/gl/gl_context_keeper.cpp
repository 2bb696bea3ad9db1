#include "platform/d3d9/gl/gl_context_keeper.h"

#include <utility>

namespace platform::d3d9 {
namespace {

bool g_keep = false;
SDL_GLContext g_kept = nullptr;

}  // namespace

void KeepContextsBetweenDevices(bool keep) {
    if (keep == g_keep) return;
    g_keep = keep;
    // A kept context lives in the video subsystem's display and its GL library, which SDL lets go
    // with the last window: both are held while keeping is on.
    if (keep) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_LoadLibrary(nullptr);
        return;
    }
    if (g_kept) SDL_GL_DeleteContext(std::exchange(g_kept, nullptr));
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_GLContext TakeKeptContext(SDL_Window* window) {
    if (!g_kept) return nullptr;
    SDL_GLContext context = std::exchange(g_kept, nullptr);
    if (SDL_GL_MakeCurrent(window, context) == 0) return context;
    SDL_GL_DeleteContext(context);
    return nullptr;
}

void ReleaseContext(SDL_GLContext context) {
    if (!context) return;
    if (g_keep && !g_kept) {
        g_kept = context;
        return;
    }
    SDL_GL_DeleteContext(context);
}

}  // namespace platform::d3d9
