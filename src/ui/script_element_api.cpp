/*
 * Binds GUI elements and input events to Lua. Each element function has one body, written against
 * ElementCall, which AsMethod runs on the handle a script calls it on and AsThis on the manager's
 * event element. A body first calls Take with its argument count; that call finds the element and
 * fixes where Arg points, so Element and Arg mean nothing before it. Then it checks argument types
 * and the element, and returns how many results it pushed. Setters ignore arguments of the wrong
 * type. The event accessors work apart from this, on a pointer held in their own userdata.
 */
#include "ui/script_element_api.h"

#include <cstdio>
#include <cwchar>
#include <string>

#include "ui/element_type_names.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"
#include "ui/gui_overlay.h"
#include "ui/script_args.h"
#include "ui/utf8_text.h"

namespace UI {

namespace {

using namespace script;

// Where an element function finds its element and its arguments: after the handle a method is
// called on, or, for "this", the manager's event element with the arguments alone.
class ElementCall {
public:
    // The stack height is read here, before a body pushes anything, so the positions worked out
    // from it stay right while results are added.
    ElementCall(lua_State* state, bool isThis) : L(state), isThis_(isThis), top_(lua_gettop(state)) {}

    // For a function of k arguments after the element; false when fewer were passed.
    bool Take(int k) {
        // Arguments are counted back from the top of the stack, so extra values below them do no
        // harm. The element may still come out null with a true answer, when there is no manager
        // or no event element; each body has to test it.
        if (isThis_) {
            if (top_ < k) return false;
            GUIManager* manager = Manager();
            element_ = manager ? manager->GetEventElement() : nullptr;
        } else {
            // The handle sits just below the arguments. With k = 2 and a height of 3 it is at 1,
            // and the arguments are at 2 and 3.
            if (top_ < k + 1) return false;
            element_ = SelfElement(L, top_ - k);
        }
        // With k = 0 this points one past the top, so Arg must not be used after Take(0).
        base_ = top_ - k + 1;
        return true;
    }
    int Arg(int i) const { return base_ + i; }
    IGUIElement* Element() const { return element_; }
    bool IsThis() const { return isThis_; }
    // Uses the height from the start of the call, not the present one. Its return value is the
    // result count for Lua.
    int AnswerSelf() const { return AnswerLast(L, top_); }

    lua_State* L;

private:
    bool isThis_;
    int top_;
    // Set by Take only when it answers true.
    int base_ = 0;
    IGUIElement* element_ = nullptr;
};

// Pushes four numbers with alpha first, then red, green and blue. A null color reads as opaque
// white, 255 four times, so a script can always unpack four values.
int PushColor(lua_State* L, const Color* color) {
    lua_pushinteger(L, color ? color->a : 255);
    lua_pushinteger(L, color ? color->r : 255);
    lua_pushinteger(L, color ? color->g : 255);
    lua_pushinteger(L, color ? color->b : 255);
    return 4;
}

// Calls Take(4) itself, so a caller must not call it first, and may use Element afterwards. All
// four values are checked before the color is written; on false it is left as it was.
bool ReadColor(ElementCall& c, Color& color) {
    if (!c.Take(4)) return false;
    for (int i = 0; i < 4; ++i)
        if (!IsNumber(c.L, c.Arg(i))) return false;
    color.FromBytes(ChannelAt(c.L, c.Arg(0)), ChannelAt(c.L, c.Arg(1)), ChannelAt(c.L, c.Arg(2)),
                    ChannelAt(c.L, c.Arg(3)));
    return true;
}

// Takes a copy, so an element's own color can be passed in without being changed behind its
// setter. The alpha is held twice, as a byte and as a fraction, and both must agree: 51 gives 0.2.
Color WithAlpha(Color color, uint8_t alpha) {
    color.a = alpha;
    color.fa = alpha / 255.0f;
    return color;
}

// Has two forms, told apart by the last value passed. A number there means the event number came
// alone, and null is bound in place of a handler; otherwise an event number and a handler string
// are expected. The choice is made before Take because the two forms need different counts.
int RegisterEvent(ElementCall& c) {
    int top = lua_gettop(c.L);
    if (top >= 1 && IsNumber(c.L, top)) {
        if (!c.Take(1)) return 0;
        if (c.Element()) c.Element()->BindScriptEvent(IntegerAt(c.L, c.Arg(0)), nullptr);
        return 0;
    }
    if (!c.Take(2) || !IsNumber(c.L, c.Arg(0)) || !IsString(c.L, c.Arg(1))) return 0;
    if (c.Element()) c.Element()->BindScriptEvent(IntegerAt(c.L, c.Arg(0)), StringAt(c.L, c.Arg(1)).c_str());
    return 0;
}

int UpdateRenderBuffer(ElementCall& c) {
    if (c.Take(0) && c.Element()) c.Element()->UpdateRenderBuffer();
    return 0;
}

// Goes through the manager, not the element, so it needs both of them.
int Top(ElementCall& c) {
    if (c.Take(0) && c.Element() && Manager()) Manager()->BringToTop(c.Element());
    return 0;
}

// Reads the element's own flag; the parents are not asked.
int IsVisible(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) return c.AnswerSelf();
    lua_pushboolean(c.L, c.Element()->visible);
    return 1;
}

int IsEnable(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) return c.AnswerSelf();
    lua_pushboolean(c.L, c.Element()->IsEnable());
    return 1;
}

