#include <cstdlib>

namespace {

// Every test program runs headless, whether CTest or a person starts it: SDL draws through
// Mesa's offscreen driver at the GL baseline and plays no sound. Values already set win.
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 0);
        setenv("CLIENT_CONTENT_DIR", CLIENT_CONTENT_DIR_DEFAULT, 0);
        setenv("CLIENT_TEST_SOURCE_DIR", CLIENT_TEST_SOURCE_DIR_DEFAULT, 0);
    }
} g_headless;

}  // namespace
