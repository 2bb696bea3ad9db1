#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/win/win_types.h"
#include "ui/widget_template.h"

class TiXmlElement;

namespace UI {
class IGUIElement;
}

// One skin: a folder under ./Interface with a "Default.xml" that the player switches on or off.
struct InterfaceInfo {
    std::wstring name = L"NoName";
    std::wstring help = L"NoHelp";
    std::string path;
};

// Turns XML files into GUI elements: keeps the widget templates of template files, builds the
// elements of layout files (the GUI manager owns them afterwards) and manages the skins.
class InterfaceMgr {
public:
    // What ReadInterfaceState answers for a folder that holds a usable skin.
    static constexpr int32_t kUsableSkin = 10000;
    // Files included by "XML" elements nest at most this deep; deeper ones are skipped, so a
    // file that includes itself ends instead of exhausting the stack.
    static constexpr int32_t kMaxIncludeDepth = 16;

    static InterfaceMgr* GetInstance();
    // Deletes the loader at shutdown; the elements it built stay with the GUI manager.
    static void Release();

    // Registers the skins under ./Interface, folders in name order.
    void ScanInterfaces();
    // kUsableSkin when the file marks a usable skin, another number otherwise, -1 when it does
    // not load; active takes the root's "Active" (0 without it) when the file has a root.
    int32_t ReadInterfaceState(const std::string& file, int32_t& active);
    InterfaceInfo ReadInterfaceInfo(const std::string& file);

    // The template of that name, or null; the pointer stays valid while the loader lives.
    WidgetTemplate* GetTemplate(const std::string& name);
    // Loads a template file or builds a layout file; the release flag is stored in every
    // element built. False when the file does not load or has no element.
    bool LoadUI(const std::string& file, bool release);

    void ActivateInterface(const std::string& path);
    void DeactivateInterface(const std::string& path);
    // Writes every registered skin's state into its "Default.xml"; a file that no longer loads
    // or has no root element is left as it is.
    void SaveInterfaceStates();
    void LoadActiveInterfaces();

    // One child of a template file's root: its "Script" or "XML" first, then the template.
    void ParseTemplate(TiXmlElement* element);
    // One element of a layout file and its descendants.
    void BuildElement(TiXmlElement* element, UI::IGUIElement* parent, bool release);
    // The attributes of one element read over a fresh record; layouts and templates read a
    // few attributes each that the other does not.
    WidgetTemplate ReadAttributes(TiXmlElement* element, bool inLayout);

    // While set, a top-level element built from a layout replaces the one of its id or name.
    void SetReplace(bool replace) { replace_ = replace; }
    bool GetReplace() const { return replace_; }
    // The main window, handed to edit boxes that use the clipboard.
    void SetMainWindowHandle(HWND window) { mainWindow_ = window; }

    const std::map<std::string, InterfaceInfo>& GetInterfaces() const { return interfaces_; }
    const std::vector<std::string>& GetActiveInterfaces() const { return activeInterfaces_; }
    const std::map<std::string, WidgetTemplate>& GetTemplates() const { return templates_; }

private:
    InterfaceMgr() = default;

    // Runs a "Script" element's file or loads an "XML" element's file.
    void RunSpecialElement(TiXmlElement* element, bool release);
    void CreateFromRecord(TiXmlElement* element, const WidgetTemplate& record, UI::IGUIElement*& parent,
                          bool release);

    std::map<std::string, InterfaceInfo> interfaces_;
    std::map<std::string, WidgetTemplate> templates_;
    std::vector<std::string> activeInterfaces_;
    bool replace_ = false;
    HWND mainWindow_ = nullptr;
    int32_t includeDepth_ = 0;

    static InterfaceMgr* instance_;
};
