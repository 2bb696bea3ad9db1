#pragma once
#include "core/manage_base.h"

// How far the camera stands from the main player, right, up and back.
extern float g_fCameraDistance;

// The game itself. Its world, input and windows come with the game's own work; until then it
// is a module with the base behaviour, so that the switch and the shutdown have it in place.
class CMainModule : public IManageBase {};
