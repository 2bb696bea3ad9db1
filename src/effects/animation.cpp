/*
 * Moves an effect's parts and emitters along the merged key times of its tracks. Load fills the
 * tracks and key times; Update walks two neighbouring times at a time, moves the keys in
 * currentKeys_ by the step's share of that segment and hands them to ApplyKey. Apply places the
 * same nodes from the same keys without moving time. Tracks, parts, emitters and particle systems
 * meet by name alone, so the names must agree. CheckMeshEnd and GetProgress follow the first
 * part's skeleton instead.
 */
#include "effects/animation.h"

#include <algorithm>

#include "effects/particle_system.h"
#include "v3d/core/color.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"

namespace {

v3d::Vector3 TrackKeyPosition(const AnimKey& key) {
    return v3d::Vector3(key.position[0], key.position[1], key.position[2]);
}

v3d::Vector3 TrackKeyScale(const AnimKey& key) {
    return v3d::Vector3(key.scale[0], key.scale[1], key.scale[2]);
}

v3d::Vector3 ScaleTrackAxes(const v3d::Vector3& a, const v3d::Vector3& b) {
    return v3d::Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
}

// The key `fraction` of the way on from `current` by the step from `from` to `to`. The rotation's
// w grows by the target's own w, not by a difference, and the visible flag stays.
AnimKey InterpolateTrackKey(const AnimKey& current, const AnimKey& from, const AnimKey& to, float fraction) {
    AnimKey next = current;
    // Each step adds its share of the whole segment, not of what is left: from 0 to 10 in a
    // segment of 100, steps of 25 and 50 add 2.5 and 5, reaching 7.5.
    for (int i = 0; i < 3; ++i) {
        next.position[i] += (to.position[i] - from.position[i]) * fraction;
        next.scale[i] += (to.scale[i] - from.scale[i]) * fraction;
        next.rotation[i] += (to.rotation[i] - from.rotation[i]) * fraction;
    }
    next.rotation[3] += to.rotation[3] * fraction;
    const float colourStep = to.colourLevel - from.colourLevel;
    if (colourStep != 0.0f) next.colourLevel += colourStep * fraction;
    return next;
}

// A node's entity's skeleton that has played to its end starts again.
void RewindEndedEffectSkeleton(v3d::OctreeSceneNode* node) {
    v3d::Entity* entity = node != nullptr ? node->get_first_entity() : nullptr;
    v3d::Skeleton* skeleton = entity != nullptr ? entity->get_skeleton() : nullptr;
    if (skeleton != nullptr && skeleton->is_finished() != 0) skeleton->reset();
}

v3d::RenderPass* FirstEffectEntityPass(v3d::OctreeSceneNode* node) {
    v3d::Entity* entity = node != nullptr ? node->get_first_entity() : nullptr;
    return entity != nullptr ? entity->get_render_pass() : nullptr;
}

}  // namespace

Animation::Animation(v3d::SceneManager* sceneManager, const EffectPartMap* parts,
                     const EffectEmitterMap* emitters, const ParticleSystemMap* systems)
    : parts_(parts), systems_(systems), emitters_(emitters), sceneManager_(sceneManager) {}

void Animation::Load(const std::vector<EffectTrackRecord>& tracks, int32_t suffixNumber) {
    // Number 3 turns a track "smoke" into "smoke_3", the name under which ApplyKey looks for a
    // part or particle system.
    std::string suffix = "_";
    suffix += std::to_string(suffixNumber);
    for (const EffectTrackRecord& record : tracks) {
        Track track;
        for (const auto& [time, key] : record.keys) {
            track[time] = key;
            // A key at time 0 also becomes the start key that Rewind hands out, kind 0 for parts
            // and other kinds for emitters; the last one read wins.
            if (time == 0) (key.kind == 0 ? defaultPartKey_ : defaultEmitterKey_) = key;
            keyTimes_.push_back(time);
        }
        tracks_[record.name + suffix] = std::move(track);
    }
    // unique drops equal neighbours only, so the sort comes first: 0, 100, 0, 50 become 0, 50,
    // 100.
    std::sort(keyTimes_.begin(), keyTimes_.end());
    keyTimes_.erase(std::unique(keyTimes_.begin(), keyTimes_.end()), keyTimes_.end());
    Rewind();
}

void Animation::Rewind() {
    for (const auto& [name, part] : *parts_) currentKeys_[name] = defaultPartKey_;
    for (const auto& [name, emitter] : *emitters_) currentKeys_[name] = defaultEmitterKey_;
    segmentStart_ = 0;
    segmentEnd_ = keyTimes_.size() > 1 ? 1 : 0;
    elapsed_ = 0;
}

