#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "peer/peer_server.h"

namespace peer {

// Writes every request the peer receives to a file, one line each: the port it came in on, its
// type, its size and its bytes in hexadecimal. The password field of a login request is written
// as "**" for each of its 32 bytes, so neither the password nor its length reaches the file.
class RequestRecorder {
public:
    RequestRecorder() = default;
    ~RequestRecorder();
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;

    // Creates or empties the file; false with `error` set when it cannot be written.
    bool Open(const std::string& file, std::string* error);
    // Records the server's requests from now on; the recorder must outlive its running.
    void Install(PeerServer& server);

    // The line for one request, without its line end.
    static std::string Line(Port port, uint16_t portNumber, const std::vector<uint8_t>& bytes);

private:
    void Write(Port port, uint16_t portNumber, const std::vector<uint8_t>& bytes);
    std::FILE* file_ = nullptr;
};

}  // namespace peer
