// The item colours file over any bytes, against colour tables of every awkward kind: whatever the
// file holds, every kept text fits its limit and every colour's floats follow its bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/scratch_data_root.h"
#include "ui/lua_system.h"
#include "windows/items/item_view_ui.h"

namespace {

// Exact float comparison works only if the loader divides the stored byte by 255 in the same way;
// 255 gives 1.0, and a NaN would never match.
bool ItemColorFuzzAgrees(const Color& colour) {
    return colour.fr == colour.r / 255.0f && colour.fg == colour.g / 255.0f &&
           colour.fb == colour.b / 255.0f && colour.fa == colour.a / 255.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool opened = [] {
        LuaSystem* lua = LuaSystem::Instance();
        lua->Open();
        // Globals a colours file can name: one ordinary table, then values outside a byte, NaN,
        // infinities, non-numeric fields, and a plain number where a table is expected.
        lua->DoString(
            "Plain = {r=1, g=2, b=3, a=4} Wide = {r=300, g=-1, b=1e300, a=0/0} Words = {r='x', g={}, b=true} "
            "Number = 7 Huge = {r=-1e300, g=1/0, b=-1/0, a=2^63}");
        return true;
    }();
    (void)opened;
    const std::string path = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/ItemColor.xml", std::string_view(reinterpret_cast<const char*>(data), size));
    ItemViewUI* colours = ItemViewUI::GetInstance();
    colours->LoadItemColor(path);
    // Probes levels -2 to 11, so negative ones are looked up too; a level without an entry gives
    // null and is skipped.
    for (int32_t level = -2; level < 12; ++level) {
        if (const BaseColorEntry* entry = colours->GetBaseColor(level)) {
            if (entry->BaseName.size() > ItemViewUI::kMaxColorText || !ItemColorFuzzAgrees(entry->BaseColor))
                __builtin_trap();
        }
        if (const AppendColorEntry* entry = colours->GetAppendColor(level)) {
            if (entry->AppendStar.size() > ItemViewUI::kMaxColorText ||
                !ItemColorFuzzAgrees(entry->AppendColor) || !ItemColorFuzzAgrees(entry->AppAttributeColor))
                __builtin_trap();
        }
    }
    // Dropped after each input, so the next one starts from a new instance instead of these
    // colours.
    ItemViewUI::DestroyInstance();
    return 0;
}
