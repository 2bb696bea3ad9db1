#pragma once
#include <functional>

#include "world/object_ref.h"

class SceneRegistry;

// Told by the scene registry whenever an object's use ends: its removal from the scene (which
// also happens when an announcement repeats a listed id), the clearing of the scene on a map
// change, and the release of everything when the game screen goes. The registry has pooled or
// deleted the object by then, so only the reference of the use that ended is passed.
class ObjectRemovalListener {
public:
    virtual void OnObjectRemoved(const ObjectRef& removed) = 0;

protected:
    ~ObjectRemovalListener() = default;
};

// A listener that holds its subscription for as long as it lives: a window keeps one as a
// member, so it is subscribed when made and never called once deleted.
class ObjectRemovalSubscription final : public ObjectRemovalListener {
public:
    using Handler = std::function<void(const ObjectRef& removed)>;

    // Subscribes to the main module's registry, the one the game screen shows.
    explicit ObjectRemovalSubscription(Handler handler);
    ObjectRemovalSubscription(SceneRegistry& registry, Handler handler);
    ~ObjectRemovalSubscription();
    ObjectRemovalSubscription(const ObjectRemovalSubscription&) = delete;
    ObjectRemovalSubscription& operator=(const ObjectRemovalSubscription&) = delete;

    void OnObjectRemoved(const ObjectRef& removed) override { handler_(removed); }

private:
    SceneRegistry& registry_;
    Handler handler_;
};
