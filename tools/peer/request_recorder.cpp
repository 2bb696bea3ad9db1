/*
 * Logs a PeerServer's requests as lines of text. Open readies the file and Install hooks the
 * recorder into the server; from then on each request reaches Write, which formats it with Line
 * and appends it. Without an open file Write drops the request, so Install may also come before
 * Open.
 */
#include "peer/request_recorder.h"

#include <cerrno>
#include <cstring>

#include "peer/byte_reader.h"
#include "peer/message_ids.h"

namespace peer {

namespace {

constexpr size_t kPasswordAt = 36;
constexpr size_t kPasswordWidth = 32;

}  // namespace

RequestRecorder::~RequestRecorder() {
    if (file_) std::fclose(file_);
}

bool RequestRecorder::Open(const std::string& file, std::string* error) {
    // A second Open closes the former file first; if the new one cannot be opened, file_ stays
    // null and recording stops.
    if (file_) std::fclose(file_);
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) *error = "cannot write " + file + ": " + std::strerror(errno);
    return file_ != nullptr;
}

void RequestRecorder::Install(PeerServer& server) {
    server.SetRequestHook([this](Port port, uint16_t portNumber, const std::vector<uint8_t>& bytes) {
        Write(port, portNumber, bytes);
    });
}

std::string RequestRecorder::Line(Port port, uint16_t portNumber, const std::vector<uint8_t>& bytes) {
    ByteReader request(bytes);
    // Masked by where the password lies in any login request, whatever its size.
    bool login = port == Port::kLogin && request.Type() == kLogin;
    std::string line = std::to_string(portNumber) + " " + std::to_string(request.Type()) + " " +
                       std::to_string(bytes.size()) + " ";
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The test is made per byte, so a login request of 40 bytes has just bytes 36 to 39
        // masked, and a masked byte takes two characters like any other.
        if (login && i >= kPasswordAt && i < kPasswordAt + kPasswordWidth) {
            line += "**";
        } else {
            line += kHex[bytes[i] >> 4];
            line += kHex[bytes[i] & 0xF];
        }
    }
    return line;
}

void RequestRecorder::Write(Port port, uint16_t portNumber, const std::vector<uint8_t>& bytes) {
    if (!file_) return;
    std::string line = Line(port, portNumber, bytes) + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed per line: a test reads the file while the peer still runs.
    std::fflush(file_);
}

}  // namespace peer
