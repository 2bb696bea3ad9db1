/*
 * Runs a real client against a peer server owned by the fixture, on a clock that the test moves.
 * Start lays out the data tree, brings the peer up, writes a config naming its port and only then
 * starts the client; the Reach methods go on from there through login, role page and world by
 * posted mouse and key events. Frame is the heartbeat: it settles the traffic, gives the client
 * one turn and settles again, and WaitUntil repeats it until a condition holds. Posted input has
 * no effect until the next frame. An ASSERT leaves only the function it stands in, so callers wrap
 * these steps in ASSERT_NO_FATAL_FAILURE.
 */
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/application.h"
#include "app/client_state.h"
#include "app/frame_tick.h"
#include "app/loading_module.h"
#include "app/logo_module.h"
#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/item_base.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "login/game_server_list.h"
#include "login/login_module_manager.h"
#include "login/login_scene.h"
#include "login/role_appearance_page_ui.h"
#include "login/select_role_page_ui.h"
#include "peer/skill_messages.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/keyboard_state.h"
#include "protocol/message_pump.h"
#include "state/client_config.h"
#include "state/client_version.h"
#include "state/scene_registry.h"
#include "support/content_view.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/igui_manager.h"
#include "v3d/core/camera.h"
#include "v3d/core/matrix4.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "windows/services/suspend_win.h"
#include "world/bag.h"
#include "world/consortia.h"
#include "world/dungeon_team.h"
#include "world/game_object.h"
#include "world/npc.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace fs = std::filesystem;

// StartTheClient hands this to SDL_GetWindowID, so in this build the handle is an SDL window.
extern HWND g_hMainWnd;

namespace e2e {

namespace {

// The recorder writes this file in the test's own directory, and Records reads it back.
constexpr const char* kRecordFile = "peer-record.txt";

// How long the calling thread has waited for a processor while ready to run, as the kernel's
// scheduler counts it; 0 where the kernel does not say.
double RunQueueMs() {
    // The first two fields are nanoseconds spent running and nanoseconds spent waiting, so a
    // waiting count of 2500000 comes back as 2.5. Where the file cannot be opened the extraction
    // fails and the result is 0.
    std::ifstream stat("/proc/thread-self/schedstat");
    unsigned long long running = 0, waiting = 0;
    if (!(stat >> running >> waiting)) return 0;
    return static_cast<double>(waiting) / 1e6;
}

// The content folder's config.ini with [SERVER] pointing at the peer and [SYSTEM] holding the
// given values in place of its own.
std::string ConfigForPeer(uint16_t port, const std::map<std::string, std::string>& system) {
    // Copies the file line by line and remembers the last section header, since the same key may
    // stand in several sections. Headers are compared whole, so a section is recognised only when
    // its line is exactly the bracketed name.
    std::ifstream in(testsupport::ContentDir() / "config.ini");
    std::ostringstream out;
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') {
            section = line;
            out << line << '\n';
            // The given values go directly under the header, and the file's own lines for those
            // keys are dropped further down. Without a [SYSTEM] header in the file they are not
            // written at all.
            if (section == "[SYSTEM]")
                for (const auto& [key, value] : system) out << key << '=' << value << '\n';
            continue;
        }
        // The key is the text before the equals sign; a line with no equals sign is compared as a
        // whole, because substr then takes all of it.
        if (section == "[SYSTEM]" && system.count(line.substr(0, line.find('='))) != 0) continue;
        if (section == "[SERVER]" && line.rfind("IP=", 0) == 0) line = "IP=127.0.0.1";
        if (section == "[SERVER]" && line.rfind("PORT=", 0) == 0) line = "PORT=" + std::to_string(port);
        out << line << '\n';
    }
    return out.str();
}

}  // namespace

// LogInToTheRolePage waits for exactly four servers and EnterTheWorld for exactly one role, so a
// test that changes either count here cannot use those steps unchanged.
peer::PeerSettings ClientFixture::PeerDefaults() const {
    peer::PeerSettings settings;
    settings.account = kAccount;
    settings.password = kPassword;
    settings.servers = {peer::ServerEntry{3, 301, "Amber", 2}, peer::ServerEntry{5, 502, "Birch", 1},
                        peer::ServerEntry{7, 703, "Cedar", 3}, peer::ServerEntry{9, 904, "Dune", 0}};
    settings.roles = peer::SampleRoles(1);
    return settings;
}

