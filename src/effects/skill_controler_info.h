#pragma once
#include <array>
#include <cstdint>
#include <memory>

class Effect;
struct SkillRecord;

// How a stage's effect moves and ends (the magic table's "TrackType").
enum TrackType : int32_t {
    TRACK_NONE = -1,
    TRACK_AT_START = 1,    // at the start point, timed
    TRACK_TO_TARGET = 2,   // flies from the start to the target
    TRACK_TO_START = 3,    // flies from the target back to the start
    TRACK_AT_TARGET = 4,   // at the target point, timed
    TRACK_AT_CURRENT = 5,  // where the flight left it, timed
    TRACK_AT_POINT = 6,    // at a given point or the target point
    TRACK_IN_PLACE = 7,    // at a given point or the target point, in place only; never timed
};

// A point whose y is this names no point: the controllers use the target point instead.
constexpr float kNoPointY = 9999.0f;

// One visual stage of a skill: its effect and how the effect moves.
struct SpellStage {
    std::unique_ptr<Effect> effect;
    int32_t trackType = TRACK_NONE;
    int32_t displayStyle = 0;
    // Seconds for a timed stage, world units per second for a flying one; -1 none.
    float timeOrSpeed = -1.0f;
    int32_t zBuffer = 0;

    // Whether the stage has run out of time: it has one and `elapsed` passed it.
    bool TimeIsUp(float elapsed) const { return timeOrSpeed != -1.0f && elapsed > timeOrSpeed; }
};

// A skill's stages and the kind of controller that moves them: the template of the skill, and a
// copy of its own for every further instance of the skill's pool. Owns the stages' effects.
class SkillControlerInfo {
public:
    static constexpr int kMaxStages = 4;

    SkillControlerInfo();
    ~SkillControlerInfo();
    SkillControlerInfo(const SkillControlerInfo&) = delete;
    SkillControlerInfo& operator=(const SkillControlerInfo&) = delete;

    // Takes a loaded effect as the next stage and sizes it by the record's scale; nothing (the
    // effect is deleted) when four stages are held already.
    void AddStage(std::unique_ptr<Effect> effect, int32_t trackType, int32_t displayStyle, float timeOrSpeed,
                  int32_t zBuffer);
    SpellStage& Stage(int32_t index) { return stages[static_cast<size_t>(index)]; }
    // Every stage effect as the main player's own (its sound plays) or not.
    void MarkOwn(bool own);
    // Hides every stage: a cast action shows the later stages ahead of their turn.
    void HideStages();

    std::array<SpellStage, kMaxStages> stages;
    int32_t ctrlType = 0;  // 1 line, 2 curve, 3 in place
    int32_t stageCount = 0;
    int32_t loadedSkillId = -1;     // -1 until loaded
    SkillRecord* record = nullptr;  // shared, not owned
};
