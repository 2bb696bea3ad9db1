#pragma once
#include <cstdint>

namespace v3d {

struct Matrix4;

// The animation interface of an imported model: which animation set plays, whether it loops,
// and the time within it.
class Skeleton {
public:
    Skeleton() = default;
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;
    virtual ~Skeleton() = default;

    // Adds the time step and poses the frames; 1, or -1 when the animation controller failed.
    virtual int32_t update(float time_step, const Matrix4* root) = 0;
    // -1 without animation; the failure when there is no such set; else 1 with the set's name.
    virtual int32_t get_animation_set_name(uint32_t index, const char** name) = 0;
    // 1 when the named set now plays from its start; otherwise a failure (-1 without animation).
    virtual int32_t set_animation(const char* name) = 0;
    virtual uint32_t get_animation_set_count() = 0;
    // Makes the target a copy with its own animation time over the same frames; 1.
    virtual int32_t clone_into(Skeleton* target) = 0;
    virtual void set_playing(uint8_t playing) = 0;
    virtual uint8_t is_playing() = 0;
    virtual void set_loop(uint8_t loop) = 0;
    virtual uint8_t is_loop() = 0;
    virtual uint8_t is_finished() = 0;
    // Seconds of the current set; 0 without one.
    virtual float get_period() = 0;
    virtual float get_time() = 0;
    virtual void set_time(float seconds) = 0;
    virtual void add_time(float seconds) = 0;
    virtual void reset() = 0;
    virtual uint32_t get_bone_count() = 0;
};

}  // namespace v3d