// The type is tested first because lua_toboolean takes any value but nil and false as true, even
// the number 0.
int Visible(ElementCall& c) {
    if (c.Take(1) && IsBoolean(c.L, c.Arg(0)) && c.Element())
        c.Element()->SetVisible(lua_toboolean(c.L, c.Arg(0)) != 0);
    return 0;
}

int Enable(ElementCall& c) {
    if (c.Take(1) && IsBoolean(c.L, c.Arg(0)) && c.Element())
        c.Element()->SetEnable(lua_toboolean(c.L, c.Arg(0)) != 0);
    return 0;
}

// Replaces the image, or removes it: an empty path skips loading and hands the element a null
// texture, as does a missing manager.
int SetTexture(ElementCall& c) {
    if (!c.Take(1) || !IsString(c.L, c.Arg(0)) || !c.Element()) return 0;
    std::string path = StringAt(c.L, c.Arg(0));
    GUITexture* texture = nullptr;
    if (!path.empty() && Manager()) texture = Manager()->LoadTexture(path.c_str(), nullptr);
    // The render buffer is updated after the texture is set, so that it is built with the new one.
    c.Element()->SetTexture(texture);
    c.Element()->UpdateRenderBuffer();
    return 0;
}

int SetTexturePos(ElementCall& c) {
    if (c.Take(2) && IsNumber(c.L, c.Arg(0)) && IsNumber(c.L, c.Arg(1)) && c.Element())
        c.Element()->SetTexturePos(FloatAt(c.L, c.Arg(0)), FloatAt(c.L, c.Arg(1)));
    return 0;
}

int SetImageColor(ElementCall& c) {
    Color color;
    if (ReadColor(c, color) && c.Element()) c.Element()->SetImageColor(color);
    return 0;
}

int SetFontColor(ElementCall& c) {
    Color color;
    if (ReadColor(c, color) && c.Element()) c.Element()->SetFontColor(color);
    return 0;
}

// Still answers four values without an element, through PushColor's default.
int GetImageColor(ElementCall& c) {
    if (!c.Take(0)) return 0;
    return PushColor(c.L, c.Element() ? &c.Element()->imageColor : nullptr);
}

int GetFontColor(ElementCall& c) {
    if (!c.Take(0)) return 0;
    return PushColor(c.L, c.Element() ? &c.Element()->fontColor : nullptr);
}

