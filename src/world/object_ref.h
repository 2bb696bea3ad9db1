#pragma once
#include <cstdint>

class CGameObject;

// A lasting reference to one use of a scene object: its server id and the generation the object
// had while that use lasted. Objects are pooled and handed to the next player, NPC or monster of
// their kind, and every release and every reuse gives the object a new generation, so a
// reference kept past its object's removal never names the object's next use. The scene
// registry resolves it at use (SceneRegistry::Resolve); two references compare equal exactly
// when they name the same use.
struct ObjectRef {
    int32_t id = 0;
    // 0 names nothing: no object ever carries it.
    uint64_t generation = 0;

    // The object's current use; the empty reference for null.
    static ObjectRef Of(const CGameObject* object);

    bool Empty() const { return generation == 0; }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};
