#pragma once
#include <cstdint>

namespace v3d {
class OctreeSceneNode;
}

// What the world's objects share when they draw: the alpha test "greater" that leaves out the
// texels of their cut-out textures that nothing filled (alpha 0), the blend and steps of fading
// in, the width a label's byte takes on screen and the crowd above which players drop their
// shadows.
inline constexpr int32_t kAlphaGreater = 4;
inline constexpr uint8_t kAlphaReference = 15;
inline constexpr int32_t kBlendFactor = 10;
inline constexpr int32_t kInverseBlendFactor = 11;
inline constexpr float kFadeStep = 0.025f;
inline constexpr float kFadeEnd = 0.1f;
inline constexpr int kLabelPixelsPerByte = 4;
inline constexpr int32_t kShadowPlayerLimit = 50;

// The scene's root node; null before the scene manager exists.
v3d::OctreeSceneNode* WorldSceneRoot();
// Shows or hides a node that may not exist.
void ShowNode(v3d::OctreeSceneNode* node, bool visible);
