/*
 * Turns a line of chat into a framed speech bubble and keeps it over the speaker's head until it
 * expires. AddBubble assembles each bubble hidden in the shared staging_ record: BuildFrame puts
 * the frame and tail there, and AddBubble adds the name, time and words before copying the record
 * into bubbles_. Update places and shows the frame, so a bubble stays unseen until an Update finds
 * its speaker under the same name. style_ has to be set before BuildFrame, which reads it to pick
 * the body's cell.
 */
#include "windows/social/chat_bubble_ui.h"

#include <algorithm>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/design_scale.h"
#include "world/player.h"

namespace {

constexpr int32_t kFrameCorner = 4;
constexpr int32_t kFrameEdge = 4;
constexpr float kTailWidth = 17.0f;
constexpr float kTailHeight = 6.0f;
constexpr float kTailCell[2] = {78.0f, 426.0f};
constexpr float kTextInset = 5.0f;
constexpr uint32_t kTextFormat = 16;
constexpr wchar_t kEllipsis = L'\u2026';

// The frame pieces' cells in the order of the window's pieces: the corners, the body, then the
// top, left, right and bottom edges. Only the body differs by style.
constexpr float kPieceCells[UI::IGUIWindow::kFramePieces][2] = {
    {78, 410}, {89, 410}, {78, 420}, {88, 420}, {85, 418}, {85, 410}, {78, 418}, {88, 418}, {85, 420},
};
constexpr float kStyleOneBody[2] = {280.0f, 120.0f};

// A bubble belongs to the world over the speaker's head: the game's windows of its layer, open
// already or opened later, cover it. Each of them comes to the front in its own order, which
// leaves the bubble behind them all.
void SendBehindTheWindows(UI::IGUIElement* bubble) {
    if (!UI::GUIManager::Exists()) return;
    UI::GUIManager* gui = UI::GUIManager::Instance();
    // The list is a copy, so BringToTop can reorder the layer without disturbing the loop.
    const std::vector<UI::IGUIElement*> layer = gui->GetLayer(bubble->layer);
    for (UI::IGUIElement* element : layer)
        if (element != bubble) gui->BringToTop(element);
}

}  // namespace

CChatBubbleUI::~CChatBubbleUI() {
    for (ChatBubble& bubble : bubbles_) Destroy(bubble);
}

// A frame that is already gone is skipped. The record itself stays in bubbles_, so a caller that
// lives on must erase it.
void CChatBubbleUI::Destroy(ChatBubble& bubble) {
    if (UI::GUIWindow* frame = bubble.frame.Get()) {
        frame->Remove();
        frame->Release();
    }
    bubble.frame.Reset();
}

void CChatBubbleUI::Release() {
    for (ChatBubble& bubble : bubbles_) Destroy(bubble);
    // Emptied before DestroyInstance, so the destructor's own loop finds nothing left to destroy.
    bubbles_.clear();
    DestroyInstance();
}

// Fills staging_.frame and staging_.tail besides returning the frame. The 96 by 180 rectangle is
// only a start: AddBubble sets the real size once the words are measured.
UI::GUIWindow* CChatBubbleUI::BuildFrame() {
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_Window");
    UI::GUIFont* font = look ? look->GetFont() : nullptr;
    const Color colour = look ? look->fontColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    UI::GUIWindow* frame =
        g_pGUIManager->AddWindow(UI::GUIRect{0.0f, 96.0f, 0.0f, 180.0f}, false, 0, nullptr, -1);
    SendBehindTheWindows(frame);
    frame->CreateFrame(atlas.c_str(), kFrameCorner, kFrameEdge, font, colour);
    for (int32_t piece = 0; piece < UI::IGUIWindow::kFramePieces; ++piece) {
        UI::GUIText* image = frame->GetFramePiece(piece);
        if (!image) continue;
        const float* cell =
            piece == UI::IGUIWindow::FrameBody && style_ == 1 ? kStyleOneBody : kPieceCells[piece];
        image->SetTexturePos(cell[0], cell[1]);
        // Turned off on each piece as well as on the frame, tail and words, so no part of the
        // bubble answers the mouse.
        image->SetResponseMouse(false);
    }
    frame->SetVisible(false);
    frame->SetEnable(false);
    frame->SetResponseMouse(false);

    UI::GUIText* tail = g_pGUIManager->AddText(UI::GUIRect{0.0f, kTailHeight, 0.0f, kTailWidth}, frame, -1);
    tail->Create(atlas.c_str(), font, colour);
    tail->SetTexturePos(kTailCell[0], kTailCell[1]);
    if (look) tail->textFormat = look->textFormat;
    tail->SetResponseMouse(false);
    staging_.frame = UI::ElementRef<UI::GUIWindow>(frame);
    staging_.tail = UI::ElementRef<UI::GUIText>(tail);
    return frame;
}

