/*
 * Turns attribute text and Lua globals into typed layout values. Whole numbers, flags, rectangles
 * and points all go through ReadLayoutInt, so its tolerance for bad text and its limits hold for
 * them too. The colour, font and script text readers push one global with LuaSystem::GetGlobal,
 * copy what they need and end with one Pop. Colours and fonts take their fields one by one from
 * LuaSystem's shared slots, so each value must be read before the next GetTable.
 */
#include "ui/layout_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "ui/lua_system.h"
#include "ui/utf8_text.h"

namespace {

// Screen coordinates far beyond any screen would overflow the pixel arithmetic of the widgets.
constexpr int32_t kMaxCoordinate = 32767;

// Reads the coordinates of a comma-separated list into out, from the left; the slots without a
// number keep 0.
template <size_t N>
void ReadIntList(const char* value, int32_t (&out)[N]) {
    for (size_t i = 0; i < N; ++i) out[i] = 0;
    if (!value) return;
    const char* p = value;
    for (size_t i = 0; i < N; ++i) {
        // ReadLayoutInt stops at the comma but does not move p, so the loop below walks to it. An
        // empty slot has no digits and gives 0: "10,,40000" fills 10, 0, 32767.
        out[i] = std::clamp(ReadLayoutInt(p), -kMaxCoordinate, kMaxCoordinate);
        while (*p && *p != ',') ++p;
        if (!*p) return;
        ++p;
    }
}

// Lua numbers truncated toward zero; values no integer holds read 0.
int64_t Truncate(double number) {
    // Written as a negated range test so that NaN, which fails both comparisons, also lands here;
    // casting such a value to an integer would be undefined.
    if (!(number > -9.0e18 && number < 9.0e18)) return 0;
    return static_cast<int64_t>(number);
}

int32_t TruncateInt(double number) {
    int64_t whole = Truncate(number);
    if (whole > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (whole < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

uint8_t ColourByte(LuaSystem* lua, const char* field) {
    lua->GetTable(field);
    // Keeps the low eight bits: 256 reads 0 and -1 reads 255.
    return static_cast<uint8_t>(Truncate(lua->GetNumber()) & 0xFF);
}

}  // namespace

int32_t ReadLayoutInt(const char* value) {
    if (!value) return 0;
    // strtoll itself stops at its 64-bit limits on overflow, so the two tests below also catch
    // longer numbers.
    long long number = std::strtoll(value, nullptr, 10);
    if (number > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (number < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

bool ReadLayoutFlag(const char* value) { return ReadLayoutInt(value) == 1; }

float ReadLayoutFloat(const char* value) {
    if (!value) return 0.0f;
    double number = std::strtod(value, nullptr);
    // A float keeps no larger magnitude; an infinity or NaN would poison every rectangle.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return 0.0f;
    return static_cast<float>(number);
}

UI::GUIRect ReadLayoutRect(const char* value) {
    int32_t n[4];
    ReadIntList(value, n);
    // The members are filled as top, bottom, left, right: "10,20,110,70" becomes {20, 70, 10,
    // 110}.
    return UI::GUIRect{static_cast<float>(n[1]), static_cast<float>(n[3]), static_cast<float>(n[0]),
                       static_cast<float>(n[2])};
}

TemplatePoint ReadLayoutPoint(const char* value) {
    int32_t n[2];
    ReadIntList(value, n);
    return TemplatePoint{static_cast<float>(n[0]), static_cast<float>(n[1])};
}

std::wstring ReadLayoutText(const char* value) {
    std::wstring raw = Utf8ToWide(value);
    std::wstring text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // Two backslashes before an n give one backslash and a line feed, since the first is
        // copied alone and the second pairs with the n.
        if (raw[i] == L'\\' && i + 1 < raw.size() && (raw[i + 1] == L'n' || raw[i + 1] == L't')) {
            text.push_back(raw[i + 1] == L'n' ? L'\n' : L'\t');
            ++i;
        } else {
            text.push_back(raw[i]);
        }
    }
    return text;
}

Color ReadLayoutColor(const char* globalName) {
    LuaSystem* lua = LuaSystem::Instance();
    lua->GetGlobal(globalName);
    uint8_t r = ColourByte(lua, "r");
    uint8_t g = ColourByte(lua, "g");
    uint8_t b = ColourByte(lua, "b");
    uint8_t a = ColourByte(lua, "a");
    lua->Pop();
    Color colour;
    colour.FromBytes(r, g, b, a);
    return colour;
}

TemplateFont ReadLayoutFont(const char* globalName) {
    LuaSystem* lua = LuaSystem::Instance();
    lua->GetGlobal(globalName);
    TemplateFont font;
    lua->GetTable("name");
    font.name = lua->GetString();
    lua->GetTable("size");
    font.size = TruncateInt(lua->GetNumber());
    lua->GetTable("path");
    font.path = lua->GetString();
    lua->GetTable("flag");
    font.flag = TruncateInt(lua->GetNumber());
    lua->Pop();
    return font;
}

bool ReadLayoutScriptText(const char* globalName, std::wstring& text) {
    LuaSystem* lua = LuaSystem::Instance();
    if (!lua->GetState()) return false;
    lua->GetGlobal(globalName);
    bool found = lua->IsString(-1);
    // Converted before the Pop, because the characters belong to Lua and may be collected once the
    // value leaves the stack.
    if (found) text = Utf8ToWide(lua->ToString(-1));
    lua->Pop();
    return found;
}
