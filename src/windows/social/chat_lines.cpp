// How a chat message becomes coloured lines with a clickable name, and how the lines move from
// the recent list into the history.
#include <algorithm>
#include <array>
#include <ctime>
#include <string>

#include "data/text_table.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "state/global_sound.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_font.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/design_scale.h"
#include "windows/services/text_wrap.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/chat_ui.h"
#include "world/player.h"

namespace {

// Turns one chat message into a log entry, wrapped rows and, for some kinds, a bubble, a strip
// line or a sound. AddMessage cuts the names off the text and builds the line, AddWrapped breaks
// it to the recent list's width, and AddChatLine puts each piece into the recent list and
// pending_. Once pending_ outgrows kRecentLines, its oldest piece becomes a history row, so
// GetLines can join the history and pending_ without repeating a line. Both lists get their rows
// from AddRow. The text in measuringText_ lends its font for wrapping, and AddMessage does nothing
// while it is unset.
constexpr const wchar_t* kIndent = L"     ";
// Must equal the number of spaces in kIndent, since AddWrapped hands WrapText both the indent's
// width and this count.
constexpr size_t kIndentChars = 5;
constexpr int32_t kChatSound = 9;

// The children of a list row, in the order they are added.
constexpr size_t kShadowCopies = 4;
// AddRow adds four shadows, then the line, then the name, which makes these indices 4 and 5.
// AddHistoryRow and GetLines find the texts by them, so a new child must not shift them.
constexpr size_t kLineChild = kShadowCopies;
constexpr size_t kNameChild = kShadowCopies + 1;
constexpr float kShadowOffsets[kShadowCopies][2] = {{1, 0}, {1, 1}, {1, 2}, {2, 2}};
// The alphas come to about 0.5 here and 0.7 for the history.
constexpr Color kRecentShadow(0.0f, 0.0f, 0.0f, 0x7F / 255.0f);
constexpr Color kHistoryShadow(0.0f, 0.0f, 0.0f, 0xB2 / 255.0f);
// Hides the name region's own text while the region still takes the mouse.
constexpr Color kClear(0.0f, 0.0f, 0.0f, 0.0f);

// Both texts are TextTable keys, not words to show. They differ where the name is placed by
// another text than the one printed, as for system and world lines.
struct KindLook {
    uint8_t kind;
    const char* prefix;     // the text before the name (for kind 1 the one after it)
    const char* namePlace;  // the text before the clickable name; null: the name starts the line
    size_t colour;
};

constexpr KindLook kChatKinds[] = {
    {CHAT_WHISPER, "SaytoU", nullptr, CChatUI::kWhisperColour},
    {CHAT_TEAM, "Team", "Team", CChatUI::kTeamColour},
    {CHAT_GUILD, "Guild", "Guild", CChatUI::kGuildColour},
    {CHAT_CAMP, "Camp", "Camp", CChatUI::kCampColour},
    {CHAT_LOCAL, "Local", "Local", CChatUI::kLocalColour},
    {CHAT_SYSTEM, "System", "Channel", CChatUI::kSystemColour},
    {CHAT_WORLD, "World", "Channel", CChatUI::kWorldColour},
    {CHAT_WHISPER_SENT, "SentTo", "SentTo", CChatUI::kToselfColour},
    {CHAT_GM_CALL, "GMCall", "GMCall", CChatUI::kGMColour},
};

// Matches the whole value, not single bits. On null, AddMessage drops the message, while NamePlace
// falls back to "Channel".
const KindLook* LookOf(uint8_t kind) {
    for (const KindLook& look : kChatKinds)
        if (look.kind == kind) return &look;
    return nullptr;
}

const wchar_t* LineText(const char* key) { return TextTable::Instance()->GetMessage(key); }

int32_t WidthOf(UI::GUIFont* font, const std::wstring& text) {
    return font && !text.empty() ? font->GetTextWidth(text.c_str()) : 0;
}

// The text before the clickable name on a row of this kind, whose width places the name.
std::wstring NamePlace(uint8_t kind) {
    // A whisper has no namePlace key to look up; its line begins with the name, so the width
    // before it is zero.
    if (kind == CHAT_WHISPER) return std::wstring();
    const KindLook* look = LookOf(kind);
    return LineText(look ? look->namePlace : "Channel");
}

UI::GUIText* RowText(const UI::GUIListItem* row, size_t child) {
    return row && child < row->children.size() ? dynamic_cast<UI::GUIText*>(row->children[child]) : nullptr;
}

}  // namespace

