#include "v3d/scene/scene_manager.h"

#include <cwchar>

#include "v3d/core/exceptor.h"
#include "v3d/d3d9/overlay.h"
#include "v3d/d3d9/render_system.h"

namespace v3d {

void SceneManager::set_ambient_light(float r, float g, float b) {
    ambient_light_ = Color(r, g, b);
    if (render_system_) render_system_->set_ambient_light(r, g, b);
}

void SceneManager::set_fog(int32_t mode, const Color& colour, float density, float start, float end) {
    fog_mode_ = mode;
    fog_colour_ = colour;
    fog_density_ = density;
    fog_start_ = start;
    fog_end_ = end;
}

int32_t SceneManager::queue_overlay(Overlay* overlay) {
    if (overlay == nullptr) return -1;
    if (!overlay->is_visible()) return 2;
    if (overlay_count_ == overlay_queue_.size()) overlay_queue_.emplace_back();
    OverlayEntry& entry = overlay_queue_[overlay_count_++];
    entry.texture = overlay->get_texture();
    const Rect& source = overlay->get_source_rect();
    entry.source_left = source.left;
    entry.source_top = source.top;
    entry.source_right = source.right;
    entry.source_bottom = source.bottom;
    entry.colour = overlay->get_colour().argb;
    entry.centre_x = overlay->get_rotation_centre().x;
    entry.centre_y = overlay->get_rotation_centre().y;
    entry.scale_x = overlay->get_scale().x;
    entry.scale_y = overlay->get_scale().y;
    entry.rotation = overlay->get_rotation();
    entry.position_x = overlay->get_position().x;
    entry.position_y = overlay->get_position().y;
    const Rect* clip = overlay->get_clip_rect();
    const Rect unclipped(-1, 0, 0, 0);
    entry.clip_left = (clip != nullptr ? *clip : unclipped).left;
    entry.clip_top = (clip != nullptr ? *clip : unclipped).top;
    entry.clip_right = (clip != nullptr ? *clip : unclipped).right;
    entry.clip_bottom = (clip != nullptr ? *clip : unclipped).bottom;
    return 1;
}

int32_t SceneManager::queue_text(const wchar_t* text, const Rect& rect, uint32_t format, uint32_t colour,
                                 ID3DXFont* font) {
    const size_t length = text != nullptr ? std::wcslen(text) : 0;
    if (length == 0 || text_pool_used_ + length + 1 >= kTextPoolSize) return -1;
    if (text_count_ == kTextQueueSize) {
        if (!text_queue_full_reported_) {
            text_queue_full_reported_ = true;
            Exceptor(0, "More than 512 texts queued in one frame; the rest are not drawn.",
                     "SceneManager::queue_text", __FILE__, __LINE__, false);
        }
        return -1;
    }
    wchar_t* copy = text_pool_.data() + text_pool_used_;
    std::wmemcpy(copy, text, length + 1);
    text_pool_used_ += length + 1;
    TextEntry& entry = text_queue_[text_count_];
    entry.text = copy;
    entry.rect = rect;
    entry.format = format;
    entry.colour = colour;
    entry.length = static_cast<uint32_t>(length);
    entry.font = font;
    return static_cast<int32_t>(text_count_++);
}

void SceneManager::draw_overlay_queue() {
    if (render_system_ != nullptr) {
        for (uint32_t i = 0; i < overlay_count_; ++i) render_system_->draw_overlay(overlay_queue_[i]);
        for (uint32_t i = 0; i < text_count_; ++i) render_system_->draw_text(text_queue_[i]);
    }
    overlay_count_ = 0;
    text_count_ = 0;
    text_pool_used_ = 0;
}

}  // namespace v3d
