/*
 * Walks the segments of a JPEG file in order, without decoding a pixel, to tell whether the tables
 * its scans name were defined before them. JpegScansHaveTheirTables steps from marker to marker
 * while the Read helpers record in one JpegTables what has been defined so far. At each start of
 * scan, ScanHasItsTables compares that record with the scan's selectors, so segments must be
 * handled in file order. Only a missing table gives false; malformed input by itself does not.
 */
#include "platform/d3dx9/jpeg_tables.h"

namespace platform::d3dx9 {

namespace {

constexpr uint8_t kStartOfFrameBaseline = 0xC0;
constexpr uint8_t kStartOfFrameProgressive = 0xC2;
constexpr uint8_t kHuffmanTables = 0xC4;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kQuantisationTables = 0xDB;
constexpr size_t kTableSlots = 4;
constexpr size_t kMostComponents = 4;

bool IsRestart(uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// What the walk has seen so far. A table stays marked once defined, so later scans may share it,
// while a new frame header replaces the component list.
struct JpegTables {
    bool huffman[2][kTableSlots] = {};  // DC, AC
    bool quantisation[kTableSlots] = {};
    uint8_t componentIds[kMostComponents] = {};
    uint8_t componentTables[kMostComponents] = {};
    size_t components = 0;
    bool progressive = false;
};

void ReadQuantisationTables(const uint8_t* body, size_t size, JpegTables& tables) {
    for (size_t at = 0; at < size;) {
        // One segment may hold several tables. A nonzero high half of the leading byte means
        // two-byte entries: 0x01 marks slot 1 and moves on 65 bytes, 0x11 marks the same slot and
        // moves on 129.
        const size_t slot = body[at] & 15;
        if (slot < kTableSlots) tables.quantisation[slot] = true;
        at += 1 + ((body[at] >> 4) != 0 ? 128 : 64);
    }
}

void ReadHuffmanTables(const uint8_t* body, size_t size, JpegTables& tables) {
    for (size_t at = 0; at + 17 <= size;) {
        const size_t kind = body[at] >> 4, slot = body[at] & 15;
        if (kind < 2 && slot < kTableSlots) tables.huffman[kind][slot] = true;
        // The 16 counts add up to the number of symbol bytes that follow them, so counts totalling
        // 12 put the next table 29 bytes on.
        size_t codes = 0;
        for (size_t i = 1; i <= 16; ++i) codes += body[at + i];
        at += 17 + codes;
    }
}

void ReadFrame(const uint8_t* body, size_t size, bool progressive, JpegTables& tables) {
    tables.progressive = progressive;
    tables.components = 0;
    if (size < 6) return;
    // The declared count, the four slots and the segment's end each stop the loop, so components
    // counts only entries read whole.
    for (size_t i = 0; i < body[5] && i < kMostComponents && 6 + 3 * i + 3 <= size; ++i) {
        tables.componentIds[i] = body[6 + 3 * i];
        tables.componentTables[i] = body[6 + 3 * i + 2];
        tables.components = i + 1;
    }
}

bool ScanHasItsTables(const uint8_t* body, size_t size, const JpegTables& tables) {
    const size_t count = size >= 1 ? body[0] : 0;
    if (size < 1 + 2 * count + 3) return true;
    const uint8_t spectralStart = body[1 + 2 * count];
    const uint8_t refining = body[3 + 2 * count] >> 4;
    // A baseline scan codes DC and AC together. A progressive scan that starts at coefficient 0 is
    // a DC scan, and when refining it reads plain bits without a Huffman table. An AC scan needs
    // its table even when refining.
    const bool needsDc = !tables.progressive || (spectralStart == 0 && refining == 0);
    const bool needsAc = !tables.progressive || spectralStart != 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t id = body[1 + 2 * i], selectors = body[2 + 2 * i];
        // stb takes the frame's first component of that id.
        size_t which = 0;
        while (which < tables.components && tables.componentIds[which] != id) ++which;
        if (which == tables.components) return true;
        const size_t dc = selectors >> 4, ac = selectors & 15, quantisation = tables.componentTables[which];
        if (dc >= kTableSlots || ac >= kTableSlots || quantisation >= kTableSlots) return true;
        if (!tables.quantisation[quantisation]) return false;
        if (needsDc && !tables.huffman[0][dc]) return false;
        if (needsAc && !tables.huffman[1][ac]) return false;
    }
    return true;
}

// Past a scan's coded data: to the first marker that is neither a stuffed zero nor a restart.
size_t SkipCodedData(const uint8_t* bytes, size_t size, size_t at) {
    while (at + 1 < size) {
        // Of two 0xFF bytes the first is only fill and the second may begin a marker, so this
        // moves on by one.
        if (bytes[at] != 0xFF || bytes[at + 1] == 0xFF) {
            ++at;
        } else if (bytes[at + 1] == 0 || IsRestart(bytes[at + 1])) {
            at += 2;
        } else {
            return at;
        }
    }
    return size;
}

}  // namespace

bool JpegScansHaveTheirTables(const uint8_t* bytes, size_t size) {
    JpegTables tables;
    // stb steps over anything between segments that is not a marker.
    for (size_t at = 2; at + 4 <= size;) {
        if (bytes[at] != 0xFF || bytes[at + 1] == 0xFF) {
            ++at;
            continue;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == kEndOfImage) return true;
        if (marker == 0 || IsRestart(marker)) {
            at += 2;
            continue;
        }
        const size_t length = static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        // The length counts its own two bytes. The loop condition keeps the subtraction from
        // wrapping: with size 20 and at 10, lengths up to 8 fit.
        if (length < 2 || length > size - at - 2) return true;
        const uint8_t* body = bytes + at + 4;
        const size_t bodySize = length - 2;
        // Moved on before the dispatch, so that after a scan header it already points at the first
        // coded byte, where SkipCodedData has to start.
        at += 2 + length;
        if (marker == kQuantisationTables) {
            ReadQuantisationTables(body, bodySize, tables);
        } else if (marker == kHuffmanTables) {
            ReadHuffmanTables(body, bodySize, tables);
        } else if (marker >= kStartOfFrameBaseline && marker <= kStartOfFrameProgressive) {
            ReadFrame(body, bodySize, marker == kStartOfFrameProgressive, tables);
        } else if (marker == kStartOfScan) {
            if (!ScanHasItsTables(body, bodySize, tables)) return false;
            at = SkipCodedData(bytes, size, at);
        }
    }
    return true;
}

}  // namespace platform::d3dx9
