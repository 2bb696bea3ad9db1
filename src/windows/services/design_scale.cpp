/*
 * Applies the inverse of the GUI's scale (1.25 gives 0.8); a zero is replaced before the division.
 */
#include "windows/services/design_scale.h"

#include "state/engine_handles.h"
#include "ui/igui_manager.h"

UI::GUIScale EnterDesignScale() {
    UI::GUIScale scale = g_pGUIManager->GetScale();
    if (scale.x == 0.0f || scale.y == 0.0f) scale = UI::GUIScale{};
    g_pGUIManager->Scale(1.0f / scale.x, 1.0f / scale.y);
    return scale;
}