// The text arrives as addressee, speaker and the rest, with only the two lengths to divide it.
// With lengths 2 and 3, "BoAnn: hi" gives "Bo", "Ann" and ": hi"; a received whisper then reads
// "Ann", the SaytoU text and ": hi".
void CChatUI::AddMessage(const std::wstring& text, int32_t speaker, uint8_t speakerLength,
                         uint8_t addresseeLength, uint8_t kind, uint8_t bubbleStyle) {
    if (!measuringText_) return;
    // The lengths come from the server: names never reach past the text.
    const size_t addressee = std::min<size_t>(addresseeLength, text.size());
    // The speaker gets only what the addressee leaves: lengths 3 and 5 on a text of 4 units become
    // 3 and 1. This also keeps the substr calls below within the text, as they throw on a start
    // past its end.
    const size_t speakerUnits = std::min<size_t>(speakerLength, text.size() - addressee);
    // Local speech floats over the speaker even while the local channel is switched off.
    if (kind == CHAT_LOCAL)
        if (CChatBubbleUI* bubbles = CChatBubbleUI::Find())
            bubbles->AddBubble(text.substr(addressee), speaker, static_cast<uint8_t>(speakerUnits),
                               bubbleStyle);
    // Kinds are tested as bits of receiveMask_, so a channel that is switched off leaves no row,
    // log entry or sound.
    if ((kind & receiveMask_) == 0) return;
    const KindLook* look = LookOf(kind);
    if (!look) return;
    const std::wstring addresseeName = text.substr(0, addressee);
    const std::wstring speakerName = text.substr(addressee, speakerUnits);
    const std::wstring rest = text.substr(addressee + speakerUnits);
    // World lines and the player's own sent whispers skip the enemy check. For the other kinds an
    // enemy's line ends here, before the log and the lists.
    if (kind != CHAT_WORLD && kind != CHAT_WHISPER_SENT)
        if (MainPlayer != nullptr && MainPlayer->relations.IsEnemy(platform::WideToAnsiText(speakerName)))
            return;
    std::wstring line;
    if (kind == CHAT_WHISPER)
        line = speakerName + LineText(look->prefix);
    else
        line = LineText(look->prefix) + (kind == CHAT_WHISPER_SENT ? addresseeName : speakerName);
    line += rest;
    // The strip gets the text without the speaker's name; the chat line below keeps it.
    if (kind == CHAT_GM_CALL) AddSystemLine(LineText("Notice") + rest);
    // Logged before wrapping, so a message is one entry however many rows it fills.
    WriteLogEntry(line);
    // For a sent whisper the clickable name is the addressee, so in both directions it is the
    // other player.
    AddWrapped(line, colours_[look->colour], kind, kind == CHAT_WHISPER_SENT ? addresseeName : speakerName);
    if (kind == CHAT_WHISPER || kind == CHAT_SYSTEM) PlaySoundByIndex(kChatSound);
}

void CChatUI::WriteLogEntry(const std::wstring& line) {
    if (!chatLogOn || !chatLogFile) return;
    const auto now = static_cast<time_t>(platform::CalendarTime());
    std::tm at{};
    // tm counts years from 1900 and months from 0, hence the additions below: 125 and 0 print as
    // 2025-1.
    if (!localtime_r(&now, &at)) return;
    std::fprintf(chatLogFile, "\n( %d-%d-%d %d:%d:%d )\n", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday,
                 at.tm_hour, at.tm_min, at.tm_sec);
    const std::string bytes = platform::WideToAnsiText(line);
    std::fwrite(bytes.data(), 1, bytes.size(), chatLogFile);
    // Flushed after each entry, so that finished entries do not wait in the stream's buffer until
    // CloseChatLog.
    std::fflush(chatLogFile);
}

