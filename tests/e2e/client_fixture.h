#pragma once
#include <SDL_events.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "peer/login_sequence.h"
#include "peer/peer_server.h"
#include "peer/peer_settings.h"
#include "peer/request_recorder.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "support/golden_image.h"
#include "support/peer/peer_lock_step.h"
#include "support/temp_dir.h"
#include "v3d/core/vector3.h"

class CGameObject;
struct ItemRecord;

namespace UI {
class IGUIElement;
}

namespace e2e {

// The client as a player runs it, in this process: started by the start-up that main() runs, on
// OpenGL under SDL's offscreen driver, in a data tree that is the content folder's except for a
// config.ini whose [SERVER] names the peer. The peer listens on free loopback ports and writes
// every request to a record file as its --record option does; it runs on the test's thread in
// lock-step with the client, its exchange with the client brought to rest before and after
// every frame. Input arrives as SDL events through the client's own message loop, and every
// frame moves a manual clock by one fixed step, so a run is the same frame for frame on a fast
// and a slow machine.
class ClientFixture : public ::testing::Test {
protected:
    // One frame of client time, about 60 frames a second.
    static constexpr uint32_t kFrameMs = 17;
    // The world's interface step (ground point, hover, pump) runs once this much time has passed.
    static constexpr uint32_t kInterfaceStepMs = 40;
    // Frames a wait may take before it fails: ten seconds of client time.
    static constexpr int kFrameBudget = 600;

    const std::string kAccount = "tester_01";
    const std::string kPassword = "OpenSesame42";

    // The plain road: the one account, four servers listed in the states 2, 1, 3 and 0 (busy,
    // normal, full, offline), a ready hand-over and one role.
    peer::PeerSettings PeerDefaults() const;
    // The same on map 1 with the wolf and the smith, the player's steps checked on the map's own
    // walk grid.
    peer::PeerSettings TheWolfAndTheSmith() const;
    // Starts the peer, then the client; the test fails when either does not start.
    void Start(const peer::PeerSettings& settings);
    void TearDown() override;

    // Starts, logs in with the account, confirms the second server and waits for the role page.
    void ReachTheRolePage(const peer::PeerSettings& settings);
    // From the start through the role page into the game screen with the one listed role.
    void ReachTheWorld(const peer::PeerSettings& settings);
    // The client quits as a player's quit ends it, its settings written, and starts again in the
    // same data tree against the same peer, through the login into the game screen as before.
    void RestartIntoTheWorld();
    // The same up to the login page: returns once it shows.
    void RestartAtTheLoginPage();
    // The same with the item scenario of `play`: the role enters with money and its bags filled
    // (the potions, the blade, two swords and five upgrade stones), and the peer answers
    // the bags' and the forge's requests.
    void ReachTheWorldWithFilledBags(peer::ItemPlay play = peer::ItemPlay::kForgeWorks);
    // The same on map 1 with the wolf and the smith and the skill scenario: the opening tells the
    // fight's skills with two levels of one kind and the god skill, and the class's tree; the
    // wolf falls to one skill; automatic fighting's three foes stand around. Waits until the
    // lists have arrived and the foes are in view.
    void ReachTheWorldWithSkills();
    // The status play on map 1: a role of the Trader's camp enters with the wolf, the objects
    // scenario's Trader, monsters and NPC about it; the peer tells its titles and the Trader's
    // data and answers the status windows' requests. Returns once the Trader stands in view
    // with the HP his data gives and the titles have arrived.
    void ReachTheWorldWithStatusPlay();
    // The item scenario's role (its money and filled bags) enters beside the merchant of the NPC
    // and quest scenario, whose talk offers its shop; returns once the bags are filled and the
    // merchant stands in view.
    void ReachTheWorldBesideTheMerchant();
    // Map 1 with the smith and the item scenario's filled bags and money: the player walks beside
    // the smith and clicks him; returns once the talk is answered and his warehouse's size has
    // arrived.
    void ReachTheSmithsWarehouse();
    // A ground click beside the smith of `settings`, once the player is done swinging: it walks
    // there and stands.
    void WalkBesideTheSmith(const peer::PeerSettings& settings);
    // The peer's monster (standing under `wolfId`), once it stands, clicked twice: the first click
    // targets it, the second attacks it until the fight's next death (`deathsBefore` came before).
    void FellTheWolfByClicks(int deathsBefore = 0, uint32_t wolfId = peer::LoginSequence::kMonsterId);
    // The peer's full world (--world full) for a new account, its steps checked on map 1's walk
    // grid; the player creates the role itself.
    peer::PeerSettings TheFullWorld() const;
    // The chat play on map 1: the objects scenario's Trader (player 300) stands in view with the
    // wolf, the monsters and the NPC about; the peer greets on the world and game-master
    // channels, lists an enemy who then speaks, sends a line whose name lengths run past its text
    // and the dungeon team in its three states, led by the player and standing in its dungeon;
    // it echoes the player's lines, the Trader answering the first locally and in a whisper, and
    // answers the requests around him. Returns once the Trader stands in view and the greeting
    // has arrived.
    void ReachTheWorldWithChat();
    // The trading play on map 1: the item scenario's role (its money and filled bags) enters
    // among the objects scenario's Trader (player 300), monsters and NPC, as the chairman of the
    // peer's guild; the peer trades as the Trader, sells from his stall, gives the corpses' loot,
    // answers the status windows and the guild window, and keeps the item and guild malls.
    // Returns once the bags are filled, the Trader stands in view and the guild's members have
    // arrived.
    void ReachTheWorldWithTrading();

