#pragma once
#include <cstdint>
#include <string>

#include "v3d/core/quaternion.h"
#include "v3d/core/vector3.h"

namespace v3d {
class SceneManager;
}

class CEffectResource;

// One stage's visual: an effect file's resource with the stage's sound, its length and whether
// the stage or the effect decides when it ends. Spell stage sets own their effects.
class Effect {
public:
    Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;
    virtual ~Effect();

    // Loads the file into a new resource whose play count is `time`; false (and no resource)
    // when the file cannot be read.
    bool Create(v3d::SceneManager* sceneManager, const std::string& path, bool sustainedFlag, int32_t time,
                int32_t soundIndex, int32_t displayStyle);
    void Reset(int32_t soundIndex, bool sustainedFlag);
    void Show();
    void Hide();
    // Takes the point only when every coordinate lies strictly inside (-256, 256).
    void SetPositionInBounds(const v3d::Vector3& point);
    // The whole effect's size, pushed to the resource at once.
    void SetScale(const v3d::Vector3& value);
    // Restarts the mesh parts' skeletal animations, looping or not.
    void SetMeshLoop(bool loop);
    // Steps the resource; true while it plays.
    bool UpdateResource(float dt);
    // Plays the sound once for the main player's own spell, steps the resource; true when the
    // effect has finished (never for a sustained one).
    bool Update(float dt);
    // Share of the first mesh part's animation played, 0 to 1.
    float GetProgress() const;
    bool IsShown() const;
    CEffectResource* GetResource() const { return resource; }

    CEffectResource* resource = nullptr;
    v3d::Vector3 position;
    v3d::Quaternion orientation;
    v3d::Vector3 scale;
    uint8_t soundPlayed = 0;
    int32_t sound = -1;
    uint8_t sustained = 0;
    int32_t own = 0;
};
