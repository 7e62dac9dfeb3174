// How alike two card animals look at card size: how much their outlines overlap, and how much
// of their colour they share. The look-alike sheet ranks the faces by these, and the build's
// check refuses a pair that shares both.
#pragma once

#include <QImage>

#include <cstddef>
#include <vector>

namespace likeness {

// An animal drawn alone, on transparency: where it covers, and how its colour is spread over
// hues, shades and greys (the outline colour left out, since every animal has it).
struct Signature {
    int width = 0;
    std::vector<bool> outline;
    std::vector<double> colours;
};

Signature signatureOf(const QImage &animal);

// The pixels both cover, of those either covers: 1 for one outline, 0 for outlines apart.
double outlineOverlap(const Signature &a, const Signature &b);

// The share of colour both have (the overlap of their colour histograms): 1 for the same
// colours in the same amounts, 0 for no colour in common.
double colourOverlap(const Signature &a, const Signature &b);

// Both at once: high only when the outlines and the colours are alike.
inline double likeness(const Signature &a, const Signature &b)
{
    return outlineOverlap(a, b) * colourOverlap(a, b);
}

// Above this two faces share too much. The English faces as drawn reach 0.47 of both at once at
// most (the rabbit and the zebra, both white, ears up, front on), the other languages' decks 0.49
// (the goose and the cow); the tan front-facing kangaroo that the rabbit and the deer were once
// taken for reached 0.56.
constexpr double Limit = 0.50;

// What a child takes two faces for each other by: their outlines and colours together, their
// outlines alone (a round head over tentacles, whatever the colour) or their colours alone (a
// yellow coat with brown spots, whatever the shape).
enum class Cue { Both, Outline, Colour };

// How alike two faces are by one cue.
double alikeBy(Cue cue, const Signature &a, const Signature &b);

// Faces a child was seen to take for each other (or two of one kind of animal), by their
// pictures: the sheet shows them first wherever a deck has both, and the build holds each below
// the limit by the cue it was taken by, not only by both at once.
struct Pinned {
    const char *first, *second;
    Cue cue;
};
extern const Pinned PinnedPairs[];
extern const std::size_t PinnedCount;

} // namespace likeness
