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

// The languages the build has translations for, by code, sorted, English not among them: one
// for each translations/pairlings_<code>.ts, so a new language needs no code.
QStringList availableLanguages();

// The language of this run: the desktop's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as Qt reads
// them) if the game has it, English otherwise.
QString runLanguage();

// Makes the application speak the language: the game's own texts and Qt's (the edit box's
// menu), for every text made from here on. "en" loads only the plural forms of the English
// texts, and a language whose translations cannot be loaded loads nothing; returns whether a
// language other than English was loaded. Call it once,
// after the application object exists and before any window.
bool installTranslations(const QString &language);

} // namespace ui
