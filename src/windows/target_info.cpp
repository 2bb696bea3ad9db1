/*
 * Keeps the target as a reference resolved on each call, so no raw object pointer is held.
 */
#include "windows/target_info.h"

#include "core/main_module.h"

CGameObject* TargetInfo::GetTarget() const { return GetMainModule().registry.Resolve(target_); }

void TargetInfo::OnObjectRemoved(const ObjectRef& removed) {
    if (removed == target_) target_ = {};
}
