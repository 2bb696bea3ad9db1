/*
 * Mixes the poses of several animation sets into matrices owned by the caller. Outputs and sets
 * are registered first, and each set keeps a table from its animations to output indices, so that
 * advancing time needs no name lookups. A track may hold only a registered set. AdvanceTime moves
 * the tracks, gathers each output's weighted pose in a temporary blend and then writes the
 * matrices. The sets are reference counted: the registration and every track holding a set each
 * keep their own reference.
 */
#include "platform/d3dx9/animation_controller.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The name is copied, the matrix only pointed to: AdvanceTime writes through this pointer.
struct Output {
    std::string name;
    D3DXMATRIX* matrix;
};

// Holds its own reference to a non-null set. Priority is kept in the description but plays no part
// in blending.
struct Track {
    ID3DXAnimationSet* set = nullptr;
    D3DXTRACK_DESC desc{D3DXPRIORITY_LOW, 1.0f, 1.0f, 0.0, FALSE};
};

// Each entry owns one reference to its set, released in the destructor.
struct RegisteredSet {
    ID3DXAnimationSet* set;
    // For each animation of the set, the output it moves, or -1.
    std::vector<int> outputs;
};

// One output's blend over the tracks so far.
struct Blend {
    // Sum of the weights added so far; 0 marks an output that no track has touched.
    float weight = 0.0f;
    // Scale and translation are weighted sums until AdvanceTime divides them by the weight,
    // whereas rotation is a finished blend after each step.
    D3DXVECTOR3 scale{0, 0, 0};
    D3DXQUATERNION rotation{0, 0, 0, 1};
    D3DXVECTOR3 translation{0, 0, 0};
};

class Controller final : public ID3DXAnimationController {
public:
    // The number of tracks is fixed here, as tracks_ is never resized; the other limits are only
    // stored.
    Controller(UINT max_outputs, UINT max_sets, UINT max_tracks, UINT max_events)
        : max_outputs_(max_outputs), max_sets_(max_sets), max_events_(max_events), tracks_(max_tracks) {}

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    UINT GetMaxNumAnimationOutputs() override { return max_outputs_; }
    UINT GetMaxNumAnimationSets() override { return max_sets_; }
    UINT GetMaxNumTracks() override { return static_cast<UINT>(tracks_.size()); }
    UINT GetMaxNumEvents() override { return max_events_; }

