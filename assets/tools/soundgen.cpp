// Synthesises the game's sound effects as complete WAVE files, at build time.
//
//   soundgen <catalogue.txt> <outdir>   writes <outdir>/hangok/<index>.wav for every sound the
//                                       catalogue lists, named as the resources are
//
// Everything is made from oscillators, filtered noise and a seeded generator of our own, so every
// build on every toolchain writes the same bytes. The listeners are small children: attacks are
// soft except where a sound is meant to be sharp, nothing clips, every sound begins and ends on
// silence (short fades) and none carries a DC offset. Each sound is scaled to an exact peak, chosen
// so that the five sit within a few decibels of one another in loudness (RMS over the whole
// sound): the high-score applause must not startle after the soft jingles.

#include "assets/tools/cataloguefile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// splitmix64: tiny, fast and fully specified, so the noise is the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Uniform in [-1, 1).
    double noise() { return 2.0 * unit() - 1.0; }

private:
    std::uint64_t m_state;
};

// A second-order section with the usual audio cookbook designs.
class Biquad {
public:
    static Biquad lowPass(double rate, double freq, double q)
    {
        const auto [w, alpha] = params(rate, freq, q);
        const double c = std::cos(w);
        return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad highPass(double rate, double freq, double q)
    {
        const auto [w, alpha] = params(rate, freq, q);
        const double c = std::cos(w);
        return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    // Unity gain at the centre frequency.
    static Biquad bandPass(double rate, double freq, double q)
    {
        const auto [w, alpha] = params(rate, freq, q);
        return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
    }

    double operator()(double x)
    {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }
    void run(std::vector<double> &signal)
    {
        for (double &s : signal)
            s = (*this)(s);
    }

private:
    struct Params {
        double w, alpha;
    };
    static Params params(double rate, double freq, double q)
    {
        const double w = 2 * Pi * freq / rate;
        return {w, std::sin(w) / (2 * q)};
    }
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : m_b0(b0 / a0), m_b1(b1 / a0), m_b2(b2 / a0), m_a1(a1 / a0), m_a2(a2 / a0)
    {
    }

    double m_b0, m_b1, m_b2, m_a1, m_a2;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

constexpr double ButterworthQ = 0.70710678118654752;

double midiToHz(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A raised-cosine ramp from 0 to 1 over `length` seconds: soft, with no corner to click.
double ramp(double t, double length)
{
    if (t <= 0)
        return 0;
    if (t >= length)
        return 1;
    return 0.5 - 0.5 * std::cos(Pi * t / length);
}

// One channel or two, as many sample frames as the file must hold.
struct Sound {
    int rate;
    int bits;
    std::vector<std::vector<double>> channels;

    Sound(int sampleRate, int bitsPerSample, int channelCount, std::size_t frames)
        : rate(sampleRate), bits(bitsPerSample),
          channels(static_cast<std::size_t>(channelCount), std::vector<double>(frames, 0.0))
    {
    }
    std::size_t frames() const { return channels.front().size(); }
    double time(std::size_t frame) const { return static_cast<double>(frame) / rate; }
};

// Adds a voice panned between left (0) and right (1) with constant power.
void mixPanned(Sound &sound, const std::vector<double> &voice, std::size_t start, double pan)
{
    const double gains[2] = {std::cos(pan * Pi / 2), std::sin(pan * Pi / 2)};
    for (std::size_t c = 0; c < sound.channels.size(); ++c) {
        const double gain = sound.channels.size() == 1 ? 1.0 : gains[c];
        auto &out = sound.channels[c];
        for (std::size_t i = 0; i < voice.size() && start + i < out.size(); ++i)
            out[start + i] += gain * voice[i];
    }
}

// A struck bar or bell: a sum of decaying partials, each given as a frequency ratio, a level and a
// decay time. The mallet is soft: every partial rises over `attack` seconds.
struct Partial {
    double ratio, level, decay;
};

std::vector<double> struckNote(int rate, double freq, double seconds, double attack,
                               const std::vector<Partial> &partials)
{
    std::vector<double> out(static_cast<std::size_t>(seconds * rate), 0.0);
    const double nyquistMargin = 0.45 * rate;
    for (const Partial &p : partials) {
        const double f = freq * p.ratio;
        if (f >= nyquistMargin)
            continue; // a partial above the band would fold back as a sour tone
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            out[i] += p.level * std::exp(-t / p.decay) * std::sin(2 * Pi * f * t);
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] *= ramp(static_cast<double>(i) / rate, attack);
    return out;
}

// A little room: a few feedback echoes, different on each side, so the tones bloom and spread
// instead of stopping dead. Kept quiet so the notes stay clear.
void addRoom(Sound &sound, double level)
{
    const double delaysLeft[] = {0.0297, 0.0371, 0.0411, 0.0437};
    const double delaysRight[] = {0.0311, 0.0353, 0.0429, 0.0453};
    const double feedback = 0.72;
    const auto dry = sound.channels;
    for (std::size_t c = 0; c < sound.channels.size(); ++c) {
        const double *delays = c == 0 ? delaysLeft : delaysRight;
        std::vector<double> wet(sound.frames(), 0.0);
        for (int k = 0; k < 4; ++k) {
            const auto d = static_cast<std::size_t>(delays[k] * sound.rate);
            std::vector<double> line(sound.frames(), 0.0);
            // Damp each echo a little so the tail darkens like a real room.
            auto damp = Biquad::lowPass(sound.rate, 4500, ButterworthQ);
            for (std::size_t i = d; i < line.size(); ++i)
                line[i] = dry[c][i - d] + feedback * damp(line[i - d]);
            for (std::size_t i = 0; i < wet.size(); ++i)
                wet[i] += line[i] / 4;
        }
        for (std::size_t i = 0; i < wet.size(); ++i)
            sound.channels[c][i] += level * wet[i];
    }
}

// The common ending of every sound: no DC, silence at both ends, exactly the wanted peak.
void finish(Sound &sound, double fadeIn, double fadeOut, double peak, double lowCut = 30)
{
    for (auto &channel : sound.channels) {
        Biquad::highPass(sound.rate, lowCut, ButterworthQ).run(channel);
        const std::size_t n = channel.size();
        for (std::size_t i = 0; i < n; ++i) {
            const double t = sound.time(i);
            const double left = sound.time(n - 1 - i);
            channel[i] *= ramp(t, fadeIn) * ramp(left, fadeOut);
        }
    }
    double largest = 0;
    for (const auto &channel : sound.channels)
        for (double s : channel)
            largest = std::max(largest, std::abs(s));
    for (auto &channel : sound.channels)
        for (double &s : channel)
            s *= peak / largest;
}

void put16(std::string &out, unsigned v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string &out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A canonical RIFF/WAVE file: the header, a 16-byte PCM fmt chunk and the data chunk. 8-bit
// samples are unsigned around 128, 16-bit ones signed little-endian.
std::string waveFile(const Sound &sound)
{
    const auto channels = static_cast<unsigned>(sound.channels.size());
    const unsigned blockAlign = channels * static_cast<unsigned>(sound.bits) / 8;
    std::string pcm;
    pcm.reserve(sound.frames() * blockAlign);
    for (std::size_t i = 0; i < sound.frames(); ++i) {
        for (const auto &channel : sound.channels) {
            if (sound.bits == 8) {
                const long v = std::clamp(std::lround(channel[i] * 128.0), -128L, 127L);
                pcm += static_cast<char>(static_cast<unsigned char>(128 + v));
            } else {
                const long v = std::clamp(std::lround(channel[i] * 32768.0), -32768L, 32767L);
                put16(pcm, static_cast<unsigned>(v) & 0xffff);
            }
        }
    }
    if (pcm.size() % 2 != 0)
        pcm += '\0'; // chunks are padded to an even length

    std::string out = "RIFF";
    put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + pcm.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(sound.rate));
    put32(out, static_cast<std::uint32_t>(sound.rate) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<unsigned>(sound.bits));
    out += "data";
    put32(out, static_cast<std::uint32_t>(sound.frames() * blockAlign));
    out += pcm;
    return out;
}

// 0: a card turning over. A soft wooden tick: a very short noise puff rings two small body
// resonances, and the card settles a moment later with a fainter tap.
Sound cardClick()
{
    Sound sound(11025, 8, 1, 544);
    Random random(0x636c69636bULL);
    auto tick = [&](double at, double level, double bright) {
        std::vector<double> puff(sound.frames(), 0.0);
        const auto start = static_cast<std::size_t>(at * sound.rate);
        for (std::size_t i = start; i < puff.size(); ++i) {
            const double t = sound.time(i - start);
            puff[i] = random.noise() * ramp(t, 0.0012) * std::exp(-t / 0.0018);
        }
        auto body = Biquad::bandPass(sound.rate, 820, 5);
        auto knock = Biquad::bandPass(sound.rate, 1900 * bright, 3.5);
        for (std::size_t i = 0; i < puff.size(); ++i)
            sound.channels[0][i] += level * (1.4 * body(puff[i]) + 0.8 * knock(puff[i]));
    };
    tick(0.0, 1.0, 1.0);
    tick(0.016, 0.35, 0.85);
    Biquad::lowPass(sound.rate, 3200, ButterworthQ).run(sound.channels[0]);
    finish(sound, 0.0008, 0.006, 0.17, 80);
    return sound;
}

// Marimba-like bars: a round fundamental with the bar's bright fourth partial dying quickly.
const std::vector<Partial> Marimba = {
    {1.0, 1.0, 0.42}, {4.0, 0.22, 0.05}, {9.9, 0.04, 0.015}, {2.0, 0.06, 0.2}};

// 1: a pair found. Four marimba notes climbing a C major chord, the last one landing with a
// soft sixth above it, then the ring fades away over the last half second.
Sound pairJingle()
{
    Sound sound(44100, 16, 2, 66207);
    struct Note {
        double at;
        int midi;
        double level, pan;
    };
    const Note notes[] = {
        {0.000, 72, 0.80, 0.35}, // C5
        {0.105, 76, 0.80, 0.45}, // E5
        {0.210, 79, 0.85, 0.55}, // G5
        {0.330, 84, 1.00, 0.62}, // C6
        {0.330, 88, 0.35, 0.40}, // E6, the chord's shimmer
    };
    for (const Note &n : notes) {
        auto voice = struckNote(sound.rate, midiToHz(n.midi), 1.5 - n.at, 0.004, Marimba);
        for (double &s : voice)
            s *= n.level;
        mixPanned(sound, voice, static_cast<std::size_t>(n.at * sound.rate), n.pan);
    }
    addRoom(sound, 0.22);
    finish(sound, 0.002, 0.5, 0.12);
    return sound;
}

// Celesta and glockenspiel in one: harmonic body plus the glockenspiel's sparkling inharmonic
// partials, which die fast so the highs twinkle rather than sting.
const std::vector<Partial> Celesta = {
    {1.0, 1.0, 0.7}, {2.0, 0.25, 0.25}, {3.0, 0.06, 0.1}, {2.76, 0.18, 0.12}, {5.4, 0.06, 0.04}};

// 2: the unicorn found. A rising F major seventh arpeggio over two octaves, a held chord, and
// a sprinkle of tiny high bells drifting across the stereo field: magic dust.
Sound unicornTune()
{
    Sound sound(44100, 16, 2, 110274);
    Random random(0x756e69636f726eULL);
    const int arpeggio[] = {77, 81, 84, 88, 89, 93, 96, 100}; // F5 A5 C6 E6 F6 A6 C7 E7
    double at = 0;
    for (std::size_t i = 0; i < std::size(arpeggio); ++i) {
        const double pan = 0.2 + 0.6 * static_cast<double>(i) / (std::size(arpeggio) - 1);
        const double level = 0.75 - 0.04 * static_cast<double>(i); // high notes sound louder
        auto voice = struckNote(sound.rate, midiToHz(arpeggio[i]), 2.5 - at, 0.003, Celesta);
        for (double &s : voice)
            s *= level;
        mixPanned(sound, voice, static_cast<std::size_t>(at * sound.rate), pan);
        at += 0.085;
    }
    // The chord that the arpeggio lands on, struck gently so it sings under the sparkle.
    const int chord[] = {77, 81, 84, 89};
    for (std::size_t i = 0; i < std::size(chord); ++i) {
        auto voice = struckNote(sound.rate, midiToHz(chord[i]), 2.5 - 0.78, 0.012, Celesta);
        for (double &s : voice)
            s *= 0.42;
        mixPanned(sound, voice, static_cast<std::size_t>(0.78 * sound.rate),
                  0.3 + 0.13 * static_cast<double>(i));
    }
    // Magic dust: quiet high pentatonic bells, so no pair of them can clash.
    const int dust[] = {96, 98, 101, 103, 105, 108};
    for (int k = 0; k < 14; ++k) {
        const double when = random.between(0.7, 2.0);
        const int note = dust[random.next() % std::size(dust)];
        auto voice = struckNote(sound.rate, midiToHz(note), 2.5 - when, 0.002,
                                {{1.0, 1.0, 0.25}, {2.76, 0.2, 0.05}});
        const double level = random.between(0.10, 0.22) * (1.0 - 0.3 * (when - 0.7));
        for (double &s : voice)
            s *= level;
        mixPanned(sound, voice, static_cast<std::size_t>(when * sound.rate), random.unit());
    }
    addRoom(sound, 0.32);
    finish(sound, 0.002, 0.45, 0.13);
    return sound;
}

// 3: a new high score. A small crowd clapping and cheering: every clapper has their own hand
// shape (a band of noise), pace and start; a breathy "aah" of voices swells under the claps.
// Noise without pitch, full but rounded: no band above 5 kHz, no single clap sticking out. Noise
// is dense, so it is scaled to a lower peak than the tunes to sound as loud as they do.
Sound applause()
{
    Sound sound(22050, 16, 1, 62486);
    Random random(0x6170706c61757365ULL);
    auto &out = sound.channels[0];
    const double length = sound.time(sound.frames());

    const int clappers = 14;
    for (int c = 0; c < clappers; ++c) {
        const double centre = random.between(700, 2100);
        const double q = random.between(1.0, 2.2);
        const double pace = random.between(3.6, 5.2); // claps a second
        const double loudness = random.between(0.5, 1.0);
        double t = random.between(0.0, 0.35);
        const double stop = random.between(1.7, 2.6);
        while (t < stop) {
            const auto start = static_cast<std::size_t>(t * sound.rate);
            const double decay = random.between(0.005, 0.011);
            const double level = loudness * random.between(0.6, 1.0);
            auto hands = Biquad::bandPass(sound.rate, centre * random.between(0.9, 1.1), q);
            const auto span = static_cast<std::size_t>(0.06 * sound.rate);
            for (std::size_t i = 0; i < span && start + i < out.size(); ++i) {
                const double s = sound.time(i);
                out[start + i] +=
                    level * hands(random.noise() * ramp(s, 0.0008) * std::exp(-s / decay));
            }
            t += (1.0 / pace) * random.between(0.85, 1.15);
        }
    }

    // The cheer: noise through two vowel formants, its loudness wandering slowly like voices.
    std::vector<double> voices(out.size(), 0.0);
    auto formant1 = Biquad::bandPass(sound.rate, 650, 3);
    auto formant2 = Biquad::bandPass(sound.rate, 1150, 3.5);
    auto formant3 = Biquad::bandPass(sound.rate, 2600, 4);
    double wander = 0, target = 0;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        if (i % 1100 == 0)
            target = random.between(0.55, 1.0);
        wander += (target - wander) * 0.0008;
        const double n = random.noise();
        const double t = sound.time(i);
        const double swell = ramp(t, 0.45) * (1.0 - ramp(t - 1.3, length - 1.3 - 0.05));
        voices[i] = wander * swell * (formant1(n) + 0.6 * formant2(n) + 0.15 * formant3(n));
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += 0.55 * voices[i];

    // Round the crowd off: ease the few clap peaks where many hands coincide, so the whole
    // crowd can be loud, then lose the hiss above 5 kHz (the easing makes some) and the rumble
    // below 150 Hz.
    double largest = 0;
    for (double s : out)
        largest = std::max(largest, std::abs(s));
    for (double &s : out)
        s = std::tanh(1.6 * s / largest);
    Biquad::lowPass(sound.rate, 5000, ButterworthQ).run(out);
    Biquad::lowPass(sound.rate, 5000, ButterworthQ).run(out);
    finish(sound, 0.03, 0.12, 0.22, 150);
    return sound;
}

// 4: a plucked string, the classic delayed-noise string: a sharp start and a warm decay. The two
// sides are tuned a hair apart, which makes the string shimmer slightly in stereo.
Sound pluck()
{
    Sound sound(22050, 16, 2, 24231);
    Random random(0x706c75636bULL);
    const std::size_t lengths[] = {113, 112}; // about G3 on either side
    std::vector<double> excitation(lengths[0]);
    double mean = 0;
    for (double &e : excitation) {
        e = random.noise();
        mean += e;
    }
    mean /= static_cast<double>(excitation.size());
    auto soften = Biquad::lowPass(sound.rate, 3000, ButterworthQ);
    for (double &e : excitation)
        e = soften(e - mean); // a felt-tipped pluck, and no DC for the loop to keep forever
    for (std::size_t c = 0; c < 2; ++c) {
        std::vector<double> line(excitation.begin(), excitation.begin() + lengths[c]);
        auto &out = sound.channels[c];
        std::size_t pos = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::size_t nextPos = (pos + 1) % line.size();
            const double s = line[pos];
            line[pos] = 0.996 * 0.5 * (s + line[nextPos]);
            out[i] = s;
            pos = nextPos;
        }
    }
    finish(sound, 0.0005, 0.25, 0.30);
    return sound;
}

// The catalogue's sounds, in its order, read as every tool reads the catalogue.
std::vector<cataloguefile::Sound> readCatalogue(const std::string &path)
{
    try {
        return cataloguefile::readCatalogue(path).sounds;
    } catch (const cataloguefile::Error &error) {
        std::fprintf(stderr, "soundgen: %s\n", error.what());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen <catalogue.txt> <outdir>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / "hangok";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.string().c_str(),
                     error.message().c_str());
        return 1;
    }
    const std::map<std::string, Sound (*)()> recipes = {{"click", cardClick},
                                                        {"jingle", pairJingle},
                                                        {"tune", unicornTune},
                                                        {"applause", applause},
                                                        {"pluck", pluck}};
    for (const cataloguefile::Sound &listed : readCatalogue(argv[1])) {
        const auto recipe = recipes.find(listed.recipe);
        if (recipe == recipes.end()) {
            std::fprintf(stderr, "soundgen: no recipe '%s' for sound %s\n", listed.recipe.c_str(),
                         listed.index.c_str());
            return 1;
        }
        const auto path = dir / (listed.index + ".wav");
        const std::string bytes = waveFile(recipe->second());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
