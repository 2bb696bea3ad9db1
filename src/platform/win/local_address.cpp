/*
 * Resolves this machine's own host name and turns the first IPv4 result into dotted text, handing
 * back the caller's text if a step fails.
 */
#include "platform/win/local_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {

std::string LocalAddress(const std::string& previous) {
    char host[256] = {};
    // The last byte is held back so the zero-filled buffer stays terminated even if a long name is
    // cut.
    if (gethostname(host, sizeof host - 1) != 0) return previous;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return previous;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool converted = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    return converted ? std::string(text) : previous;
}

}  // namespace platform
