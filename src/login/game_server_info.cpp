/*
 * Turns the login server's messages about single game servers into entries of the server page.
 * OnGameServerInfo drops a message that is too short, that comes without a server page or that
 * names an id and key the page already has. Otherwise it adds a selection record under the kept
 * account, then a row and a state, and last hands the entry to the client's server list.
 */
#include "login/game_server_info.h"

#include <cstring>

#include "data/text_table.h"
#include "login/bill_board_page_ui.h"
#include "login/game_server_list.h"
#include "login/select_server_page_ui.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "ui/color.h"

namespace {

struct StatusLook {
    // Looks up the shown text in the text table; it is not shown itself.
    const char* key;
    Color colour;
    int32_t state;  // the server page's state of the id
};

StatusLook LookOf(uint8_t status) {
    switch (status) {
        case GAME_SERVER_NORMAL:
            return {"Normal", Color(1.0f, 1.0f, 1.0f, 1.0f), SERVER_NORMAL};
        case GAME_SERVER_BUSY:
            return {"Busy", Color(1.0f, 1.0f, 0.0f, 1.0f), SERVER_BUSY};
        case GAME_SERVER_FULL:
            return {"Full", Color(1.0f, 0.0f, 0.0f, 1.0f), SERVER_FULL};
        case GAME_SERVER_OFFLINE:
            return {"Offline", Color(1.0f, 0.0f, 0.0f, 1.0f), SERVER_OFFLINE};
        default:
            // An unknown status reads and counts as offline, but in grey where the known offline
            // status is red.
            return {"Offline", Color(0.5f, 0.5f, 0.5f, 1.0f), SERVER_OFFLINE};
    }
}

}  // namespace

std::optional<GameServerEntry> DecodeGameServerInfo(const NetPacket& packet) {
    GameServerEntry entry;
    if (!MessageReader(packet).Bytes(0, sizeof entry, &entry)) return std::nullopt;
    return entry;
}

std::string GameServerName(const GameServerEntry& entry) {
    return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
}

void OnGameServerInfo(const NetPacket& packet) {
    LogPrint("MSG_GAMESERVER_INFO");
    std::optional<GameServerEntry> entry = DecodeGameServerInfo(packet);
    if (!entry) return;
    // The list comes while the server page exists; outside the login stage it has no one to show it.
    CSelectServerPageUI* page = CSelectServerPageUI::Find();
    if (!page || page->HasServer(entry->serverId, entry->key)) return;
    page->AddServer(entry->key, entry->serverId, CBillBoardPageUI::KeptAccount());
    std::wstring name = platform::AnsiToWideText(GameServerName(*entry));
    StatusLook look = LookOf(entry->status);
    page->AddServerRow(name.c_str(), TextTable::Instance()->GetMessage(look.key), look.colour);
    page->SetServerState(entry->serverId, look.state);
    // The list outlives the page, so a server listed for an earlier page only has its status
    // refreshed there.
    ListGameServer(*entry);
}
