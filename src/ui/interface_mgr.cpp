/*
 * Loads the XML that describes the user interface and keeps track of which skins are on. LoadUI
 * sends a file one of two ways: the children of a UITemplate root become named records in
 * templates_, and any other root is built into elements by BuildElement. Both ways read attributes
 * through ReadAttributes and its table of readers, and both pass Script and XML tags to
 * RunSpecialElement, which can re-enter LoadUI for a nested file. Templates must be loaded before
 * whatever names them, since a record is copied when it is read. ScanInterfaces fills the skin
 * lists that LoadActiveInterfaces and SaveInterfaceStates walk later.
 */
#include "ui/interface_mgr.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "sbase/data_root.h"
#include "ui/element_type_names.h"
#include "ui/gui_manager.h"
#include "ui/layout_values.h"
#include "ui/lua_system.h"
#include "ui/utf8_text.h"
#include "ui/xml_base.h"

// Null until the first GetInstance and again after Release.
InterfaceMgr* InterfaceMgr::instance_ = nullptr;

namespace {

// Which files read an attribute.
enum AttributeScope { Both, TemplateOnly, LayoutOnly };

// One row of the attribute table: the XML name, the kind of file that honours it, and the function
// that converts the raw text and stores it in the record.
struct AttributeReader {
    std::string_view name;
    AttributeScope scope;
    std::function<void(WidgetTemplate&, const char*)> read;
};

// Compares the text with each name in ElementTypeNames, where the index is the type number, so
// that array and the type enum must stay in the same order.
int32_t ReadType(const char* value) {
    for (int32_t type = 0; type < UI::TypeNull; ++type)
        if (std::string_view(value) == ElementTypeNames[type]) return type;
    // TypeNull lies past the last named type, so it serves both as the bound of the loop and as
    // the answer for an unknown name.
    return UI::TypeNull;
}

// Every recognised attribute but "Template", which needs the loader's templates.
const std::vector<AttributeReader>& Readers() {
    using R = WidgetTemplate;
    // Built once, on the first call, and shared by later ones; ReadAttributes searches it from the
    // front for each attribute.
    static const std::vector<AttributeReader> readers = [] {
        std::vector<AttributeReader> list = {
            {"Type", Both, [](R& r, const char* v) { r.type = ReadType(v); }},
            {"ID", LayoutOnly, [](R& r, const char* v) { r.id = ReadLayoutInt(v); }},
            {"UserID", LayoutOnly, [](R& r, const char* v) { r.userValue = ReadLayoutInt(v); }},
            {"CloseID", LayoutOnly, [](R& r, const char* v) { r.closeId = ReadLayoutInt(v); }},
            {"Parent", TemplateOnly, [](R& r, const char* v) { r.parentName = v; }},
            {"Rectangle", Both, [](R& r, const char* v) { r.rect = ReadLayoutRect(v); }},
            {"Visible", Both, [](R& r, const char* v) { r.visible = ReadLayoutFlag(v); }},
            {"Enable", Both, [](R& r, const char* v) { r.enabled = ReadLayoutFlag(v); }},
            {"CanHovered", Both,
             [](R& r, const char* v) { r.textMouseResponse = r.windowMouseResponse = ReadLayoutFlag(v); }},
            {"Modal", Both, [](R& r, const char* v) { r.modal = ReadLayoutFlag(v); }},
            {"Layer", Both, [](R& r, const char* v) { r.layer = ReadLayoutInt(v); }},
            {"Phyle", Both, [](R& r, const char* v) { r.group = ReadLayoutInt(v); }},
            {"Auto", Both, [](R& r, const char* v) { r.isAuto = ReadLayoutFlag(v); }},
            {"AutoRelease", Both, [](R& r, const char* v) { r.releaseKind = ReadLayoutInt(v); }},
            {"UseEsc", Both, [](R& r, const char* v) { r.useEsc = ReadLayoutFlag(v); }},
            {"HotKey", Both, [](R& r, const char* v) { r.hotKey = ReadLayoutInt(v); }},
            {"Texture", Both, [](R& r, const char* v) { r.texture = v; }},
            {"LocalTexture", Both, [](R& r, const char* v) { r.texture = sbase::GetLocalizationRoot() + v; }},
            {"TexturePos", Both, [](R& r, const char* v) { r.texturePos = ReadLayoutPoint(v); }},
            {"ImageColor", Both, [](R& r, const char* v) { r.imageColor = ReadLayoutColor(v); }},
            {"Font", Both, [](R& r, const char* v) { r.font = ReadLayoutFont(v); }},
            {"FontColor", Both, [](R& r, const char* v) { r.fontColor = ReadLayoutColor(v); }},
            {"Text", Both, [](R& r, const char* v) { r.text = ReadLayoutText(v); }},
            {"SText", Both, [](R& r, const char* v) { ReadLayoutScriptText(v, r.text); }},
            {"TextOffset", Both, [](R& r, const char* v) { r.textOffset = ReadLayoutRect(v); }},
            {"TextFormat", Both,
             [](R& r, const char* v) { r.textFormat = static_cast<uint32_t>(ReadLayoutInt(v)); }},
            {"TextWeight", Both, [](R& r, const char* v) { r.textWeight = ReadLayoutInt(v); }},
            {"MaxText", Both, [](R& r, const char* v) { r.maxText = ReadLayoutInt(v); }},
            {"Password", Both, [](R& r, const char* v) { r.password = ReadLayoutFlag(v); }},
            {"Number", Both, [](R& r, const char* v) { r.digitsOnly = ReadLayoutFlag(v); }},
            {"ResponseMouse", Both, [](R& r, const char* v) { r.mouseFocus = ReadLayoutFlag(v); }},
            {"Right", Both, [](R& r, const char* v) { r.rightAligned = ReadLayoutFlag(v); }},
            {"Ctrl", Both, [](R& r, const char* v) { r.clipboard = ReadLayoutFlag(v); }},
            {"BtnRect", Both, [](R& r, const char* v) { r.buttonRect = ReadLayoutRect(v); }},
            {"BtnPos", Both, [](R& r, const char* v) { r.buttonPos = ReadLayoutPoint(v); }},
            {"BtnTopTexture", Both, [](R& r, const char* v) { r.topTexture = v; }},
            {"BtnTopRect", Both, [](R& r, const char* v) { r.topRect = ReadLayoutRect(v); }},
            {"BtnTopPos", Both, [](R& r, const char* v) { r.topPos = ReadLayoutPoint(v); }},
            {"MaskTexture", Both, [](R& r, const char* v) { r.maskTexture = v; }},
            {"MaskPos", Both, [](R& r, const char* v) { r.maskPos = ReadLayoutPoint(v); }},
            {"ScrollTexture", Both, [](R& r, const char* v) { r.scrollTexture = v; }},
            {"ScrollRect", Both, [](R& r, const char* v) { r.scrollRect = ReadLayoutRect(v); }},
            {"ScrollPos", Both, [](R& r, const char* v) { r.scrollPos = ReadLayoutPoint(v); }},
            {"Height", Both, [](R& r, const char* v) { r.rowHeight = ReadLayoutInt(v); }},
            {"ItemOffset", Both, [](R& r, const char* v) { r.itemOffset = ReadLayoutInt(v); }},
            // Its presence alone makes the bar horizontal.
            {"Horizontal", Both, [](R& r, const char*) { r.horizontal = true; }},
            {"MoveRect", Both, [](R& r, const char* v) { r.moveRect = ReadLayoutRect(v); }},
            {"WinRect", TemplateOnly,
             [](R& r, const char* v) {
                 // Giving a corner size is what makes a window framed: BuildWindow then calls
                 // CreateFrame instead of Create. WinPixel alone does not switch it.
                 r.framed = true;
                 r.frameCorner = ReadLayoutInt(v);
             }},
            {"WinPixel", TemplateOnly, [](R& r, const char* v) { r.frameEdge = ReadLayoutInt(v); }},
            {"OnScaleX", Both, [](R& r, const char* v) { r.scaleX = ReadLayoutFloat(v); }},
            {"OnScaleY", Both, [](R& r, const char* v) { r.scaleY = ReadLayoutFloat(v); }},
            {"Rotation", LayoutOnly, [](R& r, const char* v) { r.rotation = ReadLayoutFloat(v); }},
            {"RotCenter", LayoutOnly,
             [](R& r, const char* v) {
                 // The pair is stored as two whole numbers, so a fraction in the point is cut:
                 // 12.7 becomes 12.
                 TemplatePoint centre = ReadLayoutPoint(v);
                 r.rotationCentreX = static_cast<int32_t>(centre.x);
                 r.rotationCentreY = static_cast<int32_t>(centre.y);
             }},
        };
        // The position in this array is the index into framePieces, so it must agree with
        // TemplateFramePiece, by which BuildWindow reads the slots back. WinTopLeft, for example,
        // is written to slot 5.
        static const char* const pieceNames[kTemplateFramePieces] = {
            "WinBody",    "WinTop",      "WinBottom",     "WinLeft",        "WinRight",
            "WinTopLeft", "WinTopRight", "WinBottomLeft", "WinBottomRight",
        };
        // The index is captured by value because the readers outlive this loop; a captured
        // reference would dangle by the time one is called.
        for (size_t piece = 0; piece < kTemplateFramePieces; ++piece)
            list.push_back({pieceNames[piece], TemplateOnly,
                            [piece](R& r, const char* v) { r.framePieces[piece] = ReadLayoutPoint(v); }});
        // TemplateHandlerNames is indexed by handler slot, so a handler added there needs no row
        // of its own here. The text is only stored now; Bind attaches it once the element exists.
        for (size_t handler = 0; handler < kTemplateHandlers; ++handler)
            list.push_back({TemplateHandlerNames[handler], Both,
                            [handler](R& r, const char* v) { r.handlers[handler] = v; }});
        return list;
    }();
    return readers;
}

// Tags that trigger an action through RunSpecialElement. BuildElement tests the same two names
// itself, so a new one has to be added in both places.
bool IsSpecialTag(const std::string& tag) { return tag == "Script" || tag == "XML"; }

}  // namespace

