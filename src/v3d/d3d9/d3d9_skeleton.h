#pragma once
#include <memory>
#include <vector>

#include "platform/d3dx9/d3dx9.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/mesh_frame.h"
#include "v3d/d3d9/skeleton.h"

namespace v3d {

// The skin of one mesh container: its bones' offsets and where each bone's frame keeps its
// combined matrix. A file may hold several skinned containers, each with its own bone list.
struct SkinBinding {
    ID3DXSkinInfo* skin = nullptr;  // one reference held
    std::vector<Matrix4> offsets;
    std::vector<const Matrix4*> bone_frames;

    SkinBinding() = default;
    SkinBinding(const SkinBinding&) = delete;
    SkinBinding& operator=(const SkinBinding&) = delete;
    ~SkinBinding();
};

// The skeleton of one imported file: the animation controller, the frames in parent-first
// order and the skins. Copies made for mesh instances share frames and skins and have their
// own controller and time.
class D3D9Skeleton : public Skeleton {
public:
    D3D9Skeleton() = default;
    ~D3D9Skeleton() override;

    int32_t update(float time_step, const Matrix4* root) override;
    int32_t get_animation_set_name(uint32_t index, const char** name) override;
    int32_t set_animation(const char* name) override;
    uint32_t get_animation_set_count() override;
    int32_t clone_into(Skeleton* target) override;
    void set_playing(uint8_t playing) override { playing_ = playing; }
    uint8_t is_playing() override { return playing_; }
    void set_loop(uint8_t loop) override { loop_ = loop; }
    uint8_t is_loop() override { return loop_; }
    uint8_t is_finished() override { return finished_; }
    float get_period() override;
    float get_time() override { return loop_ != 0 ? loop_time_ : position_; }
    void set_time(float seconds) override;
    void add_time(float seconds) override;
    void reset() override;
    // The bones of the first skin; 0 without skin.
    uint32_t get_bone_count() override;

    // The palette of a skin (0 is the first): entry i = bone offset i x bone i's combined
    // matrix. Nothing without that skin; count is then left alone.
    void compute_bone_palette(Matrix4* out, uint32_t& count) const { compute_bone_palette(0, out, count); }
    void compute_bone_palette(size_t skin, Matrix4* out, uint32_t& count) const;
    bool has_skin() const { return skins_ && !skins_->empty(); }
    size_t get_skin_count() const { return skins_ ? skins_->size() : 0; }
    const SkinBinding* get_skin(size_t index) const;

    // Set up by the importer. The skeleton that is not shared owns the frame hierarchy.
    void set_controller(ID3DXAnimationController* controller);
    ID3DXAnimationController* get_controller() const { return controller_; }
    void set_root_frame(MeshFrame* root) { root_frame_ = root; }
    // The frames as the file models them: their matrices now are the pose every set starts from.
    void set_frames(std::vector<MeshFrame*> frames);
    const std::vector<MeshFrame*>& get_frames() const { return frames_; }
    // Adds a skin (taking one reference) and answers its number.
    size_t add_skin(ID3DXSkinInfo* skin);
    SkinBinding* get_skin(size_t index);
    void set_current_set(ID3DXAnimationSet* set) { current_set_ = set; }

private:
    // Combined matrices, each frame after its parent.
    void combine_frames();
    // Puts every frame back in its modelled pose before a set poses the frames it animates: a
    // set leaves the frames it does not animate alone, and the frames are shared by every copy,
    // so one copy's last pose of a frame would otherwise show on every copy playing another set.
    void pose_at_rest();

    ID3DXAnimationController* controller_ = nullptr;
    MeshFrame* root_frame_ = nullptr;
    uint8_t playing_ = 1;
    std::vector<MeshFrame*> frames_;
    std::vector<D3DXMATRIX> rest_pose_;  // one per frame, in the same order
    uint8_t shared_ = 0;
    // Held without a reference: the controller keeps its sets.
    ID3DXAnimationSet* current_set_ = nullptr;
    uint8_t loop_ = 1;
    uint8_t finished_ = 0;
    float loop_time_ = 0.0f;
    float position_ = 0.0f;
    std::shared_ptr<std::vector<std::unique_ptr<SkinBinding>>> skins_;
    HRESULT last_result_ = D3D_OK;
};

}  // namespace v3d