// Three key times give the segments 0-1 and 1-2; the next move sets the end to 3, past the last
// index. Without key times both indices are 0, which also counts as run out.
bool Animation::SegmentRunOut() const {
    return segmentStart_ >= keyTimes_.size() || segmentEnd_ >= keyTimes_.size();
}

// Unlike Rewind, starts from each track's own first key, whatever its time. elapsed_ needs no
// clearing, since Update zeroed it when the last segment ended.
void Animation::StartSegments() {
    segmentStart_ = 0;
    segmentEnd_ = keyTimes_.size() > 1 ? 1 : 0;
    for (const auto& [name, track] : tracks_) {
        if (!track.empty()) currentKeys_[name] = track.begin()->second;
    }
}

bool Animation::Update(int32_t ms) {
    if (playing_ == 0) return false;
    if (SegmentRunOut()) {
        if (keyTimes_.empty()) return false;
        StartSegments();
        return false;
    }
    // The remainder is cut at every step and not carried over: 16 ms give 19.2, so 19.
    const auto step = static_cast<int64_t>(static_cast<double>(ms) * 1.2);
    elapsed_ += step;
    const uint32_t startTime = keyTimes_[segmentStart_];
    const uint32_t endTime = keyTimes_[segmentEnd_];
    const int64_t length = static_cast<int64_t>(endTime) - startTime;
    // The segment's end is checked before its length divides anything: a segment of length 0
    // (all keys at one time) ends at any step above 0.
    if (elapsed_ > length) {
        // A step past the end only changes segment: the overshoot is dropped and no node is
        // written. Landing exactly on the end does not count as past it, so that step still moves
        // the keys.
        ++segmentStart_;
        ++segmentEnd_;
        elapsed_ = 0;
        if (SegmentRunOut()) return true;
        const uint32_t newStart = keyTimes_[segmentStart_];
        // Taking the exact key clears the rounding left by the added shares. A track without a key
        // at this time keeps its current one.
        for (const auto& [name, track] : tracks_) {
            auto key = track.find(newStart);
            if (key != track.end()) currentKeys_[name] = key->second;
        }
        return true;
    }
    // Nothing moves in a step of no time; the length is above 0 from here on.
    if (step == 0) return true;
    // A step of 19 in a segment of 100 gives 0.19. elapsed_ plays no part, since earlier steps are
    // already in the current key.
    const float fraction = static_cast<float>(static_cast<double>(step) / static_cast<double>(length));
    for (const auto& [name, track] : tracks_) {
        auto from = track.find(startTime);
        auto to = track.find(endTime);
        // keyTimes_ merges all tracks, so a track may lack a key at either end of this segment; it
        // then holds still.
        if (from == track.end() || to == track.end()) continue;
        const AnimKey next = InterpolateTrackKey(currentKeys_[name], from->second, to->second, fraction);
        // The flag is taken from the start key because interpolation passes on the current key's
        // flag, which may still be a default key's.
        ApplyKey(name, next, from->second.visible);
        currentKeys_[name] = next;
    }
    return true;
}

// Tries the name as a part first, then as a particle system, and ignores one that is neither. The
// key's position is added to the effect's without being rotated, and the scales multiply per axis:
// 2 and 0.5 give 1.
void Animation::ApplyKey(const std::string& name, const AnimKey& key, uint8_t visible) {
    const v3d::Vector3 position = position_.add(TrackKeyPosition(key));
    const v3d::Vector3 scale = ScaleTrackAxes(scale_, TrackKeyScale(key));
    const uint8_t shown = visible_ != 0 ? visible : 0;
    const float c = key.colourLevel;
    auto part = parts_->find(name);
    if (part != parts_->end()) {
        v3d::OctreeSceneNode* node = PartNode(name);
        if (node == nullptr) return;
        RewindEndedEffectSkeleton(node);
        node->set_position(position);
        node->set_scale(scale);
        // The keys' rotations never turn a part: it faces as the whole effect does.
        node->set_orientation(orientation_);
        node->set_visible(shown);
        if (v3d::RenderPass* pass = FirstEffectEntityPass(node)) {
            pass->source_blend = static_cast<int32_t>(part->second.header.sourceBlend);
            pass->destination_blend = static_cast<int32_t>(part->second.header.destinationBlend);
            pass->blend_colour = v3d::Color(c, c, c, c);
        }
        return;
    }
    auto system = systems_->find(name);
    if (system == systems_->end() || system->second == nullptr) return;
    ParticleSystem& particles = *system->second;
    auto* node = dynamic_cast<v3d::OctreeSceneNode*>(particles.GetNode());
    RewindEndedEffectSkeleton(node);
    particles.SetNodePosition(position);
    particles.SetNodeScale(scale);
    particles.SetNodeVisible(shown != 0);
    // An emitter's level of 0 leaves the pass's last colour standing, while a part above takes 0
    // as it is.
    if (c > 0.0f) {
        v3d::Entity* entity = particles.GetEntity();
        if (v3d::RenderPass* pass = entity != nullptr ? entity->get_render_pass() : nullptr)
            pass->blend_colour = v3d::Color(c, c, c, c);
    }
}

