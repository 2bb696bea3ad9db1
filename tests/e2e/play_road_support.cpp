/*
 * Drives a client session from the role page to the quit with simulated input and compares what
 * the peer recorded with requests built here byte by byte. Steps fills settings_ and returns
 * lambdas that work on the fixture itself, so it has to be called before Play and the object has
 * to outlive the list. Before a step Play stores the peer's records, and New later returns what
 * came after that point. The steps are not independent: the bags, the quest, the Trader as target,
 * the player's place and the baseline window list carry over from one to the next, so moving or
 * dropping a step can break later ones.
 */
#include <algorithm>
#include <cstring>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "app/window_table.h"
#include "data/item_base.h"
#include "e2e/play_road.h"
#include "e2e/screen_points.h"
#include "login/login_module_manager.h"
#include "login/select_role_page_ui.h"
#include "peer/fight_scenario.h"
#include "peer/item_scenario.h"
#include "peer/login_sequence.h"
#include "peer/npc_quest_messages.h"
#include "peer/npc_quest_scenario.h"
#include "peer/object_messages.h"
#include "peer/skill_scenario.h"
#include "peer/stall_trade_messages.h"
#include "peer/travel_scenario.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "support/golden_image.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_message_box.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/items/dial_ui.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/mall.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/services/game_window_base.h"
#include "windows/services/message_box_ui.h"
#include "windows/skills/auto_fight_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/status/godward_map.h"
#include "windows/status/personal_info_ui.h"
#include "windows/status/system_bar.h"
#include "windows/status/system_setup_ui.h"
#include "windows/status/target_info.h"
#include "world/bag.h"
#include "world/game_object.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace e2e {

namespace {

using peer::NpcQuestScenario;

// These types are the filter given to New: a step compares just the types it lists, so a request
// of another type sent meanwhile does not make the comparison fail.
constexpr uint16_t kCreateRole = 10003, kEnterGame = 10006, kAttack = 10021, kTalk = 10029, kSkill = 10033,
                   kPickupDrops = 10043, kUseOrEquip = 10044, kSell = 10051, kStorageItem = 10050,
                   kNpcSell = 10063, kNpcFun = 10059, kAcceptQuest = 10072, kCompleteQuest = 10074,
                   kTrade = 10087, kTradeAddItem = 10090, kGoldBox = 10098, kExitGame = 10158,
                   kStallItem = 10055, kStallBuyItem = 10056;
// Typed into the name field and then expected at offset 4 of both the creation and the entry
// request.
constexpr const char* kRoleName = "Wanderer";
// Names the first wolf alone. A wolf that returns is a new object with another id, so later fights
// use kWolfBack or look the wolf up in the scene.
constexpr uint32_t kWolf = peer::LoginSequence::kMonsterId;
// The wolf that stands in the first one's place after its death, a new object.
constexpr uint32_t kWolfBack = peer::FightScenario::kFirstReturnId;
// The rides wait for this object in the town they reach, so a person with this id has to stand in
// both towns.
constexpr uint32_t kSmith = peer::LoginSequence::kNpcId;
// Serves as object id for clicks and as the partner's id in the expected stall and trade requests.
constexpr uint32_t kTrader = peer::kScenarioPlayerId;
// Needed in both towns too, since the ride back starts with a click on him.
constexpr uint32_t kGuard = peer::TravelScenario::kGuardId;
// Where the player waits for the coach: in the guard's reach, away from the entry point where the
// coach sets the player down.
constexpr float kCoachStopDx = 1.0f, kCoachStopDz = -1.0f;
// The first bag's slots of the potions and the prize box (the full world's entry bags).
constexpr int16_t kPotionSlot = 0;
// Entering the world counts as done once this slot is filled, which shows that the bags have
// arrived before later steps read them.
constexpr int16_t kPrizeBoxSlot = 5;
// The sword the role can wear from the start.
constexpr int16_t kSwordSlot = 2;
// The smith's second good, the sword, and the hand-in's second reward.
constexpr int32_t kSwordGood = 1;
// Counted from zero: it is added to kFirstReward to find the element and is sent unchanged in the
// hand-in request.
constexpr int kSecondReward = 1;
// Where a skill row's button lies, from the row's corner on both axes.
constexpr float kRowButtonCentre = 28.0f;
// How soon the wolf stands again after its death: the full world's wait, cut short so that the
// road does not idle (the wait itself is the peer's own test's).
constexpr uint32_t kWolfReturnMs = 2000;
// The pixels at a window's right and bottom edges that its frame leaves to the world behind.
constexpr int kCornerPixels = 2;
// The names of the system bar's windows in the road begin so.
constexpr const char* kBarPrefix = "bar_";
// The least time between two lines the chat sends.
constexpr uint32_t kChatInterval = 1000;
// What the log lines of either side hold when something went wrong.
const char* const kFaultMarks[] = {"walk check", "no definition", "WStringNull",
                                   "dropped",    "bad request",   "; ignored"};

// The player's own request: its id at 4.
Bytes Own(uint16_t type, uint16_t size) {
    // Reads the id from MainPlayer, so it can be used once the player is in the world and not on
    // the login pages. Bytes that no caller sets keep what Request put there.
    Bytes m = Request(type, size);
    Put32(m, 4, static_cast<uint32_t>(MainPlayer->GetID()));
    return m;
}

// Builds a trade request of 148 bytes, with the player's name from 20 and the partner's from 84,
// which leaves 64 bytes for each. The trade step expects operation 1 with 1 at offset 16 for the
// opening and operation 2 with 0 for either press of the lock button.
Bytes TradeOperation(int32_t operation, int32_t at16) {
    Bytes m = Own(kTrade, 148);
    Put32(m, 8, kTrader);
    Put32(m, 12, static_cast<uint32_t>(operation));
    Put32(m, 16, static_cast<uint32_t>(at16));
    Put(m, 20, MainPlayer->GetName());
    Put(m, 84, peer::kScenarioPlayerName);
    return m;
}

// MSG_TALK as the player's line: 16 bytes, then the addressee's name, the speaker's and the text
// in UTF-16, rounded up to four bytes.
Bytes Said(uint8_t channel, const std::u16string& to, const std::u16string& words) {
    // The name is widened character by character, which is right for plain ASCII names such as the
    // road's role name.
    const std::string name = MainPlayer->GetName();
    // Addressee and speaker follow each other with no separator, so the lengths written at 13 and
    // 14 are what tells them apart. A line to nobody passes an empty addressee and starts with the
    // speaker.
    const std::u16string text = to + std::u16string(name.begin(), name.end()) + u"\uFF1A" + words;
    // Counts the closing zero as well. "hello" from Wanderer has 8 + 1 + 5 = 14 units, with the
    // zero 15, so 30 bytes; whispering "psst" to Trader gives 6 + 8 + 1 + 4 = 19, with the zero
    // 20, so 40 bytes.
    const uint32_t textBytes = static_cast<uint32_t>(2 * (text.size() + 1));
    // The rounding acts on the message size alone: 30 text bytes take 32 and make a message of 48,
    // while 40 stay 40 and make 56. Offset 8 still carries the unrounded count.
    Bytes m = Own(kTalk, static_cast<uint16_t>(16 + ((textBytes + 3) & ~3u)));
    Put32(m, 8, textBytes);
    m[12] = channel;
    m[13] = static_cast<uint8_t>(name.size());
    m[14] = static_cast<uint8_t>(to.size());
    // Writes each unit low byte first. The closing zero and the padding are not written here, so
    // they keep the bytes Request made.
    for (size_t i = 0; i < text.size(); ++i) {
        m[16 + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        m[17 + 2 * i] = static_cast<uint8_t>(text[i] >> 8);
    }
    return m;
}

// Gives null when the frame is missing or is not a window type with a close button of its own. The
// window passed in must not be null. OpenAndClose tests the result with Shown before it clicks.
UI::GUIButton* CloseButtonOf(const GameWindowBase* window) {
    auto* frame = dynamic_cast<UI::IGUIWindow*>(window->GetFrame());
    return frame != nullptr ? frame->GetCloseButton() : nullptr;
}

}  // namespace

// Scans from a byte offset, so the caller remembers the log's length before an action and passes
// it here afterwards. An offset at or past the end gives an empty list.
std::vector<std::string> PlayRoad::Faults(const std::string& log, size_t from) {
    std::vector<std::string> faults;
    size_t at = from;
    while (at < log.size()) {
        // For a last line without a newline find returns npos, which min turns into the log's
        // length; the line is still examined, and the next start lies past the end and stops the
        // loop.
        const size_t end = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, end - at);
        // A line that holds two marks is listed twice. That does no harm to Play, which compares
        // the list with an empty one.
        for (const char* mark : kFaultMarks)
            if (line.find(mark) != std::string::npos) faults.push_back(line);
        at = end + 1;
    }
    return faults;
}

