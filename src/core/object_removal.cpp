/*
 * Ties a removal handler to a registry for the object's lifetime. The registry must outlive the
 * subscription, since the destructor calls it to unsubscribe.
 */
#include "core/object_removal.h"

#include <utility>

#include "core/main_module.h"
#include "core/scene_registry.h"

ObjectRemovalSubscription::ObjectRemovalSubscription(Handler handler)
    : ObjectRemovalSubscription(GetMainModule().registry, std::move(handler)) {}

ObjectRemovalSubscription::ObjectRemovalSubscription(SceneRegistry& registry, Handler handler)
    : registry_(registry), handler_(std::move(handler)) {
    registry_.Subscribe(this);
}

ObjectRemovalSubscription::~ObjectRemovalSubscription() { registry_.Unsubscribe(this); }
