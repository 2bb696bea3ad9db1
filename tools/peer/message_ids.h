#pragma once
#include <cstdint>

namespace peer {

// The ids the peer speaks, written out here rather than taken from the client, so that a wrong
// number on one side shows up as a failure instead of agreeing with itself.
enum MessageType : uint16_t {
    kLogin = 1,
    kLoginReturnInfo = 2,
    kSelectServer = 3,
    kGameServerLogin = 10000,
    kGameServerReady = 10001,
    kRoleInfo = 10002,
    kCreateRole = 10003,
    kDeleteRole = 10004,
    kEnterGame = 10006,
    kEnterScene = 10007,
    kGameServerInfo = 10008,
    kPing = 10012,
    kSceneChange = 10015,
    kSelfInfo = 10016,
    kObjectInfo = 10017,
    kLeave = 10018,
    kColonyLeave = 10019,
    kUpgrade = 10025,
    kKitbag = 10027,
    kTalk = 10029,
    kParamater = 10032,
    kSkill = 10033,
    kActiveSkillInfo = 10034,
    kPassiveSkillInfo = 10035,
    kSelfProperty = 10036,
    kEffect = 10037,
    kMagicDamage = 10038,
    kMagicPerform = 10039,
    kMagicClusterDamage = 10040,
    kLearn = 10041,
    kSkillUpgrade = 10042,
    kStallItem = 10055,
    kTalkNpc = 10057,
    kResune = 10081,
    kUpdateMp = 10115,
    kManageReturn = 10131,
    kSkillPointUpgrade = 10132,
    kSynGameData = 10133,
    kStatus = 10134,
    kLoginQueue = 10135,
    kServerNote = 10136,
    kSkillInterrupt = 10138,
    kTargetInfo = 10157,
    kCdInfo = 10164,
    kAppearanceShow = 10165,
    kMsgGoldBox = 10098,
    kMsgMallItemData = 10145,
    kMsgMallSell = 10147,
};

}  // namespace peer
