#pragma once
#include <cstdint>

namespace v3d {
class SceneManager;
struct Vector3;
}  // namespace v3d

// One piece of a running state effect (a particle system, a mesh, a track). The effect system
// derives its nodes from this; the state-effect registry only moves and releases them.
class StateEffectNode {
public:
    virtual ~StateEffectNode() = default;
    virtual void Update(v3d::SceneManager* sceneManager, const v3d::Vector3& position, float elapsed) = 0;
    // Deletes the node.
    virtual void Release() { delete this; }

    StateEffectNode* next = nullptr;
};

// A running visual effect that follows a game object: an ordered chain of nodes and the time
// it started. Owns its nodes.
class StateEffect {
public:
    // An effect left on for longer than this many whole seconds is stopped.
    static constexpr uint32_t kLifetimeSeconds = 50;

    StateEffect();
    virtual ~StateEffect();
    StateEffect(const StateEffect&) = delete;
    StateEffect& operator=(const StateEffect&) = delete;

    // Appends a node to the chain and takes it over.
    void AddNode(StateEffectNode* node);
    // Moves every node to the position; past its lifetime the effect is stopped and its
    // clock restarted.
    void Update(v3d::SceneManager* sceneManager, const v3d::Vector3& position);
    // Releases every node; later updates only run the clock.
    void Stop();
    // Deletes the effect with its nodes.
    virtual void Release() { delete this; }

    int NodeCount() const { return count_; }
    uint32_t StartTime() const { return startTime_; }

private:
    StateEffectNode* first_ = nullptr;
    int count_ = 0;
    StateEffectNode* current_ = nullptr;  // the node being released while the chain unwinds
    uint32_t startTime_ = 0;              // multimedia timer milliseconds
};
