#pragma once
#include <cstddef>
#include <cstdint>

#include "protocol/message_id.h"

enum class MessageDirection : uint8_t { kSent, kReceived, kBoth };
enum class MessageServer : uint8_t { kLogin, kGame, kEither };
// The dispatch stage that takes an arriving message, in the order the pump offers it.
enum class MessageStage : uint8_t { kNone, kLogin, kMove, kSkill, kPump };
// Whether the handler acts only while the main module is current.
enum class MessageModuleTest : uint8_t { kNotReceived, kAnyModule, kMainOnly, kPartly };

// The request size of a message whose length follows its text.
constexpr uint16_t kVariableRequestSize = 0xFFFF;

struct MessageInfo {
    MessageId id;
    const char* name;
    MessageDirection direction;
    MessageServer server;
    MessageStage stage;    // kNone for ids the client only sends
    uint16_t requestSize;  // the size field of the client's request; 0 when never sent
    MessageModuleTest moduleTest;
    // The shortest message of this id the handlers may read: the end of the last field at a
    // fixed offset of its layout. Variable parts after it are bounded by the size itself.
    // 0 when the id is never received.
    uint16_t minimumSize;
};

// The whole vocabulary, in id order.
const MessageInfo* GetMessageTable();
size_t GetMessageTableSize();

// The entry of an id, or null for an id the protocol does not use.
const MessageInfo* FindMessageInfo(uint16_t id);

// The least size an arriving message of this type must have before any handler sees it; the
// header size for types that no handler reads.
uint16_t MinimumMessageSize(uint16_t id);
