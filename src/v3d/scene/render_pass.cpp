/*
 * Gives each constructed pass its own serial from an atomic counter.
 */
#include "v3d/scene/render_pass.h"

#include <atomic>

namespace v3d {

namespace {

std::atomic<uint64_t> next_serial{0};

}  // namespace

RenderPass::RenderPass() : serial_(next_serial.fetch_add(1, std::memory_order_relaxed)) {}

void RenderPass::set_alpha_func(int32_t function, uint8_t reference) {
    // Wraps at eight: 9 becomes 1.
    alpha_function = function % 8;
    alpha_reference = reference;
}

}  // namespace v3d