// Filters the stored and the present records by the same types and drops as many from the front as
// there were before: with 2 attacks stored and 5 now, the last 3 are returned. This holds because
// records are only added at the end. Requests of different types stay in their order of arrival,
// which the trade step's expected list depends on.
std::vector<std::string> PlayRoad::New(const std::vector<int>& types) const {
    const std::vector<std::string> all = OfTypes(Records(), types);
    const size_t before = OfTypes(recordsBefore_, types).size();
    // The min keeps the start inside the list: should fewer records exist than before, the result
    // is empty instead of a range that begins past the end.
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())),
                                    all.end());
}

// Puts expected requests into the text form of the peer's records, so that both sides compare as
// lists of strings and a mismatch prints readable lines.
std::vector<std::string> PlayRoad::Lines(const std::vector<Bytes>& requests) const {
    std::vector<std::string> lines;
    for (const Bytes& request : requests) lines.push_back(GameLine(request));
    return lines;
}

void PlayRoad::Picture(const std::string& name, const std::vector<const UI::IGUIElement*>& elements) {
    // Leaves before the frames below run. With pictures off a step therefore runs three frames
    // fewer per picture, so no step may count on a picture to give the game time; waits have to be
    // written out.
    if (!pictures_) return;
    Frames(3);
    // The frames' bottom right corners are rounded: the world shows through their outer two
    // columns and rows, and its water moves. The picture stops short of them.
    const testsupport::Image whole = PartOf(Capture(), elements);
    // Cuts the right and bottom edges and keeps the top left corner: a part of 200 by 100 pixels
    // becomes 198 by 98. The max with 0 keeps a part smaller than the cut from getting a negative
    // size.
    testsupport::Image inner;
    inner.width = std::max(0, whole.width - kCornerPixels);
    inner.height = std::max(0, whole.height - kCornerPixels);
    // Pixels are appended, not placed by index, so rows have to be the outer loop for the image to
    // come out the right way round.
    for (int y = 0; y < inner.height; ++y)
        for (int x = 0; x < inner.width; ++x) inner.pixels.push_back(whole.At(x, y));
    // A mismatch is recorded without ending the step, so one run can report several differing
    // pictures.
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/road_" + name + ".png", inner, 8));
}

// A fatal assertion inside a step returns from that step's lambda alone, so Play has to look for
// it itself and stop, since later steps build on the state the failed one should have left. Failed
// expectations do not stop the road.
void PlayRoad::Play(const std::vector<Step>& steps, const std::function<void()>& afterStep) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The mark New counts from. It is set once per step, so within a step New returns
        // everything sent since the step's beginning, however often it is called.
        recordsBefore_ = Records();
        // Remembers the logs' lengths and not their texts; Faults later reads just the part that
        // was added.
        const size_t peerFrom = PeerLog().size(), clientFrom = ClientLog().size();
        step.play();
        // These checks run after a failed step as well, because the log often tells why it failed.
        // A fault logged late is counted against the step that is running when it is written.
        EXPECT_EQ(Faults(PeerLog(), peerFrom), std::vector<std::string>{}) << "the peer's log";
        EXPECT_EQ(Faults(ClientLog(), clientFrom), std::vector<std::string>{}) << "the client's log";
        EXPECT_TRUE(boxes.boxes.empty());
        if (afterStep) afterStep();
        // Tested after afterStep, so the hook also sees the step that failed. HasFatalFailure
        // speaks for the whole test so far, so a fatal failure from before Play ends the road
        // after its first step.
        if (HasFatalFailure()) return;
    }
}

// Takes the peer's count of deaths before the fight, which lets this kill be told from earlier
// ones: the first wolf is fought with 0, the one that returned with 1.
void PlayRoad::FellTheWolf(int deathsBefore, uint32_t wolfId) {
    ASSERT_NO_FATAL_FAILURE(FellTheWolfByClicks(deathsBefore, wolfId));
    // New covers the whole step, so every attack of the step has to be aimed at this wolf. Two
    // fights with different wolves therefore need two steps.
    const std::vector<std::string> attacks = New({kAttack});
    EXPECT_FALSE(attacks.empty());
    for (const std::string& line : attacks) {
        // The attack request carries the attacker's id at offset 4 and the target's at 20.
        EXPECT_EQ(RecordedU32(line, 4), MainPlayer->GetID()) << line;
        EXPECT_EQ(RecordedU32(line, 20), wolfId) << line;
    }
}

// Finds the wolf by its definition name, because after returns and rides between towns its id is
// not known beforehand. Dead ones are passed over, since a corpse can still be among the scene's
// monsters.
void PlayRoad::FellTheWolfInView() {
    std::vector<uint32_t> wolves;
    for (const CGameObject* monster : GetMainModuleState().registry.Monsters())
        if (static_cast<const CMonster*>(monster)->definitionName == settings_.monsterName &&
            monster->state != STATE_DEAD)
            wolves.push_back(static_cast<uint32_t>(monster->GetID()));
    // Has to be fatal: the next line reads wolves[0], which does not exist in an empty list, and
    // with two wolves it would be open which one is meant.
    ASSERT_EQ(wolves.size(), 1u) << "one wolf stands in the town";
    // The death count is read from the peer at this moment, since it depends on the fights before.
    ASSERT_NO_FATAL_FAILURE(FellTheWolf(Fight()->Deaths(), wolves[0]));
}