peer::PeerSettings ClientFixture::TheWolfAndTheSmith() const {
    peer::PeerSettings settings = PeerDefaults();
    settings.mapIndex = 1;
    settings.monsterName = "wolf";
    settings.npcName = "npc_smith";
    settings.walkMapFile = (testsupport::ContentDir() / "Map/Sparta.hmp").string();
    return settings;
}

// EXPECT is used because an ASSERT cannot stand in a function that returns a value: a preset that
// fails is reported, and the settings are returned all the same.
peer::PeerSettings ClientFixture::TheFullWorld() const {
    peer::PeerSettings settings = PeerDefaults();
    std::string error;
    EXPECT_TRUE(peer::ApplyWorldPreset("full", &settings, &error)) << error;
    // Comes after the preset, so that neither the default role nor one set by the preset stays on
    // the account.
    settings.roles.clear();
    settings.walkMapFile = (testsupport::ContentDir() / "Map/Sparta.hmp").string();
    settings.athensWalkMapFile = (testsupport::ContentDir() / "Map/Athens.hmp").string();
    return settings;
}

// The content folder seen through links, except what the client writes: config.ini, the
// skins' state files and the user settings folder are the test's own, so that a run never
// changes content/.
void ClientFixture::PrepareDataTree() {
    // The two excluded names must not be links. Interface is copied as real files on the next
    // line, and config.ini stays absent until Start knows the peer's port.
    testsupport::LinkContent(dir_.path(), {"config.ini", "Interface"});
    fs::copy(testsupport::ContentDir() / "Interface", dir_.path() / "Interface", fs::copy_options::recursive);
}

// The order matters: the log, the clock, the login sequence and the recorder are in place before
// the peer listens, the peer listens before the config is written, and the config is there before
// the client starts and reads it.
void ClientFixture::Start(const peer::PeerSettings& settings) {
    PrepareDataTree();

    // The log grows for the whole test. Failure messages quote it, and ServerHangsUp searches it
    // for the peer's own words.
    peer_.SetLog([this](const std::string& line) { peerLog_ += line + "\n"; });
    // What the peer sends late goes by the client's frame clock, as everything else does.
    peer_.SetClock([this] { return clock_.NowMs(); });
    sequence_ = std::make_unique<peer::LoginSequence>(settings);
    sequence_->Install(peer_);
    std::string error;
    ASSERT_TRUE(recorder_.Open((dir_.path() / kRecordFile).string(), &error)) << error;
    recorder_.Install(peer_);
    // Has to come before the config is written, since LoginPort goes into it.
    ASSERT_TRUE(peer_.Listen(0, 0));
    dir_.Write("config.ini", ConfigForPeer(peer_.LoginPort(), systemValues));
    clock_.Set(100'000'000);
    ASSERT_NO_FATAL_FAILURE(StartTheClient());
}

// Shared by the first start and by restarts. It leaves the peer, the config and the data tree
// alone, so a restarted client finds what the earlier one left there.
void ClientFixture::StartTheClient() {
    // The process starts now: the frame clocks and the login spacing that count from the
    // process start, and the version file that is read before the client starts, all as they
    // would be for a client started in this data tree at this moment.
    platform::SetClockSource(&clock_);
    ResetFrameClocks();
    static_cast<CLogoModule*>(GetModule(MODULE_LOGO))->loginThrottle.start = platform::CalendarTime();
    g_nClientVersion = ReadClientVersion("patch.vn");
    platform::ResetKeyboardState();
    // Message boxes are handed to the fixture's own recorder, where a test can check them, for
    // instance that none appeared.
    platform::SetMessageBoxService(&boxes);
    platform::d3d9::SetGraphicsBackend(backend);

    int failure = 0;
    ASSERT_TRUE(StartClient(&failure)) << "start-up failed with status " << failure;
    // Set only after a successful start, so TearDown does not reset a client that failed to come
    // up.
    started_ = true;
    // Cleared at each start: a test that expects the client to quit has to allow it after
    // starting, not before.
    quitAllowed_ = false;
    quit_ = false;
    // Every posted event carries this id. It is read again at each start because a restart may
    // bring a new window.
    sdlWindowId_ = SDL_GetWindowID(g_hMainWnd);
}

void ClientFixture::RestartIntoTheWorld() {
    ASSERT_NO_FATAL_FAILURE(RestartAtTheLoginPage());
    ASSERT_NO_FATAL_FAILURE(LogInToTheRolePage());
    ASSERT_NO_FATAL_FAILURE(EnterTheWorld());
}

