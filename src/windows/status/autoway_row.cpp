/*
 * Builds one text row for the plain name lists: a list item that carries the highlight, with a
 * text element inside it that carries the name.
 */
#include "windows/status/autoway_row.h"

#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/color.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"

UI::GUIText* AddAutowayRow(UI::GUIListBox* list, const std::wstring& text) {
    if (!list || !g_pGUIManager) return nullptr;
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    UI::GUIListItem* row = list->AddItem();
    row->Create(nullptr, atlas.c_str());
    row->SetHighlightPos(444.0f, 0.0f);
    row->SetTexturePos(0.0f, 0.0f);

    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_Autoway");
    // The rectangle runs top, bottom, left, right, so the label is 20 high and 108 - 2 = 106 wide.
    UI::GUIText* label = g_pGUIManager->AddText(UI::GUIRect{0.0f, 20.0f, 2.0f, 108.0f}, row, -1);
    // Without the template the label is still made, with a null font.
    label->Create(atlas.c_str(), look ? look->GetFont() : nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
    label->SetTexturePos(867.0f, 730.0f);
    // The label covers most of the row, so the mouse has to reach the row beneath it.
    label->SetIgnoreMouse(true);
    // Left, centred vertically.
    label->textFormat = 4;
    label->SetText(text.c_str());
    // The row shows the name alone.
    label->SetTexture(nullptr);
    return label;
}
