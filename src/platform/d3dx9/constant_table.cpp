/*
 * Gives named access to the uniforms of a vertex shader. D3DXGetShaderConstantTable parses the
 * shader text into a list of uniforms, which the table then owns and never changes. Callers look
 * up a name, keep the handle, and pass it to the setters, which find the uniform again, lay the
 * value out in four-float registers and send it to the device. The table stores no values itself,
 * so a set affects only the device passed in.
 */
#include "platform/d3dx9/constant_table.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/device/device_state.h"
#include "platform/d3d9/device/ref_counted.h"
#include "platform/d3d9/device/shader_uniforms.h"

namespace {

using platform::d3d9::ShaderUniform;
using platform::d3d9::UniformKind;

class ConstantTable : public platform::d3d9::RefCounted<ID3DXConstantTable> {
public:
    explicit ConstantTable(std::vector<ShaderUniform> uniforms) : uniforms_(std::move(uniforms)) {}

    // The handle is the address of the stored name, so it stays valid only while this table lives.
    D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) override {
        if (parent || !name) return nullptr;
        for (const ShaderUniform& uniform : uniforms_)
            if (uniform.name == name) return uniform.name.c_str();
        return nullptr;
    }

    HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc, UINT* count) override {
        const ShaderUniform* uniform = Find(constant);
        if (!uniform || !desc || !count || *count == 0) return D3DERR_INVALIDCALL;
        // StructMembers and DefaultValue are not filled below and stay zero.
        std::memset(desc, 0, sizeof *desc);
        desc->Name = uniform->name.c_str();
        // Ints report the float set too, because SetInt converts them to float before the write.
        desc->RegisterSet = D3DXRS_FLOAT4;
        desc->RegisterIndex = uniform->firstRegister;
        desc->RegisterCount = uniform->RegisterCount();
        desc->Class = uniform->kind == UniformKind::Matrix   ? D3DXPC_MATRIX_COLUMNS
                      : uniform->kind == UniformKind::Vector ? D3DXPC_VECTOR
                                                             : D3DXPC_SCALAR;
        desc->Type = uniform->kind == UniformKind::Int ? D3DXPT_INT : D3DXPT_FLOAT;
        desc->Rows = uniform->kind == UniformKind::Matrix ? uniform->rows : 1;
        // For anything but a matrix, rows holds the component count: rows = 3 is described as 1
        // row by 3 columns.
        desc->Columns = uniform->kind == UniformKind::Matrix ? uniform->columns : uniform->rows;
        desc->Elements = uniform->elements;
        // A register is four 4-byte floats, so 8 registers give 128 bytes.
        desc->Bytes = uniform->RegisterCount() * 16;
        *count = 1;
        return D3D_OK;
    }

    HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE constant, const D3DXMATRIX* matrix) override {
        return SetMatrixArray(device, constant, matrix, 1);
    }

    HRESULT SetMatrixArray(IDirect3DDevice9* device, D3DXHANDLE constant, const D3DXMATRIX* matrices,
                           UINT count) override {
        const ShaderUniform* uniform = Find(constant);
        if (!device || !uniform || !matrices || uniform->kind != UniformKind::Matrix)
            return D3DERR_INVALIDCALL;
        // Clamping keeps a long input from spilling into registers that belong to other uniforms.
        count = std::min(count, uniform->elements);
        if (count == 0) return D3D_OK;
        // One register per column, as the column-major packing of the original keeps them.
        std::vector<float> registers(size_t(count) * uniform->columns * 4, 0.0f);
        // With 3 columns, 4 rows and count 2 the buffer holds 24 floats; matrix 1, column 2, row 1
        // lands at (3 + 2) * 4 + 1 = 21. Components past the uniform's rows stay zero.
        for (UINT i = 0; i < count; ++i)
            for (UINT column = 0; column < uniform->columns; ++column)
                for (UINT row = 0; row < uniform->rows; ++row)
                    registers[(size_t(i) * uniform->columns + column) * 4 + row] = matrices[i].m[row][column];
        return device->SetVertexShaderConstantF(uniform->firstRegister, registers.data(),
                                                count * uniform->columns);
    }

    HRESULT SetInt(IDirect3DDevice9* device, D3DXHANDLE constant, INT value) override {
        // The registers hold floats, so integers beyond 2^24 in magnitude may be rounded.
        return SetScalar(device, constant, static_cast<float>(value));
    }

    HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE constant, float value) override {
        return SetScalar(device, constant, value);
    }

private:
    // Tries the address first, which matches handles from GetConstantByName, then the text, so a
    // plain name works as a handle too. The second pass reads the characters, so the handle must
    // point to live NUL-terminated text.
    const ShaderUniform* Find(D3DXHANDLE handle) const {
        if (!handle) return nullptr;
        for (const ShaderUniform& uniform : uniforms_)
            if (uniform.name.c_str() == handle) return &uniform;
        for (const ShaderUniform& uniform : uniforms_)
            if (uniform.name == handle) return &uniform;
        return nullptr;
    }

    // Accepts vectors as well: x gets the value and y, z, w become zero. Of an array only the
    // first element is written.
    HRESULT SetScalar(IDirect3DDevice9* device, D3DXHANDLE constant, float value) {
        const ShaderUniform* uniform = Find(constant);
        if (!device || !uniform || uniform->kind == UniformKind::Matrix) return D3DERR_INVALIDCALL;
        const float registers[4] = {value, 0.0f, 0.0f, 0.0f};
        return device->SetVertexShaderConstantF(uniform->firstRegister, registers, 1);
    }

    std::vector<ShaderUniform> uniforms_;
};

}  // namespace

HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** table) {
    if (!table) return D3DERR_INVALIDCALL;
    *table = nullptr;
    // From here on the output is already null, so a failed call never leaves a stale pointer
    // behind.
    if (!function) return D3DERR_INVALIDCALL;
    std::vector<ShaderUniform> uniforms;
    if (!platform::d3d9::ParseShaderUniforms(reinterpret_cast<const char*>(function),
                                             platform::d3d9::kMaxShaderConstants, &uniforms) ||
        uniforms.empty())
        return D3DERR_INVALIDCALL;
    *table = new ConstantTable(std::move(uniforms));
    return D3D_OK;
}
