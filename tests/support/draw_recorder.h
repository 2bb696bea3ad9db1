#pragma once
#include <vector>

#include "platform/d3d9/device/device_control.h"
#include "platform/d3d9/direct3d_device9.h"

namespace testsupport {

// What one draw on the null device was made with.
struct RecordedDraw {
    IDirect3DBaseTexture9* texture = nullptr;  // stage 0's; not held
    bool shader = false;
    DWORD alphaTest = 0, alphaFunction = 0, alphaReference = 0;
    DWORD blending = 0, sourceBlend = 0, destinationBlend = 0, blendFactor = 0;
    D3DMATRIX world{};

    // Whether a texel of this alpha (0 to 255) passes the draw's alpha test, by the device's
    // comparison of the texel's alpha with the reference.
    bool Passes(DWORD alpha) const {
        if (!alphaTest) return true;
        switch (alphaFunction) {
            case D3DCMP_NEVER:
                return false;
            case D3DCMP_LESS:
                return alpha < alphaReference;
            case D3DCMP_EQUAL:
                return alpha == alphaReference;
            case D3DCMP_LESSEQUAL:
                return alpha <= alphaReference;
            case D3DCMP_GREATER:
                return alpha > alphaReference;
            case D3DCMP_NOTEQUAL:
                return alpha != alphaReference;
            case D3DCMP_GREATEREQUAL:
                return alpha >= alphaReference;
            default:
                return true;
        }
    }
};

// Records every draw the null device accepts while it lives.
class DrawRecorder {
public:
    DrawRecorder() {
        platform::d3d9::NullAdapter().drawObserver = [this](IDirect3DDevice9& device) {
            RecordedDraw draw;
            IDirect3DBaseTexture9* texture = nullptr;
            device.GetTexture(0, &texture);
            draw.texture = texture;
            if (texture != nullptr) texture->Release();
            IDirect3DVertexShader9* shader = nullptr;
            device.GetVertexShader(&shader);
            draw.shader = shader != nullptr;
            if (shader != nullptr) shader->Release();
            device.GetRenderState(D3DRS_ALPHATESTENABLE, &draw.alphaTest);
            device.GetRenderState(D3DRS_ALPHAFUNC, &draw.alphaFunction);
            device.GetRenderState(D3DRS_ALPHAREF, &draw.alphaReference);
            device.GetRenderState(D3DRS_ALPHABLENDENABLE, &draw.blending);
            device.GetRenderState(D3DRS_SRCBLEND, &draw.sourceBlend);
            device.GetRenderState(D3DRS_DESTBLEND, &draw.destinationBlend);
            device.GetRenderState(D3DRS_BLENDFACTOR, &draw.blendFactor);
            device.GetTransform(D3DTS_WORLD, &draw.world);
            draws.push_back(draw);
        };
    }
    ~DrawRecorder() { platform::d3d9::NullAdapter().drawObserver = nullptr; }
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    // The draws made with this texture on stage 0.
    std::vector<RecordedDraw> With(IDirect3DBaseTexture9* texture) const {
        std::vector<RecordedDraw> found;
        for (const RecordedDraw& draw : draws)
            if (draw.texture == texture) found.push_back(draw);
        return found;
    }

    std::vector<RecordedDraw> draws;
};

}  // namespace testsupport