void ClientFixture::RestartAtTheLoginPage() {
    // The flag is cleared straight after the reset, so if the new start fails TearDown does not
    // reset the client a second time.
    ResetClientState();
    started_ = false;
    // A second passes before the player starts the client again.
    clock_.Advance(1000);
    ASSERT_NO_FATAL_FAILURE(StartTheClient());
    ASSERT_TRUE(WaitUntil("the login page", [&] { return Shown(Element("LoginWin")); }));
}

void ClientFixture::ReachTheRolePage(const peer::PeerSettings& settings) {
    ASSERT_NO_FATAL_FAILURE(Start(settings));
    ASSERT_NO_FATAL_FAILURE(LogInToTheRolePage());
}

// Logs in as a player would, with Tab moving from the name to the password. The client must be on
// its way to the login page, and the peer must offer four servers.
void ClientFixture::LogInToTheRolePage() {
    ASSERT_TRUE(WaitUntil("the login page", [&] { return Shown(Element("LoginWin")); }));
    Click(Element("Edit_Name"));
    Type(kAccount);
    Press(SDLK_TAB);
    Type(kPassword);
    Click(Element("OKBtn"));
    // Element may still return null here; dynamic_cast passes null through, so the condition is
    // simply false until the list exists.
    ASSERT_TRUE(WaitUntil("the server list", [&] {
        auto* list = dynamic_cast<UI::GUIListBox*>(Element("SvrContent"));
        return list && Shown(list) && list->GetItemCount() == 4;
    }));
    Click(dynamic_cast<UI::GUIListBox*>(Element("SvrContent"))->GetItem(1));
    Click(Element("ConfirmBtn"));
    // Both are needed: the manager's page and the button really being visible, since the next step
    // clicks that button.
    ASSERT_TRUE(WaitUntil("the role page", [&] {
        return CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_ROLE &&
               Shown(Element("entergamebutton"));
    }));
}

void ClientFixture::ReachTheWorld(const peer::PeerSettings& settings) {
    ASSERT_NO_FATAL_FAILURE(ReachTheRolePage(settings));
    ASSERT_NO_FATAL_FAILURE(EnterTheWorld());
}

// Returns as soon as the main module is current. The player, the bags and the other objects may
// still be on their way, which is why the Reach methods wait again afterwards for the data they
// promise.
void ClientFixture::EnterTheWorld() {
    ASSERT_TRUE(
        WaitUntil("the role listed", [&] { return CSelectRolePageUI::GetInstance()->GetRoleCount() == 1; }));
    Click(Element("entergamebutton"));
    ASSERT_TRUE(WaitUntil("the game screen", [&] { return g_nCurModuleID == MODULE_MAIN; }));
}

void ClientFixture::ReachTheWorldWithFilledBags(peer::ItemPlay play) {
    peer::PeerSettings settings = PeerDefaults();
    settings.items = play;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    // The stone in bag 0, slot 3 stands for the whole delivery. The record and its base are
    // checked before the id is read, as either may be null at this point.
    ASSERT_TRUE(WaitUntil("the bags filled", [] {
        const ItemRecord* stones = MainPlayer != nullptr ? MainPlayer->GetBagItem(0, 3) : nullptr;
        return stones != nullptr && stones->base != nullptr && stones->base->id == peer::ItemScenario::kStone;
    }));
}

// The world needs skills, the fight script and the foes together, and each arrives on its own, so
// the wait asks for a learnt skill, the full passive tree and a foe.
void ClientFixture::ReachTheWorldWithSkills() {
    peer::PeerSettings settings = PeerDefaults();
    settings.mapIndex = 1;
    settings.monsterName = "wolf";
    settings.npcName = "npc_smith";
    settings.fight = peer::FightScript{peer::FightScenario::kSkillDamage};
    settings.skills = true;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_TRUE(WaitUntil("the skill lists and the foes", [] {
        // The last entry of the table stands for all the foes; its index is the table's size less
        // one.
        const peer::AutoFightFoePlace& lastFoe = peer::kAutoFightFoes[std::size(peer::kAutoFightFoes) - 1];
        return LearntSkills().count(peer::SkillScenario::kGodSkill) == 1 && MainPlayer != nullptr &&
               MainPlayer->passiveSkills.size() == peer::SkillScenario::Tree().size() &&
               Object(lastFoe.id) != nullptr;
    }));
}

