/*
 * Draws a waiting line and pumps network messages, asking for the disconnect module when the pump
 * answers -1.
 */
#include "app/waitting_module.h"

#include "protocol/message_pump.h"
#include "state/debug_text.h"
#include "state/module_request.h"

void CWaittingModule::Render() {
    DrawDebugText(150, 240, 0.0f, 0.0f, 1.0f, 1.0f, "Waitting for Server SceneSwitch Info...");
}

void CWaittingModule::TickUI() {
    if (ProcessNetMessages() == -1) RequestModule(MODULE_DISCONNECT);
}
