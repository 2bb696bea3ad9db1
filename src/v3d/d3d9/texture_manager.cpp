#include "v3d/d3d9/texture_manager.h"

#include "v3d/d3d9/texture.h"

namespace v3d {

TextureManager* TextureManager::singleton_ = nullptr;

TextureManager::TextureManager() { singleton_ = this; }

TextureManager::~TextureManager() {
    remove_all();
    if (singleton_ == this) {
        singleton_ = nullptr;
    }
}

void TextureManager::remove_all() {
    for (auto& entry : textures_) {
        delete entry.second;
    }
    textures_.clear();
}

Texture* TextureManager::get_texture(const std::string& name) {
    auto found = textures_.find(name);
    return found != textures_.end() ? found->second : nullptr;
}

TextureManager* TextureManager::get_singleton() { return singleton_; }

}  // namespace v3d