// Creates the loader on first use. A call after Release makes a new one with no templates, skins
// or main window handle.
InterfaceMgr* InterfaceMgr::GetInstance() {
    if (!instance_) instance_ = new InterfaceMgr();
    return instance_;
}

// Clearing the pointer keeps a later GetInstance from handing out the deleted loader. Without a
// loader this does nothing, as deleting null is allowed.
void InterfaceMgr::Release() {
    delete instance_;
    instance_ = nullptr;
}

void InterfaceMgr::ScanInterfaces() {
    std::error_code error;
    std::vector<std::string> folders;
    // The error_code forms report failure without throwing: a missing ./Interface folder leaves
    // the list empty, and a failure while stepping ends the walk with the folders found so far.
    for (std::filesystem::directory_iterator it("./Interface", error), end; !error && it != end;
         it.increment(error)) {
        std::string folder = it->path().filename().string();
        if (folder.empty() || folder[0] == '.' || folder == "base") continue;
        // A separate code, so that an entry whose kind cannot be read is skipped without ending
        // the whole walk through error.
        std::error_code kindError;
        if (!it->is_directory(kindError)) continue;
        folders.push_back(folder);
    }
    // The file system's order is arbitrary here; the skins are registered in name order.
    std::sort(folders.begin(), folders.end());
    for (const std::string& folder : folders) {
        // A folder named Blue gives ./Interface/Blue, used both as the key in interfaces_ and as
        // the entry in activeInterfaces_. The two must match as text, because SaveInterfaceStates
        // looks one up in the other.
        std::string path = "./Interface/" + folder;
        std::string file = path + "/Default.xml";
        int32_t active = 0;
        if (ReadInterfaceState(file, active) != kUsableSkin) continue;
        // Only the value 1 switches a skin on; with any other number it is registered but stays
        // inactive.
        if (active == 1) activeInterfaces_.push_back(path);
        InterfaceInfo info = ReadInterfaceInfo(file);
        info.path = path;
        interfaces_[path] = info;
        std::printf("Interface List %s \n", path.c_str());
    }
    std::fflush(stdout);
}

