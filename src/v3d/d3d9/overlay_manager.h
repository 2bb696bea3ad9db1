#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "v3d/d3d9/font_description.h"

namespace v3d {

class Overlay;
class SceneManager;

// Maps names to the overlays it owns. One instance, reached through get_singleton.
class OverlayManager {
public:
    OverlayManager();
    OverlayManager(const OverlayManager&) = delete;
    OverlayManager& operator=(const OverlayManager&) = delete;
    // Deletes every overlay; their textures stay with the texture manager.
    virtual ~OverlayManager();

    // A taken name answers its overlay unchanged; otherwise a new overlay for the owner shows
    // the whole texture of that name (none when the texture manager has no such texture).
    virtual Overlay* create_overlay(const std::string& name, const std::string& texture_name,
                                    SceneManager* owner) = 0;
    // Null: no font overlays are made.
    virtual Overlay* create_font_overlay(const std::string& name, const FontDescription& font,
                                         SceneManager* owner) = 0;
    // -1 for null, else delete_overlay of its name.
    virtual int32_t destroy_overlay(Overlay* overlay) = 0;
    // 1, or -1 after a report for a name it does not hold.
    virtual int32_t delete_overlay(const std::string& name) = 0;
    virtual Overlay* get_overlay(const std::string& name);

    static OverlayManager* get_singleton();

protected:
    // Looked up by name for every overlay made and deleted, a GUI element's image among them: a
    // hashed map costs the same with ten thousand overlays as with a hundred. Nothing walks it in
    // order.
    std::unordered_map<std::string, Overlay*> overlays_;

private:
    static OverlayManager* singleton_;
};

}  // namespace v3d
