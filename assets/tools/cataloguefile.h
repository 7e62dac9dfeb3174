// The catalogue's text (catalogue.txt) and the alphabet decks' tables (decks/<language>.txt), read
// the one way every tool reads them. Plain C++, so the sound tool, which has no Qt, reads them
// with the same code as the picture tool.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace cataloguefile {

// A line that cannot be read: the message names the file and the line.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "list index width height key behind kind source [name [| pronunciation]]"
struct Picture {
    std::string list, index;
    int width = 0, height = 0;
    std::string key, behind, kind, source, name;
    // What the speech engine is given for a card's name where it reads the written one wrong:
    // a respelling, or its phonemes in [[...]]. Empty: the name as written.
    std::string say;
};

// How a deck is spoken: the engine's voice, what it is given for letters it would read wrong,
// and the words a teacher of the language puts between a letter and its animal ("F wie Fuchs");
// none makes a pause of it ("F ... Fox").
struct Speech {
    std::string voice;
    std::map<std::string, std::string> letters;
    std::string link;
};

// "hangok index wave recipe name"
struct Sound {
    std::string index, recipe, name;
};

// "cards folder width height pairs...": the card faces and backs drawn once more, at that size,
// for the boards of those numbers of pairs.
struct BoardCards {
    std::string folder;
    int width = 0, height = 0;
    std::vector<int> pairs;
};

struct Catalogue {
    std::vector<Picture> pictures;
    std::vector<BoardCards> boardCards;
    std::vector<Sound> sounds;
    // The letters the English card names begin with, in the alphabet's order.
    std::vector<std::string> alphabet;
    Speech speech;
};

// One card face of a deck: its picture and the name painted on it, whose first `initial` bytes
// (one letter of the alphabet, or two or three where the language writes a letter so: "Sz") are
// painted red.
struct Face {
    int index = 0;
    std::string source, name;
    std::size_t initial = 0;
    // What the speech engine is given for the name; empty: the name as written.
    std::string say;
};

// A language's deck: its alphabet, its 25 faces in order (the unicorn first) and the texts the
// skins paint, by key ("bonus": two lines split at '|', "total", "title").
struct Deck {
    std::string language;
    std::vector<std::string> alphabet;
    std::vector<Face> faces;
    std::map<std::string, std::string> captions;
    Speech speech;
};

Catalogue readCatalogue(const std::string &path);
// The language is the table's file name without ".txt".
Deck readDeck(const std::string &path);

// The English deck, as the catalogue's card faces name it.
Deck englishDeck(const Catalogue &catalogue);

// The longest letter of the alphabet the name begins with ("Szarvas": "Sz", "Sün": "S"), in
// bytes; 0 when it begins with none.
std::size_t initialLength(const std::string &name, const std::vector<std::string> &alphabet);

} // namespace cataloguefile
