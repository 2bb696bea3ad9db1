// The master and apprentice list over any bytes, as the game server's message (its size field
// being what arrived), into the page bound to a small layout of its elements on a GUI over the
// null device, the main player listed. Whatever arrived, the page keeps at most six partners,
// each name terminated within its field, and the list holds one row for each of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "platform/net/message_header.h"
#include "platform/net/net_packet.h"
#include "protocol/message_id.h"
#include "state/engine_handles.h"
#include "support/null_device.h"
#include "support/scratch_data_root.h"
#include "ui/gui_list_box.h"
#include "ui/gui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/v3d_gui_render_engine.h"
#include "v3d/d3d9/d3d9_overlay_manager.h"
#include "v3d/d3d9/d3d9_texture_manager.h"
#include "v3d/scene/octree_scene_manager.h"
#include "windows/social/prentice.h"
#include "world/player.h"

namespace {

// The page's elements as the relation window's layout has them.
constexpr char kPageLayout[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Page Type=\"Window\" Rectangle=\"0,0,300,460\">\n"
    "  <List Type=\"ListBox\" ID=\"470006\" Rectangle=\"0,0,288,360\" Height=\"56\"/>\n"
    "  <Note Type=\"Text\" ID=\"471001\" Rectangle=\"0,366,288,384\"/>\n"
    "  <First Type=\"Text\" ID=\"471002\" Rectangle=\"0,388,140,406\"/>\n"
    "  <Second Type=\"Text\" ID=\"471003\" Rectangle=\"148,388,288,406\"/>\n"
    "  <Invite Type=\"Button\" ID=\"470002\" Rectangle=\"0,424,80,444\"/>\n"
    "  <Abandon Type=\"Button\" ID=\"470003\" Rectangle=\"84,424,164,444\"/>\n"
    "  <Whisper Type=\"Button\" ID=\"470004\" Rectangle=\"168,424,248,444\"/>\n"
    "  <Team Type=\"Button\" ID=\"470005\" Rectangle=\"252,424,332,444\"/>\n"
    "</Page>\n";

struct Page {
    Page()
        : textures(fuzzsupport::NullDevice()),
          overlays(fuzzsupport::NullDevice()),
          engine(&scene, &textures, &overlays) {
        const std::string layout = fuzzsupport::WriteScratchFile("/page.xml", kPageLayout);
        UI::GUIManager* gui = UI::GUIManager::Instance();
        gui->Init(&engine, UI::GUIRect{0.0f, 768.0f, 0.0f, 1024.0f});
        g_pGUIManager = gui;
        InterfaceMgr::GetInstance()->LoadUI(layout, false);
        MainPlayer = GetMainModule().registry.AddPlayer(1, "me", 0.0f, 0.0f, 1);
        CPrentice* page = CPrentice::GetInstance();
        if (!page->Init()) std::abort();
        page->SetReady(true);
        list = dynamic_cast<UI::GUIListBox*>(gui->GetElementById(CPrentice::kPartnerList, true));
        if (!list) std::abort();
    }
    v3d::D3D9TextureManager textures;
    v3d::D3D9OverlayManager overlays;
    v3d::OctreeSceneManager scene;
    UI::V3DGUIRenderEngine engine;
    UI::GUIListBox* list = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Page page;
    if (size > kMaxMessageSize) size = kMaxMessageSize;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= sizeof(MessageHeader)) {
        const MessageHeader header{static_cast<uint16_t>(bytes.size()), MSG_PRENTICE_LIST};
        std::memcpy(bytes.data(), &header, sizeof header);
    }
    CPrentice* prentice = CPrentice::Find();
    prentice->Refresh(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));

    const std::vector<CPrentice::Partner>& partners = prentice->GetPartners();
    if (partners.size() > CPrentice::kPartners) __builtin_trap();
    for (const CPrentice::Partner& partner : partners)
        if (strnlen(partner.name, sizeof partner.name) == sizeof partner.name) __builtin_trap();
    // A row for each partner shown and one for the head above them.
    if (prentice->GetRows().size() > partners.size() + 1) __builtin_trap();
    if (page.list->GetItemCount() != static_cast<int32_t>(prentice->GetRows().size())) __builtin_trap();
    return 0;
}
