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

// The two counters of the side panel, each one element with its value; asked for together
// by the score key.
QString bonusCounter(int bonus);
QString scoreCounter(int score);

// The announcements of play, each heard to its end at a child's pace: the verdict comes first
// and short, and no text holds punctuation a screen reader reads out (a colon, a bracket, a
// dash). A card turned up first is announced by its name (cardFace); the second card's name
// follows the verdict on the pair. The score is said when a pair, the unicorn or the end raises
// it, not at every miss, where the score key tells it.
QString pairFound(const QString &name);
QString noPair(const QString &name);
QString turnedFaceDown();
QString unicornBonus(int bonus);
QString allPairsFound();
// A key on a card that cannot turn now: the board is held while a pair is judged, or the card
// is the one already open.
QString boardHeld();
QString alreadyOpen();
// A new board, after the new-game question or the end of a game.
QString newDeal();

// What each dialog is; their window titles stay as they are.
QString pauseDialog();
QString highScoresDialog();
QString nameEntryDialog();
QString unicornDialog();
QString gameWonDialog();
QString aboutDialog();
QString newGameDialog();
QString quitDialog();
// The board chooser and its buttons ("6 cards"); a smaller board's table ("Board of 6 cards").
QString boardDialog();
QString boardCards(int cards);
QString boardTable(int cards);
QString boardButton();

// The name box of a new high score.
QString nameBox();
// The About box's text box.
QString aboutText();
// One row of the high-score table: its rank, name and score.
QString highScoreRow(int rank, const QString &name, int score);

} // namespace ui::spoken
