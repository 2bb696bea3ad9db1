#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "state/stack.h"

// The texts of a queued question: the other party's name, the main player's own name and the
// question shown, each cut on a whole character to fit with its terminating zero.
struct PendingRequestText {
    char name[32] = {};
    char ownName[32] = {};
    char question[128] = {};

    void Set(const char* otherName, const char* playerName, const char* text);

    // From a pool: requests pile up one per invitation while the player is busy.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
};

// A question put together piece by piece for PendingRequestText::Set without the heap. It keeps
// one byte more than the question's field, which is as much as Set reads to cut the whole text on
// a whole character.
class PendingQuestion {
public:
    void Append(std::string_view text);
    const char* c_str() const { return text_; }

private:
    static constexpr size_t kKept = sizeof(PendingRequestText::question);
    char text_[kKept + 1] = {};
    size_t used_ = 0;
};

// An invitation that arrived while the player was busy, waiting for the confirmation box:
// when it came (seconds of the calendar clock), its texts and the box's action code for it
// (4 team invitation, 5 team request, 13 guild invitation). It owns its texts.
struct PendingRequest {
    PendingRequest(PendingRequestText* requestText, int32_t requestCode);
    ~PendingRequest();
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    int64_t time = 0;
    PendingRequestText* text = nullptr;
    // OK and Cancel, for every request.
    int32_t buttons = 3;
    int32_t code = 0;

    // From a pool, as its text is.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);
};

using PendingRequestStack = Stack<PendingRequest*>;

// How long a request waits before it is dropped unseen, in seconds.
constexpr int64_t kPendingRequestLifetime = 60;

// The most requests that wait at once. Each invitation from the server adds one, and the player
// answers them one by one: a flood of them would otherwise hold memory for their whole
// lifetime, though only the newest are ever seen.
constexpr size_t kMostPendingRequests = 64;

// Pushes `request` as the newest; a full stack first deletes its oldest.
void PushPendingRequest(PendingRequestStack& requests, PendingRequest* request);

// Deletes every request of the stack.
void ClearPendingRequests(PendingRequestStack& requests);
