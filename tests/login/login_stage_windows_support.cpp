#include "login/login_module_manager.h"
#include "windows/login_stage_screen.h"

namespace {

// Where the login stage is linked, its windows go with the screen they were made on.
const bool kLoginWindowsCloseWithTheScreen = [] {
    LoginStageScreen::SetLoginWindowsCloser(&CLoginModuleManager::DestroyAll);
    return true;
}();

}  // namespace