void ClientFixture::ReachTheWorldBesideTheMerchant() {
    peer::PeerSettings settings = PeerDefaults();
    settings.items = peer::ItemPlay::kForgeWorks;
    settings.npcName = "npc_merchant";
    settings.npcQuests = true;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    ASSERT_TRUE(WaitUntil("the bags filled and the merchant in view", [] {
        const ItemRecord* stones = MainPlayer != nullptr ? MainPlayer->GetBagItem(0, 3) : nullptr;
        return stones != nullptr && stones->base != nullptr &&
               stones->base->id == peer::ItemScenario::kStone &&
               Object(peer::LoginSequence::kNpcId) != nullptr;
    }));
}

// Common ground for the status, chat and trading worlds, each of which switches its own parts on
// over these settings.
peer::PeerSettings ClientFixture::AmongTheObjects() const {
    peer::PeerSettings settings = PeerDefaults();
    settings.mapIndex = 1;
    settings.monsterName = "wolf";
    settings.npcName = "npc_smith";
    settings.objects = peer::ObjectsScenario{"wolf", "wolf", "npc_smith"};
    return settings;
}

void ClientFixture::ReachTheWorldWithStatusPlay() {
    peer::PeerSettings settings = AmongTheObjects();
    settings.statusPlay = true;
    // The Trader's camp: his menu asks after his team.
    settings.roles.at(0).camp = 1;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    // Seeing the Trader is not enough: his hit points reach the target value only with his data,
    // so the wait compares them too.
    ASSERT_TRUE(WaitUntil("the Trader with his data and the titles", [] {
        const CGameObject* trader = Object(peer::kScenarioPlayerId);
        return trader != nullptr && trader->hp == peer::StatusScenario::kTargetHp &&
               MainPlayer->titleList.Count(0) > 0;
    }));
}

void ClientFixture::ReachTheWorldWithChat() {
    peer::PeerSettings settings = AmongTheObjects();
    settings.chat = true;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    // The greeting ends with the dungeon team the player leads standing in its dungeon, its fight's
    // score told.
    ASSERT_TRUE(WaitUntil("the Trader in view and the greeting", [] {
        return Object(peer::kScenarioPlayerId) != nullptr && MainPlayer != nullptr &&
               MainPlayer->dungeonTeam.leader == 1 && MainPlayer->dungeonTeam.state == DungeonTeam::kInTeam &&
               MainPlayer->dungeonTeam.queue.state == DungeonQueue::kScores;
    }));
}

void ClientFixture::ReachTheWorldWithTrading() {
    peer::PeerSettings settings = AmongTheObjects();
    settings.items = peer::ItemPlay::kForgeWorks;
    settings.statusPlay = true;
    settings.tradePlay = true;
    settings.guild = true;
    settings.mall = peer::MallPlay::kOn;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    // The guild counts as complete when the client's member map is as large as the peer's own
    // list, so a change to that list needs no change here.
    ASSERT_TRUE(WaitUntil("the bags filled, the Trader in view and the guild's members", [] {
        const ItemRecord* stones = MainPlayer != nullptr ? MainPlayer->GetBagItem(0, 3) : nullptr;
        return stones != nullptr && stones->base != nullptr &&
               stones->base->id == peer::ItemScenario::kStone && Object(peer::kScenarioPlayerId) != nullptr &&
               MainPlayer->consortia != nullptr &&
               MainPlayer->consortia->GetMemberMap().size() == peer::GuildScenario::Members({}).size();
    }));
}

// The client is reset while the clock and the message box service are still installed. Both point
// at members of the fixture, so they are taken out before it is destroyed.
void ClientFixture::TearDown() {
    // The next test's client starts as a new process would.
    if (started_) ResetClientState();
    peer_.Stop();
    platform::SetMessageBoxService(nullptr);
    platform::SetClockSource(nullptr);
}

// PushMessage and ServerHangsUp look at the peer's side right after this returns, so they count on
// its pending work being done by then.
void ClientFixture::Settle() {
    ASSERT_TRUE(lockStep_.Settle(g_pNetClient)) << "module " << g_nCurModuleID << ", peer log:\n"
                                                << PeerLog();
}

// The first settling lets the client's turn see what the peer has sent; the second lets the test
// see the answers to what the turn sent. After a quit this does nothing, so loops over frames end
// without failing again.
void ClientFixture::Frame() {
    if (quit_) return;
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_NO_FATAL_FAILURE(ClientTurn());
    ASSERT_NO_FATAL_FAILURE(Settle());
}

