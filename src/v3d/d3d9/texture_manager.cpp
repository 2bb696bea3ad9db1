/*
 * Keeps textures under one or more names and deletes each when its last name goes. One map leads
 * from name to texture, a second from file key to texture, so a repeated load can reuse what is
 * there. Both hold plain pointers to the same objects, so a deletion has to clear both. The
 * manager constructed last is the one get_singleton answers.
 */
#include "v3d/d3d9/texture_manager.h"

#include <set>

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
    // A texture shared by several names is deleted once.
    std::set<Texture*> owned;
    for (auto& entry : textures_) owned.insert(entry.second);
    for (Texture* texture : owned) delete texture;
    textures_.clear();
    loaded_.clear();
}

Texture* TextureManager::share_loaded(const std::string& name, const std::string& key) {
    auto found = loaded_.find(key);
    if (found == loaded_.end()) return nullptr;
    textures_[name] = found->second;
    return found->second;
}

void TextureManager::store_loaded(const std::string& name, const std::string& key, Texture* texture) {
    textures_[name] = texture;
    loaded_[key] = texture;
}

bool TextureManager::forget_name(const std::string& name) {
    auto found = textures_.find(name);
    if (found == textures_.end()) return false;
    Texture* texture = found->second;
    textures_.erase(found);
    for (const auto& entry : textures_)
        if (entry.second == texture) return true;
    // No name is left, so the key entries go too; otherwise share_loaded would hand out a deleted
    // texture.
    std::erase_if(loaded_, [texture](const auto& entry) { return entry.second == texture; });
    delete texture;
    return true;
}

Texture* TextureManager::get_texture(const std::string& name) {
    auto found = textures_.find(name);
    return found != textures_.end() ? found->second : nullptr;
}

TextureManager* TextureManager::get_singleton() { return singleton_; }

}  // namespace v3d
