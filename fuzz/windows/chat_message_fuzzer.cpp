// Chat messages over any bytes, shown by the chat window built on a GUI of the null device: the
// kind, the two name lengths and the bubble style as the server gives them, then the text in
// UTF-16. Whatever the lengths claim, names stay within the texts, the lists within their
// bounds and every line within its buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "state/engine_handles.h"
#include "support/null_device.h"
#include "support/scratch_data_root.h"
#include "ui/gui_manager.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "windows/services/text_wrap.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/chat_ui.h"

namespace {

constexpr std::string_view kChatLayout =
    "<SystemMessageWin Type='Window' Rectangle='0,0,600,180'>"
    "<SystemMessageListBox Type='ListBox' Rectangle='0,0,600,180' Height='30'/></SystemMessageWin>"
    "<HistoryMessageWin Type='Window' Rectangle='0,0,400,200'>"
    "<ScrollBarBackground_Top Type='Text' Rectangle='0,0,16,8'/>"
    "<ScrollBarBackground_Middle Type='Text' Rectangle='0,8,16,12'/>"
    "<ScrollBarBackground_Bottom Type='Text' Rectangle='0,12,16,20'/>"
    "<HistoryMessageListBox Type='ListBox' Rectangle='0,0,380,200' Height='20'/>"
    "<HistoryListBoxPgUpBtn Type='Button' Rectangle='0,0,23,21'/>"
    "<HistoryListBoxPgDownBtn Type='Button' Rectangle='0,0,23,21'/></HistoryMessageWin>"
    "<RecentMessageWin Type='Window' Rectangle='0,200,400,260'>"
    "<RecentMessageListBox Type='ListBox' Rectangle='0,0,400,60' Height='20'/></RecentMessageWin>"
    "<EditWinUI Type='Window' Rectangle='0,260,420,306'>"
    "<NormalChannel Type='CheckBox' Rectangle='0,0,16,16'/><CampChannel Type='CheckBox' "
    "Rectangle='0,0,16,16'/>"
    "<TeamChannel Type='CheckBox' Rectangle='0,0,16,16'/><FactionChannel Type='CheckBox' "
    "Rectangle='0,0,16,16'/>"
    "<PrivateChannel Type='CheckBox' Rectangle='0,0,16,16'/><ListSelectBtn Type='Button' "
    "Rectangle='0,0,44,24'/>"
    "<NameEdit Type='EditBox' Rectangle='0,0,80,20'/><WhisperTalkEdit Type='EditBox' Rectangle='0,0,80,20'/>"
    "<NormalTaklEdit Type='EditBox' Rectangle='0,0,80,20'/><Background_M Type='Text' Rectangle='0,0,1,24'/>"
    "<CursorBackground Type='Text' Rectangle='0,0,18,18'/><PartitionWhisper Type='Text' "
    "Rectangle='0,0,4,20'/>"
    "</EditWinUI>"
    "<ChannelSelectWin Type='Window' Rectangle='0,0,60,144'><WorldBtn Type='Button' Rectangle='0,0,60,24'/>"
    "<NormalBtn Type='Button' Rectangle='0,0,60,24'/><CampBtn Type='Button' Rectangle='0,0,60,24'/>"
    "<TeamBtn Type='Button' Rectangle='0,0,60,24'/><FactionBtn Type='Button' Rectangle='0,0,60,24'/>"
    "<WhisperBtn Type='Button' Rectangle='0,0,60,24'/></ChannelSelectWin>"
    "<ChatPopMenu Type='Window' Rectangle='0,0,80,140'><ObjInfo Type='Button' Rectangle='0,0,80,20'/>"
    "<TeamInvite Type='Button' Rectangle='0,0,80,20'/><RequestTrade Type='Button' Rectangle='0,0,80,20'/>"
    "<RequestFriend Type='Button' Rectangle='0,0,80,20'/><MeetScret Type='Button' Rectangle='0,0,80,20'/>"
    "<CheckStall Type='Button' Rectangle='0,0,80,20'/><CheckGuild Type='Button' Rectangle='0,0,80,20'/>"
    "</ChatPopMenu>"
    "<BtnWin Type='Window' Rectangle='0,0,24,66'><HistoryMessageScroll Type='Button' Rectangle='0,0,23,21'/>"
    "<WinTop_Up Type='Button' Rectangle='0,0,23,21'/><WinTop_Down Type='Button' "
    "Rectangle='0,0,23,21'/></BtnWin>";

// The most text units an input brings; a line's name is cut from some input's text, so it is never
// longer (the last line may be an earlier input's when this one is dropped).
constexpr size_t kMaxTextUnits = 256;

// The kinds the server may name, and one it never does.
constexpr uint8_t kKinds[] = {CHAT_WHISPER, CHAT_TEAM,  CHAT_GUILD,        CHAT_CAMP,    CHAT_LOCAL,
                              CHAT_SYSTEM,  CHAT_WORLD, CHAT_WHISPER_SENT, CHAT_GM_CALL, 0};

struct ChatFuzzEngine {
    ChatFuzzEngine()
        : textures(fuzzsupport::NullDevice()),
          overlays(fuzzsupport::NullDevice()),
          gui(&scene, &textures, &overlays) {
        fuzzsupport::WriteScratchFile("/UI/XML/ChatUI.xml", kChatLayout);
        UI::GUIManager* manager = UI::GUIManager::Instance();
        manager->Init(&gui, UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
        g_pGUIManager = manager;
        CChatBubbleUI::GetInstance();
        if (!CChatUI::GetInstance()->Init()) __builtin_trap();
    }
    v3d::D3D9TextureManager textures;
    v3d::D3D9OverlayManager overlays;
    v3d::OctreeSceneManager scene;
    UI::V3DGUIRenderEngine gui;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ChatFuzzEngine engine;
    if (size < 4) return 0;
    const uint8_t kind = kKinds[data[0] % sizeof kKinds];
    std::wstring text;
    for (size_t i = 4; i + 1 < size && text.size() < kMaxTextUnits; i += 2)
        text.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    CChatUI* chat = CChatUI::Find();
    chat->AddMessage(text, 300, data[1], data[2], kind, data[3]);

    if (chat->GetLines().size() > CChatUI::kMaxHistoryRows + CChatUI::kRecentLines) __builtin_trap();
    if (chat->GetSystemLines().size() > CChatUI::kMaxStripRows) __builtin_trap();
    const CChatUI::ChatLine& last = chat->GetLastLine();
    if (last.text.size() > kMaxWrapLine || last.name.size() > kMaxTextUnits) __builtin_trap();
    for (const CChatBubbleUI::ChatBubble& bubble : CChatBubbleUI::Find()->GetBubbles())
        if (bubble.speakerName.size() > CChatBubbleUI::kMaxNameUnits) __builtin_trap();
    chat->Update();
    return 0;
}
