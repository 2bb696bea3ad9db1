/*
 * Keeps the singleton pointer and deletes buffers and declarations for their owners. The
 * constructor registers the instance and the destructor withdraws it, so get_singleton returns
 * null before the first manager is made.
 */
#include "v3d/d3d9/base_buffer_manager.h"

#include "v3d/d3d9/index_buffer.h"
#include "v3d/d3d9/vertex_buffer.h"
#include "v3d/d3d9/vertex_declaration.h"

namespace v3d {

BaseBufferManager* BaseBufferManager::singleton_ = nullptr;

BaseBufferManager::BaseBufferManager() { singleton_ = this; }

BaseBufferManager::~BaseBufferManager() {
    // Only the registered manager clears the pointer: if A is made and then B, destroying A leaves
    // B registered.
    if (singleton_ == this) {
        singleton_ = nullptr;
    }
}

BaseBufferManager* BaseBufferManager::get_singleton() { return singleton_; }

void BaseBufferManager::release_vertex_buffer(VertexBuffer** buffer) {
    // Checks both levels, and because the caller's pointer is nulled, releasing through it twice
    // does nothing the second time.
    if (buffer != nullptr && *buffer != nullptr) {
        delete *buffer;
        *buffer = nullptr;
    }
}

void BaseBufferManager::release_vertex_declaration(VertexDeclaration** declaration) {
    if (declaration != nullptr && *declaration != nullptr) {
        delete *declaration;
        *declaration = nullptr;
    }
}

void BaseBufferManager::release_index_buffer(IndexBuffer** buffer) {
    if (buffer != nullptr && *buffer != nullptr) {
        delete *buffer;
        *buffer = nullptr;
    }
}

}  // namespace v3d