// With `reset` the current keys are left out of the placement but not changed, so a later Update
// carries on from them. Visibility and blending are not touched.
void Animation::Apply(bool reset) {
    for (const auto& [name, part] : *parts_) {
        v3d::OctreeSceneNode* node = PartNode(name);
        if (node == nullptr) continue;
        if (reset) {
            node->set_position(position_);
            node->set_scale(scale_);
            node->set_orientation(v3d::Quaternion::IDENTITY);
            continue;
        }
        const AnimKey& key = currentKeys_[name];
        node->set_position(position_.add(TrackKeyPosition(key)));
        node->set_scale(ScaleTrackAxes(scale_, TrackKeyScale(key)));
        node->set_orientation(orientation_);
    }
    for (const auto& [name, emitter] : *emitters_) {
        auto system = systems_->find(name);
        if (system == systems_->end() || system->second == nullptr) continue;
        if (reset) {
            system->second->SetNodePosition(position_);
            system->second->SetNodeScale(scale_);
            continue;
        }
        const AnimKey& key = currentKeys_[name];
        system->second->SetNodePosition(position_.add(TrackKeyPosition(key)));
        system->second->SetNodeScale(ScaleTrackAxes(scale_, TrackKeyScale(key)));
    }
    if (playLimit_ != -1) playCounter_ = 0;
}

void Animation::SetMeshLoop(bool loop) {
    for (const auto& [name, part] : *parts_) {
        v3d::OctreeSceneNode* node = PartNode(name);
        v3d::Entity* entity = node != nullptr ? node->get_first_entity() : nullptr;
        v3d::Mesh* mesh = entity != nullptr ? entity->get_mesh() : nullptr;
        v3d::Skeleton* skeleton = mesh != nullptr ? mesh->get_skeleton() : nullptr;
        if (skeleton == nullptr) continue;
        skeleton->reset();
        skeleton->set_loop(loop ? 1 : 0);
        const char* first = nullptr;
        // Without a name for the first animation set, the skeleton keeps the animation it had.
        if (skeleton->get_animation_set_name(0, &first) == 1 && first != nullptr)
            skeleton->set_animation(first);
    }
}

bool Animation::CheckMeshEnd() {
    if (!tracks_.empty()) return false;
    v3d::Skeleton* skeleton = FirstPartSkeleton();
    // A mesh without an animation set has nothing to play, as one without a skeleton.
    if (skeleton == nullptr || skeleton->get_animation_set_count() == 0) return true;
    if (skeleton->is_finished() == 0) return false;
    skeleton->reset();
    // Without a limit an end is reported at once. With a limit of 3 the third end brings the
    // counter to 3, and Effect::UpdateResource stops on that equality in the same step.
    if (playLimit_ == -1) return true;
    ++playCounter_;
    return false;
}

float Animation::GetProgress() const {
    v3d::Skeleton* skeleton = FirstPartSkeleton();
    if (skeleton == nullptr) return 0.0f;
    const float period = skeleton->get_period();
    // Written as a negation so that a NaN period gives 0 too.
    if (!(period > 0.0f)) return 0.0f;
    return std::clamp(skeleton->get_time() / period, 0.0f, 1.0f);
}

// The pointer leads into currentKeys_, whose entries are overwritten but never erased, so it stays
// valid while the animation lives and shows later values.
const AnimKey* Animation::GetCurrentKey(const std::string& name) const {
    auto found = currentKeys_.find(name);
    return found != currentKeys_.end() ? &found->second : nullptr;
}

v3d::OctreeSceneNode* Animation::PartNode(const std::string& name) const {
    v3d::OctreeSceneNode* root = sceneManager_ != nullptr ? sceneManager_->get_root_node() : nullptr;
    return root != nullptr ? root->get_child(name) : nullptr;
}

// First means first in the map's name order: "mesh_10" comes before "mesh_2".
v3d::Skeleton* Animation::FirstPartSkeleton() const {
    if (parts_->empty()) return nullptr;
    v3d::OctreeSceneNode* node = PartNode(parts_->begin()->first);
    v3d::Entity* entity = node != nullptr ? node->get_first_entity() : nullptr;
    v3d::Mesh* mesh = entity != nullptr ? entity->get_mesh() : nullptr;
    return mesh != nullptr ? mesh->get_skeleton() : nullptr;
}
