#pragma once
#include "platform/d3dx9/animation_set.h"

enum D3DXPRIORITY_TYPE : uint32_t { D3DXPRIORITY_LOW = 0, D3DXPRIORITY_HIGH = 1 };

struct D3DXTRACK_DESC {
    D3DXPRIORITY_TYPE Priority;
    float Weight;
    float Speed;
    double Position;  // seconds
    BOOL Enable;
};

// Plays animation sets on tracks into registered outputs (frame matrices, by name). Each track
// holds one set, a weight, a speed, a position and an enable flag; advancing time moves every
// enabled track by time x speed and rewrites each output that an enabled set animates as the
// weighted blend of those sets' poses. Outputs no enabled set animates keep their matrix.
class ID3DXAnimationController : public IUnknown {
public:
    virtual UINT GetMaxNumAnimationOutputs() = 0;
    virtual UINT GetMaxNumAnimationSets() = 0;
    virtual UINT GetMaxNumTracks() = 0;
    virtual UINT GetMaxNumEvents() = 0;
    // The matrix must outlive the controller and its clones.
    virtual HRESULT RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3* scale,
                                            D3DXQUATERNION* rotation, D3DXVECTOR3* translation) = 0;
    // Sets keep the order they are registered in.
    virtual HRESULT RegisterAnimationSet(ID3DXAnimationSet* set) = 0;
    virtual UINT GetNumAnimationSets() = 0;
    // Each hands out one reference.
    virtual HRESULT GetAnimationSet(UINT index, ID3DXAnimationSet** set) = 0;
    virtual HRESULT GetAnimationSetByName(const char* name, ID3DXAnimationSet** set) = 0;
    virtual HRESULT GetTrackAnimationSet(UINT track, ID3DXAnimationSet** set) = 0;
    virtual HRESULT SetTrackAnimationSet(UINT track, ID3DXAnimationSet* set) = 0;
    virtual HRESULT SetTrackPosition(UINT track, double position) = 0;
    virtual HRESULT SetTrackSpeed(UINT track, float speed) = 0;
    virtual HRESULT SetTrackWeight(UINT track, float weight) = 0;
    virtual HRESULT SetTrackEnable(UINT track, BOOL enable) = 0;
    virtual HRESULT GetTrackDesc(UINT track, D3DXTRACK_DESC* desc) = 0;
    // The handler of callback keys is not used: sets here carry none.
    virtual HRESULT AdvanceTime(double time, void* callback_handler) = 0;
    // A controller of its own tracks over the same outputs and (shared) sets.
    virtual HRESULT CloneAnimationController(UINT max_outputs, UINT max_sets, UINT max_tracks,
                                             UINT max_events, ID3DXAnimationController** clone) = 0;
};

// Tracks start disabled, without a set, with weight 1 and speed 1.
HRESULT D3DXCreateAnimationController(UINT max_outputs, UINT max_sets, UINT max_tracks, UINT max_events,
                                      ID3DXAnimationController** controller);
