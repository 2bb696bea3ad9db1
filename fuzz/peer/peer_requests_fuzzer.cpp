// The peer's readers of what a client sends it and of its scenario options: the input's first
// part is one request (read as it came and again with its size field set to its length), its
// second a value given to every scenario option.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/fight_requests.h"
#include "peer/game_messages.h"
#include "peer/item_requests.h"
#include "peer/login_messages.h"
#include "peer/mall_dial_messages.h"
#include "peer/message_ids.h"
#include "peer/npc_shop_requests.h"
#include "peer/peer_settings.h"
#include "peer/request_recorder.h"
#include "peer/skill_requests.h"
#include "peer/social_requests.h"
#include "peer/status_requests.h"
#include "peer/world_requests.h"
#include "support/scratch_data_root.h"

namespace {

// Every reader is run over the same bytes, whatever message they hold. A refusal is fine and goes
// unchecked; an acceptance must agree with the size and ranges tested after it, or the run traps.
// The fault text is passed along without being cleared or looked at, so a test of it added here
// would have to clear it before the call in question.
void ReadAll(const std::vector<uint8_t>& bytes) {
    peer::ByteReader request(bytes);
    std::string fault;
    // The account must not be empty, while an empty password passes.
    if (auto login = peer::ReadLogin(request, &fault)) {
        if (login->account.empty() || login->account.size() > 31 || login->password.size() > 31)
            __builtin_trap();
    }
    // Where a result is dropped, as here, the call can only fail by crashing or by a sanitizer's
    // report.
    peer::ReadSelectServer(request, &fault);
    peer::ReadGameServerLogin(request, &fault);
    // The length tests come first, so back() is never called on an empty name.
    if (auto create = peer::ReadCreateRole(request, &fault)) {
        if (create->name.size() < 4 || create->name.size() > 16 || create->name.back() == ' ')
            __builtin_trap();
    }
    peer::ReadDeleteRole(request, &fault);
    peer::ReadEnterGame(request, &fault);
    peer::ReadEnterScene(request);
    // The size test stands before bytes[31] because || stops at the first true term; swapped, a
    // short input would be read past its end. The same order matters wherever a byte is indexed
    // below.
    if (auto entry = peer::ReadSceneEntry(request, &fault)) {
        if (entry->ticket.size() > 24 || bytes.size() != 32 || bytes[31] != 0) __builtin_trap();
    }
    // The condition asks whether there is a result, not what it is: an accepted flag of 0 still
    // goes through the checks.
    if (auto flag = peer::ReadAppearanceShow(request, &fault)) {
        if (*flag > 1 || bytes.size() != 12) __builtin_trap();
    }
    peer::ReadTalk(request);
    if (peer::ReadTalkNpc(request, &fault) && bytes.size() != 48) __builtin_trap();
    if (auto view = peer::ReadStallView(request, &fault)) {
        if (bytes.size() != 104 || view->ownerName.size() > 31) __builtin_trap();
    }
    // NaN compares false with every bound, so a plain range test would let it through; isfinite
    // catches it along with the infinities.
    if (auto attack = peer::ReadAttackRequest(request, &fault)) {
        if (bytes.size() != 32 || !std::isfinite(attack->x) || !std::isfinite(attack->y) ||
            !std::isfinite(attack->z))
            __builtin_trap();
    }
    if (auto cast = peer::ReadSkillRequest(request, &fault)) {
        if (bytes.size() != 40 || bytes[12] != 0 || !std::isfinite(cast->casterX) || !std::isfinite(cast->z))
            __builtin_trap();
    }
    if (peer::ReadSkillInterruptRequest(request, &fault) && bytes.size() != 8) __builtin_trap();
    if (auto echo = peer::ReadEchoTestReply(request, &fault)) {
        if (bytes.size() != 72 || echo->name.size() > 31) __builtin_trap();
    }
    if (auto asked = peer::ReadRelationRequest(request, &fault)) {
        if (bytes.size() != 70 || asked->ownName.size() > 31 || asked->targetName.size() > 31 ||
            asked->flag > 1)
            __builtin_trap();
    }
    // Unlike the two names of the relation request above, this name may not be empty.
    if (auto change = peer::ReadRelationChange(request, &fault)) {
        if (bytes.size() != 38 || change->name.empty() || change->name.size() > 31) __builtin_trap();
    }
    if (auto answer = peer::ReadRelationResponse(request, &fault)) {
        if (bytes.size() != 38 || answer->flag > 1) __builtin_trap();
    }
    if (auto creation = peer::ReadConsortiaCreate(request, &fault)) {
        if (bytes.size() != 464 || creation->guildName.size() > 63 || creation->founderName.size() > 31)
            __builtin_trap();
    }
    if (auto invitation = peer::ReadConsortiaInvite(request, &fault)) {
        if (bytes.size() != 104 || invitation->inviteeName.size() > 31 || invitation->guildName.size() > 63)
            __builtin_trap();
    }
    // The limit here is 30, one less than for the other personal names: a name of 31 bytes traps.
    if (auto guildAnswer = peer::ReadConsortiaResponse(request, &fault)) {
        if (bytes.size() != 44 || guildAnswer->inviterName.size() > 30) __builtin_trap();
    }
    if (auto text = peer::ReadConsortiaText(request, &fault)) {
        if (bytes.size() != 136 || text->text.size() > 127) __builtin_trap();
    }
    if (auto leaver = peer::ReadConsortiaExit(request, &fault)) {
        if (bytes.size() != 70 || leaver->size() > 31) __builtin_trap();
    }
    if (auto dismisser = peer::ReadConsortiaDismiss(request, &fault)) {
        if (bytes.size() != 36 || dismisser->size() > 31) __builtin_trap();
    }
    if (auto removal = peer::ReadConsortiaMemberDel(request, &fault)) {
        if (bytes.size() != 40 || removal->memberName.size() > 31) __builtin_trap();
    }
    // The two limits differ by one: 32 bytes pass as playerName but trap as memberName.
    if (auto appointment = peer::ReadConsortiaDuty(request, &fault)) {
        if (bytes.size() != 70 || appointment->playerName.size() > 32 || appointment->memberName.size() > 31)
            __builtin_trap();
    }
    // Bags run from 0 to 3 and slots from 0 to 23, so bag 3 with slot 23 passes, and bag 4 or slot
    // 24 traps.
    if (auto use = peer::ReadUseOrEquipItem(request, &fault)) {
        if (bytes.size() != 80 || use->bag < 0 || use->bag > 3 || use->slot < 0 || use->slot > 23)
            __builtin_trap();
    }
    if (auto move = peer::ReadMoveItem(request, &fault)) {
        if (bytes.size() != 80 || move->a.slot > 23 || move->b.slot > 23) __builtin_trap();
    }
    // The count matters only for operation 2: operation 2 with count 0 traps, operation 0 with
    // count 0 passes.
    if (auto split = peer::ReadBreakItem(request, &fault)) {
        if (bytes.size() != 16 || split->operation < 0 || split->operation > 2 ||
            (split->operation == 2 && split->count < 1))
            __builtin_trap();
    }
    // The one negative item id allowed is -4; -1 traps.
    if (auto sync = peer::ReadKitbagSync(request, &fault)) {
        if (bytes.size() != 52 || sync->bag < 0 || sync->bag > 3 || sync->slot < 0 || sync->slot > 23 ||
            sync->bind > 1 || (sync->itemId < 0 && sync->itemId != -4))
            __builtin_trap();
    }
    // Forge slot 88 is exempt from both the slot range and the count: 88 with count 0 passes,
    // while slot 5 with count 0 and slot 6 with any count trap.
    if (auto put = peer::ReadEquipForgePutItem(request, &fault)) {
        if (bytes.size() != 60 || put->kind < 0 || put->kind > 2 ||
            (put->forgeSlot != 88 && (put->forgeSlot < 0 || put->forgeSlot > 5 || put->count < 1)))
            __builtin_trap();
    }
    if (auto kind = peer::ReadEquipForge(request, &fault)) {
        if (bytes.size() != 40 || *kind < 0 || *kind > 2) __builtin_trap();
    }
    // Four bytes are just the size and the type, with nothing behind them.
    if (peer::ReadEquipForgeCancel(request, &fault) && bytes.size() != 4) __builtin_trap();
    if (auto purchase = peer::ReadNpcPurchase(request, &fault)) {
        if (bytes.size() != 24 || purchase->page < 0 || purchase->page > 3 || purchase->index < 0 ||
            purchase->index > 31 || purchase->count < 1)
            __builtin_trap();
    }
    if (auto sale = peer::ReadBagSale(request, &fault)) {
        if (bytes.size() != 8 || sale->bag < 0 || sale->bag > 3 || sale->slot < 0 || sale->slot > 23)
            __builtin_trap();
    }
    if (peer::ReadIdentifyDesig(request, &fault) &&
        (bytes.size() != 8 || bytes[4] != 0 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0))
        __builtin_trap();
    if (peer::ReadSkillUpgradeRequest(request, &fault) &&
        (bytes.size() != 24 || bytes[16] != 0 || bytes[17] != 0 || bytes[18] != 0 || bytes[19] != 0))
        __builtin_trap();
    // The asker is compared with the raw byte at 4 as well as with its two allowed values, so a
    // reader that took it from another offset would be caught.
    if (auto query = peer::ReadTeamInfoQuery(request, &fault)) {
        if (bytes.size() != 72 || bytes[4] != query->asker || (query->asker != 1 && query->asker != 2) ||
            query->name.empty() || query->name.size() > 63 || bytes[69] != 0 || bytes[70] != 0 ||
            bytes[71] != 0)
            __builtin_trap();
    }
    // A trade with oneself must be refused, and so must operation 3, which lies between allowed
    // values. The own name may be empty, the target's may not.
    if (auto trade = peer::ReadTradeRequest(request, &fault)) {
        if (bytes.size() != 148 || trade->ownId == trade->targetId || trade->ownName.size() > 63 ||
            trade->targetName.empty() ||
            (trade->operation != 1 && trade->operation != 2 && trade->operation != 4))
            __builtin_trap();
    }
    if (auto details = peer::ReadTargetInfoRequest(request, &fault)) {
        if (bytes.size() != 72 || details->targetName.empty() || details->targetName.size() > 63)
            __builtin_trap();
    }
    if (auto sell = peer::ReadMallSell(request, &fault)) {
        if (bytes.size() != 20 || sell->page < 0 || sell->page > 6 || sell->index < 0 || sell->index > 19 ||
            sell->count < 1)
            __builtin_trap();
    }
    // Only page 0 is allowed here, and the index has no upper limit, unlike the mall's 0 to 19.
    if (auto sell = peer::ReadAssociationSell(request, &fault)) {
        if (bytes.size() != 20 || sell->page != 0 || sell->index < 0 || sell->count < 1) __builtin_trap();
    }
    // I32(4) is reached only once the size is known to be 8, so its four bytes exist.
    for (uint16_t type : {peer::kMsgMallItemData, peer::kMsgAssociationItemData})
        if (peer::ReadCatalogueRequest(request, type, &fault) && (bytes.size() != 8 || request.I32(4) != 0))
            __builtin_trap();
    // Operations 3 to 5 trap although 2 and 6 pass, so the allowed values can't be written as one
    // range.
    if (auto box = peer::ReadGoldBox(request, &fault)) {
        const uint8_t op = box->operation;
        if (bytes.size() != 16 || box->boxSlot >= 96 || (op != 0 && op != 1 && op != 2 && op != 6 && op != 7))
            __builtin_trap();
    }
    if (peer::ReadReviveRequest(request, &fault) && bytes.size() != 12) __builtin_trap();
    if (auto title = peer::ReadChangeDesigRequest(request, &fault)) {
        if (bytes.size() != 8 || *title < 0) __builtin_trap();
    }
    // A line is made for both ports even when no reader took the bytes, so the recorder has to
    // cope with any length. The "**" is demanded only on the login port, for type 1 and more than
    // 36 bytes: at 36 nothing is asked, at 37 the mark must be there.
    for (peer::Port port : {peer::Port::kLogin, peer::Port::kGame}) {
        std::string line = peer::RequestRecorder::Line(port, 7000, bytes);
        // The password's bytes never reach a record of a login.
        if (port == peer::Port::kLogin && request.Type() == 1 && bytes.size() > 36 &&
            line.find("**") == std::string::npos)
            __builtin_trap();
    }
}

}  // namespace

