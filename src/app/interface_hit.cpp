#include "app/interface_hit.h"

#include "state/engine_handles.h"
#include "ui/gui_element.h"
#include "ui/igui_manager.h"

bool OnInterface(float x, float y) {
    if (g_pGUIManager == nullptr) return false;
    const UI::IGUIElement* hit = g_pGUIManager->GetElementAt(x, y);
    // The manager itself answers where no element lies.
    return hit != nullptr && hit != dynamic_cast<const UI::IGUIElement*>(g_pGUIManager);
}