    // Moves the clock on by one frame, hands the client every waiting message and runs one
    // frame tick; the peer has answered everything the client sent before the frame, and again
    // after it, so that the test sees the peer's part in the frame.
    void Frame();
    void Frames(int count);
    // While held, a frame moves the clock on by nothing: the world draws again in the same pose,
    // so that two pictures differ only by what the test changed between them.
    void HoldTheClock(bool held) { clockHeld_ = held; }
    // Runs frames until the condition holds, at most `frameBudget` of them. The peer answers
    // between frames, so a wait for it takes the same frames in every run.
    ::testing::AssertionResult WaitUntil(const std::string& what, const std::function<bool()>& condition,
                                         int frameBudget = kFrameBudget);

    // The element of that name anywhere in the GUI, or null.
    UI::IGUIElement* Element(const std::string& name) const;
    // The element of that id anywhere in the GUI, or null.
    static UI::IGUIElement* ById(int32_t id);
    // The scene's object of that server id, or null.
    static CGameObject* Object(uint32_t id);
    // Whether the element and every element above it are visible.
    static bool Shown(const UI::IGUIElement* element);
    // The mouse moved to the element's centre and the left button pressed and released there,
    // then one frame.
    void Click(const UI::IGUIElement* element);
    // The same at a point of the window, in pixels.
    void ClickAt(int x, int y);
    // A double click at the element's centre, as a hurried player gives it: the second click (the
    // system's second of a double click) comes in the same frame as the first, or, given a
    // condition, in the frame after the one it first holds in (what the first click led to shows
    // under the mouse), then one frame. False when the condition never held.
    ::testing::AssertionResult DoubleClick(const UI::IGUIElement* element,
                                           const std::function<bool()>& secondOnceShown = nullptr);
    // The mouse moved to the element's centre, then one frame.
    void Hover(const UI::IGUIElement* element);
    // The right button pressed and released at the element's centre, then one frame.
    void RightClick(const UI::IGUIElement* element);
    // The same at a point of the window, in pixels.
    void RightClickAt(int x, int y);
    // The same where the world's camera shows this world point.
    void ClickWorld(const v3d::Vector3& point);
    // The same a little above the object's feet, where a click picks the object.
    void ClickObject(const CGameObject* object);
    // The left button pressed at one point of the window, the mouse moved to another with a
    // frame between each step, and released there.
    void Drag(int fromX, int fromY, int toX, int toY);
    // The window's close button, as the window manager reports it, then one frame.
    void CloseWindow();
    // The longest a frame (the client's turn, not the peer's) took since the last call, counted
    // on the game screen only and less the time its thread waited for a processor: what a long
    // run watches. No test asserts on it.
    struct LongestFrame {
        // Wall-clock milliseconds.
        double ms = 0;
        // Of that, the time the game loop's thread was ready to run but waited for a processor:
        // the machine's load, not the frame's work.
        double runQueueMs = 0;
        // The processor time the process spent in the frame, over all its threads (the
        // renderer's too).
        double cpuMs = 0;
        // Which of the game screen's frames since the last call it was, from 1.
        int frame = 0;
        // What the frame took less the machine's load: its work, its waits for the disk and the
        // renderer's threads, and any sleep of its own.
        double OwnMs() const { return ms - runQueueMs; }
    };
    LongestFrame TakeLongestFrame();
    // UTF-8 text as the input method delivers it, then one frame.
    void Type(const std::string& utf8);
    // A key pressed and released, then one frame.
    void Press(SDL_Keycode key);
    // A key pressed (or released) and kept so, as a player holds Shift through a drag; no frame.
    void HoldKey(SDL_Keycode key, bool down);
    // A message the peer sends the client unasked on its game connection, between two frames:
    // returns once it waits in the client's socket, which the next frame reads. The test fails
    // when the client has no game connection to take it.
    void PushMessage(std::vector<uint8_t> bytes);
    // The main player's data as the server tells it again, now with that bijou.
    static std::vector<uint8_t> PurseWithBijou(int32_t bijou);
    // The game server goes away between two frames: returns once the end of its connection
    // waits in the client's socket, behind what the peer sent before, for the next frame.
    void ServerHangsUp();
    // The peer stops answering between two frames, as a hung or overloaded server does: the
    // connections stay open, it reads what the client sends, but answers nothing and sends
    // nothing of its own, then or later.
    void ServerFallsSilent();
    // The clock moves on by `ms` before the next frame, which then runs as one that took that
    // long would (a map loading, a slow machine): what the peer sends meanwhile waits unread.
    void PassTime(uint32_t ms) { clock_.Advance(ms); }
    // From now on a frame in which the client quits ends the run instead of failing the test;
    // Quit tells whether it came, and no frame runs after it.
    void AllowQuit() { quitAllowed_ = true; }
    bool Quit() const { return quit_; }