// Changes the alpha alone and keeps red, green and blue as they are. The result goes back through
// SetFontColor instead of being written to the field, so the element's setter sees the change.
int SetFontAlpha(ElementCall& c) {
    if (c.Take(1) && IsNumber(c.L, c.Arg(0)) && c.Element())
        c.Element()->SetFontColor(WithAlpha(c.Element()->fontColor, ChannelAt(c.L, c.Arg(0))));
    return 0;
}

// The call is passed on before Take, since SetFontAlpha makes its own.
int SetImageAlpha(ElementCall& c) {
    // In "this" both alpha setters are the font's: handlers fade their element's text.
    if (c.IsThis()) return SetFontAlpha(c);
    if (c.Take(1) && IsNumber(c.L, c.Arg(0)) && c.Element())
        c.Element()->SetImageColor(WithAlpha(c.Element()->imageColor, ChannelAt(c.L, c.Arg(0))));
    return 0;
}

// Reads the image color in both bindings, unlike SetImageAlpha, which turns to the font in "this".
// Without an element the answer is 255, fully opaque.
int GetImageAlpha(ElementCall& c) {
    if (!c.Take(0)) return 0;
    lua_pushinteger(c.L, c.Element() ? c.Element()->imageColor.a : 255);
    return 1;
}

int GetFontAlpha(ElementCall& c) {
    if (!c.Take(0)) return 0;
    lua_pushinteger(c.L, c.Element() ? c.Element()->fontColor.a : 255);
    return 1;
}

// Shows a whole number as decimal text, so -5 becomes "-5"; Number reads it back.
int SetNumber(ElementCall& c) {
    if (c.Take(1) && IsNumber(c.L, c.Arg(0)) && c.Element())
        c.Element()->SetText(std::to_wstring(IntegerAt(c.L, c.Arg(0))).c_str());
    return 0;
}

int SetText(ElementCall& c) {
    if (c.Take(1) && IsString(c.L, c.Arg(0)) && c.Element())
        c.Element()->SetText(Utf8ToWide(StringAt(c.L, c.Arg(0)).c_str()));
    return 0;
}

int GetText(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) {
        // This is the four-character string "nil" in quotes, not Lua's nil, so a script has to
        // compare the answer with that text.
        lua_pushstring(c.L, "nil");
        return 1;
    }
    std::wstring text = c.Element()->GetText();
    // Lua makes its own copy of the string, so the converted text need not outlive this call.
    lua_pushstring(c.L, WideToUtf8(text.c_str()));
    return 1;
}

// Measures the text with the element's own font, so the answer changes with either. No element
// gives 0, while an element without a font takes the AnswerSelf way. It is bound as a method only
// and is not in "this".
int GetTextWidth(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) {
        lua_pushinteger(c.L, 0);
        return 1;
    }
    if (!c.Element()->font) return c.AnswerSelf();
    std::wstring text = c.Element()->GetText();
    lua_pushinteger(c.L, c.Element()->font->GetTextWidth(text.c_str()));
    return 1;
}

int SetPosition(ElementCall& c) {
    if (c.Take(2) && IsNumber(c.L, c.Arg(0)) && IsNumber(c.L, c.Arg(1)) && c.Element())
        c.Element()->SetPosition(FloatAt(c.L, c.Arg(0)), FloatAt(c.L, c.Arg(1)));
    return 0;
}

// Answers left and top as two results, taken from the relative rectangle; GetWidth and GetHeight
// use the absolute one.
int GetPosition(ElementCall& c) {
    if (!c.Take(0)) return 0;
    GUIRect rect = c.Element() ? c.Element()->GetRelativeRect() : GUIRect{};
    lua_pushnumber(c.L, rect.left);
    lua_pushnumber(c.L, rect.top);
    return 2;
}