    // Only the matrix is written; the separate scale, rotation and translation targets are
    // ignored.
    HRESULT RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3*, D3DXQUATERNION*,
                                    D3DXVECTOR3*) override {
        if (name == nullptr || matrix == nullptr || outputs_.size() >= max_outputs_)
            return D3DERR_INVALIDCALL;
        outputs_.push_back({name, matrix});
        // Animations that had no output until now may match the new name, so every set is mapped
        // again.
        for (auto& registered : sets_) map_outputs(registered);
        return D3D_OK;
    }

    // Maps the set's animations as they are now. Animations added to the set later have no effect
    // until another output is registered, so fill a set before registering it.
    HRESULT RegisterAnimationSet(ID3DXAnimationSet* set) override {
        if (set == nullptr || sets_.size() >= max_sets_) return D3DERR_INVALIDCALL;
        for (const auto& registered : sets_) {
            if (registered.set == set) return D3DERR_INVALIDCALL;
        }
        set->AddRef();
        sets_.push_back({set, {}});
        map_outputs(sets_.back());
        return D3D_OK;
    }

    UINT GetNumAnimationSets() override { return static_cast<UINT>(sets_.size()); }

    HRESULT GetAnimationSet(UINT index, ID3DXAnimationSet** set) override {
        if (set == nullptr || index >= sets_.size()) return D3DERR_INVALIDCALL;
        *set = sets_[index].set;
        (*set)->AddRef();
        return D3D_OK;
    }

    HRESULT GetAnimationSetByName(const char* name, ID3DXAnimationSet** set) override {
        if (set == nullptr || name == nullptr) return D3DERR_INVALIDCALL;
        for (const auto& registered : sets_) {
            if (std::strcmp(registered.set->GetName(), name) == 0) {
                *set = registered.set;
                (*set)->AddRef();
                return D3D_OK;
            }
        }
        *set = nullptr;
        return D3DERR_NOTFOUND;
    }

    // An empty track sets the result to null and returns D3DERR_NOTFOUND.
    HRESULT GetTrackAnimationSet(UINT track, ID3DXAnimationSet** set) override {
        if (set == nullptr || track >= tracks_.size()) return D3DERR_INVALIDCALL;
        *set = tracks_[track].set;
        if (*set == nullptr) return D3DERR_NOTFOUND;
        (*set)->AddRef();
        return D3D_OK;
    }

    HRESULT SetTrackAnimationSet(UINT track, ID3DXAnimationSet* set) override {
        if (track >= tracks_.size()) return D3DERR_INVALIDCALL;
        // AdvanceTime uses the result of find without a null check, so no unregistered set may
        // reach a track. Null is allowed and empties the track.
        if (set != nullptr && find(set) == nullptr) return D3DERR_INVALIDCALL;
        // Taking the new reference before dropping the old one leaves the count unchanged when the
        // same set is put back.
        if (set != nullptr) set->AddRef();
        if (tracks_[track].set != nullptr) tracks_[track].set->Release();
        tracks_[track].set = set;
        return D3D_OK;
    }

    HRESULT SetTrackPosition(UINT track, double position) override {
        if (track >= tracks_.size()) return D3DERR_INVALIDCALL;
        tracks_[track].desc.Position = position;
        return D3D_OK;
    }
    HRESULT SetTrackSpeed(UINT track, float speed) override {
        if (track >= tracks_.size()) return D3DERR_INVALIDCALL;
        tracks_[track].desc.Speed = speed;
        return D3D_OK;
    }
    HRESULT SetTrackWeight(UINT track, float weight) override {
        if (track >= tracks_.size()) return D3DERR_INVALIDCALL;
        tracks_[track].desc.Weight = weight;
        return D3D_OK;
    }
    HRESULT SetTrackEnable(UINT track, BOOL enable) override {
        if (track >= tracks_.size()) return D3DERR_INVALIDCALL;
        tracks_[track].desc.Enable = enable ? TRUE : FALSE;
        return D3D_OK;
    }
    HRESULT GetTrackDesc(UINT track, D3DXTRACK_DESC* desc) override {
        if (desc == nullptr || track >= tracks_.size()) return D3DERR_INVALIDCALL;
        *desc = tracks_[track].desc;
        return D3D_OK;
    }

    // All poses are gathered before any matrix is written, since several tracks may move the same
    // output. A track's stored position is never wrapped; only the position used for sampling is.
    HRESULT AdvanceTime(double time, void*) override {
        std::vector<Blend> blends(outputs_.size());
        for (auto& track : tracks_) {
            if (!track.desc.Enable || track.set == nullptr) continue;
            // Half a second at speed 2 moves the position by one second; a negative speed plays
            // backwards.
            track.desc.Position += time * track.desc.Speed;
            // Tested after the move, so a track with zero weight keeps time and can be faded in at
            // the right place. The negated form also skips a NaN weight.
            if (!(track.desc.Weight > 0.0f)) continue;
            const RegisteredSet* registered = find(track.set);
            const double periodic = track.set->GetPeriodicPosition(track.desc.Position);
            for (UINT a = 0; a < registered->outputs.size(); ++a) {
                const int output = registered->outputs[a];
                if (output < 0) continue;
                D3DXVECTOR3 scale;
                D3DXQUATERNION rotation;
                D3DXVECTOR3 translation;
                if (FAILED(track.set->GetSRT(periodic, a, &scale, &rotation, &translation))) continue;
                add(blends[static_cast<size_t>(output)], track.desc.Weight, scale, rotation, translation);
            }
        }
        for (size_t o = 0; o < outputs_.size(); ++o) {
            const Blend& blend = blends[o];
            // Nothing was blended here: the matrix keeps its content, and the division below can't
            // meet a zero.
            if (blend.weight <= 0.0f) continue;
            // Weights need not add up to 1. With weights 1 and 3 and x at 0 and 4, the sum is 12
            // and k is 0.25, so x becomes 3.
            const float k = 1.0f / blend.weight;
            const D3DXVECTOR3 scale{blend.scale.x * k, blend.scale.y * k, blend.scale.z * k};
            const D3DXVECTOR3 translation{blend.translation.x * k, blend.translation.y * k,
                                          blend.translation.z * k};
            D3DXMatrixScaleRotateTranslate(outputs_[o].matrix, &scale, &blend.rotation, &translation);
        }
        return D3D_OK;
    }

    // The clone writes to the same matrices as this controller, so whichever advances last decides
    // their content. Limits too small for the registered outputs or sets are refused, but fewer
    // tracks are accepted and the surplus ones are not copied.
    HRESULT CloneAnimationController(UINT max_outputs, UINT max_sets, UINT max_tracks, UINT max_events,
                                     ID3DXAnimationController** clone) override {
        if (clone == nullptr || max_outputs < outputs_.size() || max_sets < sets_.size())
            return D3DERR_INVALIDCALL;
        auto* copy = new (std::nothrow) Controller(max_outputs, max_sets, max_tracks, max_events);
        if (copy == nullptr) return E_OUTOFMEMORY;
        copy->outputs_ = outputs_;
        for (const auto& registered : sets_) {
            registered.set->AddRef();
            // The copied index table stays right because the outputs were copied in the same
            // order.
            copy->sets_.push_back(registered);
        }
        for (size_t t = 0; t < copy->tracks_.size() && t < tracks_.size(); ++t) {
            copy->tracks_[t] = tracks_[t];
            // Copying the track copied only the pointer; the clone's destructor will release a
            // reference of its own.
            if (copy->tracks_[t].set != nullptr) copy->tracks_[t].set->AddRef();
        }
        *clone = copy;
        return D3D_OK;
    }

