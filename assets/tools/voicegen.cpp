// Renders the voice at build time: every deck's card names, and for each pair its letter and then
// its name, spoken by espeak-ng in the deck's language and compressed as Opus.
//
//   voicegen clips <catalogue.txt> <decks> <outdir> <espeak-ng> <opusenc>
//       writes <outdir>/voice/<language>/n<index>.opus (a card's name) and p<index>.opus (its
//       pair: the letter, then the name; the unicorn's pair says its name alone), and
//       <outdir>/voice.qrc, which embeds them
//   voicegen phonemes <catalogue.txt> <decks> <file> <espeak-ng>
//       writes the list of every deck's names and letters with what the engine says for them,
//       for a speaker of the language to check
//
// The engine's WAVE output is the same on every run, and so is the encoder's with a fixed stream
// serial: two builds write the same bytes. Nothing a deck says reaches a shell; the engine and
// the encoder are started with their arguments as they are, and read the text from a file.

#include "assets/tools/cataloguefile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The engine's own rate; Opus keeps speech's band at it.
constexpr int Rate = 22050;
// Slower than the engine's 175 words a minute: the listeners are learning the words.
constexpr const char *WordsPerMinute = "130";
// Loudness of a clip, RMS over its whole length against full scale: that of the sound effects
// (about 0.022 to 0.038), so the voice neither drowns them nor is drowned.
constexpr double TargetRms = 0.03;
constexpr double PeakLimit = 0.7;
// Silence before the first sound: the card's click, started in the same moment, is heard first.
constexpr double LeadSeconds = 0.01;
// Fades at both ends of every spoken piece, so no clip starts or stops on a step.
constexpr double FadeSeconds = 0.008;
// Between a letter and its name: a teacher's pause, or a breath before the linking word.
constexpr double PauseSeconds = 0.35;
constexpr double LinkPauseSeconds = 0.12;
// The engine's silence around a word is cut to this much.
constexpr double MarginSeconds = 0.01;
constexpr const char *Bitrate = "24";

[[noreturn]] void die(const std::string &message)
{
    std::fprintf(stderr, "voicegen: %s\n", message.c_str());
    std::exit(1);
}

// Runs a program with exactly these arguments and no shell between; its standard output goes to
// the file output when one is named.
void run(const std::vector<std::string> &args, const fs::path &output = {})
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
#ifdef _WIN32
    int saved = -1;
    if (!output.empty()) {
        std::fflush(stdout);
        const int fd = _wopen(output.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                              _S_IREAD | _S_IWRITE);
        if (fd < 0)
            die("cannot write " + output.string());
        saved = _dup(1);
        _dup2(fd, 1);
        _close(fd);
    }
    const intptr_t status = _spawnvp(_P_WAIT, argv[0], argv.data());
    if (saved >= 0) {
        _dup2(saved, 1);
        _close(saved);
    }
    if (status != 0)
        die(args[0] + " failed (" + std::to_string(status) + ")");
#else
    const pid_t pid = fork();
    if (pid < 0)
        die("cannot start " + args[0]);
    if (pid == 0) {
        if (!output.empty()) {
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || dup2(fd, 1) < 0)
                _exit(127);
            close(fd);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die(args[0] + " failed");
#endif
}

std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        die("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    if (!file)
        die("cannot write " + path.string());
}

// Writes a file only when its bytes change, so the build goes no further than it must.
void updateFile(const fs::path &path, const std::string &bytes)
{
    std::error_code error;
    if (fs::exists(path, error)) {
        std::ifstream file(path, std::ios::binary);
        const std::string old{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
        if (old == bytes)
            return;
    }
    writeFile(path, bytes);
}

using Samples = std::vector<double>;

std::uint32_t le32(const std::string &b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// The engine's WAVE file: mono 16-bit at its own rate.
Samples readWave(const fs::path &path)
{
    const std::string b = readFile(path);
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = le32(b, at + 4);
        if (b.compare(at, 4, "data") == 0) {
            const std::size_t end = std::min(b.size(), at + 8 + std::size_t(size));
            Samples s;
            for (std::size_t i = at + 8; i + 1 < end; i += 2)
                s.push_back(double(std::int16_t(std::uint16_t(std::uint8_t(b[i])) |
                                                std::uint16_t(std::uint8_t(b[i + 1])) << 8)) /
                            32768.0);
            return s;
        }
        at += 8 + size + (size & 1);
    }
    die(path.string() + " holds no samples");
}

std::string waveFile(const Samples &samples)
{
    std::string out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(char((v >> (8 * i)) & 0xff));
    };
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    out += "RIFF";
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(Rate, 4);
    put(Rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(dataBytes, 4);
    for (double s : samples)
        put(std::uint16_t(std::int16_t(std::lround(std::clamp(s, -1.0, 32767.0 / 32768.0) * 32768.0))),
            2);
    return out;
}

std::size_t seconds(double s)
{
    return std::size_t(std::lround(s * Rate));
}

// The spoken part of the engine's output: its silence cut to a short margin, faded in and out.
Samples spoken(Samples s)
{
    const auto loud = [](double v) { return std::abs(v) > 0.01; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end())
        die("the engine said nothing");
    const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    const std::size_t margin = seconds(MarginSeconds);
    const std::size_t from = std::size_t(std::max<std::ptrdiff_t>(0, first - s.begin() - std::ptrdiff_t(margin)));
    const std::size_t to = std::min(s.size(), std::size_t(last - s.begin()) + margin);
    Samples out(s.begin() + std::ptrdiff_t(from), s.begin() + std::ptrdiff_t(to));
    const std::size_t fade = std::min(seconds(FadeSeconds), out.size() / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fade));
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    return out;
}