// Moves the clock by one frame, or not at all while it is held, and runs the message loop up to
// the end of one frame. It also times that frame if the game screen was current both before and
// after it.
void ClientFixture::ClientTurn() {
    clock_.Advance(clockHeld_ ? 0 : kFrameMs);
    const bool playing = g_nCurModuleID == MODULE_MAIN;
    const auto began = std::chrono::steady_clock::now();
    // std::clock counts the processor time of the whole process, while RunQueueMs looks at this
    // thread alone; the wall time is taken beside them.
    const std::clock_t cpuBegan = std::clock();
    const double queuedBefore = RunQueueMs();
    LoopTurn turn;
    // A turn that only handled a message is not a frame. Repeating until another result comes
    // drains the events posted beforehand, so a move, press and release posted together all reach
    // the same frame.
    do {
        turn = RunMessageLoopTurn();
    } while (turn == LoopTurn::Message);
    // A frame that changes the module (the world's entry, the quit) loads or releases; it is
    // not one of the game screen's frames.
    if (playing && g_nCurModuleID == MODULE_MAIN && turn != LoopTurn::Quit) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBegan) / CLOCKS_PER_SEC;
        ++playFrames_;
        const LongestFrame frame{ms, RunQueueMs() - queuedBefore, cpuMs, playFrames_};
        // Frames are ranked by OwnMs, not by wall time. On a tie the earlier frame stays.
        if (frame.OwnMs() > longestFrame_.OwnMs()) longestFrame_ = frame;
    }
    // Set before the check, so that Frame, Frames and WaitUntil stop whether or not the quit was
    // allowed.
    quit_ = turn == LoopTurn::Quit;
    if (quit_ && quitAllowed_) return;
    ASSERT_NE(turn, LoopTurn::Quit) << "the client quit";
}

// Taking the record also clears it and the frame count, so each call covers only the frames since
// the one before, numbered from 1 again.
ClientFixture::LongestFrame ClientFixture::TakeLongestFrame() {
    const LongestFrame longest = longestFrame_;
    longestFrame_ = {};
    playFrames_ = 0;
    return longest;
}

void ClientFixture::Frames(int count) {
    // The failure check is needed because an ASSERT inside Frame returns from Frame only, and the
    // loop would otherwise go on.
    for (int i = 0; i < count && !HasFatalFailure() && !quit_; ++i) Frame();
}

::testing::AssertionResult ClientFixture::WaitUntil(const std::string& what,
                                                    const std::function<bool()>& condition, int frameBudget) {
    // The condition is tested before each frame and once more after the last. With a budget of 2
    // that makes three tests around two frames, and a condition that already holds costs no frame.
    for (int frame = 0; frame < frameBudget && !HasFatalFailure() && !quit_; ++frame) {
        if (condition()) return ::testing::AssertionSuccess();
        Frame();
    }
    if (condition()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not within " << frameBudget << " frames: " << what << "\nmodule "
                                         << g_nCurModuleID << ", peer log:\n"
                                         << PeerLog();
}

// Null before the interface exists or when the name is unknown, so it can be used in a wait from
// the first frame on.
UI::IGUIElement* ClientFixture::Element(const std::string& name) const {
    return g_pGUIManager ? g_pGUIManager->GetElementByName(name, true) : nullptr;
}

// Unlike Element, this needs the interface manager to exist already.
UI::IGUIElement* ClientFixture::ById(int32_t id) { return g_pGUIManager->GetElementById(id, true); }

CGameObject* ClientFixture::Object(uint32_t id) {
    return GetMainModule().registry.FindObjectByServerId(static_cast<int32_t>(id));
}

// An element counts as shown only if it and each of its ancestors are visible. Null counts as not
// shown, so a lookup's result can be passed straight in.
bool ClientFixture::Shown(const UI::IGUIElement* element) {
    if (!element) return false;
    for (; element; element = element->parent)
        if (!element->visible) return false;
    return true;
}

// SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative value on
// error, so a filtered event fails the test too.
void ClientFixture::PostEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// A missing element is a fatal failure here. Even if the caller does not check for it, later
// Frames and WaitUntil calls run no more frames.
void ClientFixture::Click(const UI::IGUIElement* element) {
    ASSERT_NE(element, nullptr);
    const Point centre = CentreOf(element);
    ClickAt(centre.x, centre.y);
}

::testing::AssertionResult ClientFixture::DoubleClick(const UI::IGUIElement* element,
                                                      const std::function<bool()>& secondOnceShown) {
    // Without a condition both clicks are queued before a single frame. With one, the second click
    // waits until the condition holds and then lands on the same point, whatever now stands there.
    if (!element) return ::testing::AssertionFailure() << "no element to double-click";
    const auto [x, y] = CentreOf(element);
    MoveMouse(x, y);
    PostButton(SDL_MOUSEBUTTONDOWN, x, y);
    PostButton(SDL_MOUSEBUTTONUP, x, y);
    if (secondOnceShown) {
        // Needed because WaitUntil tests before its first frame: a condition already true would
        // let the second click join the first in one frame.
        Frame();
        ::testing::AssertionResult shown = WaitUntil("what the first click led to", secondOnceShown);
        if (!shown) return shown;
    }
    // The click count of 2 marks the press as the second of a double click, as SDL itself does.
    PostButton(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT, 2);
    PostButton(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT, 2);
    Frame();
    return ::testing::AssertionSuccess();
}

void ClientFixture::Hover(const UI::IGUIElement* element) {
    ASSERT_NE(element, nullptr);
    const Point centre = CentreOf(element);
    MoveMouse(centre.x, centre.y);
    Frame();
}

void ClientFixture::ClickWorld(const v3d::Vector3& point) {
    ASSERT_NE(g_pCamera, nullptr);
    v3d::Matrix4 viewProjection;
    g_pCamera->get_view_projection_matrix(viewProjection);
    v3d::Vector3 projected;
    v3d::Matrix4::transform_coord(projected, point, viewProjection);
    // The camera's rays are taken in the 1024 x 768 design screen.
    const int x = static_cast<int>(std::lround((projected.x + 1.0f) * 512.0f / g_fMouseScaleX));
    const int y = static_cast<int>(std::lround((1.0f - projected.y) * 384.0f / g_fMouseScaleY));
    // The world takes the ground point and the object under the mouse in its interface step,
    // which runs once 40 ms have passed: the mouse rests there for longer than that before the
    // press, as a player's does, whatever the step's phase.
    MoveMouse(x, y);
    // The division rounds down, so one frame is added to pass the step: with 16 ms frames, 40 / 16
    // is 2, and three frames make 48 ms.
    Frames(kInterfaceStepMs / kFrameMs + 1);
    ClickAt(x, y);
}

// Only queues the move. The caller runs the frame, and so can put a press into the same one.
void ClientFixture::MoveMouse(int x, int y) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = sdlWindowId_;
    move.motion.x = x;
    move.motion.y = y;
    PostEvent(move);
}

