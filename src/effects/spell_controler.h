#pragma once
#include <cstdint>

#include "v3d/core/quaternion.h"
#include "v3d/core/vector3.h"

class Effect;
struct SpellInstance;

// Moves a running spell's stages: where each stage's effect stands, which way it faces, when the
// stage ends and when the spell is over. One per instance, made with it.
class SpellControler {
public:
    explicit SpellControler(int32_t kind) : kind(kind) {}
    virtual ~SpellControler() = default;
    SpellControler(const SpellControler&) = delete;
    SpellControler& operator=(const SpellControler&) = delete;

    // One frame; `point` is the target object's position. False when the spell is over.
    virtual bool Update(float dt, const v3d::Vector3& point) = 0;
    // Leaves the current stage for the next, placed by its track type; false after the last.
    virtual bool NextStage(const v3d::Vector3& point);
    virtual void Finish() {}

    int32_t kind;  // the magic table's CtrlType
    SpellInstance* instance = nullptr;
    float elapsed = 0.0f;  // seconds since the current stage began

protected:
    // The point the controllers pass when they name none.
    static constexpr v3d::Vector3 kNoPoint{9999.0f, 9999.0f, 9999.0f};
    // A turn by `yaw` radians about the vertical axis.
    static v3d::Quaternion Yaw(float yaw);
    // The given point, or the instance's target point when the point's y names none.
    v3d::Vector3 PointOrTarget(const v3d::Vector3& point) const;
    // The skill's fixed yaw, 0 when it has none.
    float FixedYaw() const;
    // Turns the effect to the skill's fixed yaw when it has one.
    void ApplyFixedYaw(Effect& effect) const;
};

// A vector with y 0.
inline v3d::Vector3 OnGround(const v3d::Vector3& v) { return v3d::Vector3(v.x, 0.0f, v.z); }
// The vector scaled to length 1 with an exact square root (the engine's own normalise is
// approximate, which would make every flight as much slower or faster); no length stays 0.
v3d::Vector3 UnitVector(const v3d::Vector3& v);