// All that is built here is local, so no request or setting carries over to the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    std::vector<uint8_t> bytes(parts[0].begin(), parts[0].end());
    ReadAll(bytes);
    // The size field is 16 bits, low byte first: 464 bytes is 0x01D0, written as 0xD0 then 0x01. A
    // longer input has no true size to write, and one under four bytes lacks a full size and type;
    // both are read only once.
    if (bytes.size() >= 4 && bytes.size() <= 0xFFFF) {
        bytes[0] = static_cast<uint8_t>(bytes.size() & 0xFF);
        bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
        ReadAll(bytes);
    }

    std::string value(parts[1]);
    // Each option gets the same text, so a value shaped for one is also tried on those that expect
    // something else. The last name sends an unlisted option through the same checks.
    for (const char* option :
         {"login-result",   "version",       "queue",  "note",          "servers",       "hand-over",
          "roles",          "manage-result", "record", "map",           "scene-changes", "hang-up-after",
          "monster-leaves", "fight",         "items",  "skills",        "status",        "guild",
          "mall",           "dial",          "world",  "no-such-option"}) {
        // Fresh settings for each option keep the checks below to what this one call wrote over
        // the defaults.
        peer::PeerSettings settings;
        std::string error;
        // Traps when success and error text disagree: true with a text, or false without one. For
        // true and an empty text it compares true with false and goes on.
        if (peer::ApplyScenarioOption(option, value, &settings, &error) == !error.empty()) __builtin_trap();
        // These limits are tested after a failed call too, so a refused value may not leave the
        // settings out of range.
        for (const peer::ServerEntry& server : settings.servers)
            if (server.name.empty() || server.name.size() > 31) __builtin_trap();
        if (settings.note.size() > 63 || settings.roles.size() > 255) __builtin_trap();
        // The monster's hit points are tested only if the option set up a fight.
        if (settings.fight && (settings.fight->monsterHp < 1 || settings.fight->monsterHp > 1000000))
            __builtin_trap();
        // A list of n entries takes at least n characters and n - 1 separators, so the text's
        // length bounds it: five characters hold at most 5 / 2 + 1 = 3 scene changes. An empty
        // value still allows one.
        if (settings.hangUpAfter < 0 || settings.hangUpAfter > 1000 ||
            settings.sceneChanges.size() > value.size() / 2 + 1)
            __builtin_trap();
    }
    return 0;
}