void ClientFixture::PostButton(Uint32 type, int x, int y, Uint8 which, Uint8 clicks) {
    SDL_Event button{};
    button.type = type;
    button.button.windowID = sdlWindowId_;
    button.button.button = which;
    button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = clicks;
    button.button.x = x;
    button.button.y = y;
    PostEvent(button);
}

void ClientFixture::ClickAt(int x, int y) {
    MoveMouse(x, y);
    PostButton(SDL_MOUSEBUTTONDOWN, x, y);
    PostButton(SDL_MOUSEBUTTONUP, x, y);
    Frame();
}

void ClientFixture::RightClick(const UI::IGUIElement* element) {
    ASSERT_NE(element, nullptr);
    const auto [x, y] = CentreOf(element);
    MoveMouse(x, y);
    PostButton(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_RIGHT);
    PostButton(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_RIGHT);
    Frame();
}

void ClientFixture::RightClickAt(int x, int y) {
    MoveMouse(x, y);
    PostButton(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_RIGHT);
    PostButton(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_RIGHT);
    Frame();
}

// Aims one unit above the object's position rather than at the ground point itself. The object
// must not be null.
void ClientFixture::ClickObject(const CGameObject* object) {
    const v3d::Vector3 at = object->GetPosition();
    ClickWorld(v3d::Vector3(at.x, at.y + 1.0f, at.z));
}

// Press, move and release each get a frame of their own, so the client sees the button held at the
// first point and then at the second before it is let go.
void ClientFixture::Drag(int fromX, int fromY, int toX, int toY) {
    MoveMouse(fromX, fromY);
    PostButton(SDL_MOUSEBUTTONDOWN, fromX, fromY);
    Frame();
    MoveMouse(toX, toY);
    Frame();
    PostButton(SDL_MOUSEBUTTONUP, toX, toY);
    Frame();
}

// If the client quits on this, the frame fails unless quitAllowed_ was set beforehand.
void ClientFixture::CloseWindow() {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = sdlWindowId_;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    PostEvent(close);
    Frame();
}

void ClientFixture::Type(const std::string& utf8) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = sdlWindowId_;
    // The limit is in bytes, not characters, and leaves room for the closing zero: SDL's buffer of
    // 32 holds at most 31 bytes of UTF-8. Longer text fails here instead of being cut.
    ASSERT_LT(utf8.size(), sizeof text.text.text);
    SDL_strlcpy(text.text.text, utf8.c_str(), sizeof text.text.text);
    PostEvent(text);
    Frame();
}