// A difference of two edges, so the element's place on the screen drops out: top 100 and bottom
// 130 give 30.
int GetHeight(ElementCall& c) {
    if (!c.Take(0)) return 0;
    GUIRect rect = c.Element() ? c.Element()->GetAbsoluteRect() : GUIRect{};
    lua_pushnumber(c.L, rect.bottom - rect.top);
    return 1;
}

int GetWidth(ElementCall& c) {
    if (!c.Take(0)) return 0;
    GUIRect rect = c.Element() ? c.Element()->GetAbsoluteRect() : GUIRect{};
    lua_pushnumber(c.L, rect.right - rect.left);
    return 1;
}

int GetParent(ElementCall& c) {
    if (!c.Take(0) || !c.Element()) return 0;
    // An element without a parent is reported on the console and gives no result, which a script
    // reads as nil. A missing element gives the same answer without a message.
    if (!c.Element()->parent) {
        std::fputs(c.IsThis() ? "GetParent() faild.\n" : "GetParent() faild.\n ", stdout);
        return 0;
    }
    PushElement(c.L, c.Element()->parent);
    return 1;
}

// Finds a child by index when given a number and by name when given a string. A failed search
// prints what was looked for and gives no result; an argument that is neither ends without a
// message.
int GetChild(ElementCall& c) {
    if (!c.Take(1) || !c.Element()) return 0;
    const char* tail = c.IsThis() ? "" : " ";
    IGUIElement* child = nullptr;
    if (IsNumber(c.L, c.Arg(0))) {
        int32_t index = IntegerAt(c.L, c.Arg(0));
        // A negative index must be stopped before the cast, since -1 would turn into the largest
        // size_t. The child then stays null and the search is reported as failed.
        if (index >= 0) child = c.Element()->GetChild(static_cast<size_t>(index));
        if (!child) std::printf("GetChild(%d) faild.\n%s", index, tail);
    } else if (IsString(c.L, c.Arg(0))) {
        std::string name = StringAt(c.L, c.Arg(0));
        child = c.Element()->FindChildByName(name);
        if (!child) std::printf("GetChild(%s) faild.\n%s", name.c_str(), tail);
    }
    if (!child) return 0;
    PushElement(c.L, child);
    return 1;
}

int GetType(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) return c.AnswerSelf();
    int32_t type = c.Element()->type;
    // Valid types run from 0 to kElementTypeNameCount - 1. Anything outside uses the name of
    // TypeNull, so the table is never read past its ends.
    lua_pushstring(c.L, ElementTypeNames[type >= 0 && type < kElementTypeNameCount ? type : TypeNull]);
    return 1;
}

int Auto(ElementCall& c) {
    if (c.Take(0) && c.Element()) c.Element()->Auto();
    return 0;
}

// The C library's wide atoi: leading blanks, a sign, digits up to the first other character.
int32_t WideToInteger(const std::wstring& text) {
    // "12abc" gives 12, and text without leading digits gives 0. wcstol stops at the limits of
    // long, which is 32 bits wide on some platforms and 64 on others; the two tests below make the
    // result the same on both, so "3000000000" gives 2147483647.
    long value = std::wcstol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Reads the element's text as a number. For "12.5" the function in "this" answers 12.5 and the
// method 12; text that does not start with a number gives 0 in both.
int Number(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) return c.AnswerSelf();
    std::wstring text = c.Element()->GetText();
    // "this" reads a fraction too; the method reads an integer.
    if (c.IsThis())
        lua_pushnumber(c.L, std::wcstod(text.c_str(), nullptr));
    else
        lua_pushinteger(c.L, WideToInteger(text));
    return 1;
}

int Id(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) return c.AnswerSelf();
    lua_pushinteger(c.L, c.Element()->GetID());
    return 1;
}

int Name(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) return c.AnswerSelf();
    lua_pushstring(c.L, c.Element()->GetName().c_str());
    return 1;
}

