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
#include "state/engine_handles.h"
#include "ui/gui_container.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_reward_slots.h"
#include "windows/services/design_scale.h"

namespace {

constexpr float kFoundTop = 5.0f;
constexpr float kLabelGap = 5.0f;
// A wheel's notch moves a pane by about a line.
constexpr float kWheelStep = 18.0f;

// Shown, and every element it lies in shown too: the panes of a tab not chosen are not.
bool ShownOnScreen(const UI::IGUIElement* element) {
    // Climbs to the root because an element's own flag can stay true while a parent is hidden.
    for (; element != nullptr; element = element->parent)
        if (!element->visible) return false;
    return true;
}

// Moves a pane's lines up by that many pixels (down for fewer than 0), as far as they reach past
// its foot: the bar's own wheel step is a share of its length, a pixel or two of these panes.
void ScrollPaneBy(UI::GUIContainer& pane, float pixels) {
    UI::GUIScrollBar* bar = pane.GetScrollBar();
    if (bar == nullptr) return;
    // The pane arranges its children by their base rectangles, the bar aside.
    float content = 0.0f;
    for (const UI::IGUIElement* child : pane.children)
        if (child != bar) content = std::max(content, child->baseRect.bottom);
    // The bar's position is a fraction of the hidden part, not pixels. With 500 of content in a
    // pane 400 high the excess is 100, so 18 pixels move the bar by 0.18. Content that fits leaves
    // nothing to scroll and would make the division meaningless.
    const float excess = content - pane.GetAbsoluteRect().Height();
    if (excess > 0.0f) bar->SetScrollPos(bar->GetScrollPos() + pixels / excess);
}

}  // namespace

// Clears the shown answer and asks the server for a new one. The old ids stay in foundByMap_ until
// SetFindQuestList replaces them; only their lines are hidden.
void QuestInfoUI::SendFindQuest() {
    for (auto& label : mapLabels_)
        if (UI::IGUIElement* element = label.Get()) element->SetVisible(false);
    for (auto& line : findLines_)
        if (UI::IGUIElement* element = line.Get()) element->SetVisible(false);
    SendRequest(MakeRequest<MsgFindQuest>(MSG_FindQuest));
    // The hidden button also marks a request under way: the tab handler sends only while it is
    // visible, and SetFindQuestList brings it back with the answer.
    if (UI::IGUIElement* refresh = refreshButton_.Get()) refresh->SetVisible(false);
    LayOutFound();
}

// Takes the server's answer, sorts it into one bucket per giver map and writes one line per quest
// in bucket order. That order ties a line to its quest: LayOutFound and WalkToFound walk the
// buckets the same way, so all three must change together.
void QuestInfoUI::SetFindQuestList(const int32_t* questIds, int32_t count) {
    // A negative count is read as an empty answer, so the pointer range cannot run backwards.
    found_.assign(questIds, questIds + std::max(count, 0));
    for (auto& quests : foundByMap_) quests.clear();
    QuestManager* quests = QuestManager::Instance();
    for (int32_t questId : found_) {
        const QuestInfo* info = quests->GetQuestInfo(questId);
        if (info == nullptr) {
            sbase::LogMsg("quest log: found quest %d has no quest data; not shown", questId);
            continue;
        }
        // The map number comes from quest data and becomes an index below, so both ends are
        // checked before the cast result is used.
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
            // Not tested for null again, since the loop above put only ids with quest info into
            // the buckets.
            const QuestInfo* info = quests->GetQuestInfo(questId);
            const std::wstring text = questui::TextOf(questId).title + L" (" +
                                      std::to_wstring(static_cast<int32_t>(info->giver.x)) + L"," +
                                      std::to_wstring(static_cast<int32_t>(info->giver.y)) + L")";
            if (UI::IGUIElement* line = FoundLine(static_cast<size_t>(findCount_))) {
                line->SetText(text.c_str());
                line->SetVisible(true);
            }
            ++findCount_;
        }
    }
    // Lines an earlier, longer answer filled go.
    for (size_t k = static_cast<size_t>(findCount_); k < findLines_.size(); ++k)
        if (UI::IGUIElement* line = findLines_[k].Get()) line->SetVisible(false);
    LayOutFound();
    if (UI::IGUIElement* refresh = refreshButton_.Get()) refresh->SetVisible(true);
}

// Stacks the map labels and their lines in bucket order. A map without a label still gets its
// lines, directly under those before. The bar is reset before the children are placed, and once
// more afterwards.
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
    // The pane's children were placed anew: its scroll bar spans them from the top.
    if (UI::GUIScrollBar* bar = pane->GetScrollBar()) bar->SetScrollPos(0.0f);
}

// Returns line k, adding lines until it exists. New ones copy the first layout line, so findLines_
// must not be empty; Init fills it with kLayoutFoundLines entries. Null means that no line could
// be built.
UI::IGUIElement* QuestInfoUI::FoundLine(size_t k) {
    while (findLines_.size() <= k) {
        auto* model = dynamic_cast<UI::GUIText*>(findLines_.front().Get());
        UI::GUIContainer* pane = findPane_.Get();
        if (model == nullptr || pane == nullptr || g_pGUIManager == nullptr) return nullptr;
        // The model's rectangle is in design units, so the line is added at design scale, and the
        // saved scale is applied again once it is set up.
        const UI::GUIScale scale = EnterDesignScale();
        UI::GUIText* line = g_pGUIManager->AddText(model->GetRelativeRect(), pane, -1);
        line->Create(nullptr, model->font, model->fontColor);
        line->textFormat = model->textFormat;
        line->SetResponseMouse(model->responseMouse);
        line->SetVisible(false);
        g_pGUIManager->Scale(scale.x, scale.y);
        pane->UpdateAbsoluteRect();
        findLines_.emplace_back(line);
        Listen(line);
        // Layout lines get their click handler in AnswerNotices; a line made later has to be given
        // its own here.
        AnswerFoundLine(findLines_.size() - 1);
    }
    return findLines_[k].Get();
}

// Captures the index rather than a quest id, because the same line shows another quest after the
// next answer.
void QuestInfoUI::AnswerFoundLine(size_t k) {
    OnElement(findLines_[k].Get(), UI::Clicked, [this, k](UI::GUIEvent&) {
        WalkToFound(static_cast<int32_t>(k));
        return true;
    });
}

// Handles the wheel itself for the first pane that is on screen and under the pointer; other
// events go to the base window.
bool QuestInfoUI::OnEvent(UI::GUIEvent* event) {
    if (event != nullptr && event->type == UI::GUIEventMouse && event->mouseKind == UI::MouseWheel) {
        const auto x = static_cast<float>(event->mouseX);
        const auto y = static_cast<float>(event->mouseY);
        for (UI::GUIContainer* pane : {findPane_.Get(), listPane_.Get(), detailPane_.Get()}) {
            if (pane == nullptr || !ShownOnScreen(pane) || !pane->GetAbsoluteRect().Contains(x, y)) continue;
            // Negated because a positive wheel value scrolls towards the top: one notch of +1
            // gives -18 pixels.
            ScrollPaneBy(*pane, -static_cast<float>(event->wheel) * kWheelStep);
            return true;
        }
    }
    return GameWindowBase::OnEvent(event);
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
