#pragma once
// Everything of the Direct3D-9-shaped device.
#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3d9/d3d9_types.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/d3d9/direct3d9.h"
#include "platform/d3d9/direct3d_device9.h"
