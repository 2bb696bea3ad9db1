/*
 * Drives one effect resource through its life: Create loads it and leaves it hidden and stopped,
 * Show starts it, Update steps it and reports the end, Hide stops it. The calls pass through to
 * the resource and its Animation, and most do nothing without a resource. Position and orientation
 * are kept here and handed over at each step.
 */
#include "effects/effect.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/animation.h"
#include "effects/effect_resource.h"
#include "state/global_sound.h"

namespace {

// The limit of the placement an effect takes, on every axis (exclusive).
constexpr float kEffectPlacementLimit = 256.0f;

// A NaN fails both comparisons and so counts as outside.
bool InsideEffectBounds(float value) {
    return value > -kEffectPlacementLimit && value < kEffectPlacementLimit;
}

// A frame time in whole milliseconds, cut toward zero; what no int32 holds goes to its ends and
// a NaN to 0.
int32_t EffectFrameMilliseconds(float seconds) {
    // 0.25 s give 250. The range is tested in double, because casting a value that int32 cannot
    // hold is undefined.
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (std::isnan(ms)) return 0;
    if (ms >= 2147483647.0) return INT32_MAX;
    if (ms <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(ms);
}

}  // namespace

Effect::Effect() : orientation(0.0f, v3d::Vector3::UNIT_Y) {}

Effect::~Effect() { delete resource; }

bool Effect::Create(v3d::SceneManager* sceneManager, const std::string& path, bool sustainedFlag,
                    int32_t time, int32_t soundIndex, int32_t displayStyle) {
    // The old resource goes before the new one loads, so a failed load leaves the effect with
    // none.
    delete resource;
    resource = new CEffectResource(sceneManager, time);
    if (!resource->Load(path)) {
        delete resource;
        resource = nullptr;
        return false;
    }
    Reset(soundIndex, sustainedFlag);
    resource->GetAnimation()->SetDisplayStyle(displayStyle);
    return true;
}

// Readies the sound to play again and leaves the resource hidden and stopped; Show must follow
// before tracks move, as Animation::Update does nothing while not playing.
void Effect::Reset(int32_t soundIndex, bool sustainedFlag) {
    sound = soundIndex;
    soundPlayed = 0;
    sustained = sustainedFlag ? 1 : 0;
    if (resource == nullptr) return;
    Animation* animation = resource->GetAnimation();
    resource->SetVisible(false);
    animation->Apply(false);
    resource->SetShown(false);
    animation->SetPlaying(false);
    animation->SetMeshLoop(sustainedFlag);
}

void Effect::Show() {
    if (resource == nullptr) return;
    resource->SetVisible(true);
    resource->GetAnimation()->Apply(true);
    resource->SetShown(true);
    resource->GetAnimation()->SetPlaying(true);
}

void Effect::Hide() {
    soundPlayed = 0;
    if (resource == nullptr) return;
    resource->SetVisible(false);
    resource->GetAnimation()->Apply(false);
    resource->SetShown(false);
    resource->GetAnimation()->SetPlaying(false);
}

void Effect::SetPositionInBounds(const v3d::Vector3& point) {
    if (InsideEffectBounds(point.x) && InsideEffectBounds(point.y) && InsideEffectBounds(point.z))
        position = point;
}

// The size reaches the resource here only, not at each step as the position does, so it is to be
// set after Create.
void Effect::SetScale(const v3d::Vector3& value) {
    scale = value;
    if (resource != nullptr) resource->SetScale(value);
}

void Effect::SetMeshLoop(bool loop) {
    if (resource != nullptr) resource->GetAnimation()->SetMeshLoop(loop);
}

bool Effect::UpdateResource(float dt) {
    if (resource == nullptr) return false;
    Animation* animation = resource->GetAnimation();
    resource->Update();
    resource->SetOrientation(orientation);
    resource->SetPosition(position);
    // Tracks decide alone when there are any; the mesh animation and the play limit count only
    // without them.
    if (animation->HasTracks()) return animation->Update(EffectFrameMilliseconds(dt));
    if (animation->CheckMeshEnd()) return false;
    if (animation->GetPlayLimit() != -1 && animation->GetPlayLimit() == animation->GetPlayCounter())
        return false;
    return true;
}

bool Effect::Update(float dt) {
    if (soundPlayed == 0 && own != 0) {
        if (sound != -1) PlaySoundByIndex(sound);
        // Marked even when there is no sound (-1); Reset and Hide clear the mark.
        soundPlayed = 1;
    }
    if (resource == nullptr) return true;
    const bool playing = UpdateResource(dt);
    // A sustained effect gives false even when its resource has stopped, so the caller has to end
    // it.
    return !(sustained != 0 || playing);
}

float Effect::GetProgress() const {
    if (resource == nullptr) return 0.0f;
    return std::clamp(resource->GetAnimation()->GetProgress(), 0.0f, 1.0f);
}

bool Effect::IsShown() const { return resource != nullptr && resource->IsShown(); }