// Turns the event element into a handle that a script can keep and call the element methods on.
// Only "this" has it, as a method's caller already holds the handle. PushElement is called here
// even for a null element, unlike in GetParent and GetChild.
int Instance(ElementCall& c) {
    if (!c.Take(0)) return 0;
    PushElement(c.L, c.Element());
    return 1;
}

int OnScale(ElementCall& c) {
    if (c.Take(2) && IsNumber(c.L, c.Arg(0)) && IsNumber(c.L, c.Arg(1)) && c.Element())
        c.Element()->OnScale(FloatAt(c.L, c.Arg(0)), FloatAt(c.L, c.Arg(1)));
    return 0;
}

// The angle is kept by the image overlay, not by the element. Without an overlay the call has no
// effect, and GetImageRotation goes on answering 0.
int SetImageRotation(ElementCall& c) {
    if (c.Take(1) && IsNumber(c.L, c.Arg(0)) && c.Element() && c.Element()->imageOverlay)
        c.Element()->imageOverlay->SetRotation(FloatAt(c.L, c.Arg(0)));
    return 0;
}

int GetImageRotation(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) return c.AnswerSelf();
    GUIOverlay* overlay = c.Element()->imageOverlay;
    lua_pushnumber(c.L, overlay ? overlay->GetRotation() : 0.0f);
    return 1;
}

// The centre is given in whole units, while the angle is a fraction.
int SetImageRotCenter(ElementCall& c) {
    if (c.Take(2) && IsNumber(c.L, c.Arg(0)) && IsNumber(c.L, c.Arg(1)) && c.Element() &&
        c.Element()->imageOverlay)
        c.Element()->imageOverlay->SetRotationCentre(IntegerAt(c.L, c.Arg(0)), IntegerAt(c.L, c.Arg(1)));
    return 0;
}

// The angle is set on the font object the element points to, so any other element pointing to the
// same font is turned with it.
int SetFontRotation(ElementCall& c) {
    if (c.Take(1) && IsNumber(c.L, c.Arg(0)) && c.Element() && c.Element()->font)
        c.Element()->font->SetRotation(FloatAt(c.L, c.Arg(0)));
    return 0;
}

// An element without a font reads 0, the same as one whose font is not turned.
int GetFontRotation(ElementCall& c) {
    if (!c.Take(0)) return 0;
    if (!c.Element()) return c.AnswerSelf();
    GUIFont* font = c.Element()->font;
    lua_pushnumber(c.L, font ? font->GetRotation() : 0.0f);
    return 1;
}

int SetFontRotCenter(ElementCall& c) {
    if (c.Take(2) && IsNumber(c.L, c.Arg(0)) && IsNumber(c.L, c.Arg(1)) && c.Element() && c.Element()->font)
        c.Element()->font->SetRotationCentre(IntegerAt(c.L, c.Arg(0)), IntegerAt(c.L, c.Arg(1)));
    return 0;
}

// The body is a template argument, so each use makes a separate plain function with the signature
// Lua wants, and no upvalue is needed to carry the body.
template <int (*Body)(ElementCall&)>
int AsMethod(lua_State* L) {
    ElementCall call(L, false);
    return Body(call);
}

// Runs the same body as AsMethod, but the element comes from the manager and the stack needs to
// hold the arguments alone.
template <int (*Body)(ElementCall&)>
int AsThis(lua_State* L) {
    ElementCall call(L, true);
    return Body(call);
}

