/*
 * Reads line-based text into a Catalogue or a Deck, with faults thrown as Error. readLines cuts
 * the text into numbered Lines, and readCatalogue and readDeck then choose a branch by the first
 * field of each, sharing readSpeech, number and nameAndSay. The catalogue keeps a running count
 * per numbered list, while a deck uses the faces read so far as its count. englishDeck builds a
 * deck from a catalogue already read, with no file of its own. Both ways of making a deck measure
 * the first letter of a name with initialLength.
 */
#include "assets/tools/cataloguefile.h"

#include <fstream>
#include <tuple>
#include <set>
#include <sstream>

namespace cataloguefile {

namespace {

struct Line {
    int number = 0;
    std::vector<std::string> fields;
    // The fields from the n-th on, as the line writes them (names may hold spaces).
    std::string from(std::size_t n) const
    {
        // Fields are joined by one space whatever stood between them in the file, so tabs and
        // double spaces are not kept. When n is at or past the end the result is empty, which is
        // how a missing picture name comes out.
        std::string rest;
        for (std::size_t i = n; i < fields.size(); ++i)
            rest += (i == n ? "" : " ") + fields[i];
        return rest;
    }
};

// Every line that is neither blank nor a comment, split at runs of spaces.
std::vector<Line> readLines(const std::string &path)
{
    std::ifstream file(path);
    if (!file)
        throw Error("cannot read " + path);
    std::vector<Line> lines;
    std::string text;
    // The count includes blank and comment lines, so the number in an error matches the line in an
    // editor.
    for (int number = 1; std::getline(file, text); ++number) {
        // getline leaves the carriage return of a Windows line ending in the text; it is dropped
        // here.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::istringstream in(text);
        Line line{number, {}};
        for (std::string field; in >> field;)
            line.fields.push_back(field);
        // Testing for fields first makes fields[0][0] valid, and lets the readers use f[0]
        // unchecked. Only a # that starts the first field marks a comment; further along it is
        // data.
        if (!line.fields.empty() && line.fields[0][0] != '#')
            lines.push_back(std::move(line));
    }
    return lines;
}

// "Känguru | [[k'ENgu:Ru:]]": the painted name, and what the speech engine says for it.
std::pair<std::string, std::string> nameAndSay(const std::string &text)
{
    // The bar counts only with a space on each side. "Emu | i:mu" gives "Emu" and "i:mu"; without
    // a bar the second part is empty.
    const std::size_t bar = text.find(" | ");
    if (bar == std::string::npos)
        return {text, ""};
    return {text.substr(0, bar), text.substr(bar + 3)};
}

[[noreturn]] void fail(const std::string &path, const Line &line, const std::string &message)
{
    throw Error(path + ":" + std::to_string(line.number) + ": " + message);
}

int number(const std::string &path, const Line &line, const std::string &text)
{
    // stoi stops at the first character it can't use, so "12x" gives 12 with used at 2 of 3 and is
    // refused. If stoi throws, on letters or on a value too big for int, value stays -1 and is
    // refused too, as are negative numbers.
    std::size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception &) {
    }
    if (used != text.size() || value < 0)
        fail(path, line, "'" + text + "' is no number");
    return value;
}

bool isCodeName(const std::string &name)
{
    if (name.empty() || name[0] < 'A' || name[0] > 'Z')
        return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for bytes beyond ASCII.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The lists whose items the code counts and reaches by number.
const std::set<std::string> NumberedLists = {"kepek", "hatlapok", "gombok", "szamjegyek", "hangok"};

// Items of a numbered list come in turn from 0; the code knows them by their names.
void checkNumbered(const std::string &path, const Line &line, std::map<std::string, int> &counts,
                   const std::string &list, const std::string &index, const std::string &name)
{
    if (!NumberedLists.count(list))
        return;
    // counts[list] starts at 0 on first use, so the first item must be 0 and the next 1. After 0
    // and 1, both a second 1 and a 3 fail.
    if (number(path, line, index) != counts[list])
        fail(path, line,
             list + " " + index +
                 " out of turn; the items of a list are numbered from 0 without gaps");
    ++counts[list];
    // Outside kepek an empty name is accepted; a kepek item must have one, as the next check
    // shows.
    if (!name.empty() && list != "kepek" && !isCodeName(name))
        fail(path, line,
             "'" + name + "' is no name for the code (a capital, then letters and digits)");
    if (list == "kepek" && !isCodeName(name))
        fail(path, line, "a card face needs a name for the code: '" + name + "'");
}

// "say voice NAME", "say letter LETTER TEXT" or "say link WORDS"; false for any other line.
bool readSpeech(const std::string &path, const Line &line, Speech &speech)
{
    const std::vector<std::string> &f = line.fields;
    // False means the line is not about speech and the caller goes on to its next branch. A
    // malformed say line throws instead. Callers use this as a condition with an empty body, since
    // the values are already stored here.
    if (f[0] != "say")
        return false;
    if (f.size() == 3 && f[1] == "voice")
        speech.voice = f[2];
    else if (f.size() >= 4 && f[1] == "letter")
        speech.letters[f[2]] = line.from(3);
    else if (f.size() >= 3 && f[1] == "link")
        speech.link = line.from(2);
    else
        fail(path, line,
             "a speech line is 'say voice NAME', 'say letter LETTER TEXT' or 'say link WORDS'");
    return true;
}

} // namespace

Catalogue readCatalogue(const std::string &path)
{
    Catalogue catalogue;
    std::map<std::string, int> counts;
    for (const Line &line : readLines(path)) {
        const std::vector<std::string> &f = line.fields;
        if (f[0] == "alphabet") {
            catalogue.alphabet.assign(f.begin() + 1, f.end());
        } else if (f[0] == "cards") {
            // Five fields means at least one pairs number.
            if (f.size() < 5)
                fail(path, line, "board cards are 'cards folder width height pairs...'");
            BoardCards cards{f[1], number(path, line, f[2]), number(path, line, f[3]), {}};
            for (std::size_t i = 4; i < f.size(); ++i)
                cards.pairs.push_back(number(path, line, f[i]));
            catalogue.boardCards.push_back(std::move(cards));
        } else if (readSpeech(path, line, catalogue.speech)) {
        } else if (f[0] == "hangok") {
            if (f.size() != 5 || f[2] != "wave")
                fail(path, line, "a sound is 'hangok index wave recipe name'");
            checkNumbered(path, line, counts, f[0], f[1], f[4]);
            catalogue.sounds.push_back({f[1], f[3], f[4]});
        } else {
            // Any first word not matched above is taken as the name of a picture list, so a new
            // kind of line must be tested before this branch. The ninth field, the name, may be
            // absent.
            if (f.size() < 8)
                fail(path, line,
                     "a picture is 'list index width height key behind kind source "
                     "[name]'");
            Picture p{f[0],
                      f[1],
                      number(path, line, f[2]),
                      number(path, line, f[3]),
                      f[4],
                      f[5],
                      f[6],
                      f[7],
                      line.from(8),
                      {}};
            // The pronunciation must be split off before checkNumbered, because a name still
            // holding " | " would fail isCodeName.
            if (p.list == "kepek")
                std::tie(p.name, p.say) = nameAndSay(p.name);
            checkNumbered(path, line, counts, p.list, p.index, p.name);
            catalogue.pictures.push_back(std::move(p));
        }
    }
    return catalogue;
}

Deck readDeck(const std::string &path)
{
    Deck deck;
    // The language is the file name without folder and ".txt": "decks/hu.txt" gives "hu". Both
    // slash kinds are recognised.
    const std::size_t slash = path.find_last_of("/\\");
    deck.language = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (deck.language.size() > 4 && deck.language.substr(deck.language.size() - 4) == ".txt")
        deck.language.resize(deck.language.size() - 4);
    for (const Line &line : readLines(path)) {
        const std::vector<std::string> &f = line.fields;
        if (f[0] == "alphabet") {
            deck.alphabet.assign(f.begin() + 1, f.end());
        } else if (readSpeech(path, line, deck.speech)) {
        } else if (f[0] == "caption" && f.size() >= 3) {
            deck.captions[f[1]] = line.from(2);
        } else if (f[0] == "kepek" && f.size() >= 4) {
            const int index = number(path, line, f[1]);
            // Faces are appended one by one, so the size of the list is the next index due, and
            // each index equals its position in faces.
            if (index != int(deck.faces.size()))
                fail(path, line, "face " + f[1] + " out of turn; faces are numbered from 0");
            const auto [name, say] = nameAndSay(line.from(3));
            // This uses the alphabet read so far, so the alphabet line has to precede the faces;
            // with an empty alphabet the length is 0 and the line is refused.
            const std::size_t initial = initialLength(name, deck.alphabet);
            if (initial == 0)
                fail(path, line,
                     "'" + name +
                         "' begins with no letter of the alphabet line "
                         "above it");
            deck.faces.push_back({index, f[2], name, initial, say});
        } else {
            fail(path, line,
                 "a deck line is 'alphabet letters...', 'caption key text', "
                 "'kepek index picture name [| pronunciation]' or 'say ...'");
        }
    }
    return deck;
}

Deck englishDeck(const Catalogue &catalogue)
{
    Deck deck{"en", catalogue.alphabet, {}, {}, catalogue.speech};
    // Positions serve as indexes here; they agree with the file's own numbers because
    // checkNumbered let kepek items through only in turn from 0.
    for (const Picture &p : catalogue.pictures)
        if (p.list == "kepek")
            deck.faces.push_back({int(deck.faces.size()), p.source, p.name,
                                  initialLength(p.name, catalogue.alphabet), p.say});
    return deck;
}

std::size_t initialLength(const std::string &name, const std::vector<std::string> &alphabet)
{
    // The longest match wins, whatever the order of the alphabet: with "C" and "Cs", "Csiga" gives
    // 2. The length is in bytes, not characters, and case matters. 0 means that no letter fits.
    std::size_t longest = 0;
    for (const std::string &letter : alphabet)
        if (letter.size() > longest && name.compare(0, letter.size(), letter) == 0)
            longest = letter.size();
    return longest;
}

} // namespace cataloguefile
