/*
 * Passes events through one replaceable function pointer; while it is null, the answer is false.
 */
#include "windows/services/window_offer.h"

namespace {

WindowOfferer g_offerer = nullptr;

}  // namespace

bool OfferToGameWindows(UI::GUIEvent* event) { return g_offerer ? g_offerer(event) : false; }

void SetWindowOfferer(WindowOfferer offerer) { g_offerer = offerer; }
