/*
 * Implements the functions that Lua scripts call through the "UIAPI" table. Arguments are located
 * by counting back from the end of the call, with the element a function acts on last, and are
 * type-checked before use; a call that does not fit does nothing or gives a neutral answer instead
 * of raising a Lua error here. The functions that add widgets share one path: TemplateArgs reads
 * the arguments, TemplateFor finds the template and settles the parent, and AtDesignSize wraps the
 * building so that scaling comes out right. State lives in the GUI manager, the template store,
 * the chat macro table and the widgets, not in this code.
 */
#include "ui/script_ui_api.h"

#include <cstdio>
#include <string>

#include "platform/win/web_page.h"
#include "ui/chat_macro_table.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_manager.h"
#include "ui/gui_multiline_edit.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_args.h"
#include "ui/script_game.h"
#include "ui/utf8_text.h"
#include "ui/widget_template.h"

namespace UI {

namespace {

using namespace script;

// The live element of the type at argument i of the last k; null otherwise.
template <class T>
T* TypedAt(lua_State* L, int k, int i, int32_t type) {
    // The type tag is compared before the cast because static_cast checks nothing itself: a button
    // given where a list box is wanted ends as null, so callers need only one null test for a
    // missing, unresolved or wrong element.
    IGUIElement* element = nullptr;
    if (!ElementAt(L, ArgIndex(L, k, i), &element) || !element || element->type != type) return nullptr;
    return static_cast<T*>(element);
}

// Takes either an id or a name. A lookup that finds nothing prints a line and gives the script no
// result, which it sees as nil; an argument of any other type gives no result without printing.
int GetElement(lua_State* L) {
    int key = ArgIndex(L, 1, 0);
    GUIManager* manager = Manager();
    IGUIElement* element = nullptr;
    if (IsNumber(L, key)) {
        int32_t id = IntegerAt(L, key);
        if (manager) element = manager->GetElementById(id, true);
        if (!element) std::printf("GetElement(%d) faild.\n", id);
    } else if (IsString(L, key)) {
        std::string name = StringAt(L, key);
        if (manager) element = manager->GetElementByName(name, true);
        if (!element) std::printf("GetElement(%s) faild.\n", name.c_str());
    }
    if (!element) return 0;
    PushElement(L, element);
    return 1;
}

int GetEvent(lua_State* L) {
    PushEvent(L);
    return 1;
}

int Message(lua_State*) { return 0; }

// Takes (flag, text, element). Without a help tip nothing happens; with one, arguments of the
// wrong types, no element or an empty text hide the tip, so a script can close it by passing an
// empty text.
int Helper(lua_State* L) {
    IScriptHelp* help = GetScriptGame().help;
    if (!help) return 0;
    int flag = ArgIndex(L, 3, 0);
    int text = ArgIndex(L, 3, 1);
    IGUIElement* element = nullptr;
    // The chain stops at the first failure, so the element is looked up only after the flag and
    // the text have passed; until then it stays null, which the next test relies on.
    bool typed = IsBoolean(L, flag) && IsString(L, text) && ElementAt(L, ArgIndex(L, 3, 2), &element);
    if (!typed || !element || StringAt(L, text).empty()) {
        help->SetVisible(false);
        return 0;
    }
    // A true flag keeps the text the tip already has and only lays it out again; the text argument
    // must still be a non-empty string to get this far. A false flag replaces the text. Either way
    // this comes before the tip is placed.
    if (lua_toboolean(L, flag))
        help->UpdateLayout();
    else
        help->SetText(Utf8ToWide(StringAt(L, text).c_str()));
    help->Place(element->GetAbsoluteRect());
    help->SetVisible(true);
    // For a text with a selected word the tip is placed a second time, at the word's rectangle,
    // which replaces the placement at the whole element.
    if (element->type == TypeText) {
        auto* textElement = static_cast<GUIText*>(element);
        if (!textElement->GetTextSelect().empty()) help->Place(textElement->GetSelectRect());
    }
    return 0;
}

int HyperLink(lua_State* L) {
    int address = ArgIndex(L, 1, 0);
    // Only http and https addresses, handed to the browser as one argument, never a shell.
    if (IsString(L, address)) platform::OpenWebPage(StringAt(L, address));
    return 0;
}

// Takes (key, value) and stores the pair only when both are strings. RunScript hands its text to
// the same table.
int ChatMacro(lua_State* L) {
    int key = ArgIndex(L, 2, 0);
    int value = ArgIndex(L, 2, 1);
    if (IsString(L, key) && IsString(L, value))
        ChatMacroTable::Instance().Set(StringAt(L, key), StringAt(L, value));
    return 0;
}

// The element at the last argument, unless it is the root, which scripts may not take apart.
IGUIElement* DetachableAt(lua_State* L) {
    IGUIElement* element = nullptr;
    if (!ElementAt(L, ArgIndex(L, 1, 0), &element) || !element || element->type == TypeUIManager)
        return nullptr;
    return element;
}

int Remove(lua_State* L) {
    if (IGUIElement* element = DetachableAt(L)) element->Remove();
    return 0;
}

// Remove runs first, while the element is certainly still alive; after Release it may be gone, so
// nothing here may touch it any more.
int Release(lua_State* L) {
    if (IGUIElement* element = DetachableAt(L)) {
        element->Remove();
        element->Release();
    }
    return 0;
}

// The template name and the parent element of AddText, AddButton and AddItem: (name, element)
// or (name). False when the arguments are neither.
bool TemplateArgs(lua_State* L, std::string& name, IGUIElement*& parent) {
    // Works back from the top of the stack. For ("title", window) the top is 2, so the name is
    // read at 1 and the parent at 2; for ("title") the top is 1 and the parent stays null. A
    // userdata after the name counts as the two-argument form even when ElementAt cannot resolve
    // it.
    int top = lua_gettop(L);
    parent = nullptr;
    if (top >= 2 && IsString(L, top - 1) && lua_type(L, top) == LUA_TUSERDATA) {
        name = StringAt(L, top - 1);
        ElementAt(L, top, &parent);
        return true;
    }
    if (top < 1 || !IsString(L, top)) return false;
    name = StringAt(L, top);
    return true;
}

// The named template; its "Parent", when it names one, replaces the given parent (and may
// leave none).
const WidgetTemplate* TemplateFor(const std::string& name, IGUIElement*& parent) {
    GUIManager* manager = Manager();
    const WidgetTemplate* record = InterfaceMgr::GetInstance()->GetTemplate(name);
    // Null is also the answer when there is no GUI manager. The callers stop on null, which is why
    // they and AtDesignSize can use Manager() afterwards without testing it.
    if (!record || !manager) return nullptr;
    if (!record->parentName.empty()) parent = manager->GetElementByName(record->parentName, true);
    // The root is the parent of every window already; building into it is building without one.
    if (parent && parent->type == TypeUIManager) parent = nullptr;
    return record;
}

// Runs make with the window the element goes into (the whole GUI without a parent) back at its
// design size, so that the element is built at the template's size and then scaled with its
// window.
template <class Make>
void AtDesignSize(IGUIElement* parent, Make make) {
    IGUIElement* scaled = parent ? parent->GetTopLevel() : Manager();
    // The scale is copied before anything changes, since the same factors are needed again to undo
    // the step. With a window at 1.5, the first call scales by 1 / 1.5, a widget 100 wide is built
    // as 100, and the last call brings the window back to 1.5 and the new widget to 150.
    GUIScale s = scaled->GetScale();
    // A zero on either axis would make a reciprocal below infinite, so both axes then fall back to
    // a default GUIScale.
    if (s.x == 0.0f || s.y == 0.0f) s = GUIScale{};
    scaled->Scale(1.0f / s.x, 1.0f / s.y);
    make();
    scaled->Scale(s.x, s.y);
}

// Turns an empty template field into the null that Create is given for "no file". The pointer
// borrows the string's own buffer, so the template record must outlive its use.
const char* OrNone(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// The shared body of AddText and AddButton, which differ only in the GUIManager member passed as
// `add`. Unusable arguments or an unknown template give the script no result; otherwise the new
// widget is returned.
template <class Widget>
int AddWidget(lua_State* L, Widget* (GUIManager::*add)(const GUIRect&, IGUIElement*, int32_t)) {
    std::string name;
    IGUIElement* parent = nullptr;
    if (!TemplateArgs(L, name, parent)) return 0;
    const WidgetTemplate* record = TemplateFor(name, parent);
    if (!record) return 0;
    Widget* widget = nullptr;
    AtDesignSize(parent, [&] {
        widget = (Manager()->*add)(record->rect, parent, record->id);
        widget->Create(OrNone(record->texture), record->GetFont(), record->fontColor);
        widget->textFormat = record->textFormat;
        widget->SetText(record->text.c_str());
    });
    // Done after AtDesignSize has restored the scale, so the parent refreshes its buffer with the
    // widget at its final size. A widget without a parent has nothing to refresh.
    if (parent) parent->UpdateRenderBuffer();
    PushElement(L, widget);
    return 1;
}

int AddText(lua_State* L) { return AddWidget<GUIText>(L, &GUIManager::AddText); }

int AddButton(lua_State* L) { return AddWidget<GUIButton>(L, &GUIManager::AddButton); }

// Takes the same arguments as the other adders, but the parent, given or named by the template,
// has to be a list box, because the row is made by the list and not by the manager.
int AddItem(lua_State* L) {
    std::string name;
    IGUIElement* list = nullptr;
    if (!TemplateArgs(L, name, list)) return 0;
    const WidgetTemplate* record = TemplateFor(name, list);
    if (!record) return 0;
    if (!list || list->type != TypeListBox) {
        // This answer is the text "nil", which counts as true in a Lua condition, whereas bad
        // arguments or an unknown template above give no result at all.
        lua_pushstring(L, "nil");
        return 1;
    }
    GUIListItem* row = nullptr;
    // The null parent makes AtDesignSize rescale the whole GUI rather than only the window that
    // holds the list, unlike in AddWidget.
    AtDesignSize(nullptr, [&] {
        row = static_cast<GUIListBox*>(list)->AddItem();
        row->Create(OrNone(record->texture), OrNone(record->maskTexture));
        row->SetHighlightPos(record->maskPos.x, record->maskPos.y);
    });
    PushElement(L, row);
    return 1;
}

// Takes (index, list). The index is passed on as given, without a range test here.
int RmoveItem(lua_State* L) {
    auto* list = TypedAt<GUIListBox>(L, 2, 1, TypeListBox);
    if (list && IsNumber(L, ArgIndex(L, 2, 0))) list->RemoveItem(IntegerAt(L, ArgIndex(L, 2, 0)));
    return 0;
}

int ClearItem(lua_State* L) {
    if (auto* list = TypedAt<GUIListBox>(L, 1, 0, TypeListBox)) list->Clear();
    return 0;
}

// Anything that is not a list box counts as 0 rather than giving no result, so a script can use
// the answer directly as a loop bound.
int GetListCount(lua_State* L) {
    auto* list = TypedAt<GUIListBox>(L, 1, 0, TypeListBox);
    lua_pushinteger(L, list ? list->GetItemCount() : 0);
    return 1;
}

// Takes (index, list). No result is given for a wrong argument or for an index at which the list
// has no row, so scripts must be ready for nil.
int GetListItem(lua_State* L) {
    auto* list = TypedAt<GUIListBox>(L, 2, 1, TypeListBox);
    if (!list || !IsNumber(L, ArgIndex(L, 2, 0))) return 0;
    GUIListItem* row = list->GetItem(IntegerAt(L, ArgIndex(L, 2, 0)));
    if (!row) return 0;
    PushElement(L, row);
    return 1;
}

int ActiveList(lua_State* L) {
    auto* list = TypedAt<GUIListBox>(L, 2, 1, TypeListBox);
    if (list && IsNumber(L, ArgIndex(L, 2, 0))) list->SetActive(IntegerAt(L, ArgIndex(L, 2, 0)));
    return 0;
}

// Gives no result for anything but a list box, so a script can tell a wrong element from any index
// the list reports.
int GetActiveList(lua_State* L) {
    auto* list = TypedAt<GUIListBox>(L, 1, 0, TypeListBox);
    if (!list) return 0;
    lua_pushinteger(L, list->GetActive());
    return 1;
}

int ActiveTab(lua_State* L) {
    auto* bar = TypedAt<GUITabBar>(L, 2, 1, TypeTabBar);
    if (bar && IsNumber(L, ArgIndex(L, 2, 0))) bar->SetActiveTab(IntegerAt(L, ArgIndex(L, 2, 0)));
    return 0;
}

int GetActiveTab(lua_State* L) {
    auto* bar = TypedAt<GUITabBar>(L, 1, 0, TypeTabBar);
    if (!bar) return 0;
    lua_pushinteger(L, bar->GetActiveTab());
    return 1;
}

// Takes (focus, element) and serves both kinds of edit box: the same argument is tried as a
// single-line box first and then as a multiline one. Any other element is left alone.
int SetEdit(lua_State* L) {
    int flag = ArgIndex(L, 2, 0);
    if (!IsBoolean(L, flag)) return 0;
    bool focus = lua_toboolean(L, flag) != 0;
    if (auto* edit = TypedAt<GUIEdit>(L, 2, 1, TypeEditBox))
        edit->SetFocus(focus);
    else if (auto* multiline = TypedAt<GUIMultilineEdit>(L, 2, 1, TypeMultilineEditBox))
        multiline->SetFocus(focus);
    return 0;
}

int SetChecked(lua_State* L) {
    auto* box = TypedAt<GUICheckBox>(L, 2, 1, TypeCheckBox);
    int flag = ArgIndex(L, 2, 0);
    if (box && IsBoolean(L, flag)) box->SetChecked(lua_toboolean(L, flag) != 0);
    return 0;
}

// An element that is not a check box gives no result; a Lua condition treats that nil like an
// unchecked box, but a comparison with false does not.
int IsChecked(lua_State* L) {
    auto* box = TypedAt<GUICheckBox>(L, 1, 0, TypeCheckBox);
    if (!box) return 0;
    lua_pushboolean(L, box->IsChecked());
    return 1;
}

int GetScrollPos(lua_State* L) {
    auto* bar = TypedAt<GUIScrollBar>(L, 1, 0, TypeScrollBar);
    if (!bar) return 0;
    lua_pushnumber(L, bar->GetScrollPos());
    return 1;
}

int SetScrollPos(lua_State* L) {
    auto* bar = TypedAt<GUIScrollBar>(L, 2, 1, TypeScrollBar);
    if (bar && IsNumber(L, ArgIndex(L, 2, 0))) bar->SetScrollPos(FloatAt(L, ArgIndex(L, 2, 0)));
    return 0;
}

// Any element other than a text answers an empty string, so the script can treat the result as a
// string in every case.
int GetTextSelect(lua_State* L) {
    auto* text = TypedAt<GUIText>(L, 1, 0, TypeText);
    if (!text) {
        lua_pushstring(L, "");
        return 1;
    }
    std::wstring word = text->GetTextSelect();
    // WideToUtf8 answers a shared buffer that the next conversion overwrites; lua_pushstring makes
    // Lua's own copy, so the script's string stays intact.
    lua_pushstring(L, WideToUtf8(word.c_str()));
    return 1;
}

// A group index as scripts give it; a negative one names no group.
TextSelectKey* SelectGroup(GUIText* text, int32_t index) {
    return index < 0 ? nullptr : text->GetTextSelectKey(static_cast<size_t>(index));
}

// Takes (group, word, text). A word for an existing group is appended to it, and a word that is
// already there is not looked for, so repeated calls add it again.
int SetTextSelectKey(lua_State* L) {
    auto* text = TypedAt<GUIText>(L, 3, 2, TypeText);
    int group = ArgIndex(L, 3, 0);
    int word = ArgIndex(L, 3, 1);
    if (!text || !IsNumber(L, group) || !IsString(L, word)) return 0;
    // Copied into a string of its own at once, because the buffer behind Utf8ToWide is shared.
    std::wstring wide = Utf8ToWide(StringAt(L, word).c_str());
    if (TextSelectKey* key = SelectGroup(text, IntegerAt(L, group))) {
        key->words.push_back(wide);
        return 0;
    }
    // A new group always takes the next free index, whatever index was asked for.
    TextSelectKey key;
    // A new group starts in opaque white until SetTextSelectColor changes it. With groups 0 and 1
    // present, asking for group 7 creates group 2, and later calls must use 2 to reach it.
    key.words.push_back(wide);
    key.colour.FromBytes(255, 255, 255, 255);
    text->AddTextSelectKey(key);
    return 0;
}

// Takes (group, name, text), where the name is that of a global Lua table with the fields r, g, b
// and a, not the colour itself.
int SetTextSelectColor(lua_State* L) {
    auto* text = TypedAt<GUIText>(L, 3, 2, TypeText);
    int group = ArgIndex(L, 3, 0);
    int name = ArgIndex(L, 3, 1);
    if (!text || !IsNumber(L, group) || !IsString(L, name)) return 0;
    int32_t index = IntegerAt(L, group);
    LuaSystem* lua = LuaSystem::Instance();
    lua->GetGlobal(StringAt(L, name).c_str());
    uint8_t channels[4];
    const char* fields[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        lua->GetTable(fields[i]);
        // The channels are meant to lie between 0 and 255; the cast keeps only the low eight bits,
        // so 256 would become 0.
        channels[i] = static_cast<uint8_t>(ToInteger(lua->GetNumber()));
    }
    lua->Pop();
    Color colour;
    colour.FromBytes(channels[0], channels[1], channels[2], channels[3]);
    if (TextSelectKey* key = SelectGroup(text, index)) {
        key->colour = colour;
        return 0;
    }
    // A colour for a group that does not exist creates one with no words yet; SetTextSelectKey can
    // fill it afterwards, using the index the group really got.
    TextSelectKey key;
    key.colour = colour;
    text->AddTextSelectKey(key);
    return 0;
}

int RunScript(lua_State* L) {
    int text = ArgIndex(L, 1, 0);
    if (IsString(L, text)) ChatMacroTable::Instance().Run(StringAt(L, text));
    return 0;
}

// The strings are the names scripts call, so changing one, odd spelling included, breaks the
// scripts that use it. The null pair at the end is what stops luaL_register.
const luaL_Reg kUIAPI[] = {
    {"GetElement", GetElement},
    {"GetEvent", GetEvent},
    {"Message", Message},
    {"Helper", Helper},
    {"HyperLink", HyperLink},
    {"ChatMacro", ChatMacro},
    {"Remove", Remove},
    {"Release", Release},
    {"AddText", AddText},
    {"AddButton", AddButton},
    {"AddItem", AddItem},
    {"RmoveItem", RmoveItem},
    {"ClearItem", ClearItem},
    {"GetListCount", GetListCount},
    {"GetListItem", GetListItem},
    {"ActiveList", ActiveList},
    {"GetActiveList", GetActiveList},
    {"ActiveTab", ActiveTab},
    {"GetActiveTab", GetActiveTab},
    {"SetEdit", SetEdit},
    {"SetChecked", SetChecked},
    {"IsChecked", IsChecked},
    {"GetScrollPos", GetScrollPos},
    {"SetScrollPos", SetScrollPos},
    {"GetTextSelect", GetTextSelect},
    {"SetTextSelectKey", SetTextSelectKey},
    {"SetTextSelectColor", SetTextSelectColor},
    {"RunScript", RunScript},
    {nullptr, nullptr},
};

}  // namespace

// luaL_register leaves the table on the stack; popping it returns the stack to the height the
// caller had.
void RegisterUIAPI(lua_State* L) {
    luaL_register(L, "UIAPI", kUIAPI);
    lua_pop(L, 1);
}

}  // namespace UI
