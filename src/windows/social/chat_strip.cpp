// The system strip in the middle of the screen, whose lines fade out one after the other, and
// the monsters' speech and coming notices, which become chat lines.
#include <algorithm>
#include <string>

#include "data/text_table.h"
#include "sbase/log.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/design_scale.h"
#include "windows/social/chat_ui.h"

namespace {

// Keeps a short list of announcements that fade with each call of Update, and words monster speech
// and notices. AddSystemLine appends a row made of a shadow and a text, so row 0 is the oldest.
// Update then does one thing per call: drop a surplus row, remove a faded one, or fade them all a
// little. AddMonsterMessage goes around AddMessage and passes its line straight to the log and
// AddWrapped; a refresh notice also goes to the strip.
constexpr size_t kStripShadow = 0;
// These indices follow the order of the two addText calls in AddSystemLine; Fade and FadedOut
// reach the texts through them.
constexpr size_t kStripText = 1;
constexpr Color kStripShadowColour(0.0f, 0.0f, 0.0f, 0xCC / 255.0f);
constexpr uint32_t kStripFormat = 5;
constexpr float kStripHeight = 30.0f;
// What is left of an alpha after many small steps is rounding, not a visible line.
constexpr float kFadedAlpha = 1.0e-4f;

const wchar_t* NoticeText(const char* key) { return TextTable::Instance()->GetMessage(key); }

// Null when the row or the child is absent or is no text; the callers rely on this instead of
// checking indices.
UI::GUIText* StripPart(UI::GUIListBox* list, int32_t row, size_t part) {
    const UI::GUIListItem* item = list->GetItem(row);
    return item && part < item->children.size() ? dynamic_cast<UI::GUIText*>(item->children[part]) : nullptr;
}

void Fade(UI::GUIText* text, float step) {
    if (!text) return;
    Color colour = text->fontColor;
    float alpha = std::max(0.0f, colour.fa - step);
    if (alpha < kFadedAlpha) alpha = 0.0f;
    text->SetFontColor(Color(colour.fr, colour.fg, colour.fb, alpha));
}

void FadeRow(UI::GUIListBox* list, int32_t row, float step) {
    Fade(StripPart(list, row, kStripText), step);
    Fade(StripPart(list, row, kStripShadow), step);
}

// The text decides, not the shadow, which starts at alpha 0.8 and may vanish sooner. A row without
// a text counts as faded, so Update removes it and it cannot block the rows behind it.
bool FadedOut(UI::GUIListBox* list, int32_t row) {
    const UI::GUIText* text = StripPart(list, row, kStripText);
    return !text || text->fontColor.fa <= 0.0f;
}

std::wstring Number(int32_t value) { return std::to_wstring(value); }

}  // namespace

void CChatUI::AddSystemLine(const std::wstring& text) {
    UI::GUIListBox* list = stripList_.Get();
    const UI::IGUIElement* strip = stripWindow_.Get();
    if (!list || !strip || !g_pGUIManager) return;
    // From here to the Scale call sizes are in design units, so the strip's width and kStripHeight
    // fit together.
    const UI::GUIScale scale = EnterDesignScale();
    UI::GUIListItem* row = list->AddItem();
    row->Create(nullptr, nullptr);
    row->SetResponseMouse(false);
    // The new row is already last, so trimming takes the oldest. The previous announcement is then
    // at rows - 2: with three rows the new one is 2 and the previous one 1.
    if (list->GetItemCount() > kMaxStripRows) list->RemoveItem(0);
    // A repeated announcement replaces its previous copy instead of stacking.
    if (const int32_t rows = list->GetItemCount(); rows > 1)
        if (const UI::GUIText* before = StripPart(list, rows - 2, kStripText);
            before && before->text.compare(0, text.size(), text) == 0)
            list->RemoveItem(rows - 2);
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_SystemFont");
    UI::GUIFont* font = look ? look->GetFont() : nullptr;
    const float width = strip->relativeRect.Width();
    auto addText = [&](const UI::GUIRect& rect, const Color& colour) {
        UI::GUIText* part = g_pGUIManager->AddText(rect, row, -1);
        part->Create(nullptr, font, colour);
        part->textFormat = kStripFormat;
        part->SetText(text.c_str());
        part->SetResponseMouse(false);
    };
    // The rect is top, bottom, left, right, so the shadow sits one unit down and to the right of
    // the text.
    addText(UI::GUIRect{1.0f, kStripHeight + 1.0f, 1.0f, width + 1.0f}, kStripShadowColour);
    addText(UI::GUIRect{0.0f, kStripHeight, 0.0f, width},
            look ? look->fontColor : Color(1.0f, 1.0f, 1.0f, 1.0f));
    g_pGUIManager->Scale(scale.x, scale.y);
    list->UpdateRenderBuffer();
    g_pGUIManager->SetRebuild();
}

