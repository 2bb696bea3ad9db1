/*
 * Implements a reference-counted byte block whose storage is sized and zeroed once at
 * construction, so its pointer stays the same until the last Release.
 */
#include "platform/d3dx9/d3dx_buffer.h"

#include <new>
#include <vector>

namespace {

class Buffer final : public ID3DXBuffer {
public:
    explicit Buffer(DWORD size) : bytes_(size, 0) {}
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    void* GetBufferPointer() override { return bytes_.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

private:
    // Private, so outside code can end the object only through Release.
    ~Buffer() override = default;
    std::vector<unsigned char> bytes_;
    // The creator starts with one reference and owes one Release.
    ULONG references_ = 1;
};

}  // namespace

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    *buffer = new (std::nothrow) Buffer(size);
    return *buffer != nullptr ? D3D_OK : E_OUTOFMEMORY;
}
