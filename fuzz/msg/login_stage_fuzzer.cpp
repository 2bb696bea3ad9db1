// Any message of the login server's answers, of any length, through the login stage's decoders
// and its cases: the login result, the hand-over, the server list, the queue and the note. The
// input is one message; its size field is what was received, and its type is folded onto those
// five so that no input is spent on types the stage leaves alone. There is no connection, as
// after the login wait's time-out, and the pages have no windows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "login/bill_board_page_ui.h"
#include "login/game_server_info.h"
#include "login/game_server_list.h"
#include "login/game_server_ready.h"
#include "login/login_handler.h"
#include "login/login_queue.h"
#include "login/login_return_info.h"
#include "login/select_role_page_ui.h"
#include "login/select_server_page_ui.h"
#include "login/server_note.h"
#include "login/wait_login_page_ui.h"
#include "platform/net/net_packet.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"

namespace {

constexpr uint16_t kTypes[] = {MSG_LOGIN_RETURN_INFO, MSG_GAMESERVER_READY, MSG_GAMESERVER_INFO,
                               MSG_LOGIN_QUEUE, MSG_SERVER_NOTE};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxMessageSize) size = kMaxMessageSize;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= sizeof(MessageHeader)) {
        uint16_t field = static_cast<uint16_t>(bytes.size());
        std::memcpy(&bytes[0], &field, sizeof field);
        uint16_t type;
        std::memcpy(&type, &bytes[2], sizeof type);
        type = kTypes[type % (sizeof kTypes / sizeof kTypes[0])];
        std::memcpy(&bytes[2], &type, sizeof type);
    }
    NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));

    if (auto ready = DecodeGameServerReady(packet)) {
        if (strnlen(ready->address, sizeof ready->address) >= sizeof ready->address) __builtin_trap();
    }
    if (auto entry = DecodeGameServerInfo(packet)) {
        if (GameServerName(*entry).size() > sizeof entry->name) __builtin_trap();
    }
    if (DecodeServerNote(packet).size() > 63) __builtin_trap();
    DecodeLoginReturnInfo(packet);
    DecodeLoginQueue(packet);

    // The login stage's pages the answers reach, made as the stage's owner makes them.
    CBillBoardPageUI::GetInstance();
    CWaitLoginPageUI::GetInstance();
    CSelectRolePageUI::GetInstance();
    CSelectServerPageUI* servers = CSelectServerPageUI::GetInstance();
    g_pNetClient = nullptr;
    HandleLoginMessage(&packet);
    // Each input starts from an empty list, as a new login does.
    servers->Reset();
    GetGameServerList().clear();
    return 0;
}
