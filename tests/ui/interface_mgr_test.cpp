/*
 * Tests the loader that turns XML files into templates, widgets and skins, from single attribute
 * values up to whole interface folders. Load writes a file and runs LoadUI on it, and Read fills
 * one record from an element, so parsing can be checked apart from building. Results are read from
 * the GUI by element name, from the captured output in printed and from g_luaErrors. The loader
 * and the Lua system are shared singletons, so SetUp opens Lua and its tables before fetching the
 * loader, and TearDown releases both.
 */
#include "ui/interface_mgr.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gui_fake_engine.h"
#include "support/temp_dir.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_tab.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/lua_system.h"

namespace {

using UI::GUIRect;
using UI::IGUIElement;

// Global because the callback is a plain function without a context argument. SetUp empties it, so
// counts belong to one test.
std::vector<std::string> g_luaErrors;

int32_t RecordLuaError(const char* text) {
    // A std::string must not be built from a null pointer, so null is recorded as an empty
    // message.
    g_luaErrors.emplace_back(text ? text : "");
    return 1;
}

// The loader over a GUI on the fake engine, a Lua state with a colour and a font table, in a
// temporary working folder.
class InterfaceMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_luaErrors.clear();
        LuaSystem::Instance()->Open();
        LuaSystem::Instance()->SetErrorCallback(RecordLuaError);
        // Gold has values outside a byte and with fractions, to show how colours are converted.
        // Greeting passes through two rounds of escapes, C++ and Lua, and ends up holding a real
        // backslash followed by n, not a line break.
        const std::string tables =
            "Gold = { r = 300, g = -1.7, b = 12.9, a = 255 }\n"
            "Main = { name = 'Main', size = 12, path = '" +
            std::string(uitest::kFontFile) +
            "', flag = 0 }\n"
            "Greeting = 'hello\\\\n'\n";
        ASSERT_EQ(LuaSystem::Instance()->DoString(tables.c_str()), 0);
        loader = InterfaceMgr::GetInstance();
    }
    // gtest calls this before the members are destroyed, so the loader is released while the GUI
    // and the folder still exist. The next test then gets a loader without templates or skins from
    // this one.
    void TearDown() override {
        InterfaceMgr::Release();
        LuaSystem::Release();
    }

    // Writes the file and loads it; answers LoadUI's result with the printed lines kept.
    bool Load(const std::string& name, const std::string& xml, bool release = false) {
        // The same relative name serves for writing and loading because the temporary folder is
        // the working folder.
        dir.Write(name, xml);
        // gtest allows one stdout capture at a time, so Load and Read must not be called while a
        // test has its own capture open.
        testing::internal::CaptureStdout();
        bool loaded = loader->LoadUI(name, release);
        printed = testing::internal::GetCapturedStdout();
        return loaded;
    }
    // The record of one element given as XML text.
    WidgetTemplate Read(const std::string& element, bool inLayout) {
        TiXmlDocument document;
        document.Parse(element.c_str());
        testing::internal::CaptureStdout();
        // The record is returned by value, since the document and its elements are gone once this
        // function ends.
        WidgetTemplate record = loader->ReadAttributes(document.RootElement(), inLayout);
        printed = testing::internal::GetCapturedStdout();
        return record;
    }
    // Finds nested elements too, but answers with a single one even when several share the name.
    IGUIElement* Named(const std::string& name) { return fixture.gui->GetElementByName(name, true); }
    // Counts direct children of the GUI, which shows duplicates that Named would hide.
    size_t CountNamed(const std::string& name) {
        return static_cast<size_t>(std::count_if(fixture.gui->children.begin(), fixture.gui->children.end(),
                                                 [&](IGUIElement* e) { return e->name == name; }));
    }

    // Declared before fixture, so the folder is created first and removed last.
    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
    InterfaceMgr* loader = nullptr;
    std::string printed;
};

