// Everything a screen reader hears from the program and nobody sees: the names of the controls
// that show only pictures, of the dialogs and of the name box, and the announcements of play.
// The visible texts (hints, captions, labels) are read as they stand and are not here.
#pragma once

#include <QString>

namespace ui::spoken {

// A card still face down, by its place: column 1 to 8 within row 1 to 6.
QString cardFaceDown(int column, int row);
// A card showing its face: the animal's name and its initial ("Fox, F").
QString cardFace(const QString &name, const QString &initial);

// The small buttons at the top right of the main window.
QString minimizeButton();
QString exitButton();

// The two counters of the side panel, each one element with its value.
QString bonusCounter(int bonus);
QString scoreCounter(int score);

// The announcements of play. A card turned up is announced by its name (cardFace), and the
// verdict on a pair follows that name.
QString pairFound(int score);
QString noPair(int score);
QString unicornBonus(int bonus, int score);
QString allPairsFound(int score);

// What each dialog is; their window titles stay as they are.
QString pauseDialog();
QString highScoresDialog();
QString nameEntryDialog();
QString unicornDialog();
QString gameWonDialog();
QString aboutDialog();
QString newGameDialog();
// The board chooser and its buttons ("6 cards"); a smaller board's table ("Board of 6 cards").
QString boardDialog();
QString boardCards(int cards);
QString boardTable(int cards);
QString boardButton();

// The name box of a new high score.
QString nameBox();
// One row of the high-score table: its rank, name and score.
QString highScoreRow(int rank, const QString &name, int score);

} // namespace ui::spoken