// Takes the answer from the Script children of the root: Default becomes kUsableSkin and other
// text is read as a number. The last Script with an Interface attribute decides. A file with none
// answers -1 even though active has been filled.
int32_t InterfaceMgr::ReadInterfaceState(const std::string& file, int32_t& active) {
    XMLBase xml;
    if (!xml.Load(file.c_str())) return -1;
    TiXmlElement* root = xml.RootElement();
    if (!root) return -1;
    const char* activeValue = root->Attribute("Active");
    active = activeValue ? ReadLayoutInt(activeValue) : 0;
    int32_t result = -1;
    for (TiXmlElement* script = root->FirstChildElement("Script"); script;
         script = script->NextSiblingElement("Script")) {
        const char* kind = script->Attribute("Interface");
        if (!kind) continue;
        result = std::string_view(kind) == "Default" ? kUsableSkin : ReadLayoutInt(kind);
    }
    return result;
}

// Gathers name and help from the Script children of the root, a later one overriding an earlier
// one. Whatever is not given keeps the NoName and NoHelp defaults, and path is left for the caller
// to fill.
InterfaceInfo InterfaceMgr::ReadInterfaceInfo(const std::string& file) {
    InterfaceInfo info;
    XMLBase xml;
    if (!xml.Load(file.c_str())) return info;
    TiXmlElement* root = xml.RootElement();
    if (!root) return info;
    for (TiXmlElement* script = root->FirstChildElement("Script"); script;
         script = script->NextSiblingElement("Script")) {
        if (const char* name = script->Attribute("Name")) info.name = Utf8ToWide(name);
        if (const char* help = script->Attribute("Help")) info.help = Utf8ToWide(help);
    }
    return info;
}

