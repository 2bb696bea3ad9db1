/*
 * Stores keyframed animations and samples their poses at a given time. Registration sorts the keys
 * and extends the period to the latest one. To sample, the caller first wraps a track position
 * into the period and then passes it to GetSRT, which turns seconds into ticks and interpolates
 * scale, rotation and translation separately. GetSRT does no wrapping itself: a position outside
 * the keys gets the pose of the nearest end.
 */
#include "platform/d3dx9/animation_set.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The three key lists are never empty and are sorted by time; Bracket relies on both.
struct Animation {
    std::string name;
    std::vector<D3DXKEY_VECTOR3> scale;
    std::vector<D3DXKEY_QUATERNION> rotation;
    std::vector<D3DXKEY_VECTOR3> translation;
};

// The pair of keys around a time and how far between them it lies.
template <class Key>
size_t Bracket(const std::vector<Key>& keys, float time, float& t) {
    // Stays 0 at or beyond either end, which tells Sample to use the returned key alone.
    t = 0.0f;
    if (time <= keys.front().Time) return 0;
    if (time >= keys.back().Time) return keys.size() - 1;
    // Finds the first key later than the time; the one before it starts the pair. With keys at 0,
    // 10 and 30 and time 15, i is 1 and t is 5 / 20 = 0.25.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float value, const Key& key) { return value < key.Time; });
    const size_t i = static_cast<size_t>(after - keys.begin()) - 1;
    const float span = keys[i + 1].Time - keys[i].Time;
    t = span > 0.0f ? (time - keys[i].Time) / span : 0.0f;
    return i;
}

D3DXVECTOR3 Sample(const std::vector<D3DXKEY_VECTOR3>& keys, float time) {
    float t = 0.0f;
    const size_t i = Bracket(keys, time, t);
    // Needed as well as quick: for the last key there is no keys[i + 1] to read.
    if (t == 0.0f) return keys[i].Value;
    D3DXVECTOR3 out;
    D3DXVec3Lerp(&out, &keys[i].Value, &keys[i + 1].Value, t);
    return out;
}

D3DXQUATERNION Sample(const std::vector<D3DXKEY_QUATERNION>& keys, float time) {
    float t = 0.0f;
    const size_t i = Bracket(keys, time, t);
    if (t == 0.0f) return keys[i].Value;
    D3DXQUATERNION out;
    D3DXQuaternionSlerp(&out, &keys[i].Value, &keys[i + 1].Value, t);
    return out;
}

// The stable sort keeps keys of equal time in the order they were given.
template <class Key>
std::vector<Key> Sorted(const Key* keys, UINT count) {
    std::vector<Key> out(keys, keys + count);
    std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
    return out;
}

class KeyframedSet final : public ID3DXKeyframedAnimationSet {
public:
    KeyframedSet(const char* name, double ticks_per_second) : name_(name), ticks_(ticks_per_second) {}

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    const char* GetName() override { return name_.c_str(); }
    // A last key at tick 48 with 24 ticks per second gives 2 seconds.
    double GetPeriod() override { return last_tick_ / ticks_; }
    double GetPeriodicPosition(double position) override {
        const double period = GetPeriod();
        // Without a period fmod would divide by zero and return NaN.
        if (period <= 0.0) return 0.0;
        double periodic = std::fmod(position, period);
        // fmod keeps the sign of the position: with a period of 2, -0.5 stays -0.5 and becomes 1.5
        // here. A position of exactly 2 wraps to 0, the start.
        if (periodic < 0.0) periodic += period;
        return periodic;
    }
    UINT GetNumAnimations() override { return static_cast<UINT>(animations_.size()); }
    // The returned pointer belongs to the set and may become invalid when another animation is
    // registered.
    HRESULT GetAnimationNameByIndex(UINT index, const char** name) override {
        if (index >= animations_.size() || name == nullptr) return D3DERR_INVALIDCALL;
        *name = animations_[index].name.c_str();
        return D3D_OK;
    }
    HRESULT GetSRT(double periodic_position, UINT animation, D3DXVECTOR3* scale, D3DXQUATERNION* rotation,
                   D3DXVECTOR3* translation) override {
        if (animation >= animations_.size() || scale == nullptr || rotation == nullptr ||
            translation == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        const Animation& a = animations_[animation];
        const float tick = static_cast<float>(periodic_position * ticks_);
        *scale = Sample(a.scale, tick);
        *rotation = Sample(a.rotation, tick);
        *translation = Sample(a.translation, tick);
        return D3D_OK;
    }
    // Copies the name and keys, so the caller's arrays may go afterwards. A repeated name is not
    // refused and makes a second animation.
    HRESULT RegisterAnimationSRTKeys(const char* name, UINT scale_count, UINT rotation_count,
                                     UINT translation_count, const D3DXKEY_VECTOR3* scale_keys,
                                     const D3DXKEY_QUATERNION* rotation_keys,
                                     const D3DXKEY_VECTOR3* translation_keys, DWORD* index) override {
        if (name == nullptr || scale_count == 0 || rotation_count == 0 || translation_count == 0 ||
            scale_keys == nullptr || rotation_keys == nullptr || translation_keys == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        Animation animation{name, Sorted(scale_keys, scale_count), Sorted(rotation_keys, rotation_count),
                            Sorted(translation_keys, translation_count)};
        // Sorting has put the latest key of each list at the back. The value starts at 0 and only
        // grows, so keys at negative times can't make the period negative.
        last_tick_ = std::max({last_tick_, static_cast<double>(animation.scale.back().Time),
                               static_cast<double>(animation.rotation.back().Time),
                               static_cast<double>(animation.translation.back().Time)});
        animations_.push_back(std::move(animation));
        if (index != nullptr) *index = static_cast<DWORD>(animations_.size() - 1);
        return D3D_OK;
    }

private:
    ~KeyframedSet() override = default;

    ULONG references_ = 1;
    std::string name_;
    double ticks_;
    double last_tick_ = 0.0;
    std::vector<Animation> animations_;
};

}  // namespace

// The negated test also refuses a NaN rate. A null name is stored as an empty string, and the new
// set starts with one reference, the caller's.
HRESULT D3DXCreateKeyframedAnimationSet(const char* name, double ticks_per_second,
                                        ID3DXKeyframedAnimationSet** set) {
    if (set == nullptr || !(ticks_per_second > 0.0)) return D3DERR_INVALIDCALL;
    *set = new (std::nothrow) KeyframedSet(name != nullptr ? name : "", ticks_per_second);
    return *set != nullptr ? D3D_OK : E_OUTOFMEMORY;
}