// The fade is counted in calls, not in time, so its speed depends on how often this runs.
void CChatUI::Update() {
    UI::GUIListBox* list = stripList_.Get();
    if (!list) return;
    const int32_t rows = list->GetItemCount();
    if (rows == 0) return;
    if (rows > kFadedStripRows) {
        // Too many lines at once: the oldest go without fading, one a step.
        list->RemoveItem(0);
        list->ScrollTo(0);
    } else if (FadedOut(list, 0)) {
        // Row 1 becomes row 0 through the removal, so the view moves to it first; a lone row has
        // no successor to show.
        if (rows > 1) list->ScrollTo(1);
        list->RemoveItem(0);
    } else {
        // The older a line, the faster it fades; the newest fades slowest.
        static constexpr float kSteps[kFadedStripRows][kFadedStripRows] = {
            {0.002f, 0.0f, 0.0f}, {0.003f, 0.002f, 0.0f}, {0.005f, 0.003f, 0.002f}};
        // The checks above leave 1 to kFadedStripRows rows, so the index is in range. Two rows
        // lose 0.003 and 0.002 a call; a lone row at alpha 1 lasts about 500 calls. The table must
        // grow with kFadedStripRows, as unfilled entries are zero and their rows would not fade.
        for (int32_t row = 0; row < rows; ++row) FadeRow(list, row, kSteps[rows - 1][row]);
    }
    if (g_pGUIManager) g_pGUIManager->SetRebuild();
}

std::vector<std::wstring> CChatUI::GetSystemLines() const {
    std::vector<std::wstring> lines;
    UI::GUIListBox* list = stripList_.Get();
    if (!list) return lines;
    for (int32_t row = 0; row < list->GetItemCount(); ++row)
        if (const UI::GUIText* text = StripPart(list, row, kStripText)) lines.push_back(text->text);
    return lines;
}

void CChatUI::AddMonsterMessage(uint16_t kind, uint16_t group, int32_t monster, int32_t place,
                                int32_t minutes) {
    // The same gate as in AddMessage, repeated because this path does not pass through it.
    if ((kind & receiveMask_) == 0 || !measuringText_) return;
    TextTable* texts = TextTable::Instance();
    const std::wstring name = texts->GetQuestMonster(monster);
    std::wstring line;
    Color colour;
    if (kind == CHAT_MONSTER_TALK) {
        // Phrases are numbered from 1. A group with no counted phrases is treated as having one,
        // so the random range is never empty.
        const int32_t phrases = std::max(1, texts->GetMonsterTextCount(group));
        const int32_t phrase = 1 + sbase::RandGet(phrases, true);
        line = NoticeText("Monster") + name + L":" + texts->GetMonsterText(group, phrase);
        colour = colours_[kMonsterColour];
    } else if (kind == CHAT_MONSTER_REFRESH) {
        const std::wstring where = texts->GetQuestRegion(place);
        const std::wstring sp = L" ";
        // Word order depends on the language: Chinese puts the minutes before the place, the other
        // form after it. With 5 minutes the latter reads name, Will, Refresh, At, place, 5,
        // AfterTimes. Zero or fewer minutes means it has already happened, and no number is shown.
        std::wstring notice;
        if (g_bLocaleZhCn && minutes > 0)
            notice = name + sp + NoticeText("WillBe") + sp + Number(minutes) + sp + NoticeText("AfterTime") +
                     sp + NoticeText("At") + sp + where + sp + NoticeText("Refresh");
        else if (g_bLocaleZhCn)
            notice = name + sp + NoticeText("Already") + sp + NoticeText("At") + sp + where + sp +
                     NoticeText("Refresh");
        else if (minutes > 0)
            notice = name + sp + NoticeText("Will") + sp + NoticeText("Refresh") + sp + NoticeText("At") +
                     sp + where + sp + Number(minutes) + sp +
                     NoticeText(minutes == 1 ? "AfterTime" : "AfterTimes");
        else
            notice = name + sp + NoticeText("Already") + sp + NoticeText("Refreshs") + sp + NoticeText("At") +
                     sp + where;
        // The notice is built without a heading because the chat line and the strip each put their
        // own in front.
        line = NoticeText("System") + notice;
        colour = colours_[kGMColour];
        AddSystemLine(NoticeText("Notice") + notice);
    } else {
        return;
    }
    WriteLogEntry(line);
    // The empty name leaves no player to click on, and the kind is narrowed to the byte that chat
    // lines store.
    AddWrapped(line, colour, static_cast<uint8_t>(kind), std::wstring());
}
