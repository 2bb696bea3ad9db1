/*
 * Draws a waiting notice and requests MODULE_DISCONNECT when message processing returns -1; it
 * keeps no state itself.
 */
#include "core/waitting_module.h"

#include "core/debug_text.h"
#include "core/module_request.h"
#include "msg/message_pump.h"

void CWaittingModule::Render() {
    DrawDebugText(150, 240, 0.0f, 0.0f, 1.0f, 1.0f, "Waitting for Server SceneSwitch Info...");
}

void CWaittingModule::TickUI() {
    if (ProcessNetMessages() == -1) RequestModule(MODULE_DISCONNECT);
}
