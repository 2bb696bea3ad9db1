// Writes the music of the sample data: the title music BGM/Nemea_2.ogg and the map music
// BGM/Athens.ogg and BGM/Sparta.ogg, short tunes synthesised from sine tones and encoded to
// Ogg Vorbis. The output is deterministic: the tune, the encoder
// settings and the stream's serial number are fixed, so the same library gives the same bytes.
//
// Usage: musicgen CONTENT-DIR
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
// A bar of four beats at 100 beats a minute.
constexpr double kBeat = 0.6;

struct Note {
    double beat;    // start
    double length;  // beats
    int midi;       // pitch
};

// One file: four bars of three-note chords, and the title written into the stream.
struct Piece {
    const char* file;
    const char* title;
    int chords[4][3];
};

constexpr Piece kPieces[] = {
    // A slow arpeggio in A minor.
    {"Nemea_2.ogg", "Title theme (sample)", {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {52, 56, 59}}},
    // C major, then F, G and C.
    {"Athens.ogg", "Athens (sample)", {{48, 52, 55}, {53, 57, 60}, {55, 59, 62}, {48, 52, 55}}},
    // D minor, then B flat, C and A.
    {"Sparta.ogg", "Sparta (sample)", {{50, 53, 57}, {46, 50, 53}, {48, 52, 55}, {45, 49, 52}}},
};

// An arpeggio over the four bars, with a held bass note under each bar.
std::vector<Note> Tune(const int (&chords)[4][3]) {
    std::vector<Note> notes;
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * 4.0;
        notes.push_back({start, 4.0, chords[bar][0] - 12});
        for (int step = 0; step < 8; ++step) {
            const int pitch = chords[bar][step % 3] + (step >= 6 ? 12 : 0);
            notes.push_back({start + step * 0.5, 0.75, pitch});
        }
    }
    return notes;
}

std::vector<float> Synthesise(const int (&chords)[4][3]) {
    const std::vector<Note> notes = Tune(chords);
    const size_t total = static_cast<size_t>(16.0 * kBeat * kRate);
    std::vector<double> mix(total, 0.0);
    for (const Note& note : notes) {
        const double frequency = 440.0 * std::pow(2.0, (note.midi - 69) / 12.0);
        const size_t first = static_cast<size_t>(note.beat * kBeat * kRate);
        const size_t count = static_cast<size_t>(note.length * kBeat * kRate);
        for (size_t i = 0; i < count && first + i < total; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // A soft attack and an exponential fall, a tone with one quiet octave above it.
            const double envelope = std::fmin(1.0, t / 0.02) * std::exp(-3.0 * t);
            const double tone =
                std::sin(2.0 * kPi * frequency * t) + 0.25 * std::sin(4.0 * kPi * frequency * t);
            mix[first + i] += 0.18 * envelope * tone;
        }
    }
    std::vector<float> samples(total);
    for (size_t i = 0; i < total; ++i)
        samples[i] = static_cast<float>(std::fmax(-1.0, std::fmin(1.0, mix[i])));
    return samples;
}

bool WritePages(ogg_stream_state& stream, std::FILE* out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (std::fwrite(page.header, 1, page.header_len, out) != static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, page.body_len, out) != static_cast<size_t>(page.body_len))
            return false;
    }
    return true;
}

bool Encode(const std::vector<float>& samples, const char* title, std::FILE* out) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.2f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20260101);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    bool ok = WritePages(stream, out, true);

    constexpr size_t kChunk = 1024;
    for (size_t done = 0; ok && done <= samples.size(); done += kChunk) {
        const size_t count = done < samples.size() ? std::min(kChunk, samples.size() - done) : 0;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy(samples.begin() + done, samples.begin() + done + count, buffer[0]);
        }
        // A count of 0 marks the end of the input.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ok = ok && WritePages(stream, out, false);
            }
        }
        if (count == 0) break;
    }
    ok = ok && WritePages(stream, out, true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: musicgen CONTENT-DIR\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "BGM";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const Piece& piece : kPieces) {
        const std::filesystem::path file = folder / piece.file;
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) {
            std::fprintf(stderr, "musicgen: cannot write %s\n", file.c_str());
            return 1;
        }
        const bool ok = Encode(Synthesise(piece.chords), piece.title, out);
        if (std::fclose(out) != 0 || !ok) {
            std::fprintf(stderr, "musicgen: writing %s failed\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
