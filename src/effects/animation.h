#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/effect_file.h"
#include "v3d/core/quaternion.h"
#include "v3d/core/vector3.h"

namespace v3d {
class OctreeSceneNode;
class SceneManager;
class Skeleton;
}  // namespace v3d

class ParticleSystem;

// The owning resource's parts, emitters and particle systems, each under its unique name.
using EffectPartMap = std::map<std::string, EffectPartRecord>;
using EffectEmitterMap = std::map<std::string, EffectEmitterRecord>;
using ParticleSystemMap = std::map<std::string, std::unique_ptr<ParticleSystem>>;

// An effect resource's placement as a whole and its animation tracks: it moves along the
// tracks, interpolating their keys, and places, scales, shows and tints the parts' nodes and
// the emitters' particle systems. An effect without tracks plays its first mesh part's skeletal
// animation instead, and this tells when that has ended.
class Animation {
public:
    // The maps belong to the resource and outlive the animation.
    Animation(v3d::SceneManager* sceneManager, const EffectPartMap* parts, const EffectEmitterMap* emitters,
              const ParticleSystemMap* systems);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    virtual ~Animation() = default;

    // Takes the file's tracks, each name with the suffix "_<number>", then rewinds.
    void Load(const std::vector<EffectTrackRecord>& tracks, int32_t suffixNumber);
    // Every part's current key becomes the default part key, every emitter's the default
    // emitter key; the segment goes back to the first two key times.
    void Rewind();
    // One step of `ms` frame milliseconds (animation time runs 1.2 times faster): true while the
    // tracks play, false when they have run out (they are rewound at the next step) or when the
    // animation is not playing.
    bool Update(int32_t ms);
    // Places every node at once: with `reset` at the effect's own placement, otherwise offset
    // by the current keys. Restarts the play counter when there is a play limit.
    void Apply(bool reset);
    // Restarts the skeletal animation of every mesh part that has a node, looping or not.
    void SetMeshLoop(bool loop);
    // Only for an effect without tracks: whether its first mesh part's animation has ended. An
    // ended animation is rewound; with a play limit the play counts up and this answers false.
    // Without a first mesh part, its node, its skeleton or an animation set there is nothing to
    // play: ended.
    bool CheckMeshEnd();
    // The first mesh part's animation time over its length, 0 to 1; 0 without one.
    float GetProgress() const;

    bool HasTracks() const { return !tracks_.empty(); }
    void SetPlaying(bool playing) { playing_ = playing ? 1 : 0; }
    bool IsPlaying() const { return playing_ != 0; }
    void SetVisible(bool visible) { visible_ = visible ? 1 : 0; }
    bool IsVisible() const { return visible_ != 0; }
    void SetPosition(const v3d::Vector3& value) { position_ = value; }
    void SetOrientation(const v3d::Quaternion& value) { orientation_ = value; }
    void SetScale(const v3d::Vector3& value) { scale_ = value; }
    const v3d::Vector3& GetPosition() const { return position_; }
    const v3d::Quaternion& GetOrientation() const { return orientation_; }
    const v3d::Vector3& GetScale() const { return scale_; }
    void SetPlayLimit(int32_t limit) { playLimit_ = limit; }
    int32_t GetPlayLimit() const { return playLimit_; }
    int32_t GetPlayCounter() const { return playCounter_; }
    void SetDisplayStyle(int32_t style) { displayStyle_ = style; }
    int32_t GetDisplayStyle() const { return displayStyle_; }
    // All key times of all tracks, sorted, each once.
    const std::vector<uint32_t>& GetKeyTimes() const { return keyTimes_; }
    // The current key of a part or emitter, or null.
    const AnimKey* GetCurrentKey(const std::string& name) const;

private:
    using Track = std::map<uint32_t, AnimKey>;

    v3d::OctreeSceneNode* PartNode(const std::string& name) const;
    v3d::Skeleton* FirstPartSkeleton() const;
    bool SegmentRunOut() const;
    void StartSegments();
    // Moves the part or emitter of the track's name to `key`; `visible` is the segment start
    // key's flag.
    void ApplyKey(const std::string& name, const AnimKey& key, uint8_t visible);

    std::vector<uint32_t> keyTimes_;
    std::map<std::string, Track> tracks_;
    size_t segmentStart_ = 0;
    size_t segmentEnd_ = 0;
    const EffectPartMap* parts_;
    const ParticleSystemMap* systems_;
    const EffectEmitterMap* emitters_;
    uint8_t playing_ = 0;
    v3d::SceneManager* sceneManager_;
    std::map<std::string, AnimKey> currentKeys_;
    v3d::Vector3 position_;
    v3d::Quaternion orientation_;
    v3d::Vector3 scale_ = v3d::Vector3(1.0f, 1.0f, 1.0f);
    AnimKey defaultPartKey_;
    AnimKey defaultEmitterKey_;
    // Animation milliseconds into the current segment.
    int64_t elapsed_ = 0;
    uint8_t visible_ = 1;
    int32_t playLimit_ = -1;
    int32_t playCounter_ = 0;
    int32_t displayStyle_ = 0;
};
