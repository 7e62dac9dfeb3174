// The one language the program speaks for a whole run: its windows' texts, what a screen reader
// hears and the deck of cards all follow it, so they can never disagree.
#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// The first of the desktop's languages, in its order of preference (as QLocale::uiLanguages()
// lists them: "de-DE", "de", ...), that the game has, by its language code ("de"); "en", the
// language of the source texts, when the game has none of them.
QString chooseLanguage(const QStringList &desktopLanguages, const QStringList &available);

} // namespace ui
