#pragma once
#include <array>
#include <cstdint>

#include "protocol/message_table.h"

class NetPacket;

// A handler stage: answers 1 when the message's type is one of its own, whatever it then did
// with the message (ignoring it included), and 0 for every other type without touching it.
using MessageHandler = int (*)(NetPacket* packet);
// One case of the pump's own switch: handles the one type it is installed for.
using MessageCase = void (*)(NetPacket* packet);

// Where an arriving message goes. The login/role/scene, movement and skill/team handlers are
// offered every message in that order; what none of them takes goes to the pump's own case of
// its type. Handlers are installed at start-up, so each subsystem brings its own without the
// pump knowing them.
class MessageDispatcher {
public:
    // The pump's own switch covers these ids.
    static constexpr uint16_t kFirstCaseId = 10012;
    static constexpr uint16_t kLastCaseId = 10195;

    // Installs the handler of the kLogin, kMove or kSkill stage (null removes it). False for any
    // other stage.
    bool SetHandler(MessageStage stage, MessageHandler handler);
    // Installs the pump's own case of one id (null removes it). False for an id that the
    // message table gives to another stage, or to none: such a case could never be reached.
    bool SetCase(uint16_t id, MessageCase handler);
    void Clear();

    // Offers the message to the stages, then to its case. False when nothing took it.
    bool Dispatch(NetPacket* packet) const;

private:
    std::array<MessageHandler, 3> stages_{};
    std::array<MessageCase, kLastCaseId - kFirstCaseId + 1> cases_{};
};

// The dispatcher that ProcessNetMessages uses.
MessageDispatcher& GetMessageDispatcher();
