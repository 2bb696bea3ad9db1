/*
 * Collects textured quads given in viewport pixels and draws them in batches through a Direct3D 9
 * device. Draw works only between Begin and End: it transforms the four corners on the CPU and
 * appends two triangles. The batch goes to the device when the texture changes, on Flush or on
 * End, so one batch has a single texture, which the sprite keeps referenced. Begin can record the
 * device state and set its own, and End then puts the recorded state back. Flush itself restores
 * the transforms, texture, vertex shader and declaration it replaces.
 */
#include "platform/d3dx9/sprite.h"

#include <vector>

#include "platform/d3d9/device/device_state.h"
#include "platform/d3d9/device/ref_counted.h"

namespace {

// The field order has to match kSpriteFvf: position, diffuse colour, one pair of texture
// coordinates, 24 bytes together. The size also serves as the stride of the draw call.
struct SpriteVertex {
    float x, y, z;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kSpriteFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    // Assigned through the base type, because the helper supplies a plain D3DMATRIX.
    static_cast<D3DMATRIX&>(m) = platform::d3d9::IdentityMatrix();
    return m;
}

class Sprite : public platform::d3d9::RefCounted<ID3DXSprite> {
public:
    // Holds a device reference for the sprite's whole life, given back in the destructor. The
    // pointer must not be null, which D3DXCreateSprite checks.
    explicit Sprite(IDirect3DDevice9* device) : device_(device), transform_(Identity()) { device_->AddRef(); }

    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (!device) return D3DERR_INVALIDCALL;
        *device = device_;
        // The caller receives a reference of its own and has to release it.
        device_->AddRef();
        return D3D_OK;
    }

    HRESULT SetTransform(const D3DXMATRIX* transform) override {
        if (!transform) return D3DERR_INVALIDCALL;
        // Affects later Draw calls only; sprites already in the batch were transformed when they
        // were drawn.
        transform_ = *transform;
        return D3D_OK;
    }

    HRESULT GetTransform(D3DXMATRIX* transform) override {
        if (!transform) return D3DERR_INVALIDCALL;
        *transform = transform_;
        return D3D_OK;
    }

    HRESULT Begin(DWORD flags) override {
        // Begin and End cannot be nested; a second Begin is refused and leaves the open batch
        // untouched.
        if (begun_) return D3DERR_INVALIDCALL;
        flags_ = flags;
        if (!(flags & D3DXSPRITE_DONOTSAVESTATE)) {
            // The state block is created once and captured afresh on later calls. This has to
            // happen before SetSpriteStates, or End would restore the sprite's own states. A
            // failure returns with the sprite still not begun.
            const HRESULT hr = saved_ ? saved_->Capture() : device_->CreateStateBlock(D3DSBT_ALL, &saved_);
            if (FAILED(hr)) return hr;
        }
        if (!(flags & D3DXSPRITE_DONOTMODIFY_RENDERSTATE)) SetSpriteStates(flags);
        begun_ = true;
        return D3D_OK;
    }

    // The states the original sprite puts in place: textures tinted by the vertex colour, clamped
    // and filtered, no lighting, fog or culling. Blending is switched only when asked for.
    void SetSpriteStates(DWORD flags) {
        static constexpr struct {
            D3DRENDERSTATETYPE state;
            DWORD value;
        } kRenderStates[] = {{D3DRS_BLENDOP, D3DBLENDOP_ADD},
                             {D3DRS_CLIPPING, TRUE},
                             {D3DRS_CLIPPLANEENABLE, FALSE},
                             {D3DRS_COLORWRITEENABLE, 0xF},
                             {D3DRS_CULLMODE, D3DCULL_NONE},
                             {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
                             {D3DRS_FILLMODE, D3DFILL_SOLID},
                             {D3DRS_FOGENABLE, FALSE},
                             {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
                             {D3DRS_LIGHTING, FALSE},
                             {D3DRS_RANGEFOGENABLE, FALSE},
                             {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
                             {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
                             {D3DRS_SPECULARENABLE, FALSE},
                             {D3DRS_SRGBWRITEENABLE, FALSE},
                             {D3DRS_STENCILENABLE, FALSE},
                             {D3DRS_VERTEXBLEND, FALSE},
                             {D3DRS_WRAP0, 0}};
        for (const auto& entry : kRenderStates) device_->SetRenderState(entry.state, entry.value);
        // Source colour is weighted by its alpha and the destination by the remainder. The alpha
        // test passes only values above 0, so fully transparent pixels are not written. Without
        // the flag these states stay as the caller left them.
        if (flags & D3DXSPRITE_ALPHABLEND) {
            device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
            device_->SetRenderState(D3DRS_ALPHAREF, 0);
        }
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        // Ends the texture cascade after stage 0, so that a second texture left bound by the
        // caller cannot affect the sprites.
        device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        D3DCAPS9 caps;
        device_->GetDeviceCaps(&caps);
        // Anisotropic filtering is picked only when the device offers more than one level;
        // otherwise linear is used for both directions.
        const DWORD filter = caps.MaxAnisotropy > 1 ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, 0);
        device_->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, caps.MaxAnisotropy);
        device_->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0);
        device_->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, 0);
    }

    HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                 const D3DXVECTOR3* position, D3DCOLOR color) override {
        if (!begun_ || !texture) return D3DERR_INVALIDCALL;
        D3DSURFACE_DESC desc;
        if (FAILED(texture->GetLevelDesc(0, &desc))) return D3DERR_INVALIDCALL;
        // The pending quads belong to the old texture, so they are drawn before `texture_`
        // changes. The first Draw after Begin finds an empty batch, for which Flush simply
        // succeeds. The new texture is referenced before the old one is let go.
        if (texture != texture_) {
            const HRESULT hr = Flush();
            if (FAILED(hr)) return hr;
            texture->AddRef();
            if (texture_) texture_->Release();
            texture_ = texture;
        }
        const RECT area =
            source ? *source
                   : RECT{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
        const float cx = center ? center->x : 0.0f, cy = center ? center->y : 0.0f,
                    cz = center ? center->z : 0.0f;
        const float px = position ? position->x : 0.0f, py = position ? position->y : 0.0f;
        const float pz = position ? position->z : 0.0f;
        const float w = static_cast<float>(area.right - area.left),
                    h = static_cast<float>(area.bottom - area.top);
        // Turns texels into texture coordinates: columns 64 to 128 of a texture 256 wide give 0.25
        // to 0.5. The quad on the other hand is as large as the area in texels, here 64 units wide
        // before the transform.
        const float u0 = area.left / float(desc.Width), u1 = area.right / float(desc.Width);
        const float v0 = area.top / float(desc.Height), v1 = area.bottom / float(desc.Height);
        // Follows the row-vector convention, with the translation in row 3. For a 32 by 32 sprite
        // with centre (16, 16), position (100, 50) and an identity transform, the corners run from
        // (83.5, 33.5) to (115.5, 65.5).
        auto corner = [&](float x, float y, float u, float v) {
            // Local position relative to the centre, moved to its position, then the sprite transform.
            const float lx = x - cx + px, ly = y - cy + py, lz = pz - cz;
            const auto& m = transform_.m;
            SpriteVertex out;
            // Texel centres onto pixel centres, as the original sprite does.
            out.x = lx * m[0][0] + ly * m[1][0] + lz * m[2][0] + m[3][0] - 0.5f;
            out.y = lx * m[0][1] + ly * m[1][1] + lz * m[2][1] + m[3][1] - 0.5f;
            out.z = lx * m[0][2] + ly * m[1][2] + lz * m[2][2] + m[3][2];
            out.color = color;
            out.u = u;
            out.v = v;
            return out;
        };
        const SpriteVertex tl = corner(0, 0, u0, v0), tr = corner(w, 0, u1, v0);
        const SpriteVertex bl = corner(0, h, u0, v1), br = corner(w, h, u1, v1);
        // Two triangles that share the diagonal from top right to bottom left, wound the same way.
        // Each sprite adds six vertices, so the batch size always divides by three.
        for (const SpriteVertex& v : {tl, tr, bl, tr, br, bl}) batch_.push_back(v);
        return D3D_OK;
    }

    HRESULT Flush() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        // An empty batch counts as success, which lets Draw and End call this without checking
        // first.
        if (batch_.empty()) return D3D_OK;
        D3DVIEWPORT9 viewport;
        device_->GetViewport(&viewport);
        // Screen pixels of the viewport to clip space; the previous transforms come back after.
        D3DMATRIX world, view, projection;
        device_->GetTransform(D3DTS_WORLD, &world);
        device_->GetTransform(D3DTS_VIEW, &view);
        device_->GetTransform(D3DTS_PROJECTION, &projection);
        D3DMATRIX ortho = platform::d3d9::IdentityMatrix();
        // Maps pixels to clip space with y pointing down. In a viewport 800 by 600, x = 0 becomes
        // -1, 400 becomes 0 and 800 becomes 1, while y = 0 becomes 1 and 600 becomes -1. Depth
        // passes through unchanged.
        ortho.m[0][0] = 2.0f / viewport.Width;
        ortho.m[1][1] = -2.0f / viewport.Height;
        ortho.m[3][0] = -1.0f;
        ortho.m[3][1] = 1.0f;
        // The corners already carry the sprite transform, so world and view must add nothing.
        device_->SetTransform(D3DTS_WORLD, &platform::d3d9::IdentityMatrix());
        device_->SetTransform(D3DTS_VIEW, &platform::d3d9::IdentityMatrix());
        device_->SetTransform(D3DTS_PROJECTION, &ortho);
        IDirect3DBaseTexture9* previousTexture = nullptr;
        // This call and the two getters below add a reference to what they return; the releases
        // after the draw balance them.
        device_->GetTexture(0, &previousTexture);
        IDirect3DVertexShader9* previousShader = nullptr;
        device_->GetVertexShader(&previousShader);
        IDirect3DVertexDeclaration9* previousDeclaration = nullptr;
        device_->GetVertexDeclaration(&previousDeclaration);
        // The transforms set above take effect only in fixed-function vertex processing, so a
        // bound vertex shader has to be taken off.
        device_->SetVertexShader(nullptr);
        device_->SetTexture(0, texture_);
        device_->SetFVF(kSpriteFvf);
        const HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(batch_.size() / 3),
                                                    batch_.data(), sizeof(SpriteVertex));
        // Emptied even when the draw failed, so a failed batch is dropped rather than drawn again
        // by the next Flush.
        batch_.clear();
        // SetFVF replaced the current declaration, so it is put back explicitly.
        device_->SetVertexDeclaration(previousDeclaration);
        device_->SetVertexShader(previousShader);
        device_->SetTexture(0, previousTexture);
        if (previousDeclaration) previousDeclaration->Release();
        if (previousShader) previousShader->Release();
        if (previousTexture) previousTexture->Release();
        device_->SetTransform(D3DTS_WORLD, &world);
        device_->SetTransform(D3DTS_VIEW, &view);
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        return hr;
    }

    HRESULT End() override {
        if (!begun_) return D3DERR_INVALIDCALL;
        // Has to run while `begun_` is still set, as Flush refuses to work otherwise. Its result
        // is returned, but the clean-up below happens either way.
        const HRESULT hr = Flush();
        begun_ = false;
        if (texture_) texture_->Release(), texture_ = nullptr;
        // The flags are those of the matching Begin. They matter because `saved_` may still hold a
        // capture from an earlier Begin, which must not be applied when this one asked for no
        // saving.
        if (saved_ && !(flags_ & D3DXSPRITE_DONOTSAVESTATE)) saved_->Apply();
        return hr;
    }

    HRESULT OnLostDevice() override {
        // Direct3D 9 cannot reset a device while state blocks exist, so the block is released
        // here. The next Begin that saves state creates a new one.
        if (saved_) saved_->Release(), saved_ = nullptr;
        return D3D_OK;
    }

    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    // Also covers a sprite destroyed between Begin and End: quads still waiting are discarded
    // undrawn and the recorded state is not applied.
    ~Sprite() override {
        if (saved_) saved_->Release();
        if (texture_) texture_->Release();
        device_->Release();
    }

    IDirect3DDevice9* device_;
    D3DXMATRIX transform_;
    IDirect3DStateBlock9* saved_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;  // of the open batch, referenced
    // Vertices already transformed to viewport pixels, waiting to be drawn with `texture_`.
    std::vector<SpriteVertex> batch_;
    DWORD flags_ = 0;
    bool begun_ = false;
};

}  // namespace

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (!device || !sprite) return D3DERR_INVALIDCALL;
    *sprite = new Sprite(device);
    return D3D_OK;
}
