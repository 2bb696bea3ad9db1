/*
 * Enters each child in its device's records on construction and takes it out on destruction; a
 * null device skips both.
 */
#include "platform/d3d9/ref_counted.h"

#include "platform/d3d9/device_base.h"

namespace platform::d3d9 {

DeviceChild::DeviceChild(DeviceBase* device) : owner_(device) {
    if (owner_) owner_->RegisterChild(this);
}

DeviceChild::~DeviceChild() {
    if (owner_) owner_->ForgetChild(this);
}

}  // namespace platform::d3d9