void ClientFixture::Press(SDL_Keycode key) {
    HoldKey(key, true);
    HoldKey(key, false);
    Frame();
}

// Queues one edge of a key without running a frame, so a test can keep the key down over several
// frames. Press queues both edges for one frame.
void ClientFixture::HoldKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = sdlWindowId_;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    // Only the left shift's own press carries a modifier; events for other keys carry none, even
    // while shift is held.
    if (key == SDLK_LSHIFT) event.key.keysym.mod = down ? KMOD_LSHIFT : KMOD_NONE;
    PostEvent(event);
}

// Repeats the player's present values in a full game data message, so that the client takes it as
// a change of bijou alone. The player must exist, and the map index is 1 whatever the world.
std::vector<uint8_t> ClientFixture::PurseWithBijou(int32_t bijou) {
    peer::GameData data;
    data.id = static_cast<uint32_t>(MainPlayer->GetID());
    data.name = MainPlayer->GetName();
    data.sex = MainPlayer->sex;
    data.mapIndex = 1;
    data.y = MainPlayer->GetPosition().y;
    data.speed = MainPlayer->speed;
    data.faction = MainPlayer->faction;
    data.duty = MainPlayer->duty;
    data.playerClass = MainPlayer->playerClass;
    data.experience = MainPlayer->experience;
    data.level = MainPlayer->level;
    data.hp = MainPlayer->hp;
    data.mp = MainPlayer->mp;
    data.hair = MainPlayer->hair;
    data.money = MainPlayer->money;
    data.bijou = bijou;
    data.maxHp = MainPlayer->maxHp;
    data.maxMp = MainPlayer->maxMp;
    return peer::SynGameData(data);
}

void ClientFixture::PushMessage(std::vector<uint8_t> bytes) {
    // Adds up the pushes over all game connections. Comparing the sum before and after shows
    // whether one took the message: 4 must become 5, and with no connection it stays 4.
    const auto pushedToGame = [this] {
        uint64_t count = 0;
        for (const peer::ConnectionTraffic& t : peer_.Traffic())
            if (t.port == peer::Port::kGame) count += t.pushed;
        return count;
    };
    const uint64_t before = pushedToGame();
    peer_.Push(peer::Port::kGame, std::move(bytes));
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_EQ(pushedToGame(), before + 1) << "no game connection took the message; peer log:\n" << PeerLog();
}

void ClientFixture::ServerHangsUp() {
    peer_.HangUp(peer::Port::kGame);
    ASSERT_NO_FATAL_FAILURE(Settle());
    // Depends on the exact wording of the peer's log line; if that changes, this has to change
    // with it.
    ASSERT_NE(PeerLog().find("peer: hanging up on game"), std::string::npos)
        << "no game connection to end; peer log:\n"
        << PeerLog();
}

void ClientFixture::ServerFallsSilent() {
    // Settled first, so that requests already under way still get their answers before the silence
    // begins.
    ASSERT_NO_FATAL_FAILURE(Settle());
    peer_.SetSilent(true);
}

// Height is left out, so uneven ground does not count as distance.
float ClientFixture::GroundDistance(const v3d::Vector3& a, float x, float z) {
    return std::hypot(a.x - x, a.z - z);
}

// Counts occupied slots in bags 0 to 3, not the size of the stacks in them.
int ClientFixture::CountInBags(int32_t itemId) {
    int found = 0;
    for (int32_t bag = 0; bag < 4; ++bag)
        for (int32_t slot = 0; slot < Bag::kSlots; ++slot) {
            const ItemRecord* item = MainPlayer->GetBagItem(bag, slot);
            if (item != nullptr && item->base != nullptr && item->base->id == itemId) ++found;
        }
    return found;
}

const ItemRecord* ClientFixture::BagItem(int32_t slot) { return MainPlayer->GetBagItem(0, slot); }

// Gives -1 for an empty slot as well as for an item without a base.
int32_t ClientFixture::IdAt(int32_t slot) {
    const ItemRecord* item = BagItem(slot);
    return item != nullptr && item->base != nullptr ? item->base->id : -1;
}

testsupport::Image ClientFixture::Capture() const {
    return testsupport::ReadRenderTarget(
        static_cast<v3d::D3D9RenderSystem*>(v3d::get_root()->get_render_system())->get_device());
}

