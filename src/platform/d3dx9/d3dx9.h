#pragma once
// The D3DX helpers the engine uses.
#include "platform/d3d9/vertex_format.h"
#include "platform/d3dx9/constant_table.h"
#include "platform/d3dx9/d3dx_math.h"
#include "platform/d3dx9/font.h"
#include "platform/d3dx9/math_types.h"
#include "platform/d3dx9/mesh_hierarchy.h"
#include "platform/d3dx9/sprite.h"
#include "platform/d3dx9/texture_file.h"
#include "platform/d3dx9/texture_helpers.h"
