#include <zlib.h>

#include <cstring>

#include "platform/d3dx9/xfile/x_readers.h"

namespace xfile {

namespace {

// Each block is a deflate stream of at most this many bytes of output, and each may refer back
// into the output of the blocks before it, up to the deflate window.
constexpr uint32_t kMaxBlockOutput = 32786;
constexpr uint32_t kWindow = 32768;

uint32_t ReadLe(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

}  // namespace

bool InflateMszip(const uint8_t* begin, const uint8_t* end, std::vector<uint8_t>& out, std::string& error) {
    // The whole size as it was before compression, header included.
    if (end - begin < 4) {
        error = "compressed data without its size";
        return false;
    }
    const uint32_t total = ReadLe(begin, 4);
    if (total < 16) {
        error = "compressed data of an impossible size";
        return false;
    }
    const uint32_t wanted = total - 16;
    out.clear();
    out.reserve(wanted < (64u << 20) ? wanted : (64u << 20));
    const uint8_t* p = begin + 4;
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        error = "the inflater could not start";
        return false;
    }
    bool ok = true;
    while (ok && p < end && out.size() < wanted) {
        // Each block: its size uncompressed, its size compressed (with the signature), "CK", data.
        if (end - p < 6) {
            error = "a compressed block header cut short";
            ok = false;
            break;
        }
        const uint32_t block_out = ReadLe(p, 2);
        const uint32_t block_in = ReadLe(p + 2, 2);
        if (block_out == 0 || block_out > kMaxBlockOutput || block_in < 2 || p[4] != 'C' || p[5] != 'K' ||
            static_cast<size_t>(end - (p + 4)) < block_in || out.size() + block_out > wanted) {
            error = "a corrupt compressed block header";
            ok = false;
            break;
        }
        const size_t start = out.size();
        out.resize(start + block_out);
        inflateReset(&stream);
        if (start > 0) {
            const size_t window = start < kWindow ? start : kWindow;
            inflateSetDictionary(&stream, out.data() + start - window, static_cast<uInt>(window));
        }
        stream.next_in = const_cast<Bytef*>(p + 6);
        stream.avail_in = block_in - 2;
        stream.next_out = out.data() + start;
        stream.avail_out = block_out;
        const int result = inflate(&stream, Z_FINISH);
        if (result != Z_STREAM_END || stream.avail_out != 0) {
            error = "a corrupt compressed block";
            ok = false;
            break;
        }
        p += 4 + block_in;
    }
    inflateEnd(&stream);
    if (ok && out.size() != wanted) {
        error = "compressed data shorter than its size";
        ok = false;
    }
    return ok;
}

}  // namespace xfile