TEST_F(InterfaceMgrTest, ReadsEveryValueFormAndCombinesTemplates) {
    // The second T_Base lacks the ID and names another texture, so a record shows which definition
    // was used.
    ASSERT_TRUE(Load("t.xml",
                     "<UITemplate><T_Base Texture='base.png' Visible='0' Text='base' ID='5'/>"
                     "<T_Base Texture='second.png' Visible='0' Text='base'/></UITemplate>"));
    EXPECT_NE(printed.find("Load UITemplate t.xml"), std::string::npos);
    ASSERT_NE(loader->GetTemplate("T_Base"), nullptr);

    // inLayout chooses between the rules for a layout and those for a template file, which accept
    // different attributes.
    struct Case {
        const char* element;
        bool inLayout;
        std::function<void(const WidgetTemplate&)> check;
    };
    const Case cases[] = {
        // A template defined twice keeps its second definition; what comes before "Template" is
        // lost, what comes after overrides.
        {"<E Texture='mine.png' Template='T_Base'/>", true,
         [](const WidgetTemplate& r) {
             // Attributes are applied from left to right and Template overwrites the whole record,
             // so mine.png is lost.
             EXPECT_EQ(r.texture, "second.png");
             EXPECT_FALSE(r.visible);
         }},
        {"<E Template='T_Base' Texture='mine.png'/>", true,
         [](const WidgetTemplate& r) {
             EXPECT_EQ(r.texture, "mine.png");
             // The text still comes from the template; the texture alone was overridden after it.
             EXPECT_EQ(r.text, L"base");
         }},
        // Only two escapes; any other backslash, and one at the end, stays.
        {"<E Text='a\\nb\\tc\\x\\'/>", true,
         [](const WidgetTemplate& r) { EXPECT_EQ(r.text, L"a\nb\tc\\x\\"); }},
        {"<E Visible='2' Enable='1'/>", true,
         [](const WidgetTemplate& r) {
             // 1 means true; 2 is taken as false, just like 0.
             EXPECT_FALSE(r.visible);
             EXPECT_TRUE(r.enabled);
         }},
        {"<E Horizontal='0'/>", true, [](const WidgetTemplate& r) { EXPECT_TRUE(r.horizontal); }},
        {"<E CanHovered='0'/>", true,
         [](const WidgetTemplate& r) {
             // One attribute sets both flags, although they start out different: without it, text
             // does not respond to the mouse and windows do.
             EXPECT_FALSE(r.textMouseResponse);
             EXPECT_FALSE(r.windowMouseResponse);
         }},
        {"<E/>", true,
         [](const WidgetTemplate& r) {
             EXPECT_FALSE(r.textMouseResponse);
             EXPECT_TRUE(r.windowMouseResponse);
             // A missing Type gives the plain element, while an unknown one gives TypeNull. Type
             // names are case sensitive, so button is unknown.
             EXPECT_EQ(r.type, UI::TypeElement);
         }},
        {"<E Type='button'/>", true, [](const WidgetTemplate& r) { EXPECT_EQ(r.type, UI::TypeNull); }},
        {"<E Type='ListItem'/>", true, [](const WidgetTemplate& r) { EXPECT_EQ(r.type, UI::TypeListItem); }},
        {"<E Rectangle='10,20,110,60' TextOffset=' 4, -2' BtnPos='7' MaxText='12abc' Layer='x'/>", true,
         [](const WidgetTemplate& r) {
             // The attribute lists left, top, right, bottom, while GUIRect holds top, bottom,
             // left, right: 10,20,110,60 becomes 20, 60, 10, 110.
             EXPECT_EQ(r.rect, (GUIRect{20, 60, 10, 110}));
             // Spaces before a number are skipped, and the missing right and bottom become 0.
             EXPECT_EQ(r.textOffset, (GUIRect{-2, 0, 4, 0}));
             EXPECT_EQ(r.buttonPos, (TemplatePoint{7, 0}));
             // Reading stops at the first character that is not a digit, so 12abc is 12 and x is
             // 0.
             EXPECT_EQ(r.maxText, 12);
             EXPECT_EQ(r.layer, 0);
         }},
        // Coordinates far off any screen are held where the widgets' pixel arithmetic still works.
        {"<E Rectangle='2147483647,-2147483648,99999999999,1' TexturePos='-40000,7'/>", true,
         [](const WidgetTemplate& r) {
             // The limits are -32767 and 32767, also for numbers beyond 32 bits. Left and right
             // both end at 32767 here, and the bottom of 1 is kept.
             EXPECT_EQ(r.rect, (GUIRect{-32767, 1, 32767, 32767}));
             EXPECT_EQ(r.texturePos, (TemplatePoint{-32767, 7}));
         }},
        // Layouts read ids and rotations, templates the frame and a parent name.
        {"<E ID='9' CloseID='3' RotCenter='4,5' WinRect='7' WinTop='1,2' Parent='P'/>", true,
         [](const WidgetTemplate& r) {
             EXPECT_EQ(r.id, 9);
             EXPECT_EQ(r.closeId, 3);
             EXPECT_EQ(r.rotationCentreX, 4);
             // WinRect is present but ignored, because a layout cannot give a window its frame.
             EXPECT_FALSE(r.framed);
             EXPECT_EQ(r.framePieces[PieceTop], (TemplatePoint{}));
             EXPECT_TRUE(r.parentName.empty());
         }},
        {"<E ID='9' WinRect='7' WinPixel='2' WinTop='1,2' Parent='P'/>", false,
         [](const WidgetTemplate& r) {
             // -1 means no id: in a template the ID attribute is skipped, so widgets made from it
             // do not share one.
             EXPECT_EQ(r.id, -1);
             EXPECT_TRUE(r.framed);
             EXPECT_EQ(r.frameCorner, 7);
             EXPECT_EQ(r.frameEdge, 2);
             EXPECT_EQ(r.framePieces[PieceTop], (TemplatePoint{1, 2}));
             EXPECT_EQ(r.parentName, "P");
         }},
        // Colour bytes are truncated toward zero and keep their low 8 bits.
        {"<E ImageColor='Gold' Font='Main' SText='Greeting' OnClick='go()' OnClick2='x'/>", true,
         [](const WidgetTemplate& r) {
             // 300 keeps its low 8 bits, 300 - 256 = 44. -1.7 is cut to -1, whose low byte is 255,
             // and 12.9 is cut to 12.
             EXPECT_EQ(r.imageColor.r, 44);
             EXPECT_EQ(r.imageColor.g, 255);
             EXPECT_EQ(r.imageColor.b, 12);
             EXPECT_FLOAT_EQ(r.imageColor.fa, 1.0f);
             EXPECT_EQ(r.font.name, "Main");
             EXPECT_EQ(r.font.size, 12);
             // The backslash and the n are still two characters: the escapes replaced in Text are
             // left alone in a text fetched through SText.
             EXPECT_EQ(r.text, L"hello\\n");
             // OnClick2 is not taken for OnClick; otherwise its x would have replaced go().
             EXPECT_EQ(r.Handler(HandlerOnClick), "go()");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        c.check(Read(c.element, c.inLayout));
    }
    // The rows that name script globals use ones that SetUp defined, so none of the lookups may
    // report an error.
    EXPECT_TRUE(g_luaErrors.empty());
}

TEST_F(InterfaceMgrTest, UnknownTemplatesAndScriptGlobalsFallBack) {
    WidgetTemplate record =
        Read("<E Texture='a.png' Template='Nope' SText='NoSuchGlobal' Text='kept'/>", true);
    EXPECT_NE(printed.find("Template is null Nope"), std::string::npos);
    // The failed lookup leaves a record under the name. GetTemplate by itself adds none, as it
    // answers null for T_Lower in a later test.
    EXPECT_NE(loader->GetTemplate("Nope"), nullptr);
    // An unknown template resets the record just as a known one would, so the texture set before
    // it is gone.
    EXPECT_TRUE(record.texture.empty());
    // The failed SText does not stop the reading: Text comes after it and still takes effect.
    EXPECT_EQ(record.text, L"kept");
    // The missing global is reported once; the missing template is printed and does not count as a
    // script error.
    EXPECT_EQ(g_luaErrors.size(), 1u);

    // Texts stop at 4095 units, the terminating zero included.
    record = Read("<E Text='" + std::string(5000, 'x') + "'/>", true);
    EXPECT_EQ(record.text.size(), 4094u);

    // The fields are name, path, size and flag. A font that cannot be had answers null instead of
    // failing.
    record.font = TemplateFont{"Huge", "x.ttf", 5000, 0};
    EXPECT_EQ(record.GetFont(), nullptr);
    record.font = TemplateFont{"Main", uitest::kFontFile, 12, 0};
    EXPECT_NE(record.GetFont(), nullptr);
    // Nothing but the path changes from the working font above, so an empty path alone is enough
    // for null.
    record.font.path.clear();
    EXPECT_EQ(record.GetFont(), nullptr);
}

TEST_F(InterfaceMgrTest, TemplateFilesAreFoundByTheirExactRootTag) {
    // A template file without any template still counts as loaded.
    EXPECT_TRUE(Load("empty.xml", "<UITemplate/>"));
    EXPECT_TRUE(fixture.gui->IsVisible());
    EXPECT_TRUE(Load("lower.xml", "<uitemplate><T_Lower Type='Text'/></uitemplate>"));
    // The root tag is compared with its case, so the lower case one is read as a layout and
    // T_Lower does not become a template.
    EXPECT_EQ(loader->GetTemplate("T_Lower"), nullptr);
    // The space after UI matters: the line for a template file reads Load UITemplate and would not
    // match.
    EXPECT_NE(printed.find("Load UI lower.xml"), std::string::npos);
    EXPECT_FALSE(Load("broken.xml", "<UITemplate>"));
    // Well formed, but without a root element to load.
    EXPECT_FALSE(Load("none.xml", "<!-- nothing -->"));
    // Calls LoadUI directly, because the Load helper would create the file first.
    EXPECT_FALSE(loader->LoadUI("missing.xml", false));
}

// Which script events each type binds from the same handler attributes.
TEST_F(InterfaceMgrTest, EachTypeBindsItsOwnHandlers) {
    // Each handler's script is its own event number, so one string shows which attribute ended up
    // under which event. The text any marks the default handler.
    const std::string all =
        " OnLoad='0' OnClick='1' OnRClick='2' OnChecked='3' OnSelected='5' OnUpdate='6' OnEnter='7'"
        " OnChange='8' OnTabChange='9' OnOpen='10' OnClose='11' OnTextSelect='12' OnTextHovered='13'"
        " OnTextLeft='14' OnHovered='15' OnLeft='16' HotKey='65' OnHotKey='17' OnSound='18' OnEvent='any'";
    // bound is compared in the order scriptHandlers is walked, so the numbers are listed
    // ascending.
    struct Case {
        const char* type;
        std::vector<int32_t> bound;
    };
    const Case cases[] = {
        {"Text", {6, 12, 13, 14, 15, 16}},
        {"Button", {1, 2, 6, 15, 16, 17, 18}},
        {"CheckBox", {3, 6, 15, 16, 18}},
        {"MultilineEditBox", {7, 15, 16, 18}},
        {"EditBox", {7, 15, 16, 18}},
        {"ListBox", {5}},
        {"ScrollBar", {8}},
        {"TabBar", {9}},
        {"Container", {}},
        {"Window", {0, 6, 10, 11, 17, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Names differ by type because the elements of earlier rows stay in the GUI; the update
        // check at the end needs them there.
        std::string name = std::string("E_") + c.type;
        ASSERT_TRUE(Load("h.xml", "<" + name + " Type='" + c.type + "' Rectangle='0,0,50,20'" + all + "/>"));
        IGUIElement* element = Named(name);
        ASSERT_NE(element, nullptr);
        std::vector<int32_t> bound;
        for (const auto& [id, text] : element->scriptHandlers) {
            bound.push_back(id);
            EXPECT_EQ(text, std::to_string(id));
        }
        EXPECT_EQ(bound, c.bound);
        bool hotKey = std::find(c.bound.begin(), c.bound.end(), 17) != c.bound.end();
        // A key is stored just for the types that bind event 17, the button and the window; the
        // others keep -1, meaning no hot key.
        EXPECT_EQ(element->hotKey, hotKey ? 65 : -1);
        // OnEvent is given to all the types, but the window alone keeps it as its default handler.
        EXPECT_EQ(element->defaultHandler, std::string(c.type) == "Window" ? "any" : "");
    }
    // Those that bound OnUpdate joined the update list.
    fixture.scripts.runs.clear();
    fixture.gui->Update();
    // Text, Button, CheckBox and Window have 6 in their lists, so one update runs it four times.
    EXPECT_EQ(std::count(fixture.scripts.runs.begin(), fixture.scripts.runs.end(), "6"), 4);
}

TEST_F(InterfaceMgrTest, BuildsEachTypeWithItsLooksAndChildren) {
    // The frame has to come from a template file, since WinRect and the piece positions are
    // ignored in a layout.
    ASSERT_TRUE(Load("t.xml",
                     "<UITemplate><T_Frame Type='Window' WinRect='7' WinPixel='5' WinBody='151,7'"
                     " WinTopLeft='144,0' Font='Main' BtnRect='2,3,18,19' BtnPos='80,0'/></UITemplate>"));
    ASSERT_TRUE(Load("l.xml",
                     "<Framed Template='T_Frame' ID='7' CloseID='70' Rectangle='100,100,400,300' Text='Hi'>"
                     "  <Plain Type='Text' Rectangle='1,2,3,4' Text='lost' TextFormat='1'>"
                     "    <BesideText Type='Button' Rectangle='0,0,10,10'/>"
                     "  </Plain>"
                     "  <Fonted Type='Text' Font='Main' Text='kept' TextFormat='1' FontColor='Gold'/>"
                     "  <List Type='ListBox' Rectangle='10,10,210,110' Height='20'>"
                     "    <Row Type='ListItem' ID='3'><InRow Type='Text'/></Row>"
                     "  </List>"
                     "  <Bar Type='TabBar' Rectangle='0,0,200,100'>"
                     "    <Page Type='Tab' Rectangle='5,0,65,20' Text='One' TextOffset='2,0,8,0'>"
                     "      <InPage Type='Button'/>"
                     "    </Page>"
                     "  </Bar>"
                     "  <Group><InGroup Type='Text'/></Group>"
                     "  <Stray Type='ListItem'><AfterStray Type='Text'/></Stray>"
                     "  <Orphan Type='Tab'/>"
                     "</Framed>"
                     "<PlainWin Type='Window' Rectangle='0,0,50,50' WinRect='7'/>"
                     "<Elsewhere Type='Text' Parent='List'/>"
                     "<Nowhere Type='Text' Parent='NoSuchElement'/>",
                     true));
    // With the release flag set, the line says Interface where a plain load says UI.
    EXPECT_NE(printed.find("Load Interface l.xml"), std::string::npos);

    auto* framed = dynamic_cast<UI::GUIWindow*>(Named("Framed"));
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->id, 7);
    // The flag passed to Load is stored on the element.
    EXPECT_TRUE(framed->loadRelease);
    ASSERT_NE(framed->GetFramePiece(UI::IGUIWindow::FrameBody), nullptr);
    EXPECT_NE(framed->font, nullptr);
    EXPECT_EQ(framed->text, L"Hi");
    ASSERT_NE(framed->GetCloseButton(), nullptr);
    // CloseID comes from the layout, while the button's rectangle comes from the template's
    // BtnRect.
    EXPECT_EQ(framed->GetCloseButton()->id, 70);
    // 2,3,18,19 is left, top, right, bottom, hence top 3, bottom 19, left 2, right 18.
    EXPECT_EQ(framed->GetCloseButton()->GetRelativeRect(), (GUIRect{3, 19, 2, 18}));
    // A layout cannot frame a window.
    auto* plainWindow = dynamic_cast<UI::GUIWindow*>(Named("PlainWin"));
    ASSERT_NE(plainWindow, nullptr);
    EXPECT_EQ(plainWindow->GetFramePiece(UI::IGUIWindow::FrameBody), nullptr);

    // A text without a font takes neither its text nor its format; its children stand beside it.
    IGUIElement* plain = Named("Plain");
    EXPECT_TRUE(plain->text.empty());
    EXPECT_EQ(plain->textFormat, 0u);
    // BesideText is written inside Plain, but a text does not become a parent, so it goes to the
    // window that is open at that point.
    EXPECT_EQ(Named("BesideText")->parent, framed);
    IGUIElement* fonted = Named("Fonted");
    EXPECT_EQ(fonted->text, L"kept");
    EXPECT_EQ(fonted->textFormat, 1u);
    // The same conversion as for ImageColor: 300 keeps its low byte, 44.
    EXPECT_EQ(fonted->fontColor.r, 44);

    auto* list = dynamic_cast<UI::GUIListBox*>(Named("List"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 1);
    UI::GUIListItem* row = list->GetItem(0);
    EXPECT_EQ(row->name, "Row");
    EXPECT_EQ(row->id, 3);
    // Unlike a text, a row takes the elements written inside it as its children, and so does a tab
    // below.
    EXPECT_EQ(Named("InRow")->parent, row);

    auto* bar = dynamic_cast<UI::GUITabBar*>(Named("Bar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetTabCount(), 1);
    EXPECT_EQ(bar->GetTab(0)->name, "Page");
    EXPECT_EQ(Named("InPage")->parent, bar->GetTab(0));
    UI::GUIButton* tabButton = bar->GetTabButton(0);
    // The tab's Text ends up on the button that the bar made for it.
    EXPECT_EQ(tabButton->text, L"One");
    // The text area starts as the tab's rectangle at 0,0 and grows by the offset.
    EXPECT_EQ(tabButton->textRect, (GUIRect{0, 20, 2, 68}));

    // Group has no Type, so it is a plain element, and its child goes to the window around it.
    EXPECT_EQ(Named("InGroup")->parent, framed);
    // Rows and tabs outside their container make nothing; their children go to the running parent.
    EXPECT_EQ(Named("Stray"), nullptr);
    EXPECT_EQ(Named("Orphan"), nullptr);
    EXPECT_EQ(Named("AfterStray")->parent, framed);

    // Parent is honoured in a layout although ReadAttributes leaves parentName empty there, and it
    // can name an element from earlier in the same file.
    EXPECT_EQ(Named("Elsewhere")->parent, list);
    // A parent name that is not found puts the element at the top level instead of dropping it.
    EXPECT_EQ(Named("Nowhere")->parent, fixture.gui);
}

TEST_F(InterfaceMgrTest, TheReplaceFlagSwapsTopLevelElementsByIdOrName) {
    const std::string layout =
        "<ById Type='Window' ID='7' Rectangle='0,0,100,100'><Child Type='Text'/></ById>"
        "<ByName Type='Window' Rectangle='0,0,100,100'/>"
        "<Inert Type='Element'/>";
    ASSERT_TRUE(Load("r.xml", layout));
    // Applies to loads from here on; the first load ran without it.
    loader->SetReplace(true);
    ASSERT_TRUE(Load("r2.xml", "<Other Type='Text' ID='7'/><ByName Type='Button'/>"));
    // Other shares neither name nor type with ById; the id 7 alone makes it the replacement.
    EXPECT_EQ(CountNamed("ById"), 0u);
    EXPECT_EQ(CountNamed("Other"), 1u);
    EXPECT_EQ(CountNamed("ByName"), 1u);
    // The name alone is enough too: a button has taken the place of a window.
    EXPECT_NE(dynamic_cast<UI::GUIButton*>(Named("ByName")), nullptr);
    // The replaced windows went back to the pool.
    EXPECT_EQ(fixture.gui->GetPool(UI::TypeWindow).size(), 2u);
    ASSERT_TRUE(Load("r.xml", layout));
    // The id works in the other direction as well: ById takes the place of Other, which held id 7.
    EXPECT_EQ(CountNamed("ById"), 1u);
    EXPECT_EQ(CountNamed("ByName"), 1u);

    // An element named as the parent inside the replaced one is gone with it: the top level.
    ASSERT_TRUE(Load("r3.xml", "<ById Type='Window' ID='7' Parent='Child'/>"));
    EXPECT_EQ(CountNamed("ById"), 1u);
    // The old ById is removed before the parent name is looked up, so Child is no longer found.
    // With the steps the other way round, the new window would hang on an element about to go.
    EXPECT_EQ(Named("ById")->parent, fixture.gui);
    EXPECT_EQ(Named("Child"), nullptr);

    // Without the flag a second load adds a second copy.
    loader->SetReplace(false);
    ASSERT_TRUE(Load("r.xml", layout));
    // Neither the id nor the name is unique then, so lookups by them may answer with either copy.
    EXPECT_EQ(CountNamed("ById"), 2u);
    EXPECT_EQ(CountNamed("ByName"), 2u);
}

TEST_F(InterfaceMgrTest, LayoutsAreBuiltAtTheDesignSizeAndScaledWithTheScreen) {
    UI::GUIWindow* earlier = fixture.gui->AddWindow(GUIRect{100, 200, 100, 200}, false, 0, nullptr, -1);
    earlier->Create(nullptr, nullptr, Color(1, 1, 1, 1));
    fixture.gui->Scale(1.25f, 1.25f);
    ASSERT_FLOAT_EQ(fixture.gui->GetScale().x, 1.25f);
    // Taken after Scale, so it holds the scaled rectangle. A load that goes through the design
    // size has to bring this window back to exactly this.
    const GUIRect before = earlier->GetAbsoluteRect();
    ASSERT_TRUE(Load("s.xml",
                     "<Scaled Type='Window' Rectangle='10,20,110,60'><In Type='Button' "
                     "Rectangle='4,8,44,28'/></Scaled>"));
    EXPECT_EQ(earlier->GetAbsoluteRect(), before);
    // The design rectangle is top 20, bottom 60, left 10, right 110; times 1.25 that is 25, 75,
    // 12.5 and 137.5.
    EXPECT_EQ(Named("Scaled")->GetAbsoluteRect(), (GUIRect{25, 75, 12.5f, 137.5f}));
    // The parent's offset is added before scaling: top (20 + 8) * 1.25 = 35 and left (10 + 4) *
    // 1.25 = 17.5.
    EXPECT_EQ(Named("In")->GetAbsoluteRect(), (GUIRect{35, 60, 17.5f, 67.5f}));
    EXPECT_FLOAT_EQ(fixture.gui->GetScale().x, 1.25f);
}

TEST_F(InterfaceMgrTest, IncludesRunScriptsInOrderAndStopAtTheDepthLimit) {
    dir.Write("colours.lua", "Late = { r = 1, g = 2, b = 3, a = 4 }");
    // The element comes before the include, so each level that is loaded leaves one Self to count.
    dir.Write("self.xml", "<Self Type='Button' Rectangle='0,0,10,10'/><XML File='self.xml'/>");
    ASSERT_TRUE(Load("top.xml",
                     "<Before Type='Text' ImageColor='Late'/>"
                     "<Script File='colours.lua'/>"
                     "<After Type='Text' ImageColor='Late'/>"
                     "<XML File='self.xml'/>"));
    // The table did not exist yet when the first text was read: the host reported it.
    EXPECT_FALSE(g_luaErrors.empty());
    // Scripts run at their place in the file, so the table exists for the elements that follow.
    EXPECT_EQ(Named("After")->imageColor.r, 1);
    EXPECT_EQ(Named("After")->imageColor.a, 4);
    // top.xml is the first level: fifteen nested copies of self.xml, the sixteenth include skipped.
    EXPECT_EQ(CountNamed("Self"), 15u);
    EXPECT_NE(printed.find("skipped: self.xml"), std::string::npos);
    // The loader is whole afterwards.
    EXPECT_TRUE(Load("again.xml", "<Again Type='Text'/>"));
    EXPECT_NE(Named("Again"), nullptr);
}

TEST_F(InterfaceMgrTest, SkinsAreFoundSwitchedAndSaved) {
    // Writes the Default.xml of one skin folder; rootAttributes go on the root and scripts become
    // its content.
    auto skin = [&](const std::string& folder, const std::string& rootAttributes,
                    const std::string& scripts) {
        dir.Write("Interface/" + folder + "/Default.xml",
                  "<Skin " + rootAttributes + ">" + scripts + "</Skin>");
    };
    // Interface='Default' is what makes a skin usable. The names are not ASCII, so reading them
    // also tests the conversion to wide text.
    const std::string usable = "<Script Interface='Default' Name='名字' Help='帮助'/>";
    skin("zeta", "Active='1'", usable + "<ZetaTip Type='Text'/><Script File='Interface/zeta/z.lua'/>");
    dir.Write("Interface/zeta/z.lua", "ZetaRan = 1");
    // Two folders whose names differ just in case. Base is the one registered, so its missing
    // Active counts and not the 1 of base.
    skin("base", "Active='1'", usable);
    skin("Base", "", usable);
    skin(".hidden", "Active='1'", usable);
    skin("numbered", "Active='1'", "<Script Interface='1'/>");
    // Two Script elements disagree, and the later one decides, so this skin is left out.
    skin("last_wins", "", "<Script Interface='Default'/><Script Interface='2'/>");
    // A Script without an Interface does not rule the skin out when a usable one follows.
    skin("alpha", "Active='1'", "<Script Name='first'/>" + usable);
    // Neither a file that does not parse nor a plain file beside the folders may be registered or
    // stop the scan.
    dir.Write("Interface/broken/Default.xml", "<Skin");
    dir.Write("Interface/file.xml", "<Skin/>");

    testing::internal::CaptureStdout();
    loader->ScanInterfaces();
    printed = testing::internal::GetCapturedStdout();
    std::vector<std::string> registered;
    for (const auto& [path, info] : loader->GetInterfaces()) {
        registered.push_back(path);
        // The map's key is the same path that the record carries.
        EXPECT_EQ(info.path, path);
    }
    // Sorted by character code, so the capital B comes before the small letters.
    EXPECT_EQ(registered,
              (std::vector<std::string>{"./Interface/Base", "./Interface/alpha", "./Interface/zeta"}));
    EXPECT_EQ(loader->GetActiveInterfaces(),
              (std::vector<std::string>{"./Interface/alpha", "./Interface/zeta"}));
    const InterfaceInfo& zeta = loader->GetInterfaces().at("./Interface/zeta");
    EXPECT_EQ(zeta.name, L"名字");
    EXPECT_EQ(zeta.help, L"帮助");
    // The printed line has a space between the path and the line break.
    EXPECT_NE(printed.find("Interface List ./Interface/zeta \n"), std::string::npos);

    loader->ActivateInterface("./Interface/Base");
    // The second call must not add a second entry.
    loader->ActivateInterface("./Interface/Base");
    // A path that is not registered is ignored.
    loader->DeactivateInterface("./Interface/none");
    loader->DeactivateInterface("./Interface/alpha");
    // An activated skin goes to the end, so this list is in order of activation and not sorted
    // like the map.
    EXPECT_EQ(loader->GetActiveInterfaces(),
              (std::vector<std::string>{"./Interface/zeta", "./Interface/Base"}));

    // A registered skin whose file broke since keeps that file as it is.
    dir.Write("Interface/alpha/Default.xml", "<Skin");
    loader->SaveInterfaceStates();
    // Reads the state back from the saved file. It needs a file that parses and has an Active
    // attribute, because a std::string cannot be built from a null result.
    auto active = [&](const std::string& folder) {
        TiXmlDocument document;
        document.Parse(dir.Read("Interface/" + folder + "/Default.xml").c_str());
        return std::string(document.RootElement()->Attribute("Active"));
    };
    // Base had no Active attribute before; saving adds it.
    EXPECT_EQ(active("Base"), "1");
    EXPECT_EQ(active("zeta"), "1");
    // The state cannot be written into a file that does not parse, so its text must be left
    // untouched rather than replaced.
    EXPECT_EQ(dir.Read("Interface/alpha/Default.xml"), "<Skin");

    loader->DeactivateInterface("./Interface/Base");
    loader->SaveInterfaceStates();
    // Deactivating writes 0 and keeps the attribute.
    EXPECT_EQ(active("Base"), "0");

    // zeta is the only skin active by now, and its Default.xml is loaded like a layout, script
    // included.
    loader->LoadActiveInterfaces();
    IGUIElement* tip = Named("ZetaTip");
    ASSERT_NE(tip, nullptr);
    // Skins are loaded with the release flag set.
    EXPECT_TRUE(tip->loadRelease);
    // Lua's assert raises an error if z.lua did not run, and DoString would then not answer 0.
    EXPECT_EQ(LuaSystem::Instance()->DoString("assert(ZetaRan == 1)"), 0);
}

// The temporary folder starts without an Interface folder. The scan must take that as an empty
// result.
TEST_F(InterfaceMgrTest, NoInterfaceFolderRegistersNothing) {
    loader->ScanInterfaces();
    EXPECT_TRUE(loader->GetInterfaces().empty());
    EXPECT_TRUE(loader->GetActiveInterfaces().empty());
}

}  // namespace
