/*
 * Routes the login stage's messages through one table of types and functions. HandleLoginMessage
 * asks the message table whether the type belongs to this stage, checks the size, and then lets
 * FindLoginCase pick the function to call. Its result tells the dispatcher whether the type was
 * claimed, not whether a case ran. InstallLoginHandler has to run before the dispatcher can reach
 * any of this.
 */
#include "login/login_handler.h"

#include "handlers/consortia_cases.h"
#include "handlers/game_parameters_case.h"
#include "handlers/kitbag_case.h"
#include "handlers/leave_cases.h"
#include "handlers/object_info_case.h"
#include "handlers/player_value_cases.h"
#include "handlers/relation_cases.h"
#include "handlers/scene_change_case.h"
#include "handlers/self_property_case.h"
#include "login/game_server_info.h"
#include "login/game_server_ready.h"
#include "login/login_queue.h"
#include "login/login_return_info.h"
#include "login/role_messages.h"
#include "login/self_info_case.h"
#include "login/server_note.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_table.h"
#include "sbase/log.h"

namespace {

// Pairs a message type with the function that handles it; the table of these is fixed at compile
// time.
struct LoginCaseEntry {
    uint16_t type;
    LoginCase handle;
};

// The stage's cases, one line each.
constexpr LoginCaseEntry kLoginCases[] = {
    {MSG_LOGIN_RETURN_INFO, OnLoginReturnInfo},
    {MSG_GAMESERVER_READY, OnGameServerReady},
    {MSG_GAMESERVER_INFO, OnGameServerInfo},
    {MSG_SCENE_CHANGE, OnSceneChange},
    {MSG_SELFINFO, OnSelfInfo},
    {MSG_OBJECTINFO, OnObjectInfo},
    {MSG_LEAVE, OnLeave},
    {MSG_COLONY_LEAVE, OnColonyLeave},
    {MSG_UPGRADE, OnUpgrade},
    {MSG_KITBAG, OnKitbag},
    {MSG_PARAMATER, OnParamater},
    {MSG_SELFPROPERTY, OnSelfProperty},
    {MSG_RESUNE, OnResune},
    {MSG_UPDATE_MP, OnUpdateMp},
    {_MSG_CD_INFO, OnCdInfo},
    {MSG_LOGIN_QUEUE, OnLoginQueue},
    {MSG_SERVER_NOTE, OnServerNote},
    {MSG_ROLE_INFO, OnRoleInfo},
    {MSG_MANAGE_RETURN, OnManageReturn},
    // Friends, enemies and the guild.
    {MSG_RELATIONALL, OnRelationAll},
    {MSG_RELATION_REQUEST, OnRelationRequest},
    {MSG_RELATION_RESPONSE, OnRelationResponse},
    {MSG_RELATION, OnRelation},
    {MSG_CONSORTIA_CREATE_RESPONSE, OnConsortiaCreateResponse},
    {MSG_CONSORTIA_BASE_INFO, OnConsortiaBaseInfo},
    {MSG_CONSORTIA_MEMBER_LIST, OnConsortiaMemberList},
    {MSG_CONSORTIA_INVITE, OnConsortiaInvite},
    {MSG_CONSORTIA_DISMISS, OnConsortiaDismiss},
    {MSG_CONSORTIA_RESPONSE, OnConsortiaResponse},
    {MSG_CONSORTIA_EXIT, OnConsortiaExit},
    {MSG_CONSORTIA_TEXT, OnConsortiaText},
    {MSG_CONSORTIA_DUTY, OnConsortiaDuty},
    {MSG_CONSORTIA_MEMBER_DEL, OnConsortiaMemberDel},
    {MSG_ALTAR_INFO, OnAltarInfo},
};

}  // namespace

// Searches from the top and takes the first match, so a second line for the same type would never
// be reached.
LoginCase FindLoginCase(uint16_t type) {
    for (const LoginCaseEntry& entry : kLoginCases)
        if (entry.type == type) return entry.handle;
    return nullptr;
}

int HandleLoginMessage(NetPacket* packet) {
    if (!packet) return 0;
    const MessageInfo* info = FindMessageInfo(packet->GetType());
    // Comes before the size check because the minimum size is read from info, which is null for an
    // unknown type.
    if (!info || info->stage != MessageStage::kLogin) return 0;
    // The pump refuses short messages already; the stage checks again so that no other caller
    // can hand a case a message shorter than its layout.
    if (packet->GetSize() < info->minimumSize) {
        sbase::LogMsg("message %s (%u) of %u bytes is shorter than its %u; dropped", info->name,
                      packet->GetType(), packet->GetSize(), info->minimumSize);
        return 1;
    }
    // A null result skips the call, so a type of this stage without a line in the table is still
    // answered 1.
    if (LoginCase handle = FindLoginCase(packet->GetType())) handle(*packet);
    return 1;
}

// The stage named here is the one HandleLoginMessage compares with info->stage, so the two have to
// change together.
void InstallLoginHandler() { GetMessageDispatcher().SetHandler(MessageStage::kLogin, HandleLoginMessage); }
