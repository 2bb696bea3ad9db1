// The bounded field reads that handlers make on a received message: the input's first part is
// the message (its size field set to its length, as the network client guarantees), its second
// a list of reads at any offsets, widths and capacities.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/message_header.h"
#include "platform/net/net_packet.h"
#include "protocol/message_reader.h"
#include "support/scratch_data_root.h"

// The first part becomes a packet, and the second drives a loop of independent reads through one
// reader. Each pass draws an offset, then a kind of read, then that read's own arguments. The
// results are held against the reader's own Has, the buffer's capacity or the message length, and
// a mismatch traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    std::string bytes(parts[0].substr(0, kMaxMessageSize));
    // Zero bytes fill a short input up to a whole header, so the two size bytes below exist even
    // for empty input.
    if (bytes.size() < sizeof(MessageHeader)) bytes.resize(sizeof(MessageHeader));
    // Low byte first: 300 bytes are stored as 0x2C, 0x01.
    bytes[0] = static_cast<char>(bytes.size() & 0xFF);
    bytes[1] = static_cast<char>(bytes.size() >> 8);
    NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
    MessageReader reader(packet);
    if (reader.Size() != bytes.size()) __builtin_trap();

    FuzzedDataProvider reads(reinterpret_cast<const uint8_t*>(parts[1].data()), parts[1].size());
    // Each pass uses up at least one byte, so the loop ends; draws made after the bytes run out
    // give the lowest value of their range.
    while (reads.remaining_bytes() > 0) {
        // Offsets near the end and far beyond it, including ones that overflow when added to.
        size_t offset = reads.ConsumeBool() ? reads.ConsumeIntegralInRange<size_t>(0, bytes.size() + 8)
                                            : reads.ConsumeIntegral<size_t>();
        // Both 5 and 6 fall to the default case.
        switch (reads.ConsumeIntegralInRange<int>(0, 6)) {
            case 0: {
                uint32_t value = reader.U32(offset) | reader.U16(offset) | reader.U8(offset);
                float number = reader.F32(offset);
                (void)value;
                (void)number;
                break;
            }
            case 1: {
                unsigned char out[64];
                size_t length = reads.ConsumeIntegralInRange<size_t>(0, sizeof out);
                bool inside = reader.Bytes(offset, length, out);
                if (inside != reader.Has(offset, length)) __builtin_trap();
                break;
            }
            case 2: {
                size_t width = reads.ConsumeIntegralInRange<size_t>(0, 300);
                size_t capacity = reads.ConsumeIntegralInRange<size_t>(0, 300);
                // The extra 'x' lies just past the capacity told to Text, so a write one byte too
                // far shows below.
                std::vector<char> out(capacity + 1, 'x');
                size_t length = reader.Text(offset, width, capacity ? out.data() : nullptr, capacity);
                // The length leaves out the terminator: a capacity of 10 allows at most 9.
                if (capacity > 0 && (length >= capacity || std::strlen(out.data()) != length))
                    __builtin_trap();
                if (out[capacity] != 'x') __builtin_trap();
                break;
            }
            case 3: {
                size_t width = reads.ConsumeIntegralInRange<size_t>(0, 300);
                std::u16string text = reader.Text16(offset, width);
                // Each unit takes two bytes, so a 10-byte message yields at most 5, whatever width
                // was asked.
                if (text.size() * 2 > bytes.size()) __builtin_trap();
                break;
            }
            case 4: {
                float placed = 1.0f;
                const bool taken = reader.Placement(offset, placed);
                // The negated comparison also traps on NaN. Starting from 1.0 exposes a refusal
                // that leaves the output unwritten.
                if (taken ? !(std::fabs(placed) <= MessageReader::kPlacementBound) : placed != 0.0f)
                    __builtin_trap();
                break;
            }
            default: {
                int64_t count = reads.ConsumeIntegral<int64_t>();
                size_t recordSize = reads.ConsumeIntegralInRange<size_t>(0, 2000);
                size_t capacity = reads.ConsumeIntegralInRange<size_t>(0, 100);
                size_t bound = reader.BoundCount(count, offset, recordSize, capacity);
                // The capacity test comes first, keeping the product within 100 * 2000, so it
                // cannot overflow.
                if (bound > capacity || (bound > 0 && !reader.Has(offset, bound * recordSize)))
                    __builtin_trap();
                break;
            }
        }
    }
    return 0;
}