// Scaled to the effects' loudness, its peaks kept well below clipping.
Samples levelled(Samples s)
{
    double sum = 0, peak = 0;
    for (double v : s) {
        sum += v * v;
        peak = std::max(peak, std::abs(v));
    }
    const double rms = std::sqrt(sum / double(s.size()));
    const double gain = std::min(TargetRms / rms, PeakLimit / peak);
    for (double &v : s)
        v *= gain;
    return s;
}

struct Engine {
    std::string espeak;
    std::string voice;
    fs::path work;

    // The text goes to the engine in a file, never through a command line it could reach.
    fs::path textFile(const std::string &text) const
    {
        const fs::path path = work / "say.txt";
        writeFile(path, text + "\n");
        return path;
    }

    Samples say(const std::string &text) const
    {
        const fs::path wav = work / "say.wav";
        run({espeak, "-v", voice, "-s", WordsPerMinute, "-w", wav.string(), "-f",
             textFile(text).string()});
        return spoken(readWave(wav));
    }

    // What the engine makes of the text: its phoneme names, or the IPA.
    std::string phonemes(const std::string &text, bool ipa) const
    {
        const fs::path out = work / "phonemes.txt";
        run({espeak, "-q", ipa ? "--ipa" : "-x", "-v", voice, "--phonout=" + out.string(), "-f",
             textFile(text).string()});
        std::string p = readFile(out);
        std::replace(p.begin(), p.end(), '\n', ' ');
        while (!p.empty() && (p.back() == ' ' || p.front() == ' '))
            p.erase(p.back() == ' ' ? p.size() - 1 : 0, 1);
        return p;
    }

    // The engine's version as it names it ("1.51"): what it says for a word may change with it.
    std::string version() const
    {
        const fs::path out = work / "version.txt";
        run({espeak, "--version"}, out);
        const std::string text = readFile(out);
        const std::string mark = "text-to-speech:";
        const std::size_t at = text.find(mark);
        if (at == std::string::npos)
            die("cannot tell the version of " + espeak);
        std::istringstream rest(text.substr(at + mark.size()));
        std::string v;
        rest >> v;
        if (v.empty())
            die("cannot tell the version of " + espeak);
        return v;
    }
};

std::vector<cataloguefile::Deck> readDecks(const std::string &cataloguePath,
                                           const std::string &decksDir)
{
    try {
        std::vector<cataloguefile::Deck> decks{
            cataloguefile::englishDeck(cataloguefile::readCatalogue(cataloguePath))};
        std::vector<fs::path> tables;
        for (const auto &entry : fs::directory_iterator(decksDir))
            if (entry.path().extension() == ".txt")
                tables.push_back(entry.path());
        std::sort(tables.begin(), tables.end());
        for (const fs::path &table : tables)
            decks.push_back(cataloguefile::readDeck(table.string()));
        return decks;
    } catch (const cataloguefile::Error &error) {
        die(error.what());
    } catch (const fs::filesystem_error &error) {
        die(error.what());
    }
}

std::string voiceOf(const cataloguefile::Deck &deck)
{
    return deck.speech.voice.empty() ? deck.language : deck.speech.voice;
}

std::string nameText(const cataloguefile::Face &face)
{
    return face.say.empty() ? face.name : face.say;
}

std::string letterOf(const cataloguefile::Face &face)
{
    return face.name.substr(0, face.initial);
}

std::string letterText(const cataloguefile::Deck &deck, const cataloguefile::Face &face)
{
    const auto said = deck.speech.letters.find(letterOf(face));
    return said != deck.speech.letters.end() ? said->second : letterOf(face);
}

std::string linkedText(const cataloguefile::Deck &deck, const cataloguefile::Face &face)
{
    return deck.speech.link.empty() ? nameText(face) : deck.speech.link + " " + nameText(face);
}

std::string twoDigits(int i)
{
    return std::string(1, char('0' + i / 10)) + char('0' + i % 10);
}

