#pragma once
#include <map>
#include <string>

namespace v3d {

class Texture;

// Maps names to the textures it owns. One instance, reached through get_singleton.
class TextureManager {
public:
    TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;
    // Deletes every texture it holds.
    virtual ~TextureManager();

    // The texture stored under the name, or null.
    virtual Texture* get_texture(const std::string& name);

    static TextureManager* get_singleton();

protected:
    std::map<std::string, Texture*> textures_;

private:
    static TextureManager* singleton_;
};

}  // namespace v3d
