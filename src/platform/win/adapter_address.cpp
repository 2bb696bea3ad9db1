/*
 * Lists the machine's link-level interfaces through getifaddrs, gathers the name and address pairs
 * that pass the filters, then narrows them to device-backed ones and returns the address whose
 * name sorts first. A virtual interface is the answer only when no device-backed one was found.
 */
#include "platform/win/adapter_address.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

std::optional<std::array<uint8_t, 6>> QueryAdapterAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::vector<std::pair<std::string, std::array<uint8_t, 6>>> found;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // An interface is listed once per address it has, and an entry may carry no address; the
        // AF_PACKET entries hold the hardware address.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
        if (it->ifa_flags & IFF_LOOPBACK) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        if (link->sll_halen != 6) continue;
        std::array<uint8_t, 6> address{};
        std::memcpy(address.data(), link->sll_addr, 6);
        if (std::all_of(address.begin(), address.end(), [](uint8_t b) { return b == 0; })) continue;
        found.emplace_back(it->ifa_name, address);
    }
    freeifaddrs(list);
    // Physical interfaces (those backed by a device) come before virtual ones.
    auto isPhysical = [](const std::string& name) {
        std::error_code ec;
        return std::filesystem::exists("/sys/class/net/" + name + "/device", ec);
    };
    // Without this check, a machine with only virtual interfaces would have its whole list erased
    // and get no answer.
    if (std::any_of(found.begin(), found.end(), [&](const auto& f) { return isPhysical(f.first); }))
        std::erase_if(found, [&](const auto& f) { return !isPhysical(f.first); });
    if (found.empty()) return std::nullopt;
    // Sorted by name, so the answer stays the same from one start to the next.
    std::sort(found.begin(), found.end());
    return found.front().second;
}

}  // namespace platform
