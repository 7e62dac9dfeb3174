// The fonts of the dialogs, chosen by name and pixel size so that the look does not depend on
// what the font configuration would pick as a fallback.
#pragma once

#include <QColor>
#include <QFont>

namespace ui::fonts {

// The messages, the numbers and the question are Arial bold in the dialogs' design; Liberation
// Sans has Arial's metrics, so the labels size themselves to the widths the layout was made for.
// The name entry's font, the default sans in bold at 13 px, is the same font here.
QFont messageFont(); // bold, 13 px: the messages, the question, the name entry
QFont numberFont();  // bold, 21 px

// The windows' default font (the push buttons, the About text, the side panel's hints): an 8-point
// bitmap sans in the design, 11 px high. Liberation Sans at 11 px comes closest in width, which
// matters more than the shapes here: the buttons and the About box have fixed sizes.
QFont dialogFont();

// Fonts for text the player typed: the same faces, but a name in another script may borrow its
// characters from other fonts rather than show empty boxes.
QFont withFallbacks(QFont font);

inline const QColor messageColour{240, 251, 255};
inline const QColor numberColour{255, 255, 0};
inline const QColor questionColour{255, 255, 255};
inline const QColor editColour{0, 128, 0};

} // namespace ui::fonts
