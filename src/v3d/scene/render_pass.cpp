#include "v3d/scene/render_pass.h"

namespace v3d {

void RenderPass::set_alpha_func(int32_t function, uint8_t reference) {
    alpha_function = function % 8;
    alpha_reference = reference;
}

}  // namespace v3d
