/*
 * Hands this to the registry's Subscribe on construction and to Unsubscribe on destruction; the
 * registry is kept by reference, so it must outlive the subscription.
 */
#include "state/object_removal.h"

#include <utility>

#include "state/main_module_state.h"
#include "state/scene_registry.h"

ObjectRemovalSubscription::ObjectRemovalSubscription(Handler handler)
    : ObjectRemovalSubscription(GetMainModuleState().registry, std::move(handler)) {}

ObjectRemovalSubscription::ObjectRemovalSubscription(SceneRegistry& registry, Handler handler)
    : registry_(registry), handler_(std::move(handler)) {
    registry_.Subscribe(this);
}

ObjectRemovalSubscription::~ObjectRemovalSubscription() { registry_.Unsubscribe(this); }
