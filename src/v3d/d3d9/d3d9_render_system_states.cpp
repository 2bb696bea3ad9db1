// The render states, transforms and texture units of the render system: the engine's codes are
// turned into device values here, and every state goes through the read-compare-write caches.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "v3d/core/color.h"
#include "v3d/core/exceptor.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"

namespace v3d {

namespace {

// The code indexes the table directly, so the table's order is the mapping: 4 gives
// D3DBLEND_SRCALPHA and 5 gives D3DBLEND_INVSRCALPHA. Inserting or moving an entry changes the
// meaning of the codes after it, and the bound of 12 must follow the table's length.
DWORD ToD3DBlend(int32_t code) {
    static constexpr DWORD kBlends[] = {
        D3DBLEND_ZERO,      D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
        D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
        D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR};
    if (code < 0 || code >= 12) {
        // All ones is not a D3DBLEND value, so a code outside the table cannot pass for a real
        // factor.
        return static_cast<DWORD>(-1);
    }
    return kBlends[code];
}

// The device's comparisons run without gaps from D3DCMP_NEVER, which is 1, to D3DCMP_ALWAYS, which
// is 8, so an addition is enough: code 3 gives 4, D3DCMP_LESSEQUAL. A code outside 0 to 7 lets
// everything pass.
DWORD ToD3DCompare(int32_t code) {
    if (code < 0 || code > 7) {
        return D3DCMP_ALWAYS;
    }
    return static_cast<DWORD>(D3DCMP_NEVER + code);
}

// Codes 0 to 3 already equal D3DTEXF_NONE, POINT, LINEAR and ANISOTROPIC, so they pass through
// unchanged; other codes turn into no filter.
DWORD ToD3DFilter(int32_t code) { return code >= 0 && code <= 3 ? static_cast<DWORD>(code) : D3DTEXF_NONE; }

// Direct3D counts its addressing modes from 1, so the code is shifted by one: 0 is wrap, 1 mirror,
// 2 clamp and 3 border. Other codes give 0, which names no mode.
DWORD ToD3DAddress(int32_t code) {
    return code >= 0 && code <= 3 ? static_cast<DWORD>(D3DTADDRESS_WRAP + code) : 0;
}

DWORD ToD3DSource(int32_t code) {
    switch (code) {
        case 0:
            return D3DTA_CURRENT;
        case 1:
            return D3DTA_TEXTURE;
        case 3:
            return D3DTA_SPECULAR;
        case 4:
            return D3DTA_TFACTOR;
        // Code 2 ends here together with the unknown codes, so diffuse is both a proper choice and
        // the fallback.
        default:
            return D3DTA_DIFFUSE;
    }
}

DWORD ToD3DOperation(int32_t code, bool dot_product) {
    switch (code) {
        case 1:
            return D3DTOP_SELECTARG2;
        case 2:
            return D3DTOP_MODULATE;
        case 3:
            return D3DTOP_MODULATE2X;
        case 4:
            return D3DTOP_MODULATE4X;
        case 5:
            return D3DTOP_ADD;
        case 6:
            return D3DTOP_ADDSIGNED;
        case 7:
            return D3DTOP_ADDSMOOTH;
        case 8:
            return D3DTOP_SUBTRACT;
        case 9:
            return D3DTOP_BLENDDIFFUSEALPHA;
        case 10:
            return D3DTOP_BLENDTEXTUREALPHA;
        case 11:
            return D3DTOP_BLENDCURRENTALPHA;
        case 12:
            return D3DTOP_BLENDFACTORALPHA;
        // Not every device has the dot product. Without it the stage falls back to a plain
        // modulate, so the caller passes in what the capabilities say.
        case 13:
            return dot_product ? D3DTOP_DOTPRODUCT3 : D3DTOP_MODULATE;
        case 14:
            return D3DTOP_DISABLE;
        // Code 0 and unknown codes show the first argument unchanged.
        default:
            return D3DTOP_SELECTARG1;
    }
}

// A channel the engine's way: times 255, truncated, low eight bits.
DWORD TruncatedChannel(float value) {
    // The cast goes through a signed integer because converting a negative float straight to an
    // unsigned type is undefined. 0.5 gives 127, and the mask keeps a result wider than a byte out
    // of the neighbouring channels.
    return static_cast<DWORD>(static_cast<int32_t>(value * 255.0f)) & 0xFF;
}

// A channel as the D3DX colour conversion packs it: clamped, times 255, rounded. The values come
// from effect files, so a NaN counts as 0 rather than reaching the conversion.
DWORD RoundedChannel(float value) {
    // Every comparison with a NaN is false, so the test must stay in this form: written as value
    // <= 0 with the branches swapped, it would let a NaN through.
    value = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // 0.5 becomes 127.5 + 0.5 = 128 here but 127 in TruncatedChannel, so exchanging the two
    // helpers shifts colours by one step.
    return static_cast<DWORD>(value * 255.0f + 0.5f);
}

// Alpha comes first and lands in the top byte: (1, 0.5, 0, 0) packs to 0xFF800000.
DWORD PackRounded(float a, float r, float g, float b) {
    return (RoundedChannel(a) << 24) | (RoundedChannel(r) << 16) | (RoundedChannel(g) << 8) |
           RoundedChannel(b);
}

DWORD PackRounded(const Color& colour) { return PackRounded(colour.a, colour.r, colour.g, colour.b); }

// Some render states are floats passed through a DWORD parameter. The device wants the bit
// pattern, not a converted number: 1.0f must arrive as 0x3F800000, not as 1. The memcpy does this
// without breaking the aliasing rules.
DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The device reads the engine's matrices as its own: the two must be the same sixteen floats,
// laid out alike, with nothing a byte copy would miss.
static_assert(sizeof(Matrix4) == sizeof(D3DMATRIX) && alignof(Matrix4) == alignof(D3DMATRIX));
// Standard layout makes the offsetof comparison below well defined.
static_assert(std::is_standard_layout_v<Matrix4> && std::is_standard_layout_v<D3DMATRIX>);
static_assert(std::is_trivially_copyable_v<Matrix4> && std::is_trivially_copyable_v<D3DMATRIX>);
static_assert(offsetof(Matrix4, m) == offsetof(D3DMATRIX, m));

// This is a view and not a copy: the pointer is good only while the matrix passed in lives.
const D3DMATRIX* AsD3D(const Matrix4& matrix) { return reinterpret_cast<const D3DMATRIX*>(&matrix); }

}  // namespace

// Reads the device's current value and writes only on a difference, so no shadow copy has to be
// kept in step. A failed read returns before the write; the device must therefore allow state
// queries, which a pure device does not for most states. Without a device the result is -1, which
// FAILED() also counts as a failure.
HRESULT D3D9RenderSystem::set_render_state(D3DRENDERSTATETYPE state, DWORD value) {
    if (device_ == nullptr) {
        return -1;
    }
    DWORD current = 0;
    HRESULT hr = device_->GetRenderState(state, &current);
    if (FAILED(hr)) {
        return hr;
    }
    if (current == value) {
        return D3D_OK;
    }
    return device_->SetRenderState(state, value);
}

// Works like set_render_state for one stage, except that a read result other than D3D_OK, even a
// success code, ends the call before the write.
HRESULT D3D9RenderSystem::set_texture_stage_state(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    if (device_ == nullptr) {
        return -1;
    }
    DWORD current = 0;
    HRESULT hr = device_->GetTextureStageState(stage, state, &current);
    if (hr != D3D_OK) {
        return hr;
    }
    if (current == value) {
        return D3D_OK;
    }
    return device_->SetTextureStageState(stage, state, value);
}

// The same read, compare and write for one sampler. Filters and addressing modes belong to
// samplers in Direct3D 9, while blending operations belong to texture stages.
HRESULT D3D9RenderSystem::set_sampler_state(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value) {
    if (device_ == nullptr) {
        return -1;
    }
    DWORD current = 0;
    HRESULT hr = device_->GetSamplerState(sampler, state, &current);
    if (FAILED(hr)) {
        return hr;
    }
    if (current == value) {
        return D3D_OK;
    }
    return device_->SetSamplerState(sampler, state, value);
}

// Alpha is fixed at 255 and the channels are truncated: (1, 0.5, 0) becomes 0xFFFF7F00.
int32_t D3D9RenderSystem::set_ambient_light(float r, float g, float b) {
    DWORD colour =
        0xFF000000u | (TruncatedChannel(r) << 16) | (TruncatedChannel(g) << 8) | TruncatedChannel(b);
    last_result_ = set_render_state(D3DRS_AMBIENT, colour);
    return last_result_;
}

// Mode 1 is wireframe and 2 is points; every other value draws solid.
int32_t D3D9RenderSystem::set_polygon_mode(int32_t mode) {
    DWORD fill = mode == 1 ? D3DFILL_WIREFRAME : mode == 2 ? D3DFILL_POINT : D3DFILL_SOLID;
    last_result_ = set_render_state(D3DRS_FILLMODE, fill);
    return last_result_;
}

int32_t D3D9RenderSystem::set_scene_blending(int32_t source, int32_t destination) {
    // One for the source and zero for the destination means the new pixel simply replaces the old,
    // so blending is switched off. The two factor states keep their earlier values, which have no
    // effect until blending is enabled again.
    if (source == 1 && destination == 0) {
        last_result_ = set_render_state(D3DRS_ALPHABLENDENABLE, FALSE);
        return last_result_;
    }
    // Each step runs only if the one before succeeded, so last_result_ holds the first failure.
    // The enable comes first and is not undone when a factor fails.
    last_result_ = set_render_state(D3DRS_ALPHABLENDENABLE, TRUE);
    if (SUCCEEDED(last_result_)) {
        last_result_ = set_render_state(D3DRS_SRCBLEND, ToD3DBlend(source));
    }
    if (SUCCEEDED(last_result_)) {
        last_result_ = set_render_state(D3DRS_DESTBLEND, ToD3DBlend(destination));
    }
    return last_result_;
}

// The stored colour matters only while a factor of code 10 or 11 is in use, the table's
// D3DBLEND_BLENDFACTOR and its inverse.
int32_t D3D9RenderSystem::set_blend_factor(float a, float r, float g, float b) {
    DWORD colour = (TruncatedChannel(a) << 24) | (TruncatedChannel(r) << 16) | (TruncatedChannel(g) << 8) |
                   TruncatedChannel(b);
    last_result_ = set_render_state(D3DRS_BLENDFACTOR, colour);
    return last_result_;
}

// Function 7 is "always pass", so the test is disabled rather than run for nothing. An
// out-of-range function leaves it enabled but comparing with D3DCMP_ALWAYS, which passes too. The
// returned result is that of the enable alone.
int32_t D3D9RenderSystem::set_alpha_test(int32_t function, uint8_t reference) {
    HRESULT hr = set_render_state(D3DRS_ALPHATESTENABLE, function == 7 ? FALSE : TRUE);
    if (FAILED(hr)) {
        report_once(hr, "Failed to set_render_state()", "D3D9RenderSystem::set_alpha_test", __LINE__);
    }
    set_render_state(D3DRS_ALPHAFUNC, ToD3DCompare(function));
    set_render_state(D3DRS_ALPHAREF, reference);
    last_result_ = hr;
    return hr;
}

// Fog can be worked out per pixel from a table or per vertex. One of the two modes is always set
// to none, so that the device does not have both active. The result is that of the last state
// written.
int32_t D3D9RenderSystem::set_fog(int32_t mode, const Color& colour, float density, float start, float end) {
    if (mode == 0) {
        set_render_state(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        set_render_state(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        last_result_ = set_render_state(D3DRS_FOGENABLE, FALSE);
        return last_result_;
    }
    set_render_state(D3DRS_FOGENABLE, TRUE);
    set_render_state(D3DRS_FOGCOLOR, colour.argb);
    // Start, end and density are float states, so their bits are passed; a numeric conversion
    // would turn a density of 0.5 into 0.
    set_render_state(D3DRS_FOGSTART, FloatBits(start));
    set_render_state(D3DRS_FOGEND, FloatBits(end));
    set_render_state(D3DRS_FOGDENSITY, FloatBits(density));
    // With table fog the mode goes to the device unchanged, so the engine's codes must equal the
    // D3DFOGMODE values: 1 exponential, 2 squared exponential, 3 linear.
    if ((device_caps_.RasterCaps & D3DPRASTERCAPS_FOGTABLE) != 0) {
        set_render_state(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        last_result_ = set_render_state(D3DRS_FOGTABLEMODE, static_cast<DWORD>(mode));
    } else {
        // Without table fog the vertex fog is linear whatever mode was asked for, so start and end
        // shape it and density has no effect.
        set_render_state(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        last_result_ = set_render_state(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    }
    return last_result_;
}

int32_t D3D9RenderSystem::set_zbuffer_enabled(bool enabled) {
    last_result_ = set_render_state(D3DRS_ZENABLE, enabled ? D3DZB_TRUE : D3DZB_FALSE);
    if (FAILED(last_result_)) {
        report_once(last_result_, "Enable( Diable ) zbuffer failed!", "D3D9RenderSystem::set_zbuffer_enabled",
                    __LINE__);
    }
    return last_result_;
}

// Depth writes also need the depth test: while set_zbuffer_enabled has it off, nothing is written
// to the depth buffer even with this state on.
int32_t D3D9RenderSystem::set_zwrite_enalbed(bool enabled) {
    last_result_ = set_render_state(D3DRS_ZWRITEENABLE, enabled ? TRUE : FALSE);
    if (FAILED(last_result_)) {
        report_once(last_result_, "Enable( Diable ) zbuffer writing failed!",
                    "D3D9RenderSystem::set_zwrite_enalbed", __LINE__);
    }
    return last_result_;
}

// Shares its codes with the alpha test, so 3 is less-or-equal here as well, and an unknown code
// makes every pixel pass the depth test.
int32_t D3D9RenderSystem::set_zcompare_func(int32_t function) {
    last_result_ = set_render_state(D3DRS_ZFUNC, ToD3DCompare(function));
    if (FAILED(last_result_)) {
        report_once(last_result_, "Set zbuffer comparing function failed.",
                    "D3D9RenderSystem::set_zcompare_func", __LINE__);
    }
    return last_result_;
}

// Mode 1 culls clockwise triangles and 2 counter-clockwise ones; other values draw both sides.
int32_t D3D9RenderSystem::set_culling_mode(int32_t mode) {
    DWORD cull = mode == 1 ? D3DCULL_CW : mode == 2 ? D3DCULL_CCW : D3DCULL_NONE;
    last_result_ = set_render_state(D3DRS_CULLMODE, cull);
    if (FAILED(last_result_)) {
        report_once(last_result_, "Set culling mode failed!", "D3D9RenderSystem::set_culling_mode", __LINE__);
    }
    return last_result_;
}

// The name is looked up before enabled is considered, so even switching a unit off this way needs
// a name that exists; the overload below accepts a null texture for that. A missing manager is
// reported like an unknown name.
int32_t D3D9RenderSystem::set_texture(uint32_t unit, bool enabled, const std::string& name) {
    TextureManager* manager = TextureManager::get_singleton();
    Texture* texture = manager != nullptr ? manager->get_texture(name) : nullptr;
    if (texture == nullptr) {
        report_once(-1, "The texture is not existed![" + name + "]", "D3D9RenderSystem::set_texture",
                    __LINE__);
        return -1;
    }
    return set_texture(unit, enabled, texture);
}

// Enabling only binds the texture. The colour operation that an earlier disable set to
// D3DTOP_DISABLE stays until set_texture_blend_mode writes a new one, so a unit switched on again
// needs that call too.
int32_t D3D9RenderSystem::set_texture(uint32_t unit, bool enabled, Texture* texture) {
    if (unit >= kTextureUnits || device_ == nullptr) {
        return -1;
    }
    TextureUnit& record = texture_units_[unit];
    if (enabled) {
        if (texture == nullptr) {
            return -1;
        }
        IDirect3DTexture9* d3d_texture = texture->get_d3d_texture();
        // The record stands for what the device has bound, so a repeated bind costs no device
        // call. It is updated only after SetTexture succeeds; otherwise a failed bind would be
        // taken for done the next time.
        if (d3d_texture != record.texture) {
            HRESULT hr = device_->SetTexture(unit, d3d_texture);
            if (FAILED(hr)) {
                last_result_ = hr;
                return hr;
            }
            record.texture = d3d_texture;
            // set_texture_matrix reads this kind to choose how many coordinates the transform
            // yields.
            record.texture_type = texture->get_kind();
        }
        last_result_ = D3D_OK;
        return last_result_;
    }
    if (record.texture != nullptr) {
        device_->SetTexture(unit, nullptr);
    }
    // Disabling the colour operation of a stage also ends the stages after it, so switching off
    // unit 1 silences unit 2 and up.
    last_result_ = set_texture_stage_state(unit, D3DTSS_COLOROP, D3DTOP_DISABLE);
    // The whole record goes back to its defaults, the texture kind and coordinate set included, so
    // the next enable binds afresh.
    record = TextureUnit{};
    return last_result_;
}

// Sets up either the colour or the alpha half of one stage, as blend.kind says; a complete stage
// takes two calls. It stops at the first failure with the earlier states already written, and
// returns the error without storing it in last_result_.
int32_t D3D9RenderSystem::set_texture_blend_mode(uint32_t unit, const TextureBlend& blend) {
    const char* function = "D3D9RenderSystem::set_texture_blend_mode";
    if (unit >= kTextureUnits) {
        return -1;
    }
    bool colour = blend.kind == 0;
    D3DTEXTURESTAGESTATETYPE operation_state = colour ? D3DTSS_COLOROP : D3DTSS_ALPHAOP;
    HRESULT hr;
    // D3DTOP_BLENDFACTORALPHA takes its weight from the alpha of the texture factor, so only that
    // byte is filled: a factor of 0.25 gives 0x40000000.
    if (blend.operation == 12) {
        hr = set_render_state(D3DRS_TEXTUREFACTOR, PackRounded(blend.factor, 0.0f, 0.0f, 0.0f));
        if (FAILED(hr)) {
            report_once(hr, "Set texture-blending factor falied!", function, __LINE__);
            return hr;
        }
    }
    bool dot_product = (device_caps_.TextureOpCaps & D3DTEXOPCAPS_DOTPRODUCT3) != 0;
    hr = set_texture_stage_state(unit, operation_state, ToD3DOperation(blend.operation, dot_product));
    if (FAILED(hr)) {
        report_once(hr, "Set texutre-blending operation falied!", function, __LINE__);
        return hr;
    }
    struct Argument {
        D3DTEXTURESTAGESTATETYPE state;
        DWORD packed;
        int32_t source;
    };
    // Both arguments are packed up front, but a packed value is used only when its source is code
    // 4. For alpha the single value goes in the top byte, where the stage reads it.
    const Argument arguments[] = {
        {colour ? D3DTSS_COLORARG1 : D3DTSS_ALPHAARG1,
         colour ? PackRounded(blend.colour_arg1) : PackRounded(blend.alpha_arg1, 0.0f, 0.0f, 0.0f),
         blend.source1},
        {colour ? D3DTSS_COLORARG2 : D3DTSS_ALPHAARG2,
         colour ? PackRounded(blend.colour_arg2) : PackRounded(blend.alpha_arg2, 0.0f, 0.0f, 0.0f),
         blend.source2},
    };
    for (const Argument& argument : arguments) {
        if (argument.source == 4) {
            // The device has one texture factor for all stages, so this write replaces the value
            // that any other unit or argument set before.
            hr = set_render_state(D3DRS_TEXTUREFACTOR, argument.packed);
            if (FAILED(hr)) {
                report_once(hr, "Set texture-blending factor falied!", function, __LINE__);
                return hr;
            }
        }
        hr = set_texture_stage_state(unit, argument.state, ToD3DSource(argument.source));
        if (FAILED(hr)) {
            report_once(hr, "Set texutre-blending source1 falied!", function, __LINE__);
            return hr;
        }
    }
    return 0;
}

int32_t D3D9RenderSystem::set_texture_coordset(uint32_t unit, uint32_t index) {
    if (unit >= kTextureUnits) {
        return -1;
    }
    // The index is recorded before the device is asked, so the record keeps it even if the call
    // fails.
    texture_units_[unit].coordinate_set = index;
    last_result_ = set_texture_stage_state(unit, D3DTSS_TEXCOORDINDEX, index);
    if (FAILED(last_result_)) {
        report_once(last_result_, "Set texutre coordinate( index ) failed!",
                    "D3D9RenderSystem::set_texture_coordset", __LINE__);
    }
    return last_result_;
}

// Bind the texture with set_texture first: the coordinate count depends on the kind recorded
// there, and a later bind of another kind does not revise it.
int32_t D3D9RenderSystem::set_texture_matrix(uint32_t unit, const Matrix4& matrix) {
    const char* function = "D3D9RenderSystem::set_texture_matrix";
    if (unit >= kTextureUnits || device_ == nullptr) {
        return -1;
    }
    // The comparison is by bytes, so a matrix holding -0.0 counts as different from the identity.
    // That costs only a needless transform and does not change the picture.
    bool identity = std::memcmp(&matrix, &Matrix4::identity(), sizeof(Matrix4)) == 0;
    DWORD flags = D3DTTFF_DISABLE;
    if (!identity) {
        int32_t type = texture_units_[unit].texture_type;
        // Kinds 2 and 3 are sampled with three coordinates, the others with two. With too small a
        // count the third coordinate would be lost.
        flags = type == 2 || type == 3 ? D3DTTFF_COUNT3 : D3DTTFF_COUNT2;
    }
    HRESULT hr = set_texture_stage_state(unit, D3DTSS_TEXTURETRANSFORMFLAGS, flags);
    if (FAILED(hr)) {
        report_once(hr, "Set texture transformation failed!", function, __LINE__);
        return hr;
    }
    // The texture transforms are numbered consecutively, so unit 2 gives D3DTS_TEXTURE2.
    auto transform = static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + unit);
    hr = device_->SetTransform(transform, AsD3D(identity ? Matrix4::identity() : matrix));
    if (FAILED(hr)) {
        report_once(hr, "Set texture matrix failed!", function, __LINE__);
        return hr;
    }
    return 0;
}

// The axes are set in the order u, v, w and the loop stops at the first failure, so a failed call
// can leave the earlier axes changed.
int32_t D3D9RenderSystem::set_texture_addressing_mode(uint32_t unit, int32_t u, int32_t v, int32_t w) {
    if (unit >= kTextureUnits) {
        return -1;
    }
    const std::pair<D3DSAMPLERSTATETYPE, int32_t> modes[] = {
        {D3DSAMP_ADDRESSU, u}, {D3DSAMP_ADDRESSV, v}, {D3DSAMP_ADDRESSW, w}};
    for (const auto& [state, mode] : modes) {
        last_result_ = set_sampler_state(unit, state, ToD3DAddress(mode));
        if (FAILED(last_result_)) {
            report_once(last_result_, "Set texture addressing mode failed!",
                        "D3D9RenderSystem::set_texture_addressing_mode", __LINE__);
            break;
        }
    }
    return last_result_;
}

// Each entry carries its own message, so a report names the filter that was refused. The ones set
// before it keep their new values.
int32_t D3D9RenderSystem::set_texture_filtering(uint32_t unit, int32_t min, int32_t mag, int32_t mip) {
    if (unit >= kTextureUnits) {
        return -1;
    }
    struct Filter {
        D3DSAMPLERSTATETYPE state;
        int32_t code;
        const char* failure;
    };
    const Filter filters[] = {
        {D3DSAMP_MINFILTER, min, "Set texture filtering failed![ MIN FILTERING ]"},
        {D3DSAMP_MAGFILTER, mag, "Set texture filtering failed![ MAG FILTERING ]!"},
        {D3DSAMP_MIPFILTER, mip, "Set texture filtering failed![ MIP FILTERING ]"},
    };
    for (const Filter& filter : filters) {
        last_result_ = set_sampler_state(unit, filter.state, ToD3DFilter(filter.code));
        if (FAILED(last_result_)) {
            report_once(last_result_, filter.failure, "D3D9RenderSystem::set_texture_filtering", __LINE__);
            break;
        }
    }
    return last_result_;
}

// Returns 0 when there is no device, the unit is out of range or the query fails.
uint32_t D3D9RenderSystem::get_texture_anisotropy(uint32_t unit) {
    DWORD value = 0;
    if (device_ != nullptr && unit < kTextureUnits) {
        device_->GetSamplerState(unit, D3DSAMP_MAXANISOTROPY, &value);
    }
    return value;
}

int32_t D3D9RenderSystem::set_texture_anisotropy(uint32_t unit, uint32_t value) {
    if (unit >= kTextureUnits || device_ == nullptr) {
        return -1;
    }
    // The request is cut to what the device can do: with a limit of 16, asking for 32 sets 16. The
    // comparison below comes after this, so repeated requests above the limit write nothing.
    value = std::min<uint32_t>(value, device_caps_.MaxAnisotropy);
    if (value == get_texture_anisotropy(unit)) {
        return 0;
    }
    last_result_ = device_->SetSamplerState(unit, D3DSAMP_MAXANISOTROPY, value);
    if (FAILED(last_result_)) {
        report_once(last_result_, "Set texture anisotropy failed!",
                    "D3D9RenderSystem::set_texture_anisotropy", __LINE__);
    }
    return last_result_;
}

// Transforms go straight to the device, without the read and compare that the states get. The
// device copies the matrix, so the caller may change it afterwards.
int32_t D3D9RenderSystem::set_world_matrix(const Matrix4& matrix) {
    if (device_ == nullptr) {
        return -1;
    }
    last_result_ = device_->SetTransform(D3DTS_WORLD, AsD3D(matrix));
    return last_result_;
}

// Loads the matrices for indexed vertex blending. Index 0 is the same slot as D3DTS_WORLD, so this
// call and set_world_matrix overwrite each other. Direct3D defines indices 0 to 255, so count must
// not exceed 256. A failure stops the loop with the earlier matrices in place.
int32_t D3D9RenderSystem::set_world_matrices(uint32_t count, const Matrix4* matrices) {
    if (count == 0 || matrices == nullptr || device_ == nullptr) {
        return -1;
    }
    for (uint32_t i = 0; i < count; ++i) {
        last_result_ = device_->SetTransform(D3DTS_WORLDMATRIX(i), AsD3D(matrices[i]));
        if (FAILED(last_result_)) {
            break;
        }
    }
    return last_result_;
}

int32_t D3D9RenderSystem::set_view_matrix(const Matrix4& matrix) {
    if (device_ == nullptr) {
        return -1;
    }
    last_result_ = device_->SetTransform(D3DTS_VIEW, AsD3D(matrix));
    return last_result_;
}

int32_t D3D9RenderSystem::set_projection_matrix(const Matrix4& matrix) {
    if (device_ == nullptr) {
        return -1;
    }
    last_result_ = device_->SetTransform(D3DTS_PROJECTION, AsD3D(matrix));
    return last_result_;
}

}  // namespace v3d
