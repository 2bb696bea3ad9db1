/*
 * Orders rendering and buffer swaps within an update, with presented_ telling the first update
 * from later ones.
 */
#include "v3d/core/render_window.h"

namespace v3d {

void RenderWindow::update() {
    if (presented_) swap_buffer();
    RenderTarget::update();
    if (!presented_) swap_buffer();
    presented_ = 1;
}

}  // namespace v3d
