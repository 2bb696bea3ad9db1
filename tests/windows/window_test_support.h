#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "support/temp_dir.h"
#include "ui/gui_element.h"
#include "ui/gui_event.h"
#include "ui/gui_fake_engine.h"
#include "ui/interface_mgr.h"

namespace windowstest {

// A GUI notification of `kind` from the element, as the GUI hands it to a receiver.
inline UI::GUIEvent GuiNotice(UI::IGUIElement* caller, int32_t kind) {
    UI::GUIEvent event;
    event.type = UI::GUIEventGUI;
    event.guiKind = kind;
    event.caller = caller;
    return event;
}

// A notice of `kind` from the element of `id` to its receiver; what the receiver answered.
inline bool NotifyReceiver(int32_t id, int32_t kind = UI::Clicked) {
    UI::IGUIElement* element = g_pGUIManager->GetElementById(id, true);
    EXPECT_NE(element, nullptr) << id;
    if (!element || !element->eventReceiver) return false;
    UI::GUIEvent event = GuiNotice(element, kind);
    return element->eventReceiver->OnEvent(&event);
}

// A left click in the middle of the element, as the player makes it.
inline void ClickCentre(uitest::GUIFixture& fixture, const UI::IGUIElement* element) {
    const UI::GUIRect& r = element->absoluteRect;
    const auto x = static_cast<int32_t>((r.left + r.right) / 2);
    const auto y = static_cast<int32_t>((r.top + r.bottom) / 2);
    fixture.Mouse(UI::MouseMove, x, y);
    fixture.Mouse(UI::MouseLeftDown, x, y);
    fixture.Mouse(UI::MouseLeftUp, x, y);
}

// The content tree's Chinese folder made the localization root; its path.
inline std::string UseContentLocalization() {
    const std::string root =
        std::filesystem::canonical(testsupport::ContentDir() / "Localization" / "zh_cn").string();
    sbase::SetLocalizationRoot(root);
    return root;
}

// The base and template layouts under the localization root, which every window's layout uses.
inline bool LoadBaseLayouts(const std::string& root) {
    return InterfaceMgr::GetInstance()->LoadUI(root + "/UI/Base/base.xml", false) &&
           InterfaceMgr::GetInstance()->LoadUI(root + "/UI/Base/template.xml", false);
}

// A data root of the test's own, "data" in the folder `dir` the test runs in, made the
// localization root: its UI folder is the content tree's, so layouts come from the content while
// the user's files stay out of it.
inline void UseContentLayoutsIn(const std::filesystem::path& dir) {
    std::filesystem::create_directory(dir / "data");
    std::filesystem::create_directory_symlink(
        std::filesystem::canonical(testsupport::ContentDir()) / "Localization/zh_cn/UI", dir / "data/UI");
    sbase::SetLocalizationRoot("./data");
}

}  // namespace windowstest
