#pragma once
#include "platform/d3d9/d3d9.h"

namespace fuzzsupport {

// One small null-backend device for the whole run: the readers that make device resources
// need one, and making a device per input would measure the device instead of the reader.
IDirect3DDevice9* NullDevice();

}  // namespace fuzzsupport
