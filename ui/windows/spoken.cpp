// Everything a screen reader hears and nobody sees, in the one context the translators find it.
#include "ui/windows/spoken.h"

#include <QCoreApplication>

namespace ui::spoken {

namespace {

QString n(int value)
{
    return QString::number(value);
}

} // namespace

// Every text is a literal call of its own, so lupdate finds it; arguments go in together, so a
// player's name that holds "%1" stays as typed.
QString cardFaceDown(int column, int row)
{
    return QCoreApplication::translate("Spoken", "Card %1 of row %2, face down")
        .arg(n(column), n(row));
}

QString cardFace(const QString &name, const QString &initial)
{
    //: A card turned up: the animal's name, then the letter it begins with, as painted on it.
    return QCoreApplication::translate("Spoken", "%1, %2").arg(name, initial);
}

QString minimizeButton()
{
    return QCoreApplication::translate("Spoken", "Minimize");
}

QString exitButton()
{
    return QCoreApplication::translate("Spoken", "Exit");
}

QString bonusCounter(int bonus)
{
    return QCoreApplication::translate("Spoken", "Unicorn bonus %1").arg(n(bonus));
}

QString scoreCounter(int score)
{
    return QCoreApplication::translate("Spoken", "Total score %1").arg(n(score));
}

QString pairFound(const QString &name)
{
    //: The verdict on the second card turned, then that card's animal.
    return QCoreApplication::translate("Spoken", "A pair! %1.").arg(name);
}

QString noPair(const QString &name)
{
    //: The verdict on the second card turned, then that card's animal.
    return QCoreApplication::translate("Spoken", "Not a pair. %1.").arg(name);
}

QString turnedFaceDown()
{
    //: The two cards of a miss turn back face down.
    return QCoreApplication::translate("Spoken", "Face down again.");
}

QString unicornBonus(int bonus)
{
    return QCoreApplication::translate("Spoken", "The unicorn brings %n bonus points!", nullptr,
                                       bonus);
}

QString allPairsFound()
{
    return QCoreApplication::translate("Spoken", "All pairs found!");
}

QString boardHeld()
{
    //: A key pressed while a pair is being judged and no card can turn.
    return QCoreApplication::translate("Spoken", "Please wait.");
}

QString alreadyOpen()
{
    //: A key pressed on the card that is already turned up.
    return QCoreApplication::translate("Spoken", "Already open.");
}

QString newDeal()
{
    return QCoreApplication::translate("Spoken", "New cards dealt.");
}

QString pauseDialog()
{
    return QCoreApplication::translate("Spoken", "Game paused");
}

QString highScoresDialog()
{
    return QCoreApplication::translate("Spoken", "High scores");
}

QString nameEntryDialog()
{
    return QCoreApplication::translate("Spoken", "New high score");
}

QString unicornDialog()
{
    return QCoreApplication::translate("Spoken", "Unicorn bonus");
}

QString gameWonDialog()
{
    return QCoreApplication::translate("Spoken", "You won");
}

QString aboutDialog()
{
    return QCoreApplication::translate("Spoken", "About Pairlings");
}

QString newGameDialog()
{
    return QCoreApplication::translate("Spoken", "Start a new game?");
}

QString quitDialog()
{
    return QCoreApplication::translate("Spoken", "Quit the game?");
}

QString aboutText()
{
    return QCoreApplication::translate("Spoken", "About the game");
}

QString boardDialog()
{
    return QCoreApplication::translate("Spoken", "Choose a board");
}

QString boardCards(int cards)
{
    return QCoreApplication::translate("Spoken", "%n cards", nullptr, cards);
}

QString boardTable(int cards)
{
    return QCoreApplication::translate("Spoken", "Board of %n cards", nullptr, cards);
}

QString boardButton()
{
    return QCoreApplication::translate("Spoken", "Board size");
}

QString nameBox()
{
    return QCoreApplication::translate("Spoken", "Your name");
}

QString highScoreRow(int rank, const QString &name, int score)
{
    // The count goes in first, so a name that holds "%n" stays as typed.
    return QCoreApplication::translate("Spoken", "%1. %2, %n points", nullptr, score)
        .arg(n(rank), name);
}

} // namespace ui::spoken
