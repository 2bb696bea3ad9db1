#pragma once
// The whole road a player takes through the game in one client session against the peer's full
// world, by clicks and keys only, as a table of steps: what the play-through test plays once and
// the long run plays over and over. After every step the peer has the step's requests byte for
// byte and neither side has logged a fault.
#include <functional>
#include <string>
#include <vector>

#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "peer/peer_settings.h"

class GameWindowBase;

namespace e2e {

class PlayRoad : public ClientFixture {
public:
    struct Step {
        const char* name;
        std::function<void()> play;
    };

    // The road's steps, from the login page to the quit.
    std::vector<Step> Steps();
    // Plays the steps in order, stopping at the first fatal failure; `afterStep` runs after each
    // one (what a long run samples).
    void Play(const std::vector<Step>& steps, const std::function<void()>& afterStep = {});
    // Whether the windows a player opens are compared with their reference pictures.
    void ComparePictures(bool on) { pictures_ = on; }

protected:
    // The lines of `log` from `from` on that carry a fault mark.
    static std::vector<std::string> Faults(const std::string& log, size_t from);
    // The records of these types that arrived since the step began.
    std::vector<std::string> New(const std::vector<int>& types) const;
    std::vector<std::string> Lines(const std::vector<Bytes>& requests) const;
    // The part of the frame the elements cover, against its reference picture road_<name>.png.
    void Picture(const std::string& name, const std::vector<const UI::IGUIElement*>& elements);

    // The wolf (standing under `wolfId`) felled by clicks, then every attack recorded the player's
    // own, at that wolf.
    void FellTheWolf(int deathsBefore, uint32_t wolfId = peer::LoginSequence::kMonsterId);
    // The one living wolf the scene shows, whatever its id, felled by clicks.
    void FellTheWolfInView();
    // From the coach stop beside the entry point, the town guard's `road` taken to `town`: the
    // player set down at the entry point there, no window of the old place left open.
    void RideTheCoach(int32_t road, uint16_t town);
    // A click on the smith, answered with his words and options.
    void TalkToTheSmith();
    // The smith's talk line of that kind (and, for a quest line, of his quest), clicked.
    void ChooseTalkLine(int kind);
    static UI::IGUIElement* BagSlot(int32_t slot);
    // The first empty slot of the first bag; -1 when it is full.
    static int32_t FirstFreeSlot();
    // A window a key or the system bar toggles: open, its picture, closed by its close button
    // (the element `closeId`, or the frame's own when 0), open again and closed by the toggle,
    // and by Esc where `esc` says it has that path.
    void OpenAndClose(const std::string& name, GameWindowBase* window, const std::function<void()>& toggle,
                      bool esc, int32_t closeId = 0);
    // The game windows shown at the moment.
    static std::vector<std::string> ShownWindows();

    peer::PeerSettings settings_;
    std::vector<std::string> recordsBefore_;
    // The windows the game screen shows of itself (bars, chat, map): what stays at the end.
    std::vector<std::string> screenWindows_;
    bool pictures_ = true;
};

}  // namespace e2e
