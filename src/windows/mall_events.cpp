// The mall's answers to the player.
#include "ui/gui_event.h"
#include "windows/mall.h"

bool CMall::OnEvent(UI::GUIEvent* event) { return OnAssociationEvent(event); }
