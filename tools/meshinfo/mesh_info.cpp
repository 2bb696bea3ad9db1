/*
 * Imports an .X mesh on a null graphics device and prints counts taken from the mesh and its
 * skeleton. During the import HeldErrors sends standard error to a temporary file, and the last
 * loader line found there becomes the reason if no mesh results. The mesh is deleted before the
 * device and the Direct3D object are released, since it was built with that device.
 */
#include "mesh_info.h"

#include <unistd.h>

#include <cstdio>
#include <set>

#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/d3d9_mesh.h"
#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/dot_x_mesh_serializer.h"
#include "v3d/d3d9/sub_mesh.h"

namespace meshinfo {

namespace {

// The importer and the loader below it explain a refusal on standard error, a line each.
// Those lines are held back so that the tool says one line: the last, most specific reason.
constexpr char kLoaderPrefix[] = "X file: ";

// Redirects the file descriptor itself, so whatever the importer writes to stderr is caught.
// saved_ holds a duplicate of the original descriptor, and -1 means there is nothing to restore.
// Lines without the loader's prefix are dropped.
class HeldErrors {
public:
    HeldErrors() {
        // Text buffered earlier must leave before the switch, or it would end up in the temporary
        // file.
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = dup(fileno(stderr));
        // Without both the file and the duplicate, standard error stays where it was and release
        // answers an empty text.
        if (file_ != nullptr && saved_ >= 0) dup2(fileno(file_), fileno(stderr));
    }
    // Restores the stream when nobody asked for the reason, as after a successful import. After an
    // explicit release saved_ is -1 and this does nothing.
    ~HeldErrors() { release(); }

    // Restores standard error and answers the last line written meanwhile.
    std::string release() {
        std::string last;
        if (saved_ < 0) return last;
        // Flushed while the descriptor still leads to the temporary file, so that pending lines
        // are read below and not shown to the user.
        std::fflush(stderr);
        dup2(saved_, fileno(stderr));
        close(saved_);
        saved_ = -1;
        if (file_ == nullptr) return last;
        std::rewind(file_);
        char line[1024];
        while (std::fgets(line, sizeof line, file_) != nullptr) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            // The loader's own words are the most specific; the engine's report says less.
            if (text.rfind(kLoaderPrefix, 0) == 0) last = text.substr(sizeof kLoaderPrefix - 1);
        }
        std::fclose(file_);
        file_ = nullptr;
        return last;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace

int Describe(const std::string& path, std::ostream& out, std::ostream& err) {
    // The backend has to be chosen before Direct3DCreate9, so that the objects made from here on
    // need no window or graphics card.
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (d3d == nullptr) {
        err << "meshinfo: no graphics device\n";
        return 1;
    }
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 64;
    parameters.BackBufferHeight = 64;
    parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                 &device))) {
        d3d->Release();
        err << "meshinfo: no graphics device\n";
        return 1;
    }
    v3d::Mesh* mesh = nullptr;
    std::string reason;
    {
        // The block ends the redirection before anything goes to err, which may itself lead to
        // standard error.
        HeldErrors held;
        v3d::DotXMeshSerializer serializer(device);
        if (serializer.import_mesh(path, &mesh) != 1) reason = held.release();
    }
    int status = 0;
    // The missing mesh decides the failure, not the importer's return value; that value only
    // decides whether a reason is collected.
    if (mesh == nullptr) {
        err << "meshinfo: " << path << ": " << (reason.empty() ? "cannot be imported" : reason) << "\n";
        status = 1;
    } else {
        auto* skeleton =
            static_cast<v3d::D3D9Skeleton*>(static_cast<v3d::D3D9Mesh*>(mesh)->get_d3d9_skeleton());
        uint64_t triangles = 0;
        uint64_t vertices = 0;
        for (v3d::SubMesh* submesh : mesh->get_submeshes()) {
            triangles += submesh->get_primitive_count();
            vertices += submesh->get_vertex_count();
        }
        // Several skins can name the same bone, so names are gathered in a set: two skins that
        // both use "Spine" count it once. Bones without a name are left out.
        std::set<std::string> bones;
        for (size_t s = 0; s < skeleton->get_skin_count(); ++s) {
            ID3DXSkinInfo* skin = skeleton->get_skin(s)->skin;
            for (DWORD b = 0; b < skin->GetNumBones(); ++b) {
                if (const char* name = skin->GetBoneName(b)) bones.insert(name);
            }
        }
        const uint32_t sets = skeleton->get_animation_set_count();
        out << "frames " << skeleton->get_frames().size() << "\n"
            << "meshes " << mesh->get_submesh_count() << "\n"
            << "triangles " << triangles << "\n"
            << "vertices " << vertices << "\n"
            << "bones " << bones.size() << "\n"
            << "animation_sets " << sets << "\n";
        ID3DXAnimationController* controller = skeleton->get_controller();
        for (uint32_t i = 0; i < sets; ++i) {
            ID3DXAnimationSet* set = nullptr;
            // A set that cannot be fetched is skipped, so fewer lines than the printed
            // animation_sets count may follow.
            if (FAILED(controller->GetAnimationSet(i, &set))) continue;
            out << "animation_set " << set->GetName() << " period " << set->GetPeriod() << "\n";
            // GetAnimationSet handed out a reference of its own, which is given back here.
            set->Release();
        }
        delete mesh;
    }
    device->Release();
    d3d->Release();
    return status;
}

}  // namespace meshinfo
