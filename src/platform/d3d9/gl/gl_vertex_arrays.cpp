/*
 * Keeps one vertex array object per distinct vertex layout, so that a draw can bind its arrays in
 * a single step. Bind looks the layout up and has Make record it in a new object the first time.
 * Binding and enabling go through the state cache, which must agree with what the GL holds.
 * ForgetBuffer has to run for a buffer that is deleted, since its name may return for another
 * buffer while old arrays still refer to it.
 */
#include "platform/d3d9/gl/gl_vertex_arrays.h"

namespace platform::d3d9::gl {

// Only enabled slots are mixed in. Equality compares every slot, so disabled ones must stay zero
// for the same arrays to find the same entry.
size_t VertexArrays::LayoutHash::operator()(const VertexLayout& layout) const {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    mix(layout.arrays);
    mix(layout.elements);
    for (unsigned slot = 0; slot < kClientArraySlots; ++slot) {
        if (!((layout.arrays >> slot) & 1)) continue;
        const ArrayPointer& pointer = layout.pointers[slot];
        mix(pointer.buffer);
        // Size and type share one word, in the upper and lower 32 bits. Going through uint32_t
        // keeps a negative value from spreading into the other half.
        mix(uint64_t(uint32_t(pointer.size)) << 32 | pointer.type);
        mix(uint64_t(uint32_t(pointer.stride)) << 1 | (pointer.normalized ? 1 : 0));
        mix(pointer.offset);
    }
    return static_cast<size_t>(hash);
}

void VertexArrays::Bind(const VertexLayout& layout) {
    if (bound_ && *bound_ == layout) return;
    auto found = arrays_.find(layout);
    if (found == arrays_.end()) {
        // Make leaves the new array bound, so only one found in the map needs the bind below.
        found = arrays_.emplace(layout, Make(layout)).first;
    } else {
        cache_->BindVertexArray(found->second, layout.arrays, layout.elements);
    }
    // Points at the key inside the map. A rehash does not move it, but erasing the entry destroys
    // it, so bound_ has to be cleared first.
    bound_ = &found->first;
}

GLuint VertexArrays::Make(const VertexLayout& layout) {
    GLuint name = 0;
    GL_CALL(glGenVertexArrays(1, &name));
    // A new array has nothing enabled and no element buffer.
    cache_->BindVertexArray(name, 0, 0);
    for (unsigned slot = 0; slot < kClientArraySlots; ++slot) {
        if (!((layout.arrays >> slot) & 1)) continue;
        const ArrayPointer& p = layout.pointers[slot];
        const auto* address = reinterpret_cast<const void*>(p.offset);
        // Each pointer call records the array buffer bound at that moment, so this bind must come
        // before it.
        cache_->BindArrayBuffer(p.buffer);
        if (slot == kPositionArray) {
            GL_CALL(glVertexPointer(p.size, p.type, p.stride, address));
        } else if (slot == kNormalArray) {
            GL_CALL(glNormalPointer(p.type, p.stride, address));
        } else if (slot == kColorArray) {
            GL_CALL(glColorPointer(p.size, p.type, p.stride, address));
        } else if (slot == kSecondaryColorArray) {
            GL_CALL(glSecondaryColorPointer(p.size, p.type, p.stride, address));
        } else if (slot < kBlendWeightArray) {
            // The texture coordinate pointer goes to the active client unit, so that is selected
            // first.
            cache_->ClientActiveTexture(slot - kTexCoordArray0);
            GL_CALL(glTexCoordPointer(p.size, p.type, p.stride, address));
        } else {
            const GLuint location = slot == kBlendWeightArray ? kBlendWeightLocation : kBlendIndicesLocation;
            GL_CALL(glVertexAttribPointer(location, p.size, p.type, p.normalized ? GL_TRUE : GL_FALSE,
                                          p.stride, address));
        }
        cache_->EnableArray(slot);
    }
    // The element buffer binding belongs to the vertex array, so it is set while the new one is
    // bound.
    cache_->BindElementBuffer(layout.elements);
    return name;
}

void VertexArrays::Delete(GLuint name) {
    // Deleting the bound array binds the default one, which nothing here ever changes.
    if (cache_->BoundVertexArray() == name) cache_->BindVertexArray(0, 0, 0);
    GL_CALL(glDeleteVertexArrays(1, &name));
}

void VertexArrays::ForgetBuffer(GLuint buffer) {
    for (auto it = arrays_.begin(); it != arrays_.end();) {
        const VertexLayout& layout = it->first;
        bool reads = layout.elements == buffer;
        for (unsigned slot = 0; slot < kClientArraySlots && !reads; ++slot)
            reads = ((layout.arrays >> slot) & 1) && layout.pointers[slot].buffer == buffer;
        if (!reads) {
            ++it;
            continue;
        }
        // Compared by address, and before the erase, which ends the life of `layout`.
        if (bound_ == &layout) bound_ = nullptr;
        Delete(it->second);
        it = arrays_.erase(it);
    }
}

void VertexArrays::Clear() {
    for (const auto& [layout, name] : arrays_) Delete(name);
    arrays_.clear();
    bound_ = nullptr;
}

}  // namespace platform::d3d9::gl
