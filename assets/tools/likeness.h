// How alike two card animals look at card size: how much their outlines overlap, and how much
// of their colour they share. The look-alike sheet ranks the faces by these, and the build's
// check refuses a pair that shares both.
#pragma once

#include <QImage>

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

} // namespace likeness
