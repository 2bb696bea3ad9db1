// The notice filter file over any bytes, read into the notice window built on a GUI of the null
// device: whatever the file holds, the character's choice saved afterwards reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/null_device.h"
#include "support/scratch_data_root.h"
#include "ui/gui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace {

// Adjacent literals join into one string, so a tag may begin on one source line and end on the
// next.
constexpr std::string_view kNoticeLayout =
    "<PersonalMessageWin Type='Window' Rectangle='0,0,300,150'>"
    "<PersonalMessageListBox Type='ListBox' Rectangle='0,0,300,150' Height='15'/>"
    "<PersonalMessageText Type='Text' Rectangle='0,0,300,15'/></PersonalMessageWin>"
    "<WorldMessageWin Type='Window' Rectangle='0,0,300,150'>"
    "<WorldMessageListBox Type='ListBox' Rectangle='0,0,300,150' Height='15'/>"
    "<WorldMessageText Type='Text' Rectangle='0,0,300,15'/></WorldMessageWin>"
    "<PersonalMsgSetWin Type='Window' Rectangle='0,0,200,200'>"
    "<TradeMsgCheck Type='CheckBox' Rectangle='0,0,16,16'/><QuestMsgCheck Type='CheckBox' "
    "Rectangle='0,0,16,16'/>"
    "<TeamMsgCheck Type='CheckBox' Rectangle='0,0,16,16'/><PKMsgCheck Type='CheckBox' Rectangle='0,0,16,16'/>"
    "<ConsortiaMsgCheck Type='CheckBox' Rectangle='0,0,16,16'/><OtherCheck Type='CheckBox' "
    "Rectangle='0,0,16,16'/>"
    "</PersonalMsgSetWin>";

// The members are built in declaration order, so the textures, overlays and scene exist before the
// render engine takes their addresses, and they are destroyed after it. Moving the engine above
// them would break that.
struct NoticeFuzzEngine {
    NoticeFuzzEngine()
        : textures(fuzzsupport::NullDevice()),
          overlays(fuzzsupport::NullDevice()),
          gui(&scene, &textures, &overlays) {
        fuzzsupport::WriteScratchFile("/UI/XML/Specialmsg.xml", kNoticeLayout);
        player.roleId = 7;
        MainPlayer = &player;
    }
    v3d::D3D9TextureManager textures;
    v3d::D3D9OverlayManager overlays;
    v3d::OctreeSceneManager scene;
    UI::V3DGUIRenderEngine gui;
    CPlayer player;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and reused by later ones, so the layout is written once while the
    // settings file is rewritten for each input.
    static NoticeFuzzEngine engine;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::WriteScratchFile("/Settings/User/PersonalMsgSet.xml", bytes);

    UI::GUIManager* gui = UI::GUIManager::Instance();
    gui->Init(&engine.gui, UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
    g_pGUIManager = gui;
    CSpecialMsgUI* notices = CSpecialMsgUI::GetInstance();
    if (!notices->Init()) __builtin_trap();
    // A choice that differs from every default: the odd kinds off.
    for (int32_t kind = PERSONAL_MSG_TRADE; kind <= PERSONAL_MSG_OTHER; ++kind)
        notices->ShowKind(kind, kind % 2 == 0);
    notices->SaveConfig();
    // Every kind is switched on before the read. An odd kind, saved as off, can then be off again
    // only if LoadConfig brought it back; without this reset the check below would pass on the
    // state left by the first loop.
    for (int32_t kind = PERSONAL_MSG_TRADE; kind <= PERSONAL_MSG_OTHER; ++kind) notices->ShowKind(kind, true);
    notices->LoadConfig();
    for (int32_t kind = PERSONAL_MSG_TRADE; kind <= PERSONAL_MSG_OTHER; ++kind)
        if (notices->IsKindShown(kind) != (kind % 2 == 0)) __builtin_trap();

    // The window goes first, while the GUI manager it was initialised under still exists, and the
    // global pointer is cleared before that manager is released. MainPlayer stays set, since its
    // player lives in the static engine.
    CSpecialMsgUI::DestroyInstance();
    g_pGUIManager = nullptr;
    InterfaceMgr::Release();
    gui->Release();
    return 0;
}