// The names here are what scripts call, and the null pair must stay last because it ends the list.
// A new function usually needs a line in both tables.
const luaL_Reg kElementMethods[] = {
    {"RegisterEvent", AsMethod<RegisterEvent>},
    {"UpdateRenderBuffer", AsMethod<UpdateRenderBuffer>},
    {"Top", AsMethod<Top>},
    {"IsVisible", AsMethod<IsVisible>},
    {"IsEnable", AsMethod<IsEnable>},
    {"Visible", AsMethod<Visible>},
    {"Enable", AsMethod<Enable>},
    {"SetTexture", AsMethod<SetTexture>},
    {"SetTexturePos", AsMethod<SetTexturePos>},
    {"SetImageColor", AsMethod<SetImageColor>},
    {"SetFontColor", AsMethod<SetFontColor>},
    {"GetImageColor", AsMethod<GetImageColor>},
    {"GetFontColor", AsMethod<GetFontColor>},
    {"SetImageAlpha", AsMethod<SetImageAlpha>},
    {"SetFontAlpha", AsMethod<SetFontAlpha>},
    {"GetImageAlpha", AsMethod<GetImageAlpha>},
    {"GetFontAlpha", AsMethod<GetFontAlpha>},
    {"SetNumber", AsMethod<SetNumber>},
    {"SetText", AsMethod<SetText>},
    {"GetText", AsMethod<GetText>},
    {"GetTextWidth", AsMethod<GetTextWidth>},
    {"SetPosition", AsMethod<SetPosition>},
    {"GetPosition", AsMethod<GetPosition>},
    {"GetHeight", AsMethod<GetHeight>},
    {"GetWidth", AsMethod<GetWidth>},
    {"GetParent", AsMethod<GetParent>},
    {"GetChild", AsMethod<GetChild>},
    {"GetType", AsMethod<GetType>},
    {"Auto", AsMethod<Auto>},
    {"Number", AsMethod<Number>},
    {"ID", AsMethod<Id>},
    {"Name", AsMethod<Name>},
    {"OnScale", AsMethod<OnScale>},
    {"SetImageRotation", AsMethod<SetImageRotation>},
    {"GetImageRotation", AsMethod<GetImageRotation>},
    {"SetImageRotCenter", AsMethod<SetImageRotCenter>},
    {"SetFontRotation", AsMethod<SetFontRotation>},
    {"GetFontRotation", AsMethod<GetFontRotation>},
    {"SetFontRotCenter", AsMethod<SetFontRotCenter>},
    {nullptr, nullptr},
};

// Matches the method table except that GetTextWidth is absent and Instance is added. Since
// arguments are counted from the top, a call written with a colon works as well: the table it
// passes lies below them.
const luaL_Reg kThisFunctions[] = {
    {"RegisterEvent", AsThis<RegisterEvent>},
    {"UpdateRenderBuffer", AsThis<UpdateRenderBuffer>},
    {"Top", AsThis<Top>},
    {"IsVisible", AsThis<IsVisible>},
    {"IsEnable", AsThis<IsEnable>},
    {"Visible", AsThis<Visible>},
    {"Enable", AsThis<Enable>},
    {"SetTexture", AsThis<SetTexture>},
    {"SetTexturePos", AsThis<SetTexturePos>},
    {"SetImageColor", AsThis<SetImageColor>},
    {"SetFontColor", AsThis<SetFontColor>},
    {"GetImageColor", AsThis<GetImageColor>},
    {"GetFontColor", AsThis<GetFontColor>},
    {"SetImageAlpha", AsThis<SetImageAlpha>},
    {"SetFontAlpha", AsThis<SetFontAlpha>},
    {"GetImageAlpha", AsThis<GetImageAlpha>},
    {"GetFontAlpha", AsThis<GetFontAlpha>},
    {"SetNumber", AsThis<SetNumber>},
    {"SetText", AsThis<SetText>},
    {"GetText", AsThis<GetText>},
    {"SetPosition", AsThis<SetPosition>},
    {"GetPosition", AsThis<GetPosition>},
    {"GetHeight", AsThis<GetHeight>},
    {"GetWidth", AsThis<GetWidth>},
    {"GetParent", AsThis<GetParent>},
    {"GetChild", AsThis<GetChild>},
    {"GetType", AsThis<GetType>},
    {"Auto", AsThis<Auto>},
    {"Number", AsThis<Number>},
    {"Name", AsThis<Name>},
    {"ID", AsThis<Id>},
    {"Instance", AsThis<Instance>},
    {"OnScale", AsThis<OnScale>},
    {"SetImageRotation", AsThis<SetImageRotation>},
    {"GetImageRotation", AsThis<GetImageRotation>},
    {"SetImageRotCenter", AsThis<SetImageRotCenter>},
    {"SetFontRotation", AsThis<SetFontRotation>},
    {"GetFontRotation", AsThis<GetFontRotation>},
    {"SetFontRotCenter", AsThis<SetFontRotCenter>},
    {nullptr, nullptr},
};

