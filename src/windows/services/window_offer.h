#pragma once

namespace UI {
struct GUIEvent;
}

// Offers an event to the game windows in the window table's order, as the game screen offers
// the events no element took; true when one took it. The window table answers it
// (app/window_table.h); before it names itself, nothing takes the event.
bool OfferToGameWindows(UI::GUIEvent* event);
using WindowOfferer = bool (*)(UI::GUIEvent* event);
void SetWindowOfferer(WindowOfferer offerer);
