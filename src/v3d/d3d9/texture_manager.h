#pragma once
#include <cstdint>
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

    // An empty texture of the size, extra mip levels, engine pixel-format code and usage code.
    // Null for a size of 0, a kind other than 0 or 1, or a failed creation (which stores
    // nothing); a taken name answers its texture.
    virtual Texture* create_texture(const std::string& name, int32_t kind, uint32_t width, uint32_t height,
                                    int32_t reserved, int32_t extra_levels, int32_t pixel_format,
                                    int32_t usage) = 0;
    // A texture from an image file in memory / on disk; a taken name answers its texture and
    // loads nothing; null when the load fails. A file on disk already loaded the same way under
    // another name is not loaded again: the new name shares its texture, which goes with its last
    // name.
    virtual Texture* load_texture_from_memory(const std::string& name, const void* bytes, uint32_t size,
                                              int32_t usage, bool full_mip_chain) = 0;
    virtual Texture* load_texture(const std::string& name, const std::string& path, int32_t usage,
                                  bool full_mip_chain) = 0;
    // Deletes the texture; false, after a report, for a name it does not hold.
    virtual bool remove_2d_texture(const std::string& name) = 0;
    // The texture stored under the name, or null.
    virtual Texture* get_texture(const std::string& name);
    void remove_all();

    static TextureManager* get_singleton();

protected:
    // The texture that a file loaded the way the key says has under another name, now stored
    // under `name` as well; null when there is none.
    Texture* share_loaded(const std::string& name, const std::string& key);
    // Stores a texture loaded from a file under its name and its key.
    void store_loaded(const std::string& name, const std::string& key, Texture* texture);
    // Takes the name off its texture, which is deleted with its last name; false for a name it
    // does not hold.
    bool forget_name(const std::string& name);

    std::map<std::string, Texture*> textures_;

private:
    std::map<std::string, Texture*> loaded_;  // by file and way of loading
    static TextureManager* singleton_;
};

}  // namespace v3d
