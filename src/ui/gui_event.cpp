/*
 * Keeps the shared event record, built on the first call.
 */
#include "ui/gui_event.h"

namespace UI {

GUIEvent& GetGUIEvent() {
    static GUIEvent record;
    return record;
}

}  // namespace UI
