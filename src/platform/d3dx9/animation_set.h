#pragma once
#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3dx9/d3dx_math.h"

// Timed keys of a keyframed animation set; times are in the set's ticks.
struct D3DXKEY_VECTOR3 {
    float Time;
    D3DXVECTOR3 Value;
};

struct D3DXKEY_QUATERNION {
    float Time;
    D3DXQUATERNION Value;
};

// Named animations, each moving one output (a frame of the same name) by scale, rotation and
// translation over a period.
class ID3DXAnimationSet : public IUnknown {
public:
    virtual const char* GetName() = 0;
    // Seconds.
    virtual double GetPeriod() = 0;
    // The position within one period of a track position: the set repeats.
    virtual double GetPeriodicPosition(double position) = 0;
    virtual UINT GetNumAnimations() = 0;
    virtual HRESULT GetAnimationNameByIndex(UINT index, const char** name) = 0;
    // The pose of one animation at a periodic position: keys interpolated linearly (scale and
    // translation) and spherically (rotation); before the first key the first holds, after the
    // last the last.
    virtual HRESULT GetSRT(double periodic_position, UINT animation, D3DXVECTOR3* scale,
                           D3DXQUATERNION* rotation, D3DXVECTOR3* translation) = 0;
};

class ID3DXKeyframedAnimationSet : public ID3DXAnimationSet {
public:
    // Adds an animation of the named output. Every kind needs at least one key; keys are kept
    // sorted by time. `index` may be null.
    virtual HRESULT RegisterAnimationSRTKeys(const char* name, UINT scale_count, UINT rotation_count,
                                             UINT translation_count, const D3DXKEY_VECTOR3* scale_keys,
                                             const D3DXKEY_QUATERNION* rotation_keys,
                                             const D3DXKEY_VECTOR3* translation_keys, DWORD* index) = 0;
};

// An empty set. A rate of 0 or less is refused. The period is the time of the latest key of any
// animation (0 for a set without keys past 0).
HRESULT D3DXCreateKeyframedAnimationSet(const char* name, double ticks_per_second,
                                        ID3DXKeyframedAnimationSet** set);