void CChatUI::AddWrapped(const std::wstring& line, const Color& colour, uint8_t kind,
                         const std::wstring& name) {
    const UI::GUIText* measurer = measuringText_.Get();
    const UI::GUIListBox* recent = recentList_.Get();
    if (!measurer || !recent) return;
    UI::GUIFont* font = measurer->font;
    const auto width = static_cast<int32_t>(recent->relativeRect.right - recent->relativeRect.left);
    // WrapText asks for the width of single characters, but the font measures strings, so each
    // character gets its own terminator.
    auto measure = [font](wchar_t c) {
        const wchar_t alone[2] = {c, 0};
        return font ? font->GetTextWidth(alone) : 0;
    };
    const std::vector<std::wstring> pieces =
        WrapText(line, width, measure, WidthOf(font, kIndent), kIndentChars);
    // Only the first piece carries the name. Later pieces start with the indent whose width
    // WrapText was given, and pass an empty name.
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i == 0)
            AddChatLine(colour, kind, name, pieces[i]);
        else
            AddChatLine(colour, kind, std::wstring(), kIndent + pieces[i]);
    }
}

void CChatUI::AddChatLine(const Color& colour, uint8_t kind, const std::wstring& name,
                          const std::wstring& line) {
    AddRecentRow(name, line, colour, kind);
    lastLine_ = ChatLine{line, name, colour, kind};
    pending_.push_back(lastLine_);
    if (pending_.size() > kRecentLines) {
        // Copied rather than referenced, because the erase would leave a reference to the front
        // element pointing at the wrong line.
        const ChatLine oldest = pending_.front();
        pending_.erase(pending_.begin());
        AddHistoryRow(oldest.name, oldest.text, oldest.colour, oldest.kind);
    }
}

void CChatUI::AddRecentRow(const std::wstring& name, const std::wstring& line, const Color& colour,
                           uint8_t kind) {
    UI::GUIListBox* list = recentList_.Get();
    if (!list || !g_pGUIManager) return;
    AddRow(list, "T_ChatRecentFont", kRecentShadow, name, line, colour, kind);
    // This cap limits only the widgets; when a line enters the history depends on pending_ alone.
    // The scroll below then keeps the last kRecentLines rows in view.
    if (list->GetItemCount() > kMaxRecentRows) list->RemoveItem(0);
    const auto shown = static_cast<int32_t>(kRecentLines);
    if (list->GetItemCount() > shown) list->ScrollTo(list->GetItemCount() - shown);
    g_pGUIManager->SetRebuild();
}

void CChatUI::AddHistoryRow(const std::wstring& name, const std::wstring& line, const Color& colour,
                            uint8_t kind) {
    UI::GUIListBox* list = historyList_.Get();
    if (!list || !g_pGUIManager) return;
    if (list->GetItemCount() >= kMaxHistoryRows) list->RemoveItem(0);
    const UI::GUIListItem* row = AddRow(list, "T_ChatHistoryFont", kHistoryShadow, name, line, colour, kind);
    // The newest history line takes over as the measurer. Rows leave from the front, so it is the
    // one that stays longest.
    measuringText_ = UI::ElementRef<UI::GUIText>(RowText(row, kLineChild));
    AfterHistoryRow();
    g_pGUIManager->SetRebuild();
}