void PlayRoad::RideTheCoach(int32_t road, uint16_t town) {
    // A fight may have just ended, and the walk should begin when the attack is over. Either of
    // the two states counts as finished.
    ASSERT_TRUE(WaitUntil("the player done swinging", [&] {
        return MainPlayer->state == STATE_STAND || MainPlayer->state == STATE_SETOUT;
    }));
    // The stop lies 1 off on both axes, about 1.41 from the entry point. With the 0.3 allowed
    // below, the player is still more than 1.1 away, so the later check for 0.01 from the entry
    // point can pass only if he was really set down there.
    const float stopX = settings_.x + kCoachStopDx, stopZ = settings_.z + kCoachStopDz;
    ClickWorld(v3d::Vector3(stopX, 0, stopZ));
    ASSERT_TRUE(WaitUntil("the player at the coach stop", [&] {
        return MainPlayer->state == STATE_STAND &&
               GroundDistance(MainPlayer->GetPosition(), stopX, stopZ) < 0.3f;
    }));
    // Read before the ride, so that one more entry marks the new scene; the objects seen before
    // the ride would otherwise satisfy part of the wait.
    const int entries = SceneEntries();
    CGameObject* guard = Object(kGuard);
    ASSERT_NE(guard, nullptr);
    ClickObject(guard);
    ASSERT_TRUE(WaitUntil("the guard's talk", [&] {
        // One line is expected in his talk, the road out of the present town. Waiting for it makes
        // sure the options are there before one is chosen.
        return NPCTalkUI::Find()->IsShown() && NPCTalkUI::Find()->GetOptions().size() == 1;
    }));
    // For the guard's lines the road number is the line's kind, and the same number is expected in
    // the request below.
    ASSERT_NO_FATAL_FAILURE(ChooseTalkLine(road));
    // The module, the entry count and the map index show that the right scene is up; the guard and
    // the smith show that its objects have arrived, which later clicks need.
    ASSERT_TRUE(WaitUntil("the other town entered", [&] {
        return g_nCurModuleID == MODULE_MAIN && SceneEntries() == entries + 1 && g_nMapIndex == town &&
               Object(kGuard) != nullptr && Object(kSmith) != nullptr;
    }));
    // The player stands where the server set him down, and stays there.
    Frames(10);
    EXPECT_EQ(MainPlayer->state, STATE_STAND);
    EXPECT_LT(GroundDistance(MainPlayer->GetPosition(), settings_.x, settings_.z), 0.01f);
    // Compares with the list stored on entering the world, so a ride makes sense only after that
    // step has run.
    EXPECT_EQ(ShownWindows(), screenWindows_) << "no window of the old place";
    Bytes request = Request(kNpcFun, 92);
    // Sets all 22 fields from 4 to 88 to -1 first and then overwrites three of them. In the other
    // order the guard and the road would be lost.
    for (size_t at = 4; at < 92; at += 4) Put32(request, at, 0xFFFFFFFFu);
    Put32(request, 4, kGuard);
    Put32(request, 8, static_cast<uint32_t>(road));
    Put32(request, 12, static_cast<uint32_t>(road));
    EXPECT_EQ(New({kNpcFun}), Lines({request}));
}

// Expects the smith to be in reach of a click. Steps that follow a fight walk to him first; the
// shop and warehouse steps rely on the player still standing there.
void PlayRoad::TalkToTheSmith() {
    // Counting the peer's talks makes the wait ask for a new answer; a talk window still open from
    // before would not be enough.
    const int talks = NpcQuests()->Talks();
    ClickObject(Object(kSmith));
    ASSERT_TRUE(WaitUntil("the smith's talk",
                          [&] { return NpcQuests()->Talks() == talks + 1 && NPCTalkUI::Find()->IsShown(); }));
    Frames(5);
}

// Chooses by kind and not by position, so the step keeps working when the smith's list changes. A
// quest line must also belong to the smith's quest, because he can list another quest too; for
// other kinds the first match is taken.
void PlayRoad::ChooseTalkLine(int kind) {
    const std::vector<NpcTalkOption>& options = NPCTalkUI::Find()->GetOptions();
    const bool quest = kind == NPC_FUNCTION_QUEST_OFFER || kind == NPC_FUNCTION_QUEST_HAND_IN;
    const auto line = std::find_if(options.begin(), options.end(), [&](const NpcTalkOption& option) {
        return option.kind == kind && (!quest || option.questId == NpcQuestScenario::kSmithQuest);
    });
    ASSERT_NE(line, options.end()) << "no talk line of kind " << kind;
    // The position in the options gives the element's id: the first option is kFirstLine, the
    // third kFirstLine + 2. The assertion above guards this, as a missing line would give an id
    // past the list.
    Click(ById(NPCTalkUI::kFirstLine + static_cast<int32_t>(line - options.begin())));
}

UI::IGUIElement* PlayRoad::BagSlot(int32_t slot) { return ById(ItemBagsUI::kFirstBagSlot + slot); }

// Asked before a purchase, this tells where the bought good is expected to land. IdAt gives -1 for
// an empty slot.
int32_t PlayRoad::FirstFreeSlot() {
    for (int32_t slot = 0; slot < Bag::kSlots; ++slot)
        if (IdAt(slot) == -1) return slot;
    return -1;
}

std::vector<std::string> PlayRoad::ShownWindows() {
    // The tooltip follows the mouse and the target's frame the target: neither is a window the
    // player opens or closes.
    const std::vector<std::string> followers = {"CSuspendWin", "TargetInfo"};
    // Filled in the order of the window table and not of opening, so two lists are equal whenever
    // the same windows are shown. Rows whose window does not exist are passed over.
    std::vector<std::string> shown;
    for (const WindowRow& row : WindowTable())
        if (const GameWindowBase* window = row.Window();
            window != nullptr && window->IsShown() &&
            std::count(followers.begin(), followers.end(), row.name) == 0)
            shown.push_back(row.name);
    return shown;
}

// Needs the window hidden at the start, since the first toggle is expected to open it, and leaves
// it hidden at the end. It asserts right after each toggle without waiting, so it suits windows
// that open at once and not those that wait for an answer from the server.
void PlayRoad::OpenAndClose(const std::string& name, GameWindowBase* window,
                            const std::function<void()>& toggle, bool esc, int32_t closeId) {
    SCOPED_TRACE(name);
    ASSERT_NE(window, nullptr);
    toggle();
    ASSERT_TRUE(window->IsShown()) << "opened";
    // The bar opens the windows the keys open: one picture of each is enough.
    if (name.rfind(kBarPrefix, 0) != 0) Picture(name, {window->GetFrame()});
    // A window whose close button is an element with its own id passes that id, as the world map
    // and the settings do; for the others the button is asked of the frame.
    const UI::IGUIElement* close = closeId != 0 ? ById(closeId) : CloseButtonOf(window);
    ASSERT_TRUE(Shown(close)) << "a close button";
    Click(close);
    ASSERT_FALSE(window->IsShown()) << "closed by its close button";
    // Opening again after the close button shows that the toggle follows the window's real state:
    // a toggle that still took it for open would close it here and fail the check.
    toggle();
    ASSERT_TRUE(window->IsShown()) << "opened again";
    toggle();
    ASSERT_FALSE(window->IsShown()) << "closed by the toggle";
    toggle();
    ASSERT_TRUE(window->IsShown()) << "opened a third time";
    Press(SDLK_ESCAPE);
    // Does not end the function on failure, so that the line below can still put the window away.
    EXPECT_EQ(window->IsShown(), !esc) << (esc ? "closed by Esc" : "Esc leaves it");
    // Closes a window that Esc left open, so that the next window starts from a clear screen.
    if (window->IsShown()) toggle();
    ASSERT_FALSE(window->IsShown());
}

