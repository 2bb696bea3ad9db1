#pragma once
#include <memory>
#include <string>

#include "platform/d3d9/d3d9.h"
#include "platform/win/message_box.h"

namespace v3dtest {

// A device of the null backend without a window, for the parts that only need a device.
class NullDevice {
public:
    NullDevice();
    ~NullDevice();
    IDirect3DDevice9* get() const { return device_; }
    IDirect3DDevice9* operator->() const { return device_; }

private:
    IDirect3D9* direct3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

// Counts the engine's error boxes: while it lives, error records are shown (and recorded).
class ErrorBoxes {
public:
    ErrorBoxes();
    ~ErrorBoxes();
    size_t count() const { return recorder_.boxes.size(); }
    // The text of the last box, empty without one.
    std::string last() const;
    bool any_contains(const std::string& text) const;
    void clear() { recorder_.boxes.clear(); }

private:
    platform::MessageBoxRecorder recorder_;
};

// Vertex-shader text with the three skinning constants and a palette of the given size.
std::string SkinningShaderText(int palette = 4);

}  // namespace v3dtest
