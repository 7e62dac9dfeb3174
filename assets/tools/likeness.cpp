#include "likeness.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace likeness {
namespace {

// Hues in sixteen sectors, each at four shades, then five greys from black to white. A colour
// between two bins is shared out between them, so a hue on a sector's edge is not split from
// its neighbour.
constexpr int Hues = 16, Shades = 4, Greys = 5;
// Hue sector h at shade j sits at h * 4 + j, and the greys follow from 64, 69 bins in all.
constexpr int Bins = Hues * Shades + Greys;

void share(std::vector<double> &bins, int first, int count, double position, double weight,
           int stride = 1, bool wrap = false)
{
    // Position 2.25 gives bin 2 three quarters of the weight and bin 3 one quarter. Hues wrap, so
    // 15.5 is split between sectors 15 and 0; shades and greys clamp at their ends, so no weight
    // is lost.
    const int low = int(std::floor(position));
    const double high = position - low;
    auto add = [&](int i, double w) {
        if (wrap)
            i = (i % count + count) % count;
        i = std::clamp(i, 0, count - 1);
        bins[std::size_t(first + i * stride)] += weight * w;
    };
    add(low, 1 - high);
    add(low + 1, high);
}

void addColour(std::vector<double> &bins, QRgb rgb)
{
    const QColor c = QColor::fromRgb(rgb);
    float h = 0, s = 0, v = 0;
    c.getHsvF(&h, &s, &v);
    // Pale or dark pixels carry little hue: their weight goes to the greys.
    const double chroma =
        std::clamp((s - 0.12) / 0.2, 0.0, 1.0) * std::clamp((v - 0.15) / 0.15, 0.0, 1.0);
    if (chroma > 0 && h >= 0) {
        // The chroma is split between shades first, then each shade's part between hues, with the
        // stride stepping from sector to sector.
        std::vector<double> shade(Shades, 0.0);
        share(shade, 0, Shades, v * (Shades - 1), chroma);
        for (int j = 0; j < Shades; ++j)
            if (shade[std::size_t(j)] > 0)
                share(bins, j, Hues, h * Hues, shade[std::size_t(j)], Shades, true);
    }
    // Greys take what the hues did not, so each pixel adds 1 in all, as signatureOf's division
    // expects.
    share(bins, Hues * Shades, Greys, v * (Greys - 1), 1 - chroma);
}

bool isOutline(QRgb px)
{
    // Squared distance avoids a root; a difference of 29 in one channel counts as outline, 30 does
    // not.
    const int dr = qRed(px) - 0x3d, dg = qGreen(px) - 0x2b, db = qBlue(px) - 0x1f;
    return dr * dr + dg * dg + db * db < 30 * 30;
}

} // namespace

Signature signatureOf(const QImage &animal)
{
    const QImage straight = animal.convertToFormat(QImage::Format_ARGB32);
    Signature sig;
    sig.width = straight.width();
    sig.colours.assign(Bins, 0.0);
    double total = 0;
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb px = straight.pixel(x, y);
            const bool covered = qAlpha(px) >= 128;
            // Pushed for every pixel, covered or not, so an entry's index gives its position.
            sig.outline.push_back(covered);
            if (covered && !isOutline(px)) {
                addColour(sig.colours, px);
                total += 1;
            }
        }
    // With no coloured pixel the bins stay zero, and colourOverlap gives 0.
    if (total > 0)
        for (double &bin : sig.colours)
            bin /= total;
    return sig;
}

double outlineOverlap(const Signature &a, const Signature &b)
{
    int both = 0, either = 0;
    for (std::size_t i = 0; i < std::min(a.outline.size(), b.outline.size()); ++i) {
        both += a.outline[i] && b.outline[i];
        either += a.outline[i] || b.outline[i];
    }
    // With 60 pixels in both and 80 in either this gives 0.75; two empty outlines give 0.
    return either ? double(both) / either : 0.0;
}

double alikeBy(Cue cue, const Signature &a, const Signature &b)
{
    switch (cue) {
    case Cue::Outline:
        return outlineOverlap(a, b);
    case Cue::Colour:
        return colourOverlap(a, b);
    case Cue::Both:
        break;
    }
    return likeness(a, b);
}

const Pinned PinnedPairs[] = {
    {"animals/05_elephant.svg", "animals/13_mouse.svg", Cue::Both},
    {"animals/04_deer.svg", "animals/11_kangaroo.svg", Cue::Both},
    {"animals/18_rabbit.svg", "animals/11_kangaroo.svg", Cue::Both},
    {"animals/21_vulture.svg", "animals/15_owl.svg", Cue::Both},
    {"animals/08_hippo.svg", "animals/10_jellyfish.svg", Cue::Both},
    {"animals/06_fox.svg", "animals/12_lizard.svg", Cue::Both},
    {"animals/09_iguana.svg", "animals/12_lizard.svg", Cue::Both},
    {"animals/14_narwhal.svg", "animals/00_unicorn.svg", Cue::Both},
    // The same yellow with brown spots, a tall shape and a long one (the French deck).
    {"animals/giraffe.svg", "animals/jaguar.svg", Cue::Colour},
    // The same round head over tentacles, teal and pink (the German deck).
    {"animals/10_jellyfish.svg", "animals/octopus.svg", Cue::Outline},
};
const std::size_t PinnedCount = std::size(PinnedPairs);

double colourOverlap(const Signature &a, const Signature &b)
{
    // Shares of 0.7 and 0.3 against 0.4 and 0.6 have 0.4 + 0.3 = 0.7 in common.
    double shared = 0;
    for (std::size_t i = 0; i < std::min(a.colours.size(), b.colours.size()); ++i)
        shared += std::min(a.colours[i], b.colours[i]);
    return shared;
}

} // namespace likeness
