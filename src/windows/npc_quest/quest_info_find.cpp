// The quest log's second tab: the quests the server says the player could take, under the maps
// of their givers, and the walk to a giver.
#include <algorithm>
#include <cmath>
#include <string>

#include "data/quest_manager.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "protocol/quest_dialogue_requests.h"
#include "protocol/request.h"
#include "sbase/log.h"
#include "ui/gui_container.h"
#include "ui/gui_scroll_bar.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_reward_slots.h"

namespace {

constexpr float kFoundTop = 5.0f;
constexpr float kLabelGap = 5.0f;

}  // namespace

void QuestInfoUI::SendFindQuest() {
    for (auto& label : mapLabels_)
        if (UI::IGUIElement* element = label.Get()) element->SetVisible(false);
    for (auto& line : findLines_)
        if (UI::IGUIElement* element = line.Get()) element->SetVisible(false);
    SendRequest(MakeRequest<MsgFindQuest>(MSG_FindQuest));
    if (UI::IGUIElement* refresh = refreshButton_.Get()) refresh->SetVisible(false);
    LayOutFound();
}

void QuestInfoUI::SetFindQuestList(const int32_t* questIds, int32_t count) {
    found_.assign(questIds, questIds + std::max(count, 0));
    for (auto& quests : foundByMap_) quests.clear();
    QuestManager* quests = QuestManager::Instance();
    for (int32_t questId : found_) {
        const QuestInfo* info = quests->GetQuestInfo(questId);
        if (info == nullptr) {
            sbase::LogMsg("quest log: found quest %d has no quest data; not shown", questId);
            continue;
        }
        if (info->giverMap < 0 || static_cast<size_t>(info->giverMap) >= foundByMap_.size()) {
            sbase::LogMsg("quest log: found quest %d is given on map %d, outside the map table; not shown",
                          questId, info->giverMap);
            continue;
        }
        foundByMap_[static_cast<size_t>(info->giverMap)].push_back(questId);
    }
    findCount_ = 0;
    for (size_t map = 0; map < foundByMap_.size(); ++map) {
        UI::IGUIElement* label = map < mapLabels_.size() ? mapLabels_[map].Get() : nullptr;
        if (label != nullptr) label->SetVisible(!foundByMap_[map].empty());
        for (int32_t questId : foundByMap_[map]) {
            if (findCount_ >= kMaxFound) break;
            const QuestInfo* info = quests->GetQuestInfo(questId);
            const std::wstring text = questui::TextOf(questId).title + L" (" +
                                      std::to_wstring(static_cast<int32_t>(info->giver.x)) + L"," +
                                      std::to_wstring(static_cast<int32_t>(info->giver.y)) + L")";
            if (UI::IGUIElement* line = findLines_[static_cast<size_t>(findCount_)].Get()) {
                line->SetText(text.c_str());
                line->SetVisible(true);
            }
            ++findCount_;
        }
    }
    LayOutFound();
    if (UI::IGUIElement* refresh = refreshButton_.Get()) refresh->SetVisible(true);
}

void QuestInfoUI::LayOutFound() {
    UI::GUIContainer* pane = findPane_.Get();
    if (pane == nullptr) return;
    if (UI::GUIScrollBar* bar = pane->GetScrollBar()) bar->SetScrollPos(0.0f);
    float y = kFoundTop;
    int32_t line = 0;
    for (size_t map = 0; map < foundByMap_.size() && line < findCount_; ++map) {
        if (foundByMap_[map].empty()) continue;
        UI::IGUIElement* label = map < mapLabels_.size() ? mapLabels_[map].Get() : nullptr;
        if (label != nullptr) y = questui::PlaceAt(label, y + kLabelGap);
        for (size_t k = 0; k < foundByMap_[map].size() && line < findCount_; ++k, ++line)
            y = questui::PlaceAt(findLines_[static_cast<size_t>(line)].Get(), y);
    }
}

void QuestInfoUI::WalkToFound(int32_t line) {
    int32_t k = 0;
    for (const auto& quests : foundByMap_)
        for (int32_t questId : quests) {
            if (k++ != line) continue;
            const QuestInfo* info = QuestManager::Instance()->GetQuestInfo(questId);
            if (info != nullptr) WalkTo(info->giverMap, info->giver.x, info->giver.y);
            return;
        }
}
