// Every value the game keeps in the settings store: the key it lives under, its name and what it
// reads as while nothing is stored. The store, the rules, the main window and the dialogs take
// them from here.
#pragma once

#include <QString>

namespace game {

inline const QString HighScoreKey = QStringLiteral("Software\\Quillbrook\\Pairlings\\HighScores");
inline const QString SettingsKey = QStringLiteral("Software\\Quillbrook\\Pairlings\\Settings");

template <typename T> struct Setting {
    QString key;
    QString name;
    T defaultValue;
};

namespace settings {

// The sound switch, written when the player clicks it.
inline const Setting<bool> Sound{SettingsKey, QStringLiteral("Sound"), true};
// The voice that says each card's name, written when a parent switches it. Nothing stored means
// on, unless a screen reader is running: it speaks the cards already, and the two would talk
// over each other.
inline const Setting<bool> Voice{SettingsKey, QStringLiteral("Voice"), true};
// The name last entered for a high score, offered again at the next one.
inline const Setting<QString> Lastuser{SettingsKey, QStringLiteral("Lastuser"),
                                       QStringLiteral("Anonymous")};
// The board a new game deals, as its number of pairs: one the game has (3, 6, 10 or 24), written
// when the player chooses a board in the game. Anything else reads as the default board.
inline const Setting<qint32> Pairs{SettingsKey, QStringLiteral("Pairs"), 24};
// The maker's home page. The program reads it and never writes it, so whoever wants another
// address puts it into the settings file by hand; stored as the game has always stored it, host
// name first and no scheme.
inline const Setting<QString> Homepage{SettingsKey, QStringLiteral("Homepage"),
                                       QStringLiteral("www.quillbrook.example/pairlings")};

// The high-score tables, one for each board: for each rank from 1 (the best) the name nev<rank>
// and the score pont<rank>. The table of the board of 24 pairs lives under HighScoreKey, as it
// always has; each smaller board's under a key of its own, HighScoreKey followed by its number
// of pairs (the section [HighScores6] of the file). A rank with nothing stored reads as the
// default name with 40 points a rank on the board of 24 pairs, so a first run's table runs from
// 400 down to 40; a smaller board's defaults are those scaled to its pairs, as its countdown is
// (game/counters.h).
inline constexpr int HighScoreRanks = 10;
inline QString highScoreKey(int pairs)
{
    return pairs == 24 ? HighScoreKey : HighScoreKey + QString::number(pairs);
}
inline QString highScoreName(int rank)
{
    return QStringLiteral("nev%1").arg(rank);
}
inline QString highScoreScore(int rank)
{
    return QStringLiteral("pont%1").arg(rank);
}
inline const QString DefaultHighScoreName = QStringLiteral("Quillbrook");
constexpr int defaultHighScore(int rank, int pairs = 24)
{
    return 40 * rank * pairs / 24;
}

} // namespace settings

} // namespace game
