#include "core/main_module.h"

float g_fCameraDistance = 15.0f;
