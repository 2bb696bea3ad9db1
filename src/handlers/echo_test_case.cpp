#include "handlers/echo_test_case.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_id.h"
#include "protocol/message_reader.h"
#include "protocol/request.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "world/player.h"

namespace {

#pragma pack(push, 1)
struct EchoAnswer {
    MessageHeader header;
    uint8_t kept[32];  // bytes 4 to 35 of the test, as received
    char name[32];
    int32_t roleId;
};
#pragma pack(pop)
static_assert(sizeof(EchoAnswer) == 72);
static_assert(offsetof(EchoAnswer, kept) == 4);
static_assert(offsetof(EchoAnswer, name) == 36);
static_assert(offsetof(EchoAnswer, roleId) == 68);

}  // namespace

void OnTest(const NetPacket& packet) {
    LogPrint("MSG_TEST");
    if (g_nCurModuleID != MODULE_MAIN || !MainPlayer) return;
    // The answer is a record of its own, never the received message changed in place: a test
    // of another length would otherwise go back with a size field that does not match.
    EchoAnswer answer = MakeRequest<EchoAnswer>(MSG_TEST);
    MessageReader m(packet);
    m.Bytes(4, sizeof answer.kept, answer.kept);
    const char* name = MainPlayer->name;
    platform::CopyAnsiField(answer.name, sizeof answer.name,
                            std::string_view(name, strnlen(name, sizeof MainPlayer->name)));
    answer.roleId = MainPlayer->roleId;
    SendRequest(answer);
}
