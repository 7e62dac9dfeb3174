// soundgen: synthesises the game's sound effects as complete WAVE files.
//   soundgen <outdir>
// (Plain tones for now; the real voices replace them.)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Format {
    int channels, rate, bits;
    long frames;
    double peak;
};

void writeWave(const std::string &path, const Format &f, double freq)
{
    const int bytesPerSample = f.bits / 8;
    const long dataBytes = f.frames * f.channels * bytesPerSample;
    std::ofstream out(path, std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char *>(&v), 2); };
    out.write("RIFF", 4);
    put32(uint32_t(36 + dataBytes));
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(uint16_t(f.channels));
    put32(uint32_t(f.rate));
    put32(uint32_t(f.rate * f.channels * bytesPerSample));
    put16(uint16_t(f.channels * bytesPerSample));
    put16(uint16_t(f.bits));
    out.write("data", 4);
    put32(uint32_t(dataBytes));
    for (long i = 0; i < f.frames; ++i) {
        const double t = double(i) / f.rate;
        const double env = std::sin(3.14159265 * double(i) / double(f.frames));
        const double v = f.peak * env * std::sin(2 * 3.14159265 * freq * t);
        for (int c = 0; c < f.channels; ++c) {
            if (f.bits == 8)
                out.put(char(uint8_t(128 + std::lround(v * 127))));
            else
                put16(uint16_t(int16_t(std::lround(v * 32767))));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: soundgen <outdir>\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    const Format formats[5] = {{1, 11025, 8, 544, 0.17},
                               {2, 44100, 16, 66207, 0.12},
                               {2, 44100, 16, 110274, 0.13},
                               {1, 22050, 16, 62486, 0.58},
                               {2, 22050, 16, 24231, 0.3}};
    const double freqs[5] = {1200, 660, 880, 300, 220};
    for (int i = 0; i < 5; ++i)
        writeWave(dir + "/hangok/" + std::to_string(i) + ".wav", formats[i], freqs[i]);
    return 0;
}