private:
    // Private, so that a controller can end only through Release.
    ~Controller() override {
        for (auto& track : tracks_) {
            if (track.set != nullptr) track.set->Release();
        }
        for (auto& registered : sets_) registered.set->Release();
    }

    const RegisteredSet* find(ID3DXAnimationSet* set) const {
        for (const auto& registered : sets_) {
            if (registered.set == set) return &registered;
        }
        return nullptr;
    }

    // Rebuilds the whole table from the names; -1 stays for an animation whose name can't be read
    // or matches no output.
    void map_outputs(RegisteredSet& registered) {
        const UINT count = registered.set->GetNumAnimations();
        registered.outputs.assign(count, -1);
        for (UINT a = 0; a < count; ++a) {
            const char* name = nullptr;
            if (FAILED(registered.set->GetAnimationNameByIndex(a, &name))) continue;
            for (size_t o = 0; o < outputs_.size(); ++o) {
                // Names must match exactly, and the first output of a name wins, so a later
                // duplicate is never moved.
                if (outputs_[o].name == name) {
                    registered.outputs[a] = static_cast<int>(o);
                    break;
                }
            }
        }
    }

    // Scale and translation are averaged by weight; rotations are blended spherically, each new
    // one by its share of the weight so far.
    static void add(Blend& blend, float weight, const D3DXVECTOR3& scale, const D3DXQUATERNION& rotation,
                    const D3DXVECTOR3& translation) {
        // For weights 1, 1 and 2 the first rotation is taken whole, the second gets a share of 1/2
        // and the third 2/4. With three or more tracks the blended rotation can depend on track
        // order.
        const float total = blend.weight + weight;
        if (blend.weight == 0.0f) {
            blend.rotation = rotation;
        } else {
            D3DXQuaternionSlerp(&blend.rotation, &blend.rotation, &rotation, weight / total);
        }
        blend.weight = total;
        blend.scale = {blend.scale.x + scale.x * weight, blend.scale.y + scale.y * weight,
                       blend.scale.z + scale.z * weight};
        blend.translation = {blend.translation.x + translation.x * weight,
                             blend.translation.y + translation.y * weight,
                             blend.translation.z + translation.z * weight};
    }

    // The first reference belongs to whoever created the controller.
    ULONG references_ = 1;
    UINT max_outputs_;
    UINT max_sets_;
    UINT max_events_;
    std::vector<Track> tracks_;
    std::vector<Output> outputs_;
    std::vector<RegisteredSet> sets_;
};

}  // namespace

// The caller receives the only reference and must release it.
HRESULT D3DXCreateAnimationController(UINT max_outputs, UINT max_sets, UINT max_tracks, UINT max_events,
                                      ID3DXAnimationController** controller) {
    if (controller == nullptr || max_tracks == 0) return D3DERR_INVALIDCALL;
    *controller = new (std::nothrow) Controller(max_outputs, max_sets, max_tracks, max_events);
    return *controller != nullptr ? D3D_OK : E_OUTOFMEMORY;
}
