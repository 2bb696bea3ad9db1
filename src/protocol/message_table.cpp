/*
 * Holds a fixed table of the protocol's messages and answers lookups by numeric id from it. The
 * table is constant data, and the build stops if its rows are not in rising id order or their
 * count changes unannounced. From it a second table of pointers is built during compilation, so
 * ids in the game range are found with one array read while other ids go through a binary search.
 * The size query rests on the same lookup and turns a missing row, or one without a receive size,
 * into the bare header size. Nothing here changes at run time, so calls need no set-up or order.
 */
#include "protocol/message_table.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/net/message_header.h"

namespace {

// Minimum sizes are the end of the last fixed-offset field that the handler, or the module it
// hands the whole message to, reads. A text that runs to the end of the message does not count
// (an absent text reads as empty). The guild data and the altar values, whose layouts belong to
// their readers alone, count as the header: those readers bound themselves by the size.
// clang-format off
constexpr MessageInfo kMessages[] = {
    {MSG_LOGIN, "MSG_LOGIN", MessageDirection::kSent, MessageServer::kLogin, MessageStage::kNone, 136, MessageModuleTest::kNotReceived, 0},
    {MSG_LOGIN_RETURN_INFO, "MSG_LOGIN_RETURN_INFO", MessageDirection::kReceived, MessageServer::kLogin, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 5},
    {MSG_SELECT_SERVER, "MSG_SELECT_SERVER", MessageDirection::kSent, MessageServer::kLogin, MessageStage::kNone, 44, MessageModuleTest::kNotReceived, 0},
    {MSG_GAMESERVER_LOGIN, "MSG_GAMESERVER_LOGIN", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 62, MessageModuleTest::kNotReceived, 0},
    {MSG_GAMESERVER_READY, "MSG_GAMESERVER_READY", MessageDirection::kReceived, MessageServer::kLogin, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 70},
    {MSG_ROLE_INFO, "MSG_ROLE_INFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 5},
    {MSG_CREATE_ROLE, "MSG_CREATE_ROLE", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 42, MessageModuleTest::kNotReceived, 0},
    {MSG_DELETE_ROLE, "MSG_DELETE_ROLE", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 68, MessageModuleTest::kNotReceived, 0},
    {MSG_ENTER_GAME, "MSG_ENTER_GAME", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 62, MessageModuleTest::kNotReceived, 0},
    {MSG_ENTER_SCENE, "MSG_ENTER_SCENE", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 32, MessageModuleTest::kNotReceived, 0},
    {MSG_GAMESERVER_INFO, "MSG_GAMESERVER_INFO", MessageDirection::kReceived, MessageServer::kLogin, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 84},
    {MSG_PING, "MSG_PING", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 4, MessageModuleTest::kAnyModule, 4},
    {MSG_WALK_BEGIN, "MSG_WALK_BEGIN", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kMove, 0, MessageModuleTest::kMainOnly, 40},
    {MSG_WALK_END, "MSG_WALK_END", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kMove, 0, MessageModuleTest::kMainOnly, 32},
    {MSG_SCENE_CHANGE, "MSG_SCENE_CHANGE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 24},
    {MSG_SELFINFO, "MSG_SELFINFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 104},
    {MSG_OBJECTINFO, "MSG_OBJECTINFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 346},
    {MSG_LEAVE, "MSG_LEAVE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 8},
    {MSG_COLONY_LEAVE, "MSG_COLONY_LEAVE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 6},
    {MSG_OBJECT_FLAG, "MSG_OBJECT_FLAG", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 13},
    {MSG_ATTACK, "MSG_ATTACK", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 32, MessageModuleTest::kMainOnly, 30},
    {MSG_DEAD, "MSG_DEAD", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 116},
    {MSG_REVIVE, "MSG_REVIVE", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 12, MessageModuleTest::kNotReceived, 0},
    {MSG_DROPS, "MSG_DROPS", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {MSG_UPGRADE, "MSG_UPGRADE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 36},
    {MSG_ADD_EXP, "MSG_ADD_EXP", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 8},
    {MSG_KITBAG, "MSG_KITBAG", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 24},
    {MSG_STORAGE, "MSG_STORAGE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 18},
    {MSG_TALK, "MSG_TALK", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, kVariableRequestSize, MessageModuleTest::kMainOnly, 16},
    {MSG_TALK_CHANNEL, "MSG_TALK_CHANNEL", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 6, MessageModuleTest::kNotReceived, 0},
    {_MSG_MONSTER_TALK, "_MSG_MONSTER_TALK", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 20},
    {MSG_PARAMATER, "MSG_PARAMATER", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 224},
    {MSG_SKILL, "MSG_SKILL", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kSkill, 40, MessageModuleTest::kMainOnly, 40},
    {MSG_ACTIVESKILL_INFO, "MSG_ACTIVESKILL_INFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 10},
    {MSG_PASSIVESKILL_INFO, "MSG_PASSIVESKILL_INFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 10},
    {MSG_SELFPROPERTY, "MSG_SELFPROPERTY", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 116},
    {MSG_EFFECT, "MSG_EFFECT", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 44},
    {MSG_MAGIC_DAMAGE, "MSG_MAGIC_DAMAGE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 20},
    {MSG_MAGIC_PERFORM, "MSG_MAGIC_PERFORM", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 24},
    {MSG_MAGIC_CLUSTER_DAMAGE, "MSG_MAGIC_CLUSTER_DAMAGE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 12},
    {MSG_LEARN, "MSG_LEARN", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 13},
    {MSG_SKILL_UPGRADE, "MSG_SKILL_UPGRADE", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kSkill, 24, MessageModuleTest::kMainOnly, 24},
    {MSG_PICKUP_DROPS, "MSG_PICKUP_DROPS", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 16, MessageModuleTest::kMainOnly, 16},
    {MSG_USEOREQUIP_ITEM, "MSG_USEOREQUIP_ITEM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 80, MessageModuleTest::kAnyModule, 80},
    {MSG_MOVE_ITEM, "MSG_MOVE_ITEM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 80, MessageModuleTest::kAnyModule, 80},
    {MSG_DELETE_ITEM, "MSG_DELETE_ITEM", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 16},
    {MSG_TIME_ITEM, "MSG_TIME_ITEM", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 52},
    {MSG_CHANGEITEM, "MSG_CHANGEITEM", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 24},
    {MSG_BREAK_ITEM, "MSG_BREAK_ITEM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 16, MessageModuleTest::kAnyModule, 16},
    {MSG_STORAGE_ITEM, "MSG_STORAGE_ITEM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 20, MessageModuleTest::kMainOnly, 20},
    {MSG_SELL, "MSG_SELL", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 8, MessageModuleTest::kAnyModule, 8},
    {MSG_STALL, "MSG_STALL", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 108, MessageModuleTest::kAnyModule, 10},
    {MSG_STALLADDITEM, "MSG_STALLADDITEM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 40, MessageModuleTest::kAnyModule, 40},
    {MSG_STALLDELITEM, "MSG_STALLDELITEM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 12, MessageModuleTest::kAnyModule, 4},
    {MSG_STALLITEM, "MSG_STALLITEM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 104, MessageModuleTest::kAnyModule, 100},
    {MSG_STALLBUYITEM, "MSG_STALLBUYITEM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 96, MessageModuleTest::kAnyModule, 96},
    {MSG_TALK_NPC, "MSG_TALK_NPC", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 48, MessageModuleTest::kMainOnly, 16},
    {MSG_NPC_DATA_REQUEST, "MSG_NPC_DATA_REQUEST", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 8, MessageModuleTest::kNotReceived, 0},
    {MSG_NPCFUN, "MSG_NPCFUN", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 92, MessageModuleTest::kNotReceived, 0},
    {MSG_LUA_FULL_WIN, "MSG_LUA_FULL_WIN", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 93},
    {MSG_NPC_ITEMDATA, "MSG_NPC_ITEMDATA", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 11},
    {MSG_NPC_STORAGEDATA, "MSG_NPC_STORAGEDATA", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {MSG_NPC_SELL, "MSG_NPC_SELL", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 24, MessageModuleTest::kMainOnly, 20},
    {MSG_LEARN_SUCCEED, "MSG_LEARN_SUCCEED", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 8},
    {MSG_NPC_QUEST, "MSG_NPC_QUEST", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 13},
    {MSG_NPC_NEXTQUEST, "MSG_NPC_NEXTQUEST", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 232},
    {MSG_NPC_QUESTS, "MSG_NPC_QUESTS", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {MSG_NPC_QUESTSAVAILABLE, "MSG_NPC_QUESTSAVAILABLE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 648},
    {MSG_NPC_QUESTSUNAVAILABLE, "MSG_NPC_QUESTSUNAVAILABLE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 648},
    {MSG_NPC_QUESTREWARD, "MSG_NPC_QUESTREWARD", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {MSG_NPC_QUESTVIEW, "MSG_NPC_QUESTVIEW", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 12, MessageModuleTest::kAnyModule, 232},
    {MSG_NPC_ACCEPTQUEST, "MSG_NPC_ACCEPTQUEST", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 232, MessageModuleTest::kAnyModule, 232},
    {MSG_NPCCANCELQUEST, "MSG_NPCCANCELQUEST", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 20, MessageModuleTest::kAnyModule, 17},
    {MSG_NPC_COMPLETEQUEST, "MSG_NPC_COMPLETEQUEST", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 16, MessageModuleTest::kAnyModule, 12},
    {MSG_NPC_QUESTFAILD, "MSG_NPC_QUESTFAILD", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 12},
    {MSG_NPCREWARDQUEST, "MSG_NPCREWARDQUEST", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 36},
    {MSG_NPC_QUESTKILLORCAST, "MSG_NPC_QUESTKILLORCAST", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 20},
    {MSG_PLAYER_ACCEPTQUESTS, "MSG_PLAYER_ACCEPTQUESTS", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 8},
    {MSG_FindQuest, "MSG_FindQuest", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 8, MessageModuleTest::kNotReceived, 0},
    {MSG_FindQuestResult, "MSG_FindQuestResult", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 8},
    {MSG_RESUNE, "MSG_RESUNE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 16},
    {MSG_RELATIONALL, "MSG_RELATIONALL", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 10},
    {MSG_RELATION_REQUEST, "MSG_RELATION_REQUEST", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kLogin, 70, MessageModuleTest::kMainOnly, 70},
    {MSG_RELATION_RESPONSE, "MSG_RELATION_RESPONSE", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kLogin, 38, MessageModuleTest::kMainOnly, 37},
    {MSG_RELATION_CHANGE, "MSG_RELATION_CHANGE", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 38, MessageModuleTest::kNotReceived, 0},
    {MSG_RELATION, "MSG_RELATION", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 42},
    {MSG_TRADE, "MSG_TRADE", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 148, MessageModuleTest::kAnyModule, 148},
    {MSG_TRADE_MONEY, "MSG_TRADE_MONEY", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 80, MessageModuleTest::kAnyModule, 16},
    {MSG_TRADE_ITEM, "MSG_TRADE_ITEM", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 44},
    {MSG_TRADE_ADDITEM, "MSG_TRADE_ADDITEM", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 84, MessageModuleTest::kNotReceived, 0},
    {MSG_TRADE_REMOVEITEM, "MSG_TRADE_REMOVEITEM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 76, MessageModuleTest::kAnyModule, 12},
    {MSG_EQUPFORGE, "MSG_EQUPFORGE", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 40, MessageModuleTest::kMainOnly, 20},
    {MSG_EQUPFORGE_PUTITEM, "MSG_EQUPFORGE_PUTITEM", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 60, MessageModuleTest::kNotReceived, 0},
    {MSG_EQUPFORGE_ERROR, "MSG_EQUPFORGE_ERROR", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 16},
    {MSG_KITBAG_SYNC, "MSG_KITBAG_SYNC", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 52, MessageModuleTest::kNotReceived, 0},
    {MSG_EQUPFORGE_CANCEL, "MSG_EQUPFORGE_CANCEL", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 4, MessageModuleTest::kNotReceived, 0},
    {MSG_GOLD_BOX, "MSG_GOLD_BOX", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 16, MessageModuleTest::kNotReceived, 0},
    {MSG_GOLD_BOX_RETURN, "MSG_GOLD_BOX_RETURN", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 13},
    {MSG_GOLD_BOX_INDIAL, "MSG_GOLD_BOX_INDIAL", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 696},
    {_MSG_DEL_ITEM_DELITEM, "_MSG_DEL_ITEM_DELITEM", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 47},
    {MSG_TEAM, "MSG_TEAM", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kSkill, 136, MessageModuleTest::kAnyModule, 136},
    {MSG_TEAM_REQUEST, "MSG_TEAM_REQUEST", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kAnyModule, 72},
    {MSG_TEAMINFO, "MSG_TEAMINFO", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kSkill, 72, MessageModuleTest::kAnyModule, 71},
    {MSG_TEAM_ACCEPT, "MSG_TEAM_ACCEPT", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 136, MessageModuleTest::kNotReceived, 0},
    {MSG_TEAM_DELETE, "MSG_TEAM_DELETE", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kSkill, 136, MessageModuleTest::kAnyModule, 4},
    {MSG_TEAM_APPOINT, "MSG_TEAM_APPOINT", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 136, MessageModuleTest::kNotReceived, 0},
    {MSG_TEAM_DISBAND, "MSG_TEAM_DISBAND", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 136, MessageModuleTest::kNotReceived, 0},
    {MSG_TEAM_LEAVE, "MSG_TEAM_LEAVE", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 136, MessageModuleTest::kNotReceived, 0},
    {MSG_TEAM_TIP, "MSG_TEAM_TIP", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kAnyModule, 132},
    {MSG_TEAM_REFUSE, "MSG_TEAM_REFUSE", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 136, MessageModuleTest::kNotReceived, 0},
    {MSG_TEAM_REFLASH, "MSG_TEAM_REFLASH", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kAnyModule, 484},
    {MSG_TEAM_DESTROY, "MSG_TEAM_DESTROY", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kAnyModule, 4},
    {MSG_UPDATE_MP, "MSG_UPDATE_MP", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 12},
    {MSG_CONSORTIA_CREATE, "MSG_CONSORTIA_CREATE", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 464, MessageModuleTest::kNotReceived, 0},
    {MSG_CONSORTIA_CREATE_RESPONSE, "MSG_CONSORTIA_CREATE_RESPONSE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 465},
    {MSG_CONSORTIA_BASE_INFO, "MSG_CONSORTIA_BASE_INFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 4},
    {MSG_CONSORTIA_MEMBER_LIST, "MSG_CONSORTIA_MEMBER_LIST", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 973},
    {MSG_CONSORTIA_INVITE, "MSG_CONSORTIA_INVITE", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kLogin, 104, MessageModuleTest::kMainOnly, 40},
    {MSG_CONSORTIA_DISMISS, "MSG_CONSORTIA_DISMISS", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kLogin, 36, MessageModuleTest::kMainOnly, 4},
    {MSG_CONSORTIA_RESPONSE, "MSG_CONSORTIA_RESPONSE", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kLogin, 44, MessageModuleTest::kAnyModule, 4},
    {MSG_CONSORTIA_EXIT, "MSG_CONSORTIA_EXIT", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kLogin, 70, MessageModuleTest::kMainOnly, 4},
    {MSG_CONSORTIA_TEXT, "MSG_CONSORTIA_TEXT", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kLogin, 136, MessageModuleTest::kAnyModule, 8},
    {MSG_CONSORTIA_DUTY, "MSG_CONSORTIA_DUTY", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kLogin, 70, MessageModuleTest::kMainOnly, 70},
    {MSG_CONSORTIA_MEMBER_DEL, "MSG_CONSORTIA_MEMBER_DEL", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kLogin, 40, MessageModuleTest::kMainOnly, 8},
    {MSG_CONSORTIA_MEMBER_ADD_MSG, "MSG_CONSORTIA_MEMBER_ADD_MSG", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 5},
    {MSG_ALTAR_INFO, "MSG_ALTAR_INFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 4},
    {MSG_MANAGE_RETURN, "MSG_MANAGE_RETURN", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 12},
    {MSG_SKILLPOINT_UPGRADE, "MSG_SKILLPOINT_UPGRADE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 12},
    {MSG_SYN_GAMEDATA, "MSG_SYN_GAMEDATA", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 212},
    {MSG_STATUS, "MSG_STATUS", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kMainOnly, 280},
    {MSG_LOGIN_QUEUE, "MSG_LOGIN_QUEUE", MessageDirection::kReceived, MessageServer::kEither, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 8},
    {MSG_SERVER_NOTE, "MSG_SERVER_NOTE", MessageDirection::kReceived, MessageServer::kEither, MessageStage::kLogin, 0, MessageModuleTest::kAnyModule, 4},
    {MSG_SKILL_BACKUP, "MSG_SKILL_BACKUP", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 4},
    {MSG_SKILL_INTERRUPT, "MSG_SKILL_INTERRUPT", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kSkill, 8, MessageModuleTest::kMainOnly, 8},
    {MSG_MALL_ITEMDATA, "MSG_MALL_ITEMDATA", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 8, MessageModuleTest::kAnyModule, 7},
    {MSG_ASSOCIATION_ITEMDATA, "MSG_ASSOCIATION_ITEMDATA", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 8, MessageModuleTest::kAnyModule, 7},
    {MSG_MALL_SELL, "MSG_MALL_SELL", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 20, MessageModuleTest::kMainOnly, 16},
    {MSG_ASSOCIATION_SELL, "MSG_ASSOCIATION_SELL", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 20, MessageModuleTest::kMainOnly, 16},
    {MSG_ASSOCIATIONDISCOUNT, "MSG_ASSOCIATIONDISCOUNT", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 5},
    {MSG_NPC_QUESTEXPLORERRESULT, "MSG_NPC_QUESTEXPLORERRESULT", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 16},
    {MSG_SYS_ADD_ITEM, "MSG_SYS_ADD_ITEM", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 48},
    {MSG_SYS_DEL_ITEM, "MSG_SYS_DEL_ITEM", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {MSG_SYS_UPDATE_ITEM, "MSG_SYS_UPDATE_ITEM", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 56},
    {_MSG_DEL_ITEM_OVERLAP, "_MSG_DEL_ITEM_OVERLAP", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 47},
    {MSG_TARGETINFO, "MSG_TARGETINFO", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kSkill, 72, MessageModuleTest::kAnyModule, 4},
    {MSG_EXIT_GAME, "MSG_EXIT_GAME", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 8, MessageModuleTest::kNotReceived, 0},
    {MSG_WALK_STEP, "MSG_WALK_STEP", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kMove, 28, MessageModuleTest::kMainOnly, 28},
    {MSG_TEST, "MSG_TEST", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 72, MessageModuleTest::kMainOnly, 72},
    {_MSG_DESIGNATE_INFO, "_MSG_DESIGNATE_INFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {_MSG_IDENTIFY_DESIG, "_MSG_IDENTIFY_DESIG", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 8, MessageModuleTest::kMainOnly, 8},
    {_MSG_CHANGE_DESIG, "_MSG_CHANGE_DESIG", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 8, MessageModuleTest::kPartly, 8},
    {_MSG_CD_INFO, "_MSG_CD_INFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kLogin, 0, MessageModuleTest::kMainOnly, 80},
    {MSG_APPEARANCE_SHOW, "MSG_APPEARANCE_SHOW", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 12, MessageModuleTest::kNotReceived, 0},
    {_MSG_CHANGE_ASPECT, "_MSG_CHANGE_ASPECT", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kAnyModule, 52},
    {MSG_EVENT_INFO, "MSG_EVENT_INFO", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 1894, MessageModuleTest::kMainOnly, 1894},
    {MSG_GM_FLAGS, "MSG_GM_FLAGS", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 5},
    {MSG_RUN_UI_FILE, "MSG_RUN_UI_FILE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 5},
    {_MSG_REPETITION_NOTICE, "_MSG_REPETITION_NOTICE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {_MSG_REPETITION_APPLY, "_MSG_REPETITION_APPLY", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 16, MessageModuleTest::kNotReceived, 0},
    {_MSG_REPETITION_REFLASH, "_MSG_REPETITION_REFLASH", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 8},
    {_MSG_REPETITION_INVITE, "_MSG_REPETITION_INVITE", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 36, MessageModuleTest::kNotReceived, 0},
    {_MSG_REPETITION_REPLACELEADER, "_MSG_REPETITION_REPLACELEADER", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kPartly, 4},
    {_MSG_REPETITION_CONFIRM, "_MSG_REPETITION_CONFIRM", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 12, MessageModuleTest::kNotReceived, 0},
    {_MSG_REPETITION_CODE, "_MSG_REPETITION_CODE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {_MSG_REPETITION_QUE_INFO, "_MSG_REPETITION_QUE_INFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {_MSG_REPETITION_INVITE_OK, "_MSG_REPETITION_INVITE_OK", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kPump, 44, MessageModuleTest::kMainOnly, 12},
    {_MSG_REPETITION_SEPARATE, "_MSG_REPETITION_SEPARATE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 4},
    {_MSG_REPETITION_PLAYER_RETURN, "_MSG_REPETITION_PLAYER_RETURN", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 40},
    {_MSG_REPETITION_RESULT, "_MSG_REPETITION_RESULT", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 12},
    {_MSG_REPETITION_QUIT, "_MSG_REPETITION_QUIT", MessageDirection::kSent, MessageServer::kGame, MessageStage::kNone, 8, MessageModuleTest::kNotReceived, 0},
    {_MSG_REPETITION_FIGHT_INFO, "_MSG_REPETITION_FIGHT_INFO", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 28},
    {_MSG_REPETITION_REWARD, "_MSG_REPETITION_REWARD", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 60},
    {_MSG_REPETITION_RESET, "_MSG_REPETITION_RESET", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 8},
    {_MSG_REPETITION_SYN, "_MSG_REPETITION_SYN", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 14},
    {_MSG_REPETITION_MEMBER, "_MSG_REPETITION_MEMBER", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kPump, 0, MessageModuleTest::kMainOnly, 4},
    {MSG_PRENTICE, "MSG_PRENTICE", MessageDirection::kBoth, MessageServer::kGame, MessageStage::kSkill, 72, MessageModuleTest::kAnyModule, 72},
    {MSG_PRENTICE_LIST, "MSG_PRENTICE_LIST", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kAnyModule, 316},
    {MSG_PRENTICE_NOTICE, "MSG_PRENTICE_NOTICE", MessageDirection::kReceived, MessageServer::kGame, MessageStage::kSkill, 0, MessageModuleTest::kAnyModule, 12},
};
// clang-format on

static_assert(std::size(kMessages) == 178);

// Compares each row with the one before it, which is enough for the whole table: if every
// neighbouring pair rises, any earlier row has a smaller id than any later one. The 178 rows give
// 177 comparisons. It is constexpr so that the static_assert below can run it during compilation,
// and a program that starts has therefore already passed the test.
constexpr bool SortedById() {
    // Starts at 1 because the body reads the row at i - 1. From 0 the unsigned subtraction would
    // wrap round to the largest size_t and read outside the table. A table with a single row would
    // never enter the loop and would count as sorted.
    for (size_t i = 1; i < std::size(kMessages); ++i) {
        // Equal ids fail as well as falling ones, so passing also proves that no id occurs twice.
        // With ids 10, 20, 20 the test at i = 2 finds 20 >= 20 and returns false. A duplicate
        // would matter because the two lookup routes would treat it differently: the direct index
        // would keep the later row, since it overwrites the slot, while the binary search would
        // stop at the earlier one.
        if (kMessages[i - 1].id >= kMessages[i].id) return false;
    }
    return true;
}
// A new row has to go where its numeric id belongs, not where its name or subject would suggest,
// and the expected row count above has to change with it. Renumbering an id can also break the
// order without any edit to the table. An unsorted table would fail quietly at run time: with ids
// 5, 9, 7 a search for 7 looks at 9, goes left, passes 5 and lands on 9 again, so it reports 7 as
// absent although it has a row.
static_assert(SortedById(), "FindMessageInfo searches the table by id");

// Every arriving message is looked up once by the pump and once by each handler stage: the game
// server's ids, one run from 10000, index a table of their entries directly.
constexpr uint16_t kFirstGameId = 10000;
// The range includes this id, hence the + 1 in the array size below: 10198 - 10000 + 1 gives 199
// slots, numbered 0 to 198. The array size, the filter that fills it and the range test in
// FindMessageInfo all use these two constants, so they move together when the range is widened. A
// row with an id above this limit would still be found, but by the slower binary search.
constexpr uint16_t kLastGameId = 10198;
using GameIdIndex = std::array<const MessageInfo*, kLastGameId - kFirstGameId + 1>;

// Turns the sorted rows into an array addressed by id - kFirstGameId, so that a lookup needs no
// comparison with other rows. The slots hold pointers into kMessages and not copies, which keeps
// one set of data: a lookup through the index and a walk over the table reach the same objects. It
// must take in every row of the range, because FindMessageInfo does not fall back to the search
// when a slot is empty.
constexpr GameIdIndex IndexGameIds() {
    // The braces set every slot to null, and slots that no row fills stay that way. There must be
    // such gaps: 178 rows with distinct ids cannot fill 199 slots, so at least 21 remain null.
    // FindMessageInfo hands that null straight to its caller as the sign of an unused id. Left
    // uninitialized, the gaps would have no defined value to return, and the result could not
    // serve as a compile-time constant.
    GameIdIndex index{};
    // The loop variable has to be a reference, because its address is stored: a copy would give
    // every slot a pointer to an object that ends with its loop pass. The range test then keeps
    // the subscript within 0 to 198, and rows outside the range are skipped here and left to the
    // binary search. A row with id 10012, for example, is stored in slot 12. Slots do not depend
    // on row order, only on the ids being distinct.
    for (const MessageInfo& info : kMessages)
        if (info.id >= kFirstGameId && info.id <= kLastGameId) index[info.id - kFirstGameId] = &info;
    return index;
}
// Declaring the variable constexpr forces the array to be computed by the compiler, which is
// possible because kMessages has static storage and the addresses of its rows are therefore
// constants. There is no start-up code to wait for, so a lookup made while another file's static
// objects are being constructed already sees the full index. As the array is constant, threads can
// also read it at the same time without a lock.
constexpr GameIdIndex kGameIdIndex = IndexGameIds();

}  // namespace

// The array decays to a pointer to its first row and loses its length, so a caller that walks the
// rows needs GetMessageTableSize for the end. The subscript is a row position and not a message
// id; going from an id to its row is the task of FindMessageInfo. The rows live as long as the
// program and must not be freed. Positions shift when a row is inserted, so an id is the better
// thing to keep.
const MessageInfo* GetMessageTable() { return kMessages; }

// Counts rows, not bytes, so valid positions run from 0 to 177. The count comes from the array's
// type, and a row added to the table is included here without an edit. This works only in this
// file, where the array itself is visible; on the pointer that GetMessageTable returns, std::size
// would not compile.
size_t GetMessageTableSize() { return std::size(kMessages); }

// Takes any 16-bit value, so an id read from an arriving message can be passed without a check
// beforehand. Callers have to test the result for null before they read a field, as
// MinimumMessageSize does. Both routes return the address of the row inside kMessages, so repeated
// calls with one id give the same pointer, and it may be kept for the life of the program.
const MessageInfo* FindMessageInfo(uint16_t id) {
    // Both ends of the range must be tested before the subtraction is used as a subscript. The
    // subtraction is done in int, so 9999 would give -1, which becomes a huge unsigned subscript
    // far outside the array; 10199 would give 199, one past the last slot. Id 10005 reads slot 5
    // and 10198 reads slot 198. A null slot is a final answer, since IndexGameIds has entered
    // every row of this range and a search could find nothing more.
    if (id >= kFirstGameId && id <= kLastGameId) return kGameIdIndex[id - kFirstGameId];
    // One past the last row, as the standard algorithms expect. It marks the end of the search and
    // is also what the search returns when every id in the table is smaller than the key, so it
    // may be compared but not dereferenced.
    const MessageInfo* end = kMessages + std::size(kMessages);
    // Finds the first row whose id is not less than the key, halving the remaining rows at each
    // step, so 178 rows take about eight comparisons. The result is meaningful only because the
    // rows are sorted by the same comparison. The lambda receives the row first and the key
    // second, which is the order in which std::lower_bound calls it; having two different
    // parameter types, it lets a plain id be searched for without building a dummy MessageInfo.
    const MessageInfo* at =
        std::lower_bound(kMessages, end, id, [](const MessageInfo& m, uint16_t key) { return m.id < key; });
    // The search returns a place, not a match, so two checks follow. The end test has to come
    // first, because a key above every id in the table yields end, where there is no row to read.
    // The equality test then rejects a key that falls between two rows: with neighbouring ids 20
    // and 30, a search for 25 stops at the row for 30, and the result is null.
    return at != end && at->id == id ? at : nullptr;
}

// Supplies only the number; comparing it with the size of the message is up to the caller. It is a
// lower bound and not the expected length. For MSG_TALK it gives 16, and a message of 16 bytes or
// of several hundred both meet it, so a reader of a variable part still has to take its limit from
// the actual size. There is no failure value: an unknown id also gets a usable size.
uint16_t MinimumMessageSize(uint16_t id) {
    const MessageInfo* info = FindMessageInfo(id);
    // Two cases end here: an id without a row, and a row such as MSG_LOGIN that is only sent and
    // holds 0. The null test has to stand first, since it keeps the field from being read through
    // a null pointer. The 0 means that no receive size is recorded, and must not be passed on as a
    // size: a check against 0 would accept a message too short to hold even its header.
    if (!info || info->minimumSize == 0) return sizeof(MessageHeader);
    // This is the receive size, which can differ widely from requestSize in the same row:
    // MSG_STALL is sent with 108 but needs only 10 on arrival, while MSG_NPC_QUESTVIEW is sent
    // with 12 and needs 232. The value is returned as it stands, without being raised to the
    // header size, so a nonzero minimumSize in the table must itself cover the header. The
    // smallest one in use is 4.
    return info->minimumSize;
}