std::vector<std::string> ClientFixture::Records() const {
    std::ifstream in(dir_.path() / kRecordFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Builds the line the recorder would write for this request, so a test can look for it among
// Records.
std::string ClientFixture::GameLine(const std::vector<uint8_t>& request) const {
    return peer::RequestRecorder::Line(peer::Port::kGame, GamePort(), request);
}

// Reads the number at offset 24 of the latest walk step on record, or gives -1 if none was sent.
int32_t ClientFixture::LastReportedState() const {
    const std::vector<std::string> steps = OfTypes(Records(), {kWalkStep});
    return steps.empty() ? -1 : static_cast<int32_t>(RecordedU32(steps.back(), 24));
}

std::string ClientFixture::PeerLog() const { return peerLog_; }

// Joins the files in whatever order the directory lists them, so a test may search the text but
// not rely on the order between files. No Log folder gives an empty string.
std::string ClientFixture::ClientLog() const {
    std::string log;
    if (!fs::is_directory(dir_.path() / "Log")) return log;
    for (const fs::directory_entry& file : fs::directory_iterator(dir_.path() / "Log")) {
        std::ifstream in(file.path());
        log += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return log;
}

void ClientFixture::ReachTheSmithsWarehouse() {
    peer::PeerSettings settings = TheWolfAndTheSmith();
    settings.monsterLeave = peer::MonsterLeave::kNever;
    settings.items = peer::ItemPlay::kForgeWorks;
    settings.npcQuests = true;
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(settings));
    // Looked up afresh at each use, as the smith may not be in view yet when the wait begins.
    const auto smith = [] { return Object(peer::LoginSequence::kNpcId); };
    ASSERT_TRUE(WaitUntil("the bags filled and the smith in view", [&] {
        const ItemRecord* potion = MainPlayer != nullptr ? MainPlayer->GetBagItem(0, 0) : nullptr;
        return potion != nullptr && potion->base != nullptr && smith() != nullptr;
    }));
    ASSERT_NO_FATAL_FAILURE(WalkBesideTheSmith(settings));
    ASSERT_NO_FATAL_FAILURE(ClickObject(smith()));
    // The counts must be exactly one, so a second talk would keep this from ever holding. The
    // storage's slot count shows that the answer has reached the client as well.
    ASSERT_TRUE(WaitUntil("the smith's talk and warehouse", [&] {
        return NpcQuests()->Talks() == 1 && NpcQuests()->DataRequests() == 1 &&
               MainPlayer->storage.slotCount > 0;
    }));
}

void ClientFixture::WalkBesideTheSmith(const peer::PeerSettings& settings) {
    // The walk's click is held back until the player is in one of these two states.
    ASSERT_TRUE(WaitUntil("the player done swinging", [&] {
        return MainPlayer->state == STATE_STAND || MainPlayer->state == STATE_SETOUT;
    }));
    // The spot is offset from the position in the settings: from 100, 200 the player walks to 97,
    // 199.
    const float toX = settings.x - 3, toZ = settings.z - 1;
    ClickWorld(v3d::Vector3(toX, 0, toZ));
    ASSERT_TRUE(WaitUntil("the player standing beside the smith", [&] {
        return MainPlayer->state == STATE_STAND && GroundDistance(MainPlayer->GetPosition(), toX, toZ) < 0.3f;
    }));
    Frames(10);
}

void ClientFixture::FellTheWolfByClicks(int deathsBefore, uint32_t wolfId) {
    CGameObject* wolf = Object(wolfId);
    ASSERT_NE(wolf, nullptr);
    ASSERT_TRUE(WaitUntil("the wolf standing", [&] { return wolf->state == STATE_STAND; }));
    // The aim is taken once, while the wolf stands, and serves both clicks, so the wolf has to
    // stay where it is between them.
    const v3d::Vector3 at = wolf->GetPosition();
    const v3d::Vector3 aim(at.x, at.y + 1.0f, at.z);
    ClickWorld(aim);
    // The first click only selects the wolf; the second, on an object already targeted, starts the
    // fight.
    ASSERT_EQ(MainPlayer->GetTarget(), wolf);
    ClickWorld(aim);
    ASSERT_TRUE(WaitUntil("the wolf dead", [&] {
        // The object is looked up and compared before its state is read, so a wolf already removed
        // from the registry is not read through the old pointer.
        return Fight()->Deaths() == deathsBefore + 1 && Object(wolfId) == wolf && wolf->state == STATE_DEAD;
    }));
}

}  // namespace e2e