void CChatBubbleUI::AddBubble(const std::wstring& text, int32_t speaker, uint8_t nameLength, uint8_t style) {
    if (!g_pGUIManager) return;
    style_ = style;
    // The name lies within the text and within its field.
    const size_t nameUnits = std::min({static_cast<size_t>(nameLength), text.size(), kMaxNameUnits});
    const std::wstring name = text.substr(0, nameUnits);
    // The extra 1 skips the separator: "Ann:hello" with a name length of 3 gives "Ann" and
    // "hello". A text that is all name leaves the words empty.
    std::wstring spoken = text.size() > nameUnits ? text.substr(nameUnits + 1) : std::wstring();
    if (spoken.size() > kMaxSpokenUnits) {
        spoken.resize(kMaxSpokenUnits);
        spoken.append(2, kEllipsis);
    }

    // Built at the design size, then scaled with the rest of the GUI.
    const UI::GUIScale scale = EnterDesignScale();
    UI::GUIWindow* frame = BuildFrame();
    UI::GUIFont* measure = staging_.tail.Get()->font;
    // Without a font both measures are 0, which gives one line and a frame of padding alone, 10 by
    // 10.
    const int32_t textWidth = measure ? measure->GetTextWidth(spoken.c_str()) : 0;
    const int32_t lineHeight = measure ? measure->GetLineHeight(nullptr) : 0;
    // A width of 400 gives 400 / 180 = 2, plus 1, so three lines; 900 would give six and is held
    // at four. Exactly 180 already counts as two lines, so a single line is at most 179 wide.
    const int32_t lines = std::min(textWidth / kMaxWidth, kMaxLines - 1) + 1;
    const int32_t width = lines == 1 ? textWidth : kMaxWidth;
    const int32_t height = lineHeight * lines;

    staging_.speakerName = name;
    staging_.speakerId = static_cast<uint32_t>(speaker);
    staging_.x = 0;
    staging_.y = 0;
    staging_.created = static_cast<uint32_t>(platform::GetClockNowMs());
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_ChatBubbleFont");
    UI::GUIText* words =
        g_pGUIManager->AddText(UI::GUIRect{kTextInset, static_cast<float>(height) + kTextInset, kTextInset,
                                           static_cast<float>(width) + kTextInset},
                               frame, -1);
    words->Create(nullptr, look ? look->GetFont() : nullptr,
                  look ? look->fontColor : Color(0.0f, 0.0f, 0.0f, 1.0f));
    words->textFormat = kTextFormat;
    words->SetText(spoken.c_str());
    words->SetResponseMouse(false);
    staging_.text = UI::ElementRef<UI::GUIText>(words);
    // The order is top, bottom, left, right. kPadding is twice kTextInset, so words 100 wide get a
    // frame of 110 with 5 free on either side.
    const UI::GUIRect rect{0.0f, static_cast<float>(height + kPadding), 0.0f,
                           static_cast<float>(width + kPadding)};
    frame->SetBaseRect(rect);
    frame->SetRect(rect);
    frame->SetVisible(false);
    staging_.tail.Get()->SetPosition(0.0f, rect.Height());
    // Puts back the scale that EnterDesignScale returned; an early return added between the two
    // would skip this.
    g_pGUIManager->Scale(scale.x, scale.y);
    g_pGUIManager->SetRebuild();

    // One bubble per speaker: the new words replace the old at once.
    auto same = std::find_if(bubbles_.begin(), bubbles_.end(),
                             [&name](const ChatBubble& bubble) { return bubble.speakerName == name; });
    // The match is by name, not id, so bubbles with an empty name also replace one another.
    if (same != bubbles_.end()) {
        Destroy(*same);
        bubbles_.erase(same);
    }
    bubbles_.push_back(staging_);
    staging_ = ChatBubble{};
}

void CChatBubbleUI::Update() {
    if (bubbles_.empty()) return;
    const auto now = static_cast<uint32_t>(platform::GetClockNowMs());
    for (auto it = bubbles_.begin(); it != bubbles_.end(); ++it) {
        // Unsigned subtraction stays right when the 32-bit millisecond count wraps: created
        // 0xFFFFFF00 and now 0x100 give 512.
        if (now - it->created > kLifeMs) {
            Destroy(*it);
            bubbles_.erase(it);
            // The erase invalidates the iterator, so the pass ends here; the remaining bubbles are
            // handled on the next call.
            return;
        }
        UI::GUIWindow* frame = it->frame.Get();
        if (!frame) continue;
        const CPlayer* speaker =
            GetMainModuleState().registry.FindPlayerById(static_cast<int32_t>(it->speakerId));
        if (!speaker) {
            // Only hidden, not destroyed: the bubble shows again if the speaker returns before its
            // time runs out.
            frame->SetVisible(false);
            continue;
        }
        if (platform::AnsiToWideText(speaker->GetName()) != it->speakerName) continue;
        it->x = static_cast<int32_t>(speaker->screenPosition[0]);
        it->y = static_cast<int32_t>(speaker->screenPosition[1]);
        lastRect_ = frame->relativeRect;
        const float height = frame->relativeRect.Height();
        // Subtracting the height puts the frame's bottom edge at the speaker's point: y 300 and
        // height 30 give a top of 270.
        frame->SetPosition(static_cast<float>(it->x), static_cast<float>(it->y) - height);
        frame->SetVisible(true);
    }
}