// Nothing is played here; the calls happen when Play runs the lambdas. These read settings_ at
// that time, so a change made to it between Steps and Play takes effect.
std::vector<PlayRoad::Step> PlayRoad::Steps() {
    settings_ = TheFullWorld();
    // Set before the first step hands the settings on for the login; the step that waits for the
    // wolf's return works out its time limit from the same constant.
    settings_.fight->returnMs = kWolfReturnMs;
    return {
        {"log in and create a role",
         [&] {
             ASSERT_NO_FATAL_FAILURE(ReachTheRolePage(settings_));
             // With no role yet there is no entry to wait for, so the end of the list's timer
             // serves as the sign that the page has settled.
             ASSERT_TRUE(WaitUntil("the empty role list", [&] {
                 return !CSelectRolePageUI::GetInstance()->IsRoleListTimerRunning();
             }));
             Picture("role_list", {Element("SelectRoleWin")});
             Click(Element("createbutton"));
             ASSERT_TRUE(WaitUntil("the creation page", [&] { return Shown(Element("CompleteBtn")); }));
             Picture("creation", {Element("RoleCreateWin")});
             Picture("creation_intro", {Element("RoleCreateShowWin")});
             // The click gives the name field the keys; typing without it would not reach the
             // field.
             Click(Element("EditName"));
             Type(kRoleName);
             Click(Element("CompleteBtn"));
             ASSERT_TRUE(WaitUntil("the new role listed", [&] {
                 // Both are needed: the page tells that the creation was left, the count that the
                 // new role is listed and can be entered.
                 return CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_ROLE &&
                        CSelectRolePageUI::GetInstance()->GetRoleCount() == 1;
             }));
             // The page's first choices: a man (1 at 36), the first camp, profession and looks.
             Bytes create = Request(kCreateRole, 42);
             // The name takes the 32 bytes from 4 to 35, which is why the next value sits at 36.
             Put(create, 4, kRoleName);
             create[36] = 1;
             EXPECT_EQ(New({kCreateRole}), Lines({create}));
         }},
        {"enter the world",
         [&] {
             Click(Element("entergamebutton"));
             // Waits for the people and for the bags, since later steps use these objects and
             // slots without waiting for them again.
             ASSERT_TRUE(WaitUntil("the wolf, the smith and the Trader in view", [&] {
                 return g_nCurModuleID == MODULE_MAIN && Object(kWolf) != nullptr &&
                        Object(kSmith) != nullptr && Object(kTrader) != nullptr &&
                        MainPlayer->GetBagItem(0, kPrizeBoxSlot);
             }));
             // The ticket is read with a limit, as it may fill its array without a closing zero;
             // strnlen stops at the array's size in that case.
             const char* kept = CLoginModuleManager::GetInstance()->loginTicket;
             Bytes enter = Request(kEnterGame, 62);
             Put(enter, 4, kRoleName);
             Put(enter, 36, std::string(kept, strnlen(kept, sizeof CLoginModuleManager::loginTicket)));
             EXPECT_EQ(New({kEnterGame}), Lines({enter}));
             // The starting values for the fight: at level 1 the next level is 100 experience
             // away.
             EXPECT_EQ(MainPlayer->level, 1);
             EXPECT_EQ(MainPlayer->nextExperience, 100);
             // The baseline for the rides, the Esc step and the last window check. It has to be
             // taken before a step opens a window, or that window would count as part of the
             // screen.
             screenWindows_ = ShownWindows();
         }},
        {"put the first skill on the bar",
         [&] {
             CSkillViewWindowUI* window = CSkillViewWindowUI::Find();
             Press(SDLK_k);
             ASSERT_TRUE(window->IsShown());
             UI::GUIListBox* list = window->GetList();
             // Guards GetItem(0) below, which needs a list with at least one row.
             ASSERT_TRUE(list != nullptr && list->GetItemCount() > 0);
             // The row's rectangle is in interface units while Drag takes mouse positions, hence
             // the division by the mouse scale: at a scale of 2 a left edge of 100 gives (100 +
             // 28) / 2 = 64. The target point comes from CentreOf and is used as it is.
             const UI::GUIRect row = list->GetItem(0)->GetAbsoluteRect();
             const Point to = CentreOf(ById(NewSkillUI::kFirstSlot));
             Drag(static_cast<int>((row.left + kRowButtonCentre) / g_fMouseScaleX),
                  static_cast<int>((row.top + kRowButtonCentre) / g_fMouseScaleY), to.x, to.y);
             // The next step casts with the key 1, so the skill has to lie in the first slot.
             ASSERT_EQ(NewSkillUI::Find()->slotSkills[0], peer::SkillScenario::kFirstLevelSkill);
             Click(CloseButtonOf(window));
             EXPECT_FALSE(window->IsShown());
         }},
        {"walk beside the smith", [&] { ASSERT_NO_FATAL_FAILURE(WalkBesideTheSmith(settings_)); }},
        {"fight the wolf with the skill and attacks: the kill raises the level",
         [&] {
             CGameObject* wolf = Object(kWolf);
             ASSERT_TRUE(WaitUntil("the wolf standing", [&] { return wolf->state == STATE_STAND; }));
             ClickObject(wolf);
             ASSERT_EQ(MainPlayer->GetTarget(), wolf);
             Press(SDLK_1);
             // Waits for the request at the peer and not for the animation, so that the records
             // read next already hold the cast.
             ASSERT_TRUE(WaitUntil("the cast", [&] { return !New({kSkill}).empty(); }));
             const std::vector<std::string> casts = New({kSkill});
             // Fatal, because the lines below read casts[0]. A second cast from one key press
             // fails here too.
             ASSERT_EQ(casts.size(), 1u);
             EXPECT_EQ(RecordedU32(casts[0], 4), MainPlayer->GetID());
             EXPECT_EQ(RecordedU32(casts[0], 8), peer::SkillScenario::kFirstLevelSkill);
             EXPECT_EQ(RecordedU32(casts[0], 16), kWolf);
             // The sweep on the slot is the sign of the answer, the standing state that the cast
             // is over. The attack clicks come after both, so they do not fall into the cast.
             ASSERT_TRUE(WaitUntil("the cast answered and done", [&] {
                 return NewSkillUI::Find()->coolDowns[0].IsSweeping() && MainPlayer->state == STATE_STAND;
             }));
             ASSERT_NO_FATAL_FAILURE(FellTheWolf(0));
             ASSERT_TRUE(WaitUntil("level 2", [&] { return MainPlayer->level == 2; }));
             // Experience is a running total: reaching level 2 takes nothing away, so the whole
             // amount of the kill is still there, and the next threshold is the total for level 2.
             EXPECT_EQ(MainPlayer->experience, peer::FightScenario::kKillExperience);
             EXPECT_EQ(MainPlayer->nextExperience, peer::FightScenario::LevelThreshold(2));
         }},
        {"loot the corpse",
         [&] {
             CGameObject* wolf = Object(kWolf);
             auto* corpse = static_cast<CMonster*>(wolf);
             // Waiting for the second drop, index 1, makes sure the loot window has both to show
             // and to pick.
             ASSERT_TRUE(WaitUntil("the drops", [&] { return corpse->drops[1].base != nullptr; }));
             Frames(30);
             ClickObject(wolf);
             PickupDropsUI* loot = PickupDropsUI::Find();
             ASSERT_TRUE(
                 WaitUntil("the loot window", [&] { return loot->IsShown() && loot->ShowsDropsOf(wolf); }));
             Picture("loot", {loot->GetFrame()});
             Click(ById(PickupDropsUI::kPickAllButton));
             ASSERT_TRUE(WaitUntil("the drops picked", [&] { return TradePlay()->Picks() == 2; }));
             std::vector<Bytes> picks;
             // Picking all sends one request per drop, in order, with the corpse's id at 4 and the
             // drop's index at 12.
             for (uint32_t i : {0u, 1u}) {
                 Bytes pick = Request(kPickupDrops, 16);
                 Put32(pick, 4, kWolf);
                 Put32(pick, 12, i);
                 picks.push_back(pick);
             }
             EXPECT_EQ(New({kPickupDrops}), Lines(picks));
             ASSERT_TRUE(WaitUntil("the loot window closed", [&] { return !loot->IsShown(); }));
         }},
        {"drink a potion",
         [&] {
             Press(SDLK_b);
             ASSERT_TRUE(ItemBagsUI::Find()->IsShown());
             const int potions = BagItem(kPotionSlot)->count;
             RightClick(BagSlot(kPotionSlot));
             // Waits for the bag and for the peer: the count shows that the client applied the
             // use, Uses that the peer handled it.
             ASSERT_TRUE(WaitUntil("a potion drunk", [&] {
                 return BagItem(kPotionSlot)->count == potions - 1 && Items()->Uses() == 1;
             }));
             Frames(5);
             EXPECT_EQ(MainPlayer->hp, MainPlayer->maxHp) << "healed to the most";
             // The potions lie in slot 0, so no slot byte is set here; the sword's request in the
             // next step has its slot 2 at offset 10.
             EXPECT_EQ(New({kUseOrEquip}), Lines({Request(kUseOrEquip, 80)}));
             Press(SDLK_b);
             ASSERT_FALSE(ItemBagsUI::Find()->IsShown());
         }},
        {"equip the sword: a right click, the bind question, the avatar holds it",
         [&] {
             Press(SDLK_b);
             ASSERT_TRUE(ItemBagsUI::Find()->IsShown());
             ASSERT_EQ(IdAt(kSwordSlot), peer::ItemScenario::kSword);
             RightClick(BagSlot(kSwordSlot));
             MessageBoxUI* box = MessageBoxUI::Find();
             ASSERT_TRUE(box->IsShown()) << "the sword binds when worn";
             Picture("bind_question", {box->GetBox()});
             Click(box->GetBox()->GetOKButton());
             ASSERT_TRUE(WaitUntil("the sword worn", [] {
                 // The slot may be empty or its record may lack its base while the answer is on
                 // its way, so both are tested before the id is read.
                 const ItemRecord* worn = MainPlayer->GetEquipment(EQUIP_MAIN_HAND);
                 return worn != nullptr && worn->base != nullptr &&
                        worn->base->id == peer::ItemScenario::kSword;
             }));
             // The slot is free from here on, so the place where later goods land is looked up
             // with FirstFreeSlot.
             EXPECT_EQ(IdAt(kSwordSlot), -1);
             Bytes use = Request(kUseOrEquip, 80);
             use[10] = static_cast<uint8_t>(kSwordSlot);
             // One request in all: the question about binding is settled in the client, and the
             // use is sent after OK.
             EXPECT_EQ(New({kUseOrEquip}), Lines({use}));
             Picture("bags_sword_worn", {ItemBagsUI::Find()->GetFrame()});
             Press(SDLK_b);
             ASSERT_FALSE(ItemBagsUI::Find()->IsShown());
         }},
        {"open the prize box and spin",
         [&] {
             Press(SDLK_b);
             RightClick(BagSlot(kPrizeBoxSlot));
             CDialUI* dial = CDialUI::Find();
             ASSERT_TRUE(
                 WaitUntil("the ring", [&] { return dial->IsShown() && DialPlay()->Openings() == 1; }));
             Click(ById(CDialUI::kSpinButton));
             // The stop button stops the ring on the prize, which is claimed: the first claim is asked
             // for again, the second given.
             ASSERT_TRUE(WaitUntil("the ring running", [&] { return Shown(ById(CDialUI::kStopButton)); }));
             Frames(30);
             Click(ById(CDialUI::kStopButton));
             ASSERT_TRUE(WaitUntil("the prize given", [&] { return DialPlay()->Claims() == 1; }));
             Picture("prize_dial", {dial->GetFrame()});
             Click(ById(CDialUI::kCloseButton));
             EXPECT_FALSE(dial->IsShown());
             Press(SDLK_b);
             EXPECT_FALSE(ItemBagsUI::Find()->IsShown());
             // The requests share the box's id at 8 and its slot at 12 and differ in byte 4: 1 for
             // the spin, 7 for a claim, and for the opening what Request left there. Copying the
             // first one keeps the shared fields equal.
             Bytes open = Request(kGoldBox, 16);
             Put32(open, 8, peer::ItemScenario::kPrizeBox);
             open[12] = static_cast<uint8_t>(kPrizeBoxSlot);
             Bytes spin = open;
             spin[4] = 1;
             Bytes claim = open;
             claim[4] = 7;
             // Two equal claims are expected although the peer counts one, because its first
             // answer makes the client ask again.
             EXPECT_EQ(New({kGoldBox}), Lines({open, spin, claim, claim}));
         }},
        {"take the smith's quest",
         [&] {
             // The fight drew the player away from the smith, so he walks back before the talk.
             ASSERT_NO_FATAL_FAILURE(WalkBesideTheSmith(settings_));
             // The first talk lists his quests once the data it asked for arrived.
             ASSERT_NO_FATAL_FAILURE(TalkToTheSmith());
             ASSERT_TRUE(WaitUntil("the quests in the open talk", [&] {
                 const std::vector<NpcTalkOption>& options = NPCTalkUI::Find()->GetOptions();
                 const auto listed = [&](int kind) {
                     return std::any_of(options.begin(), options.end(),
                                        [&](const NpcTalkOption& option) { return option.kind == kind; });
                 };
                 return listed(NPC_FUNCTION_QUEST_OFFER) && listed(NPC_FUNCTION_QUEST_HAND_IN);
             }));
             EXPECT_EQ(NpcQuests()->DataRequests(), 1);
             Picture("npc_talk", {NPCTalkUI::Find()->GetFrame()});
             ASSERT_NO_FATAL_FAILURE(ChooseTalkLine(NPC_FUNCTION_QUEST_OFFER));
             ASSERT_TRUE(WaitUntil("the quest dialogue", [&] { return QuestViewUI::Find()->IsShown(); }));
             Picture("quest_offer", {QuestViewUI::Find()->GetFrame()});
             Click(ById(QuestViewUI::kAccept));
             // The state comes from the player's own quest list, which shows that the acceptance
             // was answered and not merely sent.
             ASSERT_TRUE(WaitUntil("the quest under way", [&] {
                 const QuestEntry* entry = MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest);
                 return entry != nullptr && entry->state == peer::kQuestInProgress;
             }));
             EXPECT_FALSE(QuestViewUI::Find()->IsShown());
             Bytes accept = Request(kAcceptQuest, 232);
             Put32(accept, 12, NpcQuestScenario::kSmithQuest);
             // Four blocks of 40 bytes fill the request from 72 to its end at 232. In each, six
             // fields are -1 and the others stay as they were: the last block starts at 192, and
             // its last such field is at 216.
             for (size_t k = 0; k < 4; ++k)
                 for (size_t at : {0, 8, 12, 16, 20, 24}) Put32(accept, 72 + 40 * k + at, 0xFFFFFFFFu);
             EXPECT_EQ(New({kAcceptQuest}), Lines({accept}));
         }},
        {"kill the wolf that came back: the quest complete",
         [&] {
             ASSERT_TRUE(WaitUntil(
                 "another wolf in the dead one's place",
                 [&] {
                     // Looks for the new id, since the corpse may still lie there under the old
                     // one. The wait around it adds the wolf's return time, counted in frames, to
                     // the usual budget.
                     const CGameObject* wolf = Object(kWolfBack);
                     return wolf != nullptr && wolf->state == STATE_STAND && wolf->hp > 0;
                 },
                 static_cast<int>(kWolfReturnMs / kFrameMs) + kFrameBudget));
             // One death has been counted before, that of the first wolf.
             ASSERT_NO_FATAL_FAILURE(FellTheWolf(1, kWolfBack));
             EXPECT_EQ(Fight()->Returns(), 1);
             ASSERT_TRUE(WaitUntil("the quest complete", [&] {
                 const QuestEntry* entry = MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest);
                 return entry != nullptr && entry->state == peer::kQuestComplete;
             }));
         }},
        {"hand the quest in and take the reward",
         [&] {
             ASSERT_NO_FATAL_FAILURE(WalkBesideTheSmith(settings_));
             ASSERT_NO_FATAL_FAILURE(TalkToTheSmith());
             ASSERT_NO_FATAL_FAILURE(ChooseTalkLine(NPC_FUNCTION_QUEST_HAND_IN));
             QuestViewUI* view = QuestViewUI::Find();
             ASSERT_TRUE(WaitUntil("the hand-in dialogue", [&] { return view->IsShown(); }));
             Frames(2);
             // The count before the hand-in, since an item of this kind may already lie in the
             // bags; the reward is recognised by one more.
             const int swords = CountInBags(NpcQuestScenario::kSecondRewardItem);
             Click(ById(QuestViewUI::kFirstReward + kSecondReward));
             ASSERT_EQ(view->GetChosenReward(), kSecondReward);
             // The mouse leaves the reward, and its tooltip goes.
             Hover(view->GetFrame());
             ASSERT_TRUE(WaitUntil("the tooltip gone", [] { return !ItemViewUI::Find()->IsShown(); }));
             Picture("quest_hand_in", {view->GetFrame()});
             Click(ById(QuestViewUI::kComplete));
             // The quest gone and the item in the bags are two effects of the hand-in; waiting for
             // both keeps the checks below from running in between.
             ASSERT_TRUE(WaitUntil("the reward", [&] {
                 return MainPlayer->FindQuest(NpcQuestScenario::kSmithQuest) == nullptr &&
                        CountInBags(NpcQuestScenario::kSecondRewardItem) == swords + 1;
             }));
             EXPECT_FALSE(view->IsShown());
             Bytes complete = Request(kCompleteQuest, 16);
             Put32(complete, 8, NpcQuestScenario::kSmithQuest);
             Put32(complete, 12, kSecondReward);
             EXPECT_EQ(New({kCompleteQuest}), Lines({complete}));
         }},
        {"buy and sell at the smith's shop",
         [&] {
             ASSERT_NO_FATAL_FAILURE(TalkToTheSmith());
             ASSERT_NO_FATAL_FAILURE(ChooseTalkLine(NPC_FUNCTION_SELL));
             NPCTradeUI* shop = NPCTradeUI::Find();
             ASSERT_TRUE(WaitUntil("the shop open", [&] { return shop->IsShown(); }));
             ASSERT_TRUE(ItemBagsUI::Find()->IsShown());
             Picture("npc_shop", {shop->GetFrame()});
             // Has to be read before the purchase, as the bought sword then fills this slot and
             // the sale needs to know where it lies.
             const int32_t slot = FirstFreeSlot();
             ASSERT_GE(slot, 0);
             const int32_t money = MainPlayer->money;
             RightClick(ById(NPCTradeUI::kFirstCell + kSwordGood));
             ASSERT_TRUE(
                 WaitUntil("the sword bought", [&] { return IdAt(slot) == peer::ItemScenario::kSword; }));
             EXPECT_LT(MainPlayer->money, money);
             RightClick(BagSlot(slot));
             MessageBoxUI* box = MessageBoxUI::Find();
             ASSERT_TRUE(box->IsShown());
             Picture("sell_question", {box->GetBox()});
             Click(box->GetBox()->GetOKButton());
             // The slot is empty again, so the purchase and the sale leave the bags as they were.
             ASSERT_TRUE(WaitUntil("the sword sold", [&] { return IdAt(slot) == -1; }));
             Bytes purchase = Request(kNpcSell, 24);
             Put32(purchase, 4, kSmith);
             Put32(purchase, 12, kSwordGood);
             Put32(purchase, 16, 1);
             Put32(purchase, 20, peer::ItemScenario::kSword);
             Bytes sale = Request(kSell, 8);
             sale[6] = static_cast<uint8_t>(slot);
             EXPECT_EQ(New({kNpcSell, kSell}), Lines({purchase, sale}));
             Click(CloseButtonOf(shop));
             EXPECT_FALSE(shop->IsShown());
             // The bags opened with the shop and may or may not have closed with it. Pressing the
             // key without looking could open them again.
             if (ItemBagsUI::Find()->IsShown()) Press(SDLK_b);
             EXPECT_FALSE(ItemBagsUI::Find()->IsShown());
         }},
        {"store the potions in the warehouse and close it",
         [&] {
             ASSERT_NO_FATAL_FAILURE(TalkToTheSmith());
             ASSERT_NO_FATAL_FAILURE(ChooseTalkLine(NPC_FUNCTION_STORAGE));
             StorageUI* storage = StorageUI::Find();
             ASSERT_TRUE(WaitUntil("the warehouse and the bags",
                                   [&] { return storage->IsShown() && ItemBagsUI::Find()->IsShown(); }));
             const int32_t potions = BagItem(kPotionSlot)->count;
             const Point from = CentreOf(BagSlot(kPotionSlot));
             const Point to = CentreOf(ById(StorageUI::kFirstGrid));
             Drag(from.x, from.y, to.x, to.y);
             // Compares the count as well, so a stack stored in part does not pass.
             ASSERT_TRUE(WaitUntil("the potions stored", [&] {
                 const ItemRecord* stored = MainPlayer->storage.GetSlot(0);
                 return stored != nullptr && stored->base != nullptr && stored->count == potions;
             }));
             Picture("warehouse", {storage->GetFrame()});
             Bytes store = Request(kStorageItem, 20);
             Put16(store, 6, 0);
             Put16(store, 8, kPotionSlot);
             store[16] = 1;
             EXPECT_EQ(New({kStorageItem}), Lines({store}));
             ASSERT_TRUE(Shown(CloseButtonOf(storage))) << "a close button";
             Click(CloseButtonOf(storage));
             EXPECT_FALSE(storage->IsShown());
             if (ItemBagsUI::Find()->IsShown()) Press(SDLK_b);
             EXPECT_FALSE(ItemBagsUI::Find()->IsShown());
             // Open again, Esc closes it and the bags that came with it, one a press.
             ASSERT_NO_FATAL_FAILURE(TalkToTheSmith());
             ASSERT_NO_FATAL_FAILURE(ChooseTalkLine(NPC_FUNCTION_STORAGE));
             ASSERT_TRUE(WaitUntil("the warehouse again", [&] { return storage->IsShown(); }));
             // Two windows need two presses and a third is allowed. The limit keeps the loop from
             // running on when Esc does not close them; the checks below then report it.
             for (int press = 0; press < 3 && (storage->IsShown() || ItemBagsUI::Find()->IsShown()); ++press)
                 Press(SDLK_ESCAPE);
             EXPECT_FALSE(storage->IsShown()) << "closed by Esc";
             EXPECT_FALSE(ItemBagsUI::Find()->IsShown());
         }},
        {"buy the Trader's stall out: he closes it",
         [&] {
             auto* trader = static_cast<CPlayer*>(Object(kTrader));
             ASSERT_EQ(trader->stall.open, 1) << "his stall open from the entry on";
             ASSERT_EQ(trader->stall.narrowName, peer::kScenarioStallName);
             ClickObject(trader);
             StallBuyUI* stall = StallBuyUI::Find();
             const std::vector<peer::StallOffer> goods = peer::TraderWorldStallGoods();
             // The window can be up before its goods, so the wait asks for an item in each offered
             // slot before rows are clicked.
             ASSERT_TRUE(WaitUntil("his wares", [&] {
                 return stall->IsShown() &&
                        std::all_of(goods.begin(), goods.end(), [&](const peer::StallOffer& g) {
                            return trader->stall.slots[g.slot].item != nullptr;
                        });
             }));
             Picture("stall", {stall->GetFrame()});
             auto* wares = dynamic_cast<UI::GUIListBox*>(ById(StallBuyUI::kList));
             ASSERT_NE(wares, nullptr);
             // Each good bought from its row: it lands in the bags and its price leaves the purse.
             Bytes look = Request(kStallItem, 104);
             Put32(look, 4, kTrader);
             Put(look, 8, peer::kScenarioPlayerName);
             std::vector<Bytes> requests = {look};
             // Kept as a sum of its own and lowered by each price, so a wrong charge shows at the
             // good where it happened.
             int32_t money = MainPlayer->money;
             for (const peer::StallOffer& good : goods) {
                 const int held = CountInBags(good.itemId);
                 // The good's slot is used as its row, which relies on rows keeping their places
                 // when goods before them are sold.
                 Click(wares->GetItem(good.slot));
                 Click(ById(StallBuyUI::kBuyButton));
                 ASSERT_TRUE(
                     WaitUntil("the good in the bags", [&] { return CountInBags(good.itemId) == held + 1; }));
                 money -= good.money;
                 EXPECT_EQ(MainPlayer->money, money);
                 Bytes purchase = Request(kStallBuyItem, 96);
                 Put32(purchase, 4, kTrader);
                 Put32(purchase, 8, static_cast<uint32_t>(MainPlayer->GetID()));
                 Put(purchase, 12, peer::kScenarioPlayerName);
                 Put(purchase, 44, MainPlayer->GetName());
                 // The serial goes in two halves at 80 and 84 and the slot at 92, so the peer's
                 // record shows which piece was bought and not just its kind.
                 Put32(purchase, 80, static_cast<uint32_t>(good.serial[0]));
                 Put32(purchase, 84, static_cast<uint32_t>(good.serial[1]));
                 Put32(purchase, 92, static_cast<uint32_t>(good.slot));
                 requests.push_back(purchase);
             }
             // The last one sold, he closes it: the window goes, and so does the sign over him.
             ASSERT_TRUE(
                 WaitUntil("his stall closed", [&] { return trader->stall.open == 0 && !stall->IsShown(); }));
             EXPECT_EQ(New({kStallItem, kStallBuyItem}), Lines(requests));
         }},
        {"trade with the Trader",
         [&] {
             // His stall made him the target; a click on him now would walk the player to him.
             CGameObject* trader = Object(kTrader);
             if (MainPlayer->GetTarget() != trader) ClickObject(trader);
             ASSERT_TRUE(WaitUntil("the Trader selected", [&] {
                 return MainPlayer->GetTarget() == trader && Shown(ById(TargetInfo::kWindowId));
             }));
             Click(ById(TargetInfo::kPortrait));
             ASSERT_TRUE(Shown(Element("PopMenu")));
             Picture("target_menu", {ById(TargetInfo::kWindowId), Element("PopMenu")});
             Click(ById(TargetInfo::kMenuTrade));
             TradeUI* trade = TradeUI::Find();
             ASSERT_TRUE(
                 WaitUntil("the trade open", [&] { return TradePlay()->Opened() == 1 && trade->IsShown(); }));
             // A stone of the entry bags offered.
             int32_t offered = -1;
             // Takes the first stone it finds. The slot is searched for because earlier steps have
             // changed what lies in the bags.
             for (int32_t slot = 0; slot < Bag::kSlots && offered < 0; ++slot)
                 if (IdAt(slot) == peer::ItemScenario::kStone) offered = slot;
             ASSERT_GE(offered, 0);
             Press(SDLK_b);
             // The positions are taken after the bags were opened, since the slot has to be on the
             // screen for the drag.
             const Point from = CentreOf(BagSlot(offered));
             const Point to = CentreOf(trade->GetOwnSlot(0));
             Drag(from.x, from.y, to.x, to.y);
             ASSERT_TRUE(
                 WaitUntil("the Trader's mirrored offer", [&] { return TradePlay()->Offers() == 1; }));
             Press(SDLK_b);
             Click(ById(TradeUI::kLockButton));
             // The button is pressed twice, and the second press counts as agreement only when
             // both sides are locked, hence the wait between them.
             ASSERT_TRUE(WaitUntil("both offers locked", [&] {
                 return Shown(trade->GetOwnLock()) && Shown(trade->GetPartnerLock());
             }));
             Picture("trade", {trade->GetFrame()});
             Click(ById(TradeUI::kLockButton));
             ASSERT_TRUE(WaitUntil("the trade done",
                                   [&] { return TradePlay()->Completed() == 1 && !trade->IsShown(); }));
             Bytes addItem = Own(kTradeAddItem, 84);
             Put32(addItem, 16, static_cast<uint32_t>(offered));
             Put(addItem, 20, MainPlayer->GetName());
             // Opening, offer, lock and agreement in this order; the last two are the same bytes,
             // so the list must hold that request twice.
             EXPECT_EQ(New({kTrade, kTradeAddItem}),
                       Lines({TradeOperation(1, 1), addItem, TradeOperation(2, 0), TradeOperation(2, 0)}));
             EXPECT_EQ(TradePlay()->Faults(), std::vector<std::string>{});
         }},
        {"chat and whisper",
         [&] {
             Press(SDLK_RETURN);
             Type("hello");
             Press(SDLK_RETURN);
             ASSERT_TRUE(WaitUntil("the line echoed", [&] { return Chat()->Lines() == 1; }));
             // The Trader's menu whispers to him, a while after the line: the chat refuses a
             // second line within a second.
             Frames(static_cast<int>(kChatInterval / kFrameMs) + 1);
             Click(ById(TargetInfo::kPortrait));
             ASSERT_TRUE(Shown(Element("PopMenu")));
             Click(ById(TargetInfo::kMenuWhisper));
             ASSERT_TRUE(Shown(Element("WhisperTalkEdit")));
             // The menu fills in the addressee, so the step types just the words.
             EXPECT_EQ(Element("NameEdit")->GetText(), L"Trader");
             Click(Element("WhisperTalkEdit"));
             Type("psst");
             Press(SDLK_RETURN);
             ASSERT_TRUE(WaitUntil("the whisper echoed", [&] { return Chat()->Lines() == 2; }));
             EXPECT_EQ(New({kTalk}),
                       Lines({Said(CHAT_LOCAL, u"", u"hello"), Said(CHAT_WHISPER, u"Trader", u"psst")}));
             EXPECT_EQ(Chat()->Faults(), std::vector<std::string>{});
             // The world again: the line lets the keys go to the game.
             Press(SDLK_ESCAPE);
             Click(ById(TargetInfo::kPortrait));
             Press(SDLK_ESCAPE);
         }},
        {"every window of a hot key",
         [&] {
             // The key is captured by value: the returned function is called after this lambda has
             // ended, when a reference to its parameter would no longer be valid.
             const auto key = [&](SDL_Keycode k) { return [this, k] { Press(k); }; };
             OpenAndClose("bags", ItemBagsUI::Find(), key(SDLK_b), true);
             OpenAndClose("skills", CSkillViewWindowUI::Find(), key(SDLK_k), true);
             OpenAndClose("quest_log", QuestInfoUI::Find(), key(SDLK_q), true);
             OpenAndClose("personal_info", CPersonalInfoUI::Find(), key(SDLK_c), true);
             OpenAndClose("relation", CRelationUI::Find(), key(SDLK_f), true);
             OpenAndClose("guild", CConsortiaUI::Find(), key(SDLK_g), true);
             OpenAndClose("world_map", CGodwardMap::Find(), key(SDLK_m), true, CGodwardMap::kCloseButton);
             OpenAndClose("forge", EquipForgeUI::Find(), key(SDLK_e), true);
             OpenAndClose("settings", CSystemSetupUI::Find(), key(SDLK_o), true,
                          CSystemSetupUI::kCloseButton);
         }},
        {"every window of the system bar",
         [&] {
             // The element is looked up at each click and not when the function is made, so an
             // element built anew in the meantime is still found.
             const auto button = [&](int32_t id) { return [this, id] { Click(ById(id)); }; };
             OpenAndClose("bar_bags", ItemBagsUI::Find(), button(SystemBar::kItemBagsButton), true);
             OpenAndClose("bar_personal_info", CPersonalInfoUI::Find(),
                          button(SystemBar::kPersonalInfoButton), true);
             OpenAndClose("bar_skills", CSkillViewWindowUI::Find(), button(SystemBar::kSkillButton), true);
             OpenAndClose("bar_quest_log", QuestInfoUI::Find(), button(SystemBar::kQuestButton), true);
             OpenAndClose("bar_relation", CRelationUI::Find(), button(SystemBar::kRelationButton), true);
             OpenAndClose("bar_guild", CConsortiaUI::Find(), button(SystemBar::kConsortiaButton), true);
             OpenAndClose("bar_settings", CSystemSetupUI::Find(), button(SystemBar::kSystemButton), true,
                          CSystemSetupUI::kCloseButton);
             OpenAndClose("bar_forge", EquipForgeUI::Find(), button(SystemBar::kForgeButton), true);
             // Automatic fighting: the skill bar's button opens it, its own button closes it.
             OpenAndClose(
                 "auto_fight", AutoFightUI::Find(), [this] { Click(Element("AutoFightBtn")); }, true);
         }},
        {"Esc closes the open windows one a press, the one in front first",
         [&] {
             const auto key = [&](SDL_Keycode k) { return [this, k] { Press(k); }; };
             // The order decides the outcome: the settings are opened last and so lie in front and
             // must close first, the quest log is opened first and must close last.
             const std::vector<std::pair<GameWindowBase*, std::function<void()>>> windows = {
                 {QuestInfoUI::Find(), key(SDLK_q)},
                 {ItemBagsUI::Find(), key(SDLK_b)},
                 {CSkillViewWindowUI::Find(), key(SDLK_k)},
                 {CPersonalInfoUI::Find(), key(SDLK_c)},
                 {CRelationUI::Find(), key(SDLK_f)},
                 {CConsortiaUI::Find(), key(SDLK_g)},
                 {EquipForgeUI::Find(), key(SDLK_e)},
                 {CGodwardMap::Find(), key(SDLK_m)},
                 {AutoFightUI::Find(), [this] { Click(Element("AutoFightBtn")); }},
                 {CSystemSetupUI::Find(), key(SDLK_o)},
             };
             // Each opened in front of the ones before.
             std::vector<GameWindowBase*> open;
             for (const auto& [window, toggle] : windows) {
                 toggle();
                 ASSERT_TRUE(window->IsShown()) << open.size();
                 open.push_back(window);
             }
             while (!open.empty()) {
                 Press(SDLK_ESCAPE);
                 // The message counts the presses from 1: with all ten windows open it is 10 - 10
                 // + 1.
                 EXPECT_FALSE(open.back()->IsShown()) << "the press " << windows.size() - open.size() + 1;
                 open.pop_back();
                 // A press that closes two windows at once fails here, as those behind have to
                 // stay.
                 for (const GameWindowBase* behind : open) EXPECT_TRUE(behind->IsShown());
             }
             EXPECT_EQ(ShownWindows(), screenWindows_);
         }},
        {"the mall of the system bar",
         [&] {
             // The first click asks for the catalogue; the mall opens once its last page is in.
             CMall* mall = CMall::Find();
             ASSERT_NE(mall, nullptr);
             // OpenAndClose does not fit here, as it expects the window directly after the toggle,
             // while the mall has to wait for its catalogue.
             Click(ById(SystemBar::kMallButton));
             ASSERT_TRUE(WaitUntil("the mall open", [&] { return mall->IsShown(); }));
             Picture("mall", {mall->GetFrame()});
             Click(CloseButtonOf(mall));
             EXPECT_FALSE(mall->IsShown());
             Click(ById(SystemBar::kMallButton));
             ASSERT_TRUE(WaitUntil("the mall open again", [&] { return mall->IsShown(); }));
             Press(SDLK_ESCAPE);
             EXPECT_FALSE(mall->IsShown()) << "closed by Esc";
         }},
        {"ride to Athens with the town guard and fell the wolf there",
         [&] {
             ASSERT_NO_FATAL_FAILURE(
                 RideTheCoach(peer::TravelScenario::kToAthens, settings_.athensMap.value()));
             // The other town's wolf has an id this road does not know, so it is looked up in the
             // scene.
             ASSERT_NO_FATAL_FAILURE(FellTheWolfInView());
         }},
        {"ride back to Sparta and fell the wolf that stands there now",
         [&] {
             // settings_.x and settings_.z are the place of arrival in both towns; only the map
             // index differs between the two rides.
             ASSERT_NO_FATAL_FAILURE(RideTheCoach(peer::TravelScenario::kToSparta, settings_.mapIndex));
             ASSERT_NO_FATAL_FAILURE(FellTheWolfInView());
             // Back to where the coach set the player down.
             ASSERT_TRUE(WaitUntil("the player done swinging", [&] {
                 return MainPlayer->state == STATE_STAND || MainPlayer->state == STATE_SETOUT;
             }));
             // The fight may have moved the player, so he walks back by a click on the ground. A
             // distance under 0.3 counts as arrived, as at the coach stop.
             ClickWorld(v3d::Vector3(settings_.x, 0, settings_.z));
             ASSERT_TRUE(WaitUntil("the player at the coach's stop", [&] {
                 return MainPlayer->state == STATE_STAND &&
                        GroundDistance(MainPlayer->GetPosition(), settings_.x, settings_.z) < 0.3f;
             }));
         }},
        {"no window left open", [&] { EXPECT_EQ(ShownWindows(), screenWindows_); }},
        {"quit by closing the window",
         [&] {
             CloseWindow();
             MessageBoxUI* box = MessageBoxUI::Find();
             ASSERT_TRUE(box->IsShown());
             // Makes sure the box on the screen asks about leaving the game, before its OK is
             // pressed.
             EXPECT_EQ(box->code, MSGBOX_EXIT_GAME);
             Picture("exit_question", {box->GetBox()});
             // Has to come before the click on OK, since that click ends the client.
             AllowQuit();
             Click(box->GetBox()->GetOKButton());
             ASSERT_TRUE(WaitUntil("the client quit", [&] { return Quit(); }));
             // Eight bytes with no field set here, so neither the player's id nor his name is
             // expected in it.
             Bytes exit = Request(kExitGame, 8);
             EXPECT_EQ(New({kExitGame}), Lines({exit}));
         }},
    };
}

}  // namespace e2e
