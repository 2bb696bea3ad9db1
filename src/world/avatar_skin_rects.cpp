#include "world/avatar_skin_rects.h"

#include "state/client_config.h"

AvatarSkinRects* g_pAvatarSkinRects = nullptr;

AvatarSkinRects::AvatarSkinRects()
    : rects{{
          {0, 0, 64, 64},      // body
          {64, 32, 96, 64},    // head gear
          {64, 0, 96, 32},     // head
          {48, 64, 64, 96},    // gloves
          {32, 64, 48, 96},    // boots
          {96, 64, 128, 128},  // two-hand weapon, bow
          {96, 64, 128, 96},   // one-hand weapon, right hand
          {96, 96, 128, 128},  // one-hand weapon, left hand; shield
          {96, 0, 128, 32},    // no part
          {96, 32, 128, 64},   // no part
          {96, 0, 128, 64},    // hair
          {16, 64, 32, 96},    // leggins
          {0, 64, 16, 96},     // sleeves
          {64, 64, 96, 128},   // back
          {0, 0, 64, 64},      // body glow
          {64, 0, 128, 128},   // two-hand weapon glow
          {64, 0, 128, 64},    // one-hand weapon glow
          {64, 64, 128, 128},  // no part
      }} {}

bool AvatarsOn() { return g_nAvatar == 1; }
