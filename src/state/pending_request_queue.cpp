/*
 * Keeps waiting requests in a bounded stack with the newest on top. PendingRequestText::Set cuts
 * the texts into fixed fields, and a PendingRequest takes over that text and stamps the time. Both
 * types draw their memory from a pool per type, and whatever leaves the stack through the
 * functions here is deleted with its text.
 */
#include "state/pending_request_queue.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "state/block_pool.h"

namespace {

// Never deleted: a request may outlive every static of the program.
template <class T>
BlockPool<sizeof(T), alignof(T)>& PoolOf() {
    static auto* pool = new BlockPool<sizeof(T), alignof(T)>();
    return *pool;
}

template <class T>
void* TakeFromPool(size_t size) {
    // Another size, as a derived class would ask for, goes to the global heap; GiveToPool makes
    // the same test, so a block returns where it came from.
    return size == sizeof(T) ? PoolOf<T>().Take() : ::operator new(size);
}

template <class T>
void GiveToPool(void* block, size_t size) {
    if (size == sizeof(T))
        PoolOf<T>().Give(block);
    else
        ::operator delete(block);
}

template <size_t N>
void CopyCut(char (&field)[N], const char* text) {
    // Null gives an empty field. At most N - 1 bytes are copied, 31 for a name, so the memset
    // writes at least the terminating zero.
    const size_t length = text != nullptr ? platform::AnsiPrefixLength(text, N - 1) : 0;
    if (length > 0) std::memcpy(field, text, length);
    std::memset(field + length, 0, N - length);
}

}  // namespace

void PendingRequestText::Set(const char* otherName, const char* playerName, const char* text) {
    CopyCut(name, otherName);
    CopyCut(ownName, playerName);
    CopyCut(question, text);
}

void PendingQuestion::Append(std::string_view text) {
    // With 100 bytes held, a 50-byte piece adds 28, and the zero lands on text_[128], the last
    // byte.
    const size_t taken = std::min(text.size(), kKept - used_);
    std::memcpy(text_ + used_, text.data(), taken);
    used_ += taken;
    text_[used_] = '\0';
}

void* PendingRequestText::operator new(size_t size) { return TakeFromPool<PendingRequestText>(size); }

void PendingRequestText::operator delete(void* block, size_t size) {
    GiveToPool<PendingRequestText>(block, size);
}

void* PendingRequest::operator new(size_t size) { return TakeFromPool<PendingRequest>(size); }

void PendingRequest::operator delete(void* block, size_t size) { GiveToPool<PendingRequest>(block, size); }

PendingRequest::PendingRequest(PendingRequestText* requestText, int32_t requestCode)
    : time(platform::CalendarTime()), text(requestText), code(requestCode) {}

PendingRequest::~PendingRequest() { delete text; }

void PushPendingRequest(PendingRequestStack& requests, PendingRequest* request) {
    if (requests.size() >= kMostPendingRequests) delete requests.takeBottom();
    requests.push(request);
}

void ClearPendingRequests(PendingRequestStack& requests) {
    while (!requests.empty()) {
        delete requests.top();
        requests.pop();
    }
}
