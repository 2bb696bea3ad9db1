// The item colours file: level prefixes and name colours, append stars and their colours.
#include <tinyxml.h>

#include <cstring>
#include <lua.hpp>

#include "platform/win/code_page.h"
#include "ui/lua_system.h"
#include "ui/xml_base.h"
#include "windows/items/item_view_ui.h"

namespace {

Color ItemColorWhite() {
    Color white;
    white.FromBytes(255, 255, 255, 255);
    return white;
}

// A component the script does not give stays white's, rather than whatever number the host read
// last for another colour.
uint8_t ItemColorByte(LuaSystem* lua, bool isTable, const char* field) {
    if (!isTable) return 255;
    lua_State* state = lua->GetState();
    lua_getfield(state, -1, field);
    const bool present = lua_type(state, -1) == LUA_TNUMBER;
    lua_pop(state, 1);
    lua->GetTable(field);
    if (!present) return 255;
    const double number = lua->GetNumber();
    if (!(number > -9.0e18 && number < 9.0e18)) return 255;
    return static_cast<uint8_t>(static_cast<int64_t>(number) & 0xFF);
}

// The colour of the script's global table of that name: its numbers r, g, b and a, each cut to
// its low 8 bits.
Color ItemColorFromScript(const char* name) {
    LuaSystem* lua = LuaSystem::Instance();
    if (!lua->GetState() || !name) return ItemColorWhite();
    lua->GetGlobal(name);
    const bool isTable = lua_istable(lua->GetState(), -1);
    const uint8_t r = ItemColorByte(lua, isTable, "r");
    const uint8_t g = ItemColorByte(lua, isTable, "g");
    const uint8_t b = ItemColorByte(lua, isTable, "b");
    const uint8_t a = ItemColorByte(lua, isTable, "a");
    lua->Pop();
    Color colour;
    colour.FromBytes(r, g, b, a);
    return colour;
}

// The file's text is in the system code page; the tables keep at most 127 characters, cut after
// conversion so that no double-byte character is split.
std::wstring ItemColorText(const char* value) {
    std::wstring text = platform::AnsiToWideText(value);
    if (text.size() > ItemViewUI::kMaxColorText) text.resize(ItemViewUI::kMaxColorText);
    return text;
}

}  // namespace

bool ItemViewUI::LoadItemColor(const std::string& path) {
    XMLBase file;
    if (!file.Load(path.c_str())) return false;
    TiXmlElement* root = file.RootElement();
    if (!root || std::strcmp(root->Value(), "ItemColor") != 0) return false;
    TiXmlElement* equip = root->FirstChildElement();
    if (!equip || std::strcmp(equip->Value(), "Equip") != 0) return false;

    // A level or text an entry leaves out is the one of the entry read before it.
    BaseColorEntry base;
    AppendColorEntry append;
    for (TiXmlElement* group = equip->FirstChildElement(); group; group = group->NextSiblingElement()) {
        const bool isBase = std::strcmp(group->Value(), "Base") == 0;
        const bool isAppend = std::strcmp(group->Value(), "Append") == 0;
        if (!isBase && !isAppend) continue;
        for (TiXmlElement* entry = group->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            if (isBase) {
                base.BaseColor = ItemColorWhite();
                for (TiXmlAttribute* a = entry->FirstAttribute(); a; a = a->Next()) {
                    if (std::strcmp(a->Name(), "BaseLv") == 0) base.BaseLv = a->IntValue();
                    if (std::strcmp(a->Name(), "BaseName") == 0) base.BaseName = ItemColorText(a->Value());
                    if (std::strcmp(a->Name(), "BaseColor") == 0)
                        base.BaseColor = ItemColorFromScript(a->Value());
                }
                GameItemColors().base[base.BaseLv] = base;
            } else {
                append.AppendColor = ItemColorWhite();
                append.AppAttributeColor = ItemColorWhite();
                for (TiXmlAttribute* a = entry->FirstAttribute(); a; a = a->Next()) {
                    if (std::strcmp(a->Name(), "AppendLv") == 0) append.AppendLv = a->IntValue();
                    if (std::strcmp(a->Name(), "AppendStar") == 0)
                        append.AppendStar = ItemColorText(a->Value());
                    if (std::strcmp(a->Name(), "AppendColor") == 0)
                        append.AppendColor = ItemColorFromScript(a->Value());
                    if (std::strcmp(a->Name(), "AppAttributeColor") == 0)
                        append.AppAttributeColor = ItemColorFromScript(a->Value());
                }
                GameItemColors().append[append.AppendLv] = append;
            }
        }
    }
    return true;
}

ItemViewUI::~ItemViewUI() { GameItemColors().Clear(); }

const BaseColorEntry* ItemViewUI::GetBaseColor(int32_t level) const { return GameItemColors().Base(level); }

const AppendColorEntry* ItemViewUI::GetAppendColor(int32_t level) const {
    return GameItemColors().Append(level);
}
