// The fonts of the dialogs.
#include "ui/controls/fonts.h"

namespace ui::fonts {

namespace {

QFont sans(int pixels, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    // The fixed texts are plain English: every character is in the face, and a glyph borrowed
    // from another font would only hide a missing font package.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace

QFont messageFont()
{
    return sans(13, true);
}

QFont numberFont()
{
    return sans(21, true);
}

QFont dialogFont()
{
    return sans(11, false);
}

QFont withFallbacks(QFont font)
{
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

} // namespace ui::fonts