WidgetTemplate* InterfaceMgr::GetTemplate(const std::string& name) {
    auto found = templates_.find(name);
    return found == templates_.end() ? nullptr : &found->second;
}

bool InterfaceMgr::LoadUI(const std::string& file, bool release) {
    XMLBase xml;
    if (!xml.Load(file.c_str())) return false;
    TiXmlElement* root = xml.RootElement();
    if (!root) return false;
    UI::GUIManager* gui = UI::GUIManager::Instance();
    // Raised after the early returns, so a file that fails to load leaves the count unchanged.
    ++includeDepth_;
    if (root->ValueStr() == "UITemplate") {
        std::printf("Load UITemplate %s\n", file.c_str());
        for (TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
            ParseTemplate(child);
    } else {
        std::printf("Load %s %s\n", release ? "Interface" : "UI", file.c_str());
        // Layouts are written at the 1024 x 768 design size: every element goes back to it while
        // the new ones are made, then all are scaled to the screen together.
        UI::GUIScale scale = gui->GetScale();
        // Applies the inverse of the current factors: a scale of 1.25 is undone by 0.8 here and
        // restored by the call after the loop. Both factors must be non-zero.
        gui->Scale(1.0f / scale.x, 1.0f / scale.y);
        // A layout may hold several top-level elements side by side; RootElement gives the first
        // and its siblings follow, each starting without a parent.
        for (TiXmlElement* element = root; element; element = element->NextSiblingElement())
            BuildElement(element, nullptr, release);
        gui->Scale(scale.x, scale.y);
    }
    --includeDepth_;
    std::fflush(stdout);
    gui->SetVisible(true);
    return true;
}

// Adds the path once; asking again changes nothing. The skin is only marked here:
// LoadActiveInterfaces builds it and SaveInterfaceStates writes the mark to its file.
void InterfaceMgr::ActivateInterface(const std::string& path) {
    if (std::find(activeInterfaces_.begin(), activeInterfaces_.end(), path) == activeInterfaces_.end())
        activeInterfaces_.push_back(path);
}

// Takes the path off the list without touching elements already built from the skin.
void InterfaceMgr::DeactivateInterface(const std::string& path) {
    auto found = std::find(activeInterfaces_.begin(), activeInterfaces_.end(), path);
    if (found != activeInterfaces_.end()) activeInterfaces_.erase(found);
}

// Each file is read again before it is written, so that its Active attribute changes and the rest
// of the document is carried over.
void InterfaceMgr::SaveInterfaceStates() {
    for (const auto& [path, info] : interfaces_) {
        std::string file = path + "/Default.xml";
        bool active =
            std::find(activeInterfaces_.begin(), activeInterfaces_.end(), path) != activeInterfaces_.end();
        XMLBase xml;
        // Writing back a document that did not load would replace the player's file with an
        // empty one.
        if (!xml.Load(file.c_str())) continue;
        TiXmlElement* root = xml.RootElement();
        if (!root) {
            std::printf("Interface state not saved, no root element: %s\n", file.c_str());
            continue;
        }
        root->SetAttribute("Active", active ? 1 : 0);
        xml.Save();
    }
    std::fflush(stdout);
}

void InterfaceMgr::LoadActiveInterfaces() {
    // A skin's script may activate another; walk a copy.
    std::vector<std::string> active = activeInterfaces_;
    // Because of the copy, a skin switched on by a script during this loop waits for the next
    // call, and one switched off is still loaded.
    for (const std::string& path : active) LoadUI(path + "/Default.xml", true);
}

void InterfaceMgr::RunSpecialElement(TiXmlElement* element, bool release) {
    const char* file = element->Attribute("File");
    if (!file) return;
    if (element->ValueStr() == "Script") {
        LuaSystem::Instance()->DoFile(file);
        return;
    }
    // LoadUI counts the outermost file as 1, so its includes arrive here with 1. The sixteenth
    // file in a chain raises the count to 16, and its own includes are skipped.
    if (includeDepth_ >= kMaxIncludeDepth) {
        std::printf("XML include deeper than %d skipped: %s\n", kMaxIncludeDepth, file);
        return;
    }
    LoadUI(file, release);
}

// The tag itself is the template's name, so a later element with the same tag overwrites the
// earlier record. Elements built before that keep the values they were given.
void InterfaceMgr::ParseTemplate(TiXmlElement* element) {
    if (IsSpecialTag(element->ValueStr())) RunSpecialElement(element, false);
    templates_[element->ValueStr()] = ReadAttributes(element, false);
}

// Applies attributes in the order they are written, so a repeated setting such as Text followed by
// SText works on what the earlier one left. Names must match a table row exactly; unknown ones are
// ignored.
WidgetTemplate InterfaceMgr::ReadAttributes(TiXmlElement* element, bool inLayout) {
    WidgetTemplate record;
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
         attribute = attribute->Next()) {
        std::string_view name = attribute->Name();
        const char* value = attribute->Value();
        if (name == "Template") {
            if (WidgetTemplate* base = GetTemplate(value)) {
                // Replaces the whole record, so attributes written before Template are lost and
                // those after it override the template. With Layer, then Template, then Text, only
                // Text survives as an override.
                record = *base;
            } else {
                std::printf("Template is null %s\n", value);
                // Registering an empty template under the missing name means the message is
                // printed once; the next use finds the empty record.
                templates_[value] = WidgetTemplate{};
                record = WidgetTemplate{};
            }
            continue;
        }
        for (const AttributeReader& reader : Readers()) {
            if (reader.name != name) continue;
            // A known name in the wrong kind of file is dropped. Parent, for one, is table-driven
            // only in templates, because BuildElement reads it directly from a layout element.
            if ((reader.scope == TemplateOnly && inLayout) || (reader.scope == LayoutOnly && !inLayout))
                break;
            reader.read(record, value);
            break;
        }
    }
    return record;
}
