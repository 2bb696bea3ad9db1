#pragma once
#include <array>

#include "v3d/core/rect.h"

// Where each part's texture goes in a model's 128 x 128 composite skin; one shared layout.
// Rectangles 5 and 10 cover 6 and 7, and 8 and 9: the parts using them share sub-mesh slots, so
// whichever copy came last shows. 14 to 16 are used only on the skin of the glow model.
struct AvatarSkinRects {
    static constexpr int kCount = 18;
    static constexpr int kSkinSize = 128;

    AvatarSkinRects();

    std::array<v3d::Rect, kCount> rects;
};

// The one layout every model and part operation uses: made when the logo module is entered,
// deleted when the modules are released; null outside that time.
extern AvatarSkinRects* g_pAvatarSkinRects;

// The avatar switch read at start-up: the builders and the workers show avatars only when it is
// exactly 1; with any other value a model is the bare base mesh in the default skin.
bool AvatarsOn();