    // How far the point lies from (x, z) along the ground.
    static float GroundDistance(const v3d::Vector3& a, float x, float z);
    // The items of that id in the player's four bags.
    static int CountInBags(int32_t itemId);
    // The item in that slot of the first bag, and its id: -1 for an empty slot.
    static const ItemRecord* BagItem(int32_t slot);
    static int32_t IdAt(int32_t slot);

    // The back buffer: the last frame drawn.
    testsupport::Image Capture() const;
    // The peer's record file so far, one request a line.
    std::vector<std::string> Records() const;
    // The record line the peer writes for this request on the game connection.
    std::string GameLine(const std::vector<uint8_t>& request) const;
    // The state the last walk step the peer received reports; -1 before any.
    int32_t LastReportedState() const;
    std::string PeerLog() const;
    // What the client wrote to its logs (Log/ in its data tree) so far.
    std::string ClientLog() const;
    // Well-formed scene entries and appearance flags the peer received.
    int SceneEntries() const { return sequence_ ? sequence_->SceneEntries() : 0; }
    int AppearanceFlags() const { return sequence_ ? sequence_->AppearanceFlags() : 0; }
    // The peer's checks of the player's reported steps; null without a readable walk map.
    peer::WalkChecker* StepChecks() const { return sequence_ ? sequence_->Walks().Checker() : nullptr; }
    // The fight with the peer's monster (its counts and echo-test checks); null before the start.
    const peer::FightScenario* Fight() const { return sequence_ ? &sequence_->Fight() : nullptr; }
    // The NPC's talk, data and quest (their counts); null before the start.
    const peer::NpcQuestScenario* NpcQuests() const { return sequence_ ? &sequence_->NpcQuests() : nullptr; }
    // The bags' and the forge's requests (their counts); null before the start.
    const peer::ItemScenario* Items() const { return sequence_ ? &sequence_->Items() : nullptr; }
    // The learning requests answered; null before the start.
    const peer::SkillScenario* Skills() const { return sequence_ ? &sequence_->Skills() : nullptr; }
    // The titles, the target's data and the status windows' requests (their counts and faults,
    // and the deaths a revive answers); null before the start.
    peer::StatusScenario* StatusPlay() { return sequence_ ? &sequence_->StatusPlay() : nullptr; }
    // The smith's warehouse and scripted function (their counts); null before the start.
    const peer::StorageFunScenario* StorageFun() const {
        return sequence_ ? &sequence_->StorageFun() : nullptr;
    }
    // The chat play's counts and faults; null before the start.
    const peer::ChatScenario* Chat() const { return sequence_ ? &sequence_->Chat() : nullptr; }
    // The trade and loot, the guild and the malls: their counts and faults; null before the start.
    const peer::TradeScenario* TradePlay() const { return sequence_ ? &sequence_->TradePlay() : nullptr; }
    const peer::GuildScenario* Guild() const { return sequence_ ? &sequence_->Guild() : nullptr; }
    const peer::MallScenario* Mall() const { return sequence_ ? &sequence_->Mall() : nullptr; }
    const peer::DialScenario* DialPlay() const { return sequence_ ? &sequence_->Dial() : nullptr; }

    uint16_t LoginPort() const { return peer_.LoginPort(); }
    uint16_t GamePort() const { return peer_.GamePort(); }

    platform::MessageBoxRecorder boxes;
    // [SYSTEM] values of the client's config.ini in place of the content folder's, as a player
    // sets the window's size and mode there; read by Start.
    std::map<std::string, std::string> systemValues;
    // What the client draws with; a benchmark may take the null device.
    platform::d3d9::GraphicsBackend backend = platform::d3d9::GraphicsBackend::Gl;

    // The client's part of a frame: the clock moved on by one frame and the message loop run.
    void ClientTurn();
    void Settle();

private:
    // Map 1 with the wolf, the smith and the objects scenario's Trader, monsters and NPC about.
    peer::PeerSettings AmongTheObjects() const;
    void PrepareDataTree();
    // The client's process start in the prepared data tree.
    void StartTheClient();
    void LogInToTheRolePage();
    void EnterTheWorld();
    // Queues an input event for the client's message loop.
    void PostEvent(SDL_Event event);
    void MoveMouse(int x, int y);
    // The left (or another) button pressed (SDL_MOUSEBUTTONDOWN) or released there.
    void PostButton(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT, Uint8 clicks = 1);

    testsupport::ScopedTempDir dir_;
    platform::ManualClock clock_;
    peer::PeerServer peer_;
    testsupport::PeerLockStep lockStep_{peer_};
    std::unique_ptr<peer::LoginSequence> sequence_;
    peer::RequestRecorder recorder_;
    uint32_t sdlWindowId_ = 0;
    bool started_ = false;
    bool clockHeld_ = false;
    bool quitAllowed_ = false;
    bool quit_ = false;
    LongestFrame longestFrame_;
    int playFrames_ = 0;
    std::string peerLog_;
};

}  // namespace e2e
