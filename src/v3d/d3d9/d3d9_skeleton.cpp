/*
 * Plays animations on a frame hierarchy and turns the result into bone matrices for skinning. Each
 * update restores the rest pose, lets the D3DX controller write the local frame matrices and then
 * combines them from parent to child; compute_bone_palette joins bone matrices with the skin
 * offsets. set_frames must get parents before their children, and before any animation has moved
 * them. Clones share frames and skins with their source but have their own controller, so finish
 * one skeleton's update and palettes before updating another that shares its frames.
 */
#include "v3d/d3d9/d3d9_skeleton.h"

#include <cstring>

namespace v3d {

SkinBinding::~SkinBinding() {
    if (skin != nullptr) skin->Release();
}

D3D9Skeleton::~D3D9Skeleton() {
    // A clone only borrows the hierarchy, so the skeleton that owns it must outlive its clones.
    if (shared_ == 0) DeleteFrameHierarchy(root_frame_);
    if (controller_ != nullptr) controller_->Release();
}

void D3D9Skeleton::set_controller(ID3DXAnimationController* controller) {
    // The new reference is taken before the old one is dropped; setting the same controller again
    // could otherwise destroy it in between.
    if (controller != nullptr) controller->AddRef();
    if (controller_ != nullptr) controller_->Release();
    controller_ = controller;
}

size_t D3D9Skeleton::add_skin(ID3DXSkinInfo* skin) {
    if (!skins_) skins_ = std::make_shared<std::vector<std::unique_ptr<SkinBinding>>>();
    auto binding = std::make_unique<SkinBinding>();
    skin->AddRef();
    binding->skin = skin;
    const DWORD bones = skin->GetNumBones();
    binding->offsets.resize(bones);
    // The bones start without frames, and until they are given one compute_bone_palette uses the
    // identity for them.
    binding->bone_frames.assign(bones, nullptr);
    for (DWORD i = 0; i < bones; ++i) {
        std::memcpy(binding->offsets[i].m, skin->GetBoneOffsetMatrix(i)->m, sizeof(Matrix4));
    }
    // Bindings sit behind unique_ptr, so pointers from get_skin stay good when the vector grows.
    skins_->push_back(std::move(binding));
    return skins_->size() - 1;
}

SkinBinding* D3D9Skeleton::get_skin(size_t index) {
    return skins_ && index < skins_->size() ? (*skins_)[index].get() : nullptr;
}

const SkinBinding* D3D9Skeleton::get_skin(size_t index) const {
    return skins_ && index < skins_->size() ? (*skins_)[index].get() : nullptr;
}

// Counts the bones of the first skin only, and gives 0 when there is none.
uint32_t D3D9Skeleton::get_bone_count() {
    const SkinBinding* skin = get_skin(0);
    return skin != nullptr ? skin->skin->GetNumBones() : 0;
}

// out needs room for as many matrices as the skin has bones. On a missing skin or null out, count
// is left as it was, so set it beforehand.
void D3D9Skeleton::compute_bone_palette(size_t index, Matrix4* out, uint32_t& count) const {
    const SkinBinding* skin = get_skin(index);
    if (skin == nullptr || out == nullptr) return;
    count = static_cast<uint32_t>(skin->offsets.size());
    for (uint32_t i = 0; i < count; ++i) {
        // A bone without a frame leaves its vertices where they were modelled.
        if (skin->bone_frames[i] == nullptr) {
            out[i] = Matrix4::identity();
        } else {
            // The offset comes first: it moves a vertex from model space into the bone's space,
            // and the bone's matrix then carries it to its posed place.
            Matrix4::multiply(out[i], skin->offsets[i], *skin->bone_frames[i]);
        }
    }
}

int32_t D3D9Skeleton::update(float time_step, const Matrix4*) {
    loop_time_ += time_step;
    // A paused skeleton keeps its pose, though loop_time_ has already moved on.
    if (playing_ == 0) return 1;
    last_result_ = D3D_OK;
    if (controller_ != nullptr) {
        // The controller writes only the frames its set animates, so the others would otherwise
        // keep what an earlier set left in them.
        pose_at_rest();
        if (loop_ != 0) {
            controller_->SetTrackPosition(0, loop_time_);
            // Advancing by zero evaluates the pose at the position just set without moving time.
            last_result_ = controller_->AdvanceTime(0.0, nullptr);
        } else {
            ID3DXAnimationSet* set = nullptr;
            const HRESULT hr = controller_->GetTrackAnimationSet(0, &set);
            if (FAILED(hr)) return hr;
            D3DXTRACK_DESC desc{};
            controller_->GetTrackDesc(0, &desc);
            const double period = set->GetPeriod();
            const double periodic = set->GetPeriodicPosition(desc.Position);
            if (periodic != static_cast<double>(position_) && finished_ == 0) {
                // With a period of 2 and a position of 2.1, the position becomes 1.8 and finished_
                // is set. Later updates skip this block, so the track stays at 1.8 until reset.
                if (position_ >= period) {
                    // The pose holds short of the end, where a play-once set still shows its motion.
                    position_ = static_cast<float>(period - 0.1 * period);
                    finished_ = 1;
                }
                controller_->SetTrackPosition(0, position_);
            }
            last_result_ = controller_->AdvanceTime(0.0, nullptr);
            set->Release();
        }
    }
    // This runs without a controller too, so unanimated frames also get their combined matrices.
    combine_frames();
    return SUCCEEDED(last_result_) ? 1 : -1;
}

void D3D9Skeleton::set_frames(std::vector<MeshFrame*> frames) {
    frames_ = std::move(frames);
    rest_pose_.clear();
    rest_pose_.reserve(frames_.size());
    // The rest pose is whatever the frames hold at this moment.
    for (const MeshFrame* frame : frames_) rest_pose_.push_back(frame->TransformationMatrix);
}

void D3D9Skeleton::pose_at_rest() {
    for (size_t i = 0; i < frames_.size() && i < rest_pose_.size(); ++i)
        frames_[i]->TransformationMatrix = rest_pose_[i];
}

void D3D9Skeleton::combine_frames() {
    for (MeshFrame* frame : frames_) {
        Matrix4 local;
        std::memcpy(local.m, frame->TransformationMatrix.m, sizeof local.m);
        if (frame->parent == nullptr) {
            frame->combined = local;
        } else {
            // Uses the parent's matrix from this same pass: a child 2 units along from a parent at
            // 1 ends at 3. A child listed before its parent would lag one update behind.
            Matrix4::multiply(frame->combined, local, frame->parent->combined);
        }
    }
}

int32_t D3D9Skeleton::get_animation_set_name(uint32_t index, const char** name) {
    if (controller_ == nullptr || name == nullptr) return -1;
    ID3DXAnimationSet* set = nullptr;
    const HRESULT hr = controller_->GetAnimationSet(index, &set);
    if (FAILED(hr)) return hr;
    *name = set->GetName();
    // The name still belongs to the set, so it lasts only as long as the controller keeps that
    // set.
    set->Release();
    return 1;
}

int32_t D3D9Skeleton::set_animation(const char* name) {
    if (controller_ == nullptr || name == nullptr) return -1;
    ID3DXAnimationSet* set = nullptr;
    HRESULT hr = controller_->GetAnimationSetByName(name, &set);
    if (FAILED(hr)) return hr;
    hr = controller_->SetTrackAnimationSet(0, set);
    if (FAILED(hr)) {
        set->Release();
        return hr;
    }
    // The pointer is kept without a reference of its own and relies on the controller to keep the
    // set alive.
    current_set_ = set;
    set->Release();
    reset();
    return 1;
}

uint32_t D3D9Skeleton::get_animation_set_count() {
    return controller_ != nullptr ? controller_->GetNumAnimationSets() : 0;
}

int32_t D3D9Skeleton::clone_into(Skeleton* target_skeleton) {
    auto* target = dynamic_cast<D3D9Skeleton*>(target_skeleton);
    // Cloning onto itself would free the very frames and controller being copied.
    if (target == nullptr || target == this) return -1;
    ID3DXAnimationController* clone = nullptr;
    if (controller_ != nullptr &&
        FAILED(controller_->CloneAnimationController(
            controller_->GetMaxNumAnimationOutputs(), controller_->GetMaxNumAnimationSets(),
            controller_->GetMaxNumTracks(), controller_->GetMaxNumEvents(), &clone))) {
        clone = nullptr;
    }
    if (target->shared_ == 0) DeleteFrameHierarchy(target->root_frame_);
    if (target->controller_ != nullptr) target->controller_->Release();
    target->controller_ = clone;
    target->root_frame_ = root_frame_;
    target->skins_ = skins_;
    target->shared_ = 1;
    target->frames_ = frames_;
    target->rest_pose_ = rest_pose_;
    target->loop_time_ = 0.0f;
    target->current_set_ = current_set_;
    return 1;
}

float D3D9Skeleton::get_period() {
    if (controller_ == nullptr || current_set_ == nullptr) return 0.0f;
    return static_cast<float>(current_set_->GetPeriod());
}

// Looping and play-once keep separate clocks, so loop_ decides which one is set.
void D3D9Skeleton::set_time(float seconds) { (loop_ != 0 ? loop_time_ : position_) = seconds; }

void D3D9Skeleton::add_time(float seconds) { (loop_ != 0 ? loop_time_ : position_) += seconds; }

// Also clears finished_, letting a play-once set run again. The combined matrices follow only at
// the next update that plays.
void D3D9Skeleton::reset() {
    if (controller_ == nullptr) return;
    pose_at_rest();
    controller_->SetTrackPosition(0, 0.0);
    controller_->AdvanceTime(0.0, nullptr);
    loop_time_ = 0.0f;
    position_ = 0.0f;
    finished_ = 0;
}

}  // namespace v3d
