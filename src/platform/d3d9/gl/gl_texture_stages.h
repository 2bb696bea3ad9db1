#pragma once
#include <string>

#include "platform/d3d9/device/device_state.h"
#include "platform/d3d9/gl/gl_headers.h"

// Direct3D's texture stages as OpenGL texture-environment combiners, one unit per stage; a stage
// set that a combiner cannot express becomes a generated GLSL 1.20 fragment program instead.
namespace platform::d3d9::gl {

struct CombinerArgument {
    GLenum source = GL_PREVIOUS;
    GLenum operand = GL_SRC_COLOR;
    bool operator==(const CombinerArgument&) const = default;
};

struct UnitSetup {
    bool enabled = false;  // texturing on for this unit (a white texture stands in for none)
    GLenum rgbMode = GL_MODULATE;
    GLenum alphaMode = GL_MODULATE;
    CombinerArgument rgb[3];
    // An alpha operand takes alpha only (GL_SRC_COLOR there is an invalid enum), unused ones too.
    CombinerArgument alpha[3] = {
        {GL_PREVIOUS, GL_SRC_ALPHA}, {GL_PREVIOUS, GL_SRC_ALPHA}, {GL_PREVIOUS, GL_SRC_ALPHA}};
    float rgbScale = 1.0f;
    float alphaScale = 1.0f;
    bool operator==(const UnitSetup&) const = default;
};

struct StageSetup {
    UnitSetup units[kMaxTextureStages];
    UINT activeStages = 0;      // stages before the first disabled colour operation
    bool needsProgram = false;  // some stage has no combiner equivalent
};

// Combiners for the current stage states, at most `units` of them (the driver's texture units);
// needsProgram when they cannot express them.
StageSetup BuildStageSetup(const DeviceState& state, UINT units);

// GLSL 1.20 fragment program for the stage states, the specular sum and the fog, reading the
// samplers "d3d_Sampler0".."7" and the uniform "d3d_TextureFactor". The text is also its cache key.
std::string FragmentProgramText(const DeviceState& state, UINT activeStages);

}  // namespace platform::d3d9::gl
