// The catalogue: every picture and sound of the game, decoded once and shared by reference.
#pragma once

#include "assets/catalogueindex.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QStringList>

#include <deque>
#include <future>
#include <memory>
#include <vector>

class QPainter;

namespace assets {

// A complete WAVE file image, from its RIFF header on; the bytes stay valid until the program
// ends.
struct Sound {
    const char *data = nullptr;
    qsizetype size = 0;
};

// The key colour of a picture drawn transparently: the colour of its bottom-left pixel.
QRgb keyColour(const QImage &picture);

// Turns a region block (byte count, then the header and rectangles) into a region. An empty or
// malformed block gives an empty region, which leaves a window rectangular.
QRegion regionFromData(const QByteArray &block);

// One picture of the catalogue, in the rendition each screen needs: drawn at its own size for an
// unscaled screen and at twice its size for one that scales by 2; other scales get the larger
// rendition smoothly resized to their own pixels. A rendition is decoded the first time a screen
// of its scale asks for it, and kept. Sizes, positions and hit tests are in the picture's own
// (logical) pixels at every scale. A cheap handle: copies share everything.
class Picture {
public:
    Picture() = default;

    bool isNull() const { return !d; }
    // The size in logical pixels.
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }

    // The rendition for a screen of this device pixel ratio, with that ratio set on it, so it is
    // drawn one to one onto the screen's pixels.
    QPixmap pixmap(qreal ratio) const;
    // A skin's drawn pixels in the rendition for this ratio, in device pixels: where a screen
    // scaled by a fraction shows the window, cut from the very picture that is drawn there.
    QRegion deviceShape(qreal ratio) const;
    // Draws the picture with its top-left corner at `at`, in the rendition for the painter's
    // device.
    void draw(QPainter &painter, QPoint at) const;
    // Whether the picture is drawn at a logical point: false where its key colour was made
    // transparent. Every rendition agrees on this, pixel for logical pixel.
    bool opaqueAt(QPoint at, qreal ratio) const;

    friend bool operator==(const Picture &a, const Picture &b) { return a.d == b.d; }

private:
    friend class Catalogue;
    struct Data;
    explicit Picture(Data *data) : d(data) {}
    Data *d = nullptr;
};

// The program makes one and hands it to every window and control that draws or plays from it;
// the pictures and sounds it hands out stay valid as long as it lives.
class Catalogue {
public:
    // Knows every picture once made, and decodes none; needs a QGuiApplication. The card faces
    // and the texts the skins paint are the language's ("de"): its alphabet deck and captions,
    // or the English ones for "en" and for a language that has no deck.
    explicit Catalogue(const QString &language = QStringLiteral("en"));
    ~Catalogue();
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;

    const QList<Picture> &kepek() const { return m_kepek; }
    const QList<Picture> &hatlapok() const { return m_hatlapok; }
    // The card faces and backs as the board of that many pairs draws them: drawn for its card
    // size where it has one (assets::BoardCardSizes), else the lists above. Numbered as they are.
    const QList<Picture> &kepek(int pairs) const;
    const QList<Picture> &hatlapok(int pairs) const;
    const QList<Picture> &gombok() const { return m_gombok; }
    const QList<Picture> &szamjegyek() const { return m_szamjegyek; }
    // The sounds, each unpacked the first time it is asked for and kept: a sound never played
    // costs no memory. hangok() unpacks them all.
    Sound sound(int index) const;
    const QList<Sound> &hangok() const;

    // The language of the faces and the skins' texts handed out: the one asked for if it has a
    // deck, else "en".
    QString language() const;
    // The name painted on a card face ("Szarvas") and its initial, the part painted red ("Sz":
    // a letter its alphabet writes with two); empty for an index off the deck.
    QString faceName(int index) const;
    QString faceInitial(int index) const;
    // The languages that have a deck, English first.
    static QStringList deckLanguages();
    // The letters of the language's alphabet, in order, as it writes them at the start of a
    // word ("Cs", "Ñ"); the English alphabet for a language without a deck.
    static QStringList alphabet(const QString &language);

    // The skin picture of a window ("form1" .. "form9") and its shape.
    Picture skin(const QString &form) const;
    QRegion region(const QString &form) const;
    // Decodes, ahead of need, the rendition of every picture of the lists for a screen of this
    // ratio, so a card turned for the first time draws at once. The skins are left to their
    // windows: a dialog's decodes in well under a millisecond when it is first shown, and
    // decoding all of them ahead would cost memory that most games never use.
    void prepare(qreal ratio) const;
    // Starts decoding, on a thread of their own, the renditions a screen of this ratio draws
    // these pictures from, in order, so that the first paint that needs them waits for less, or
    // for none. The thread ends before the catalogue does.
    void decodeAhead(const QList<Picture> &pictures, qreal ratio) const;

    // The embedded bitmaps as they are, for pixel checks: at their own size (scale 1) or at twice
    // it (scale 2).
    // A language's faces are the list "kepek/<language>", its captioned skins are asked for
    // with the language; a skin without texts of its own is the English one.
    static QImage image(const QString &list, int index, int scale = 1);
    static QImage skinImage(const QString &form, int scale = 1,
                            const QString &language = QStringLiteral("en"));

private:
    Picture picture(const QString &stem, bool transparent, bool skin = false, QSize size = {});
    QList<Picture> pictures(const QString &list, int count, bool transparent, QSize size = {});
    // The board's cards: its folder's faces and backs, made when first asked for.
    struct BoardPictures {
        int pairs;
        QList<Picture> kepek, hatlapok;
    };
    const BoardPictures *boardPictures(int pairs) const;

    // The deck's place in the catalogue index's table of decks.
    const Deck *m_deck = nullptr;
    std::vector<std::unique_ptr<Picture::Data>> m_data;
    QList<Picture> m_kepek, m_hatlapok, m_gombok, m_szamjegyek, m_skins;
    QStringList m_skinNames;
    // Every sound, once hangok() has been asked for.
    mutable QList<Sound> m_hangok;
    // A deque: the lists handed out stay where they are as boards are added.
    mutable std::deque<BoardPictures> m_boards;
    // Last, so that decoding ahead has ended before anything it decodes for is gone.
    mutable std::vector<std::future<void>> m_ahead;
};

} // namespace assets
