/*
 * Parses the arguments into settings, wires the login sequence and an optional request recorder
 * into the server, starts it on two ports and then waits for a stop signal. Everything is
 * installed before the server starts. The exit code is 2 for bad arguments, 1 when the record file
 * or a port cannot be opened, and 0 after a requested stop.
 */
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "peer/login_sequence.h"
#include "peer/peer_server.h"
#include "peer/peer_settings.h"
#include "peer/request_recorder.h"

// Runs the scripted login and game servers on 127.0.0.1 until SIGINT or SIGTERM, for playing
// the client locally: point [SERVER] IP and PORT of its config.ini at the login port.
int main(int argc, char** argv) {
    peer::PeerSettings settings;
    std::string error;
    // `argv + 1` drops the program's own name, so the parser sees only the options.
    if (!peer::ParsePeerArguments(std::vector<std::string>(argv + 1, argv + argc), &settings, &error)) {
        std::fprintf(
            stderr,
            "peer: %s\n"
            "usage: peer --login-port N --game-port M [--settings FILE] [--account NAME --password WORD]\n"
            "            [--login-result 0|2..255|silent] [--version N] [--queue POSITION] [--note TEXT]\n"
            "            [--servers \"ID:KEY:STATUS:NAME,...\"] [--hand-over ready|busy|unlisted|dead-port]\n"
            "            [--roles COUNT|none] [--manage-result N] [--late-deletions on|off]\n"
            "            [--record FILE]\n"
            "            [--objects MONSTER,MONSTER,NPC] [--walk-map FILE] [--athens-walk-map FILE]\n"
            "            [--enter-game answer|silent|hang-up]\n"
            "            [--map INDEX] [--athens-map INDEX] [--scene-changes \"MAP,...\"]\n"
            "            [--hang-up-after ENTRIES]\n"
            "            [--monster-leaves never|talk] [--fight MONSTER_HP|off] [--npc-quests on|off]\n"
            "            [--map-markers on|off] [--late-pings on|off]\n"
            "            [--items off|forge-works|forge-fails|uses-refused] [--skills on|off]\n"
            "            [--status on|off] [--trade on|off] [--chat on|off]\n"
            "            [--guild on|off] [--mall on|off|hostile] [--dial on|off|hostile]\n"
            "            [--world full]\n",
            error.c_str());
        return 2;
    }
    // This set serves twice: to block the signals and later to wait for them. sigwait needs them
    // blocked, and threads created afterwards inherit the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server thread starts, so only the wait below ever takes them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    peer::PeerServer server;
    server.SetLog([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    peer::LoginSequence sequence(settings);
    sequence.Install(server);
    // Declared outside the branch so that it outlives the installation and lasts as long as the
    // server runs.
    peer::RequestRecorder recorder;
    if (!settings.recordFile.empty()) {
        if (!recorder.Open(settings.recordFile, &error)) {
            std::fprintf(stderr, "peer: %s\n", error.c_str());
            return 1;
        }
        recorder.Install(server);
    }
    if (!server.Start(settings.loginPort, settings.gamePort)) {
        std::fprintf(stderr, "peer: cannot listen on 127.0.0.1 ports %u and %u\n", settings.loginPort,
                     settings.gamePort);
        return 1;
    }
    // These ports come from the server itself, whereas the failure message above gives the ones
    // asked for.
    std::fprintf(stderr, "peer: login server on 127.0.0.1:%u, game server on 127.0.0.1:%u\n",
                 server.LoginPort(), server.GamePort());
    int received = 0;
    // `received` is required by sigwait but not examined, since both signals end the program the
    // same way.
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "peer: stopping\n");
    // Must come before the return: the recorder and the sequence were declared after the server,
    // so they are destroyed before it and may not be in use by then.
    server.Stop();
    return 0;
}
