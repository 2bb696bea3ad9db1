// The guild window's building page and the guild level's tooltip.
#include <climits>

#include "data/text_table.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/script_game.h"
#include "ui/widget_template.h"
#include "windows/services/suspend_win.h"
#include "windows/social/consortia_ui.h"
#include "world/consortia.h"

namespace {

// A missing text becomes an empty string, because building a std::wstring from a null pointer is
// undefined.
std::wstring BuildingMsg(const char* key) {
    const wchar_t* text = TextTable::Instance()->GetMessage(key);
    return text != nullptr ? text : L"";
}

// The guild's buildings as the altars piece reports them: id, level and the player's offerings.
std::vector<UI::ScriptAltar> GuildBuildingList() {
    // Asks for index 0, 1, 2 and so on until GetAltar returns false. This order is what ties a row
    // of the building list to its building. Without the altars piece the result is empty.
    std::vector<UI::ScriptAltar> buildings;
    UI::IScriptGuildAltars* altars = UI::GetScriptGame().guildAltars;
    if (altars == nullptr) return buildings;
    UI::ScriptAltar altar;
    for (int32_t index = 0; altars->GetAltar(index, altar); ++index) buildings.push_back(altar);
    return buildings;
}

const Color kBuildingYellow(1.0f, 1.0f, 0.0f, 1.0f);

}  // namespace

// These loaders fill tables_, from which the methods below take building names, icons, description
// lines and level costs.
bool CConsortiaUI::LoadBuildTables(const std::string& path) { return tables_.LoadBuildTables(path); }
bool CConsortiaUI::LoadDefaultValues(const std::string& path) { return tables_.LoadDefaultValues(path); }
bool CConsortiaUI::LoadBuildingImpact(const std::string& path) { return tables_.LoadBuildingImpact(path); }

// Rebuilds all rows from the current buildings, one row per building in the same order, because
// ShowBuildingInfo uses the row's index to find the building.
void CConsortiaUI::RebuildBuildingList() {
    UI::GUIListBox* list = buildingList_.Get();
    if (list == nullptr || g_pGUIManager == nullptr) return;
    list->Clear();
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    const std::string icons = sbase::GetLocalizationRoot() + "/UI/Texture/Icon.rvo";
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_Consortia");
    UI::GUIFont* font = look != nullptr ? look->GetFont() : nullptr;
    for (const UI::ScriptAltar& building : GuildBuildingList()) {
        const auto found = tables_.buildInfo.find(building.altarId);
        // A building without an entry gets default values but still gets its row. Leaving it out
        // would shift every later row against the building list.
        const ConsortiaBuildInfo info =
            found != tables_.buildInfo.end() ? found->second : ConsortiaBuildInfo{};
        UI::GUIListItem* row = list->AddItem();
        row->Create(nullptr, atlas.c_str());
        row->SetTexturePos(610.0f, 642.0f);
        row->SetHighlightPos(610.0f, 686.0f);
        UI::GUIText* icon = g_pGUIManager->AddText(UI::GUIRect{3.0f, 39.0f, 5.0f, 41.0f}, row, -1);
        icon->Create(icons.c_str(), font, kBuildingYellow);
        icon->SetTexturePos(info.imageX, info.imageY);
        // The icon and the name leave the mouse to the row beneath them, which is what gets
        // selected.
        icon->SetIgnoreMouse(true);
        UI::GUIText* name = g_pGUIManager->AddText(UI::GUIRect{12.0f, 31.0f, 60.0f, 200.0f}, row, -1);
        name->Create(atlas.c_str(), font, kBuildingYellow);
        name->SetTexture(nullptr);
        name->SetIgnoreMouse(true);
        name->SetText(info.name.c_str());
    }
    list->SetActive(0);
}

// The text is cleared before the checks, so nothing of the previous building remains when no valid
// row is selected.
void CConsortiaUI::ShowBuildingInfo() {
    UI::GUIText* text = buildingText_.Get();
    const UI::GUIListBox* list = buildingList_.Get();
    if (text == nullptr || list == nullptr) return;
    text->Clear();
    selectedBuilding_ = list->GetActive();
    const std::vector<UI::ScriptAltar> buildings = GuildBuildingList();
    // The buildings are fetched anew here and may have changed since the rows were built. With
    // three buildings, row 3 is out of range and the text stays empty.
    if (selectedBuilding_ < 0 || static_cast<size_t>(selectedBuilding_) >= buildings.size()) return;
    const UI::ScriptAltar& altar = buildings[static_cast<size_t>(selectedBuilding_)];
    const Consortia* guild = ShownGuild();
    // Without a shown guild the worship bonus counts as 0.
    const ConsortiaBuildingState state{altar.altarId, altar.guildValue, altar.playerValue,
                                       guild != nullptr ? guild->worshipBonus : 0.0f};
    for (const std::wstring& line : ComposeBuildingInfo(tables_, state)) text->AddText(line.c_str());
}

void CConsortiaUI::ShowLevelTip(float x, float y) {
    CSuspendWin* tip = CSuspendWin::Find();
    const Consortia* guild = ShownGuild();
    if (guild == nullptr || tip == nullptr) return;
    tip->AddLine((BuildingMsg("ConsortiaLevel") + L" " + std::to_wstring(guild->level)).c_str());
    // Costs are stored under the level they lead to, so a guild at level 3 looks up 4. The check
    // against INT32_MAX keeps the addition from overflowing. With no entry for the next level, the
    // tip shows just the current one.
    const auto next =
        guild->level < INT32_MAX ? tables_.levelCosts.find(guild->level + 1) : tables_.levelCosts.end();
    if (next != tables_.levelCosts.end()) {
        tip->AddLine(BuildingMsg("NextLevelNeed").c_str());
        // Labels and numbers are joined without spaces, so any gap has to come from the label
        // texts. The second colour code ends the colouring of the costs.
        const std::wstring costs = L"|cffffff00" + BuildingMsg("ConsortiaFunds") +
                                   std::to_wstring(next->second.funds) + BuildingMsg("ConsortiaBijou") +
                                   std::to_wstring(next->second.bijou) + L"|cffffffff";
        tip->AddLine(costs.c_str());
    }
    // The rectangle is top, bottom, left, right: x = 100 and y = 200 give {200, 212, 100, 135}.
    tip->ShowAt(false, UI::GUIRect{y, y + 12.0f, x, x + 35.0f});
}