int clips(int argc, char **argv)
{
    if (argc != 7)
        die("usage: voicegen clips <catalogue.txt> <decks> <outdir> <espeak-ng> <opusenc>");
    const fs::path out = argv[4];
    const std::string opusenc = argv[6];
    std::string qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    int serial = 1;
    for (const cataloguefile::Deck &deck : readDecks(argv[2], argv[3])) {
        const fs::path dir = out / "voice" / deck.language;
        fs::create_directories(dir);
        const Engine engine{argv[5], voiceOf(deck), dir};
        for (const cataloguefile::Face &face : deck.faces) {
            const Samples lead(seconds(LeadSeconds), 0.0);
            Samples name = lead;
            const Samples said = engine.say(nameText(face));
            name.insert(name.end(), said.begin(), said.end());
            Samples pair = name;
            if (face.index != 0) {
                pair = lead;
                const Samples letter = engine.say(letterText(deck, face));
                const Samples linked = engine.say(linkedText(deck, face));
                pair.insert(pair.end(), letter.begin(), letter.end());
                pair.resize(pair.size() +
                            seconds(deck.speech.link.empty() ? PauseSeconds : LinkPauseSeconds));
                pair.insert(pair.end(), linked.begin(), linked.end());
            }
            for (const auto &[kind, samples] : {std::pair{'n', &name}, std::pair{'p', &pair}}) {
                const std::string file = std::string(1, kind) + twoDigits(face.index) + ".opus";
                const fs::path wav = dir / "clip.wav";
                writeFile(wav, waveFile(levelled(*samples)));
                const fs::path encoded = dir / "clip.opus";
                run({opusenc, "--quiet", "--serial", std::to_string(serial++), "--bitrate", Bitrate,
                     "--comp", "10", "--padding", "0", "--discard-comments", wav.string(),
                     encoded.string()});
                updateFile(dir / file, readFile(encoded));
                qrc += "  <file alias=\"voice/" + deck.language + "/" + file + "\">voice/" +
                       deck.language + "/" + file + "</file>\n";
            }
        }
        for (const char *scratch : {"clip.wav", "clip.opus", "say.wav", "say.txt"})
            fs::remove(dir / scratch);
    }
    qrc += "</qresource>\n</RCC>\n";
    // Written every time: the resource compiler reads the clips it names, which may have changed.
    writeFile(out / "voice.qrc", qrc);
    return 0;
}

int phonemes(int argc, char **argv)
{
    if (argc != 6)
        die("usage: voicegen phonemes <catalogue.txt> <decks> <file> <espeak-ng>");
    const fs::path file = argv[4];
    const fs::path work = fs::temp_directory_path() / ("voicegen-" + std::to_string(
#ifdef _WIN32
                                                                         _getpid()
#else
                                                                         getpid()
#endif
                                                                             ));
    fs::create_directories(work);
    std::ostringstream list;
    list << "# What the game's voice says, deck by deck: each card's name and each pair's letter,\n"
            "# as written, as given to the speech engine (espeak-ng) where that differs (a\n"
            "# respelling, or phonemes in [[...]]), and what the engine says for it: its phoneme\n"
            "# names (espeak-ng -x) and the same in IPA. A speaker of the language can check them\n"
            "# here; a name the engine reads wrong is mended in its deck line (after ' | ').\n"
            "# Written by the build target voice_phonemes; the test voice_phonemes_current says\n"
            "# when it no longer matches the decks; another version of the engine may say a\n"
            "# word otherwise, so it compares only with the version named here.\n"
         << "# Made with espeak-ng " << Engine{argv[5], {}, work}.version() << "\n";
    for (const cataloguefile::Deck &deck : readDecks(argv[2], argv[3])) {
        const Engine engine{argv[5], voiceOf(deck), work};
        list << "\n[" << deck.language << "] voice " << engine.voice;
        if (!deck.speech.link.empty())
            list << ", a pair said as: letter, \"" << deck.speech.link << "\", name";
        list << "\n";
        for (const cataloguefile::Face &face : deck.faces) {
            auto row = [&](const std::string &what, const std::string &written,
                           const std::string &given) {
                list << twoDigits(face.index) << " " << what << " " << written;
                if (given != written)
                    list << "  (said as " << given << ")";
                list << "\n     " << engine.phonemes(given, false) << "   /"
                     << engine.phonemes(given, true) << "/\n";
            };
            row("name  ", face.name, nameText(face));
            if (face.index != 0)
                row("letter", letterOf(face), letterText(deck, face));
        }
    }
    fs::remove_all(work);
    updateFile(file, list.str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "clips")
        return clips(argc, argv);
    if (mode == "phonemes")
        return phonemes(argc, argv);
    die("usage: voicegen clips|phonemes ...");
}
