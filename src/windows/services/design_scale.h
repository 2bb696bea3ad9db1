#pragma once

#include "ui/gui_element.h"

// Puts the GUI at its design size, so that the elements made next take the layouts' units; the
// scale it had, which the caller sets back to scale them with the rest of the GUI. A GUI with
// no scale yet counts as at scale 1.
UI::GUIScale EnterDesignScale();