// The caller must have checked the list and g_pGUIManager; both are used here without a test. The
// returned row belongs to the list.
UI::GUIListItem* CChatUI::AddRow(UI::GUIListBox* list, const char* lookName, const Color& shadow,
                                 const std::wstring& name, const std::wstring& line, const Color& colour,
                                 uint8_t kind) {
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate(lookName);
    UI::GUIFont* font = look ? look->GetFont() : nullptr;
    // Rows are made at the design size and scaled with the rest of the GUI.
    const UI::GUIScale scale = EnterDesignScale();
    UI::GUIListItem* row = list->AddItem();
    row->Create(nullptr, nullptr);
    row->SetTexturePos(0.0f, 0.0f);
    row->SetEventReceiver(this);
    row->SetResponseMouse(false);
    row->userValue = kind;
    const float width = list->relativeRect.Width();
    const auto height = static_cast<float>(kLineHeight);
    auto addText = [&](float x, float y, float right, const Color& textColour, const std::wstring* value) {
        // GUIRect takes top, bottom, left, right, not x and y pairs.
        UI::GUIText* text = g_pGUIManager->AddText(UI::GUIRect{y, y + height, x, right}, row, -1);
        text->Create(nullptr, font, textColour);
        text->textFormat = 0;
        if (value) text->SetText(value->c_str());
        text->SetResponseMouse(false);
        return text;
    };
    std::array<UI::GUIText*, kShadowCopies> shadows{};
    for (size_t i = 0; i < kShadowCopies; ++i) {
        const auto& offset = kShadowOffsets[i];
        shadows[i] = addText(offset[0], offset[1], width + offset[0], shadow, nullptr);
    }
    const UI::GUIText* shown = addText(0.0f, 0.0f, width, colour, &line);
    // The shadows are the line's width in its font: they take its layout instead of making it
    // four times again.
    for (UI::GUIText* copy : shadows) copy->SetTextLike(*shown);
    // The region has to lie exactly over the name inside the visible line, so it starts after the
    // width of the text before it and is 2 units wider than the name.
    const auto left = static_cast<float>(WidthOf(font, NamePlace(kind)));
    UI::GUIText* region =
        addText(left, 0.0f, left + static_cast<float>(WidthOf(font, name) + 2), kClear, &name);
    region->SetResponseMouse(true);
    region->SetEventReceiver(this);
    // Undoes EnterDesignScale; a return added before this would leave the whole GUI at the design
    // size.
    g_pGUIManager->Scale(scale.x, scale.y);
    return row;
}

void CChatUI::AfterHistoryRow() {
    UI::GUIListBox* list = historyList_.Get();
    const int32_t rows = list->GetItemCount();
    // The list's height is scaled but kLineHeight is a design size, so the scale is divided out. A
    // zero scale counts as 1 to avoid dividing by it.
    const float listScale = list->GetScale().y != 0.0f ? list->GetScale().y : 1.0f;
    visibleHistoryRows_ = static_cast<int32_t>(list->relativeRect.Height() / listScale / kLineHeight);
    UI::GUIButton* up = pageUp_.Get();
    UI::GUIButton* down = pageDown_.Get();
    UI::GUIButton* jump = jumpToNewest_.Get();
    // Unlocked, the view follows the newest row: 50 rows with 12 visible put the top at 38.
    // Locked, historyTop_ stays where the reader left it.
    if (!historyLocked_) {
        historyTop_ = rows - visibleHistoryRows_;
        if (down) down->SetEnable(false);
        if (jump) jump->SetEnable(false);
    }
    // With 5 rows and 12 visible the top is -7: everything fits, so there is nothing to scroll.
    if (historyTop_ < 1) {
        for (UI::GUIButton* button : {up, down, jump})
            if (button) button->SetEnable(false);
        return;
    }
    ScrollHistory();
    if (up && historyTop_ > 1) up->SetEnable(true);
}

// Oldest first: the history rows are read back from their widgets, then the lines still in
// pending_ follow. Rows lacking either text are skipped.
std::vector<CChatUI::ChatLine> CChatUI::GetLines() const {
    std::vector<ChatLine> lines;
    if (const UI::GUIListBox* list = historyList_.Get())
        for (int32_t i = 0; i < list->GetItemCount(); ++i) {
            const UI::GUIListItem* row = list->GetItem(i);
            const UI::GUIText* text = RowText(row, kLineChild);
            const UI::GUIText* name = RowText(row, kNameChild);
            if (!text || !name) continue;
            lines.push_back(
                ChatLine{text->text, name->text, text->fontColor, static_cast<uint8_t>(row->userValue)});
        }
    lines.insert(lines.end(), pending_.begin(), pending_.end());
    return lines;
}
