/*
 * Implements locking and copying once for vertex and index buffers. read_bytes and write_bytes get
 * their bytes from copy_bytes, which uses a lock already held or takes one through the virtual
 * lock. The locked_ flag, range and pointer are set together by lock_native and cleared together
 * by unlock_native, and copy_bytes relies on them to check ranges.
 */
#include "v3d/d3d9/base_buffer.h"

#include <cstring>

#include "platform/d3d9/d3d9.h"
#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_tools.h"

namespace v3d {

namespace {

// Adds in 64 bits so the sum cannot wrap: offset 0xFFFFFFF0 plus length 0x20 would become 0x10 in
// 32 bits and pass. A range ending exactly at size is allowed.
bool OutOfRange(uint64_t offset, uint64_t length, uint64_t size) { return offset + length > size; }

}  // namespace

template <class Native>
void* BaseBuffer::lock_native(Native* native, uint32_t offset, uint32_t length, uint32_t options,
                              const BufferLockReports& reports) {
    if (native == nullptr) {
        Exceptor(0, reports.no_buffer, reports.lock_function, __FILE__, __LINE__, true);
        return nullptr;
    }
    // Tested before the held lock is considered, so a discard request on a buffer without that
    // usage is refused even while it is locked.
    if ((options & BBLOCK_DISCARD) != 0 && (usage_ & BBUSAGE_DISCARDABLE) == 0) {
        Exceptor(0, "Current buffer dose not support BBUSAGE_DISCARDABLE.", reports.lock_function, __FILE__,
                 __LINE__, true);
        return nullptr;
    }
    if (locked_ != 0) {
        return lock_pointer_;
    }
    void* data = nullptr;
    HRESULT hr = native->Lock(offset, length, &data, D3D9Tools::to_d3d_lock_options(options));
    if (FAILED(hr) || data == nullptr) {
        Exceptor(hr, reports.lock_failed, reports.lock_function, __FILE__, __LINE__, true);
        return nullptr;
    }
    // State changes only after the device has granted the lock, so a failed attempt leaves the
    // buffer unlocked.
    locked_ = 1;
    lock_offset_ = offset;
    lock_length_ = length;
    lock_pointer_ = data;
    return data;
}

template <class Native>
int32_t BaseBuffer::unlock_native(Native* native, const BufferLockReports& reports) {
    if (locked_ == 0) {
        return -1;
    }
    HRESULT hr = native->Unlock();
    // When the device refuses, the lock state is kept: the buffer still counts as locked and
    // unlock can be called again.
    if (FAILED(hr)) {
        Exceptor(hr, reports.unlock_failed, reports.unlock_function, __FILE__, __LINE__, true);
        return hr;
    }
    locked_ = 0;
    lock_offset_ = 0;
    lock_length_ = 0;
    lock_pointer_ = nullptr;
    return 0;
}

// The template bodies are visible only in this source file, so both native buffer types are
// instantiated here for the classes that call them elsewhere. Another native type needs its own
// lines.
template void* BaseBuffer::lock_native(IDirect3DVertexBuffer9*, uint32_t, uint32_t, uint32_t,
                                       const BufferLockReports&);
template void* BaseBuffer::lock_native(IDirect3DIndexBuffer9*, uint32_t, uint32_t, uint32_t,
                                       const BufferLockReports&);
template int32_t BaseBuffer::unlock_native(IDirect3DVertexBuffer9*, const BufferLockReports&);
template int32_t BaseBuffer::unlock_native(IDirect3DIndexBuffer9*, const BufferLockReports&);

void* BaseBuffer::copy_bytes(const char* function, uint32_t offset, uint32_t length, uint32_t options,
                             bool& taken) {
    taken = false;
    if (locked_ != 0) {
        // The offset plays no part while locked; only the length is checked. In a buffer of 100
        // bytes locked from 40 with length 0, the extent is 60, so a copy of 61 bytes is refused.
        if (length > lock_extent()) {
            Exceptor(0, "The range is outside the locked bytes.", function, __FILE__, __LINE__, true);
            return nullptr;
        }
        return lock_pointer_;
    }
    // Must return before lock is called, because a lock length of 0 means up to the end of the
    // buffer.
    if (length == 0) {
        return nullptr;
    }
    if (OutOfRange(offset, length, size_)) {
        Exceptor(0, "The range is outside the buffer.", function, __FILE__, __LINE__, true);
        return nullptr;
    }
    void* data = lock(offset, length, options);
    if (data == nullptr) {
        Exceptor(0, "Failed to lock()", function, __FILE__, __LINE__, true);
        return nullptr;
    }
    // Tells the caller that this lock belongs to the copy and has to be released after it.
    taken = true;
    return data;
}

void BaseBuffer::read_bytes(const char* function, uint32_t offset, uint32_t length, void* destination) {
    if (destination == nullptr) {
        Exceptor(0, "Invalidate pointer!", function, __FILE__, __LINE__, true);
        return;
    }
    bool taken = false;
    void* data = copy_bytes(function, offset, length, BBLOCK_READONLY, taken);
    if (data == nullptr) {
        return;
    }
    std::memcpy(destination, data, length);
    // A lock the caller already held is left in place, so its pointer stays valid after the read.
    if (taken) {
        unlock();
    }
}

void BaseBuffer::write_bytes(const char* function, uint32_t offset, uint32_t length, const void* source) {
    if (source == nullptr) {
        Exceptor(0, "Failed to lock()", function, __FILE__, __LINE__, true);
        return;
    }
    bool taken = false;
    // Options of 0 ask for a plain lock, without discard, so writing part of a buffer does not
    // give up the rest.
    void* data = copy_bytes(function, offset, length, 0, taken);
    if (data == nullptr) {
        return;
    }
    std::memcpy(data, source, length);
    if (taken) {
        unlock();
    }
}

}  // namespace v3d
