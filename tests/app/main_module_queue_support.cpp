#include <gtest/gtest.h>

#include "app/main_module.h"
#include "state/pending_request_queue.h"

namespace {

// Releasing the main module drops its queue of players' requests, and only entering the game
// screen makes a new one. This program's tests of windows and handlers take the module as a new
// one is, queue and all, as they did in programs where nothing released it: each test starts so,
// whatever a test of the module's release left behind.
class NewModuleQueue : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        CMainModule& module = GetMainModule();
        if (!module.pendingRequests) module.pendingRequests = new PendingRequestStack();
    }
};

const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NewModuleQueue);
    return true;
}();

}  // namespace
