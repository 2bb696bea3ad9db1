/*
 * Runs a chain of effect nodes until its lifetime is over, then releases them; the destructor does
 * the same through Stop.
 */
#include "data/state_effect.h"

#include "platform/win/clock.h"
#include "v3d/core/vector3.h"

StateEffect::StateEffect() : startTime_(platform::timeGetTime()) {}

StateEffect::~StateEffect() { Stop(); }

// The node must not be in a chain already: clearing its next pointer would cut off the nodes
// behind it.
void StateEffect::AddNode(StateEffectNode* node) {
    if (!node) return;
    node->next = nullptr;
    StateEffectNode** link = &first_;
    while (*link) link = &(*link)->next;
    *link = node;
    ++count_;
}

void StateEffect::Update(v3d::SceneManager* sceneManager, const v3d::Vector3& position) {
    for (StateEffectNode* node = first_; node; node = node->next) node->Update(sceneManager, position, 0.0f);
    uint32_t now = platform::timeGetTime();
    // Unsigned, so that the wrap of the 32-bit clock still gives the elapsed time.
    if ((now - startTime_) / 1000 > kLifetimeSeconds) {
        Stop();
        startTime_ = now;
    }
}

void StateEffect::Stop() {
    if (!first_ || count_ == 0) return;
    StateEffectNode* node = first_;
    while (node) {
        current_ = node;
        // Read before Release, which by default deletes the node.
        StateEffectNode* next = node->next;
        current_->Release();
        current_ = nullptr;
        node = next;
    }
    first_ = nullptr;
    count_ = 0;
    current_ = nullptr;
}