// The event record an accessor is called on; null when nothing was passed.
const GUIEvent* EventSelf(lua_State* L) {
    // The handle is taken from the top of the stack, so an accessor must not be given further
    // arguments.
    int top = lua_gettop(L);
    if (top < 1) return nullptr;
    // The userdata holds a pointer to the event, not the event itself, hence the double
    // indirection. luaL_checkudata raises a Lua error for any other kind of value and does not
    // return then.
    return *static_cast<GUIEvent**>(luaL_checkudata(L, top, kEventMeta));
}

// Runs read on the event and reports one result, so read must push exactly one value. A null event
// gives no result.
template <class Read>
int Accessor(lua_State* L, Read read) {
    const GUIEvent* event = EventSelf(L);
    if (!event) return 0;
    read(L, *event);
    return 1;
}

int EventGetType(lua_State* L) {
    return Accessor(L, [](lua_State* s, const GUIEvent& e) { lua_pushinteger(s, e.scriptEvent); });
}
int EventMouseWheel(lua_State* L) {
    return Accessor(L, [](lua_State* s, const GUIEvent& e) { lua_pushinteger(s, e.wheel); });
}
int EventMouseX(lua_State* L) {
    return Accessor(L, [](lua_State* s, const GUIEvent& e) { lua_pushinteger(s, e.mouseX); });
}
int EventMouseY(lua_State* L) {
    return Accessor(L, [](lua_State* s, const GUIEvent& e) { lua_pushinteger(s, e.mouseY); });
}
// Answers the event's keyCode as a number, not as a one-character string.
int EventChar(lua_State* L) {
    return Accessor(L, [](lua_State* s, const GUIEvent& e) { lua_pushinteger(s, e.keyCode); });
}
int EventAlt(lua_State* L) {
    // The flag is turned into a real boolean because Lua takes the number 0 as true. Ctrl and
    // Shift do the same.
    return Accessor(L, [](lua_State* s, const GUIEvent& e) { lua_pushboolean(s, e.alt != 0); });
}
int EventCtrl(lua_State* L) {
    return Accessor(L, [](lua_State* s, const GUIEvent& e) { lua_pushboolean(s, e.ctrl != 0); });
}
int EventShift(lua_State* L) {
    return Accessor(L, [](lua_State* s, const GUIEvent& e) { lua_pushboolean(s, e.shift != 0); });
}

// Each entry takes the event handle alone. The null pair ends the list.
const luaL_Reg kEventAccessors[] = {
    {"GetType", EventGetType}, {"MouseWheel", EventMouseWheel},
    {"MouseX", EventMouseX},   {"MouseY", EventMouseY},
    {"Char", EventChar},       {"Alt", EventAlt},
    {"Ctrl", EventCtrl},       {"Shift", EventShift},
    {nullptr, nullptr},
};

}  // namespace

void RegisterElementMethods(lua_State* L) { RegisterMetatable(L, kElementMeta, kElementMethods); }

// Uses the same metatable name that EventSelf checks, so the two must change together.
void RegisterEventAccessors(lua_State* L) { RegisterMetatable(L, kEventMeta, kEventAccessors); }

void RegisterThisScriptAPI(lua_State* L) {
    // luaL_register creates the global table and leaves it on the stack; the pop puts the height
    // back to what the caller had.
    luaL_register(L, "this", kThisFunctions);
    lua_pop(L, 1);
}

}  // namespace UI
