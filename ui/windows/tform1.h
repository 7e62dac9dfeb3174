// The main window: the skinned board with its 48 cards, the side panel, and the two small window
// buttons. It is the one place where the game's signals meet the widgets.
#pragma once

#include "game/game.h"
#include "ui/platform/alarm.h"
#include "ui/platform/eventloop.h"

#include <QAccessible>
#include <QWidget>

#include <array>
#include <functional>

namespace assets {
class Catalogue;
}

namespace ui {

class Announcer;
class CardView;
class HintWindow;
class ImageButton;
class PictureControl;
class Skin;
class Timer1;

class TForm1 : public QWidget, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    // Creating the main window runs its creation handler, and so the game's start-up. timer1 is
    // the program's one-second timer, whose ticks run Timer1Timer; a test that drives the time
    // itself passes none and delivers the ticks to the game on its own. Every picture the window
    // and its cards show comes from the catalogue, which outlives the window; the hints' waits
    // come from alarms, which outlive it too.
    TForm1(EventLoop &eventLoop, game::Game &game, const assets::Catalogue &catalogue,
           Timer1 *timer1, Alarms &alarms, QWidget *parent = nullptr);
    ~TForm1() override;

    // The window's size, in its own units (the screen's pixels at a scale of 1).
    static constexpr QSize Size{760, 564};

    game::Game &game() { return m_game; }
    const assets::Catalogue &catalogue() const { return m_catalogue; }
    CardView *cardView(int index) const { return m_cardViews.at(std::size_t(index - 1)); }
    // The one card in the keyboard's order, which the arrows move over the board.
    int currentCard() const { return m_current; }

    // Places the window centred on the desktop and shows it, then runs FormShow.
    void showAtStart();

    // Asks before the exit button, pressed with a key, ends the program: true to end it. None
    // set: the key ends it at once, as a click always does.
    void setQuitQuestion(std::function<bool()> ask) { m_askQuit = std::move(ask); }

    // Controls, in creation order (which is also their drawing order).
    Skin *CoolForm1 = nullptr;
    ImageButton *gomb_kilep = nullptr;
    ImageButton *gomb_kicsinyit = nullptr;
    // The board chooser, a disc beside them.
    ImageButton *gomb_tabla = nullptr;
    PictureControl *ub1 = nullptr, *ub2 = nullptr, *ub3 = nullptr;
    PictureControl *ts1 = nullptr, *ts2 = nullptr, *ts3 = nullptr;
    PictureControl *Image3 = nullptr;
    ImageButton *LMDMMButton1 = nullptr;
    ImageButton *LMDMMButton2 = nullptr;
    ImageButton *LMDMMButton3 = nullptr;
    ImageButton *new_ = nullptr;
    ImageButton *LMDMMButton4 = nullptr;
    // The voice switch, a small disc on the panel's top rail beside the window buttons: a
    // parent's setting more than a child's button.
    ImageButton *voiceButton = nullptr;
    // The look of every hint of the program.
    HintWindow *LMDShapeHint1 = nullptr;

protected:
    void accessibilityActiveChanged(bool active) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createWindowButtons();
    ImageButton *addWindowButton(const char *name, int left, int face, int hover);
    void createCounters();
    void createSidePanel(Alarms &alarms);
    void createVoiceSwitch();
    void connectGame(Timer1 *timer1);
    void FormCreate();
    void setUpKeyboard();
    void connectAnnouncements();
    // A key on a card: a card that cannot turn now says why.
    void cardPressedByKey(int index);
    // A new board: the keyboard starts on its first card, and a screen reader hears of it.
    void boardDealt();
    // A card's state changed: its control follows, the keyboard's card moves off a card that
    // leaves the board, and a screen reader hears its new name.
    void cardChanged(int index);
    // Puts the cards of the board in play at their places, in its pictures.
    void layOutBoard();
    // The card the arrow key leads to from the current one, or 0 for none.
    int cardTowards(int key) const;
    void setCurrentCard(int index, bool focus);
    bool onBoard(int index) const;
    // The controls that Tab and Shift+Tab go through, in their order.
    QList<QWidget *> keyboardOrder() const;
    // Runs a handler of the game's behind the event loop's guard.
    void run(void (game::Game::*handler)());

    EventLoop &m_eventLoop;
    game::Game &m_game;
    const assets::Catalogue &m_catalogue;
    std::array<CardView *, game::Board::CardCount> m_cardViews{};
    std::array<bool, game::Board::CardCount> m_faceUp{};
    int m_current = 1;
    // The focus left the board with its last card; it comes back to the next deal's card.
    bool m_focusAwayFromBoard = false;
    Announcer *m_announcer = nullptr;
    // The animal and the announcement of the card turned up last, which the verdict on its pair
    // tells instead.
    QString m_lastFaceName;
    QString m_lastFaceSaid;
    // The two cards of a miss are yet to turn face down.
    bool m_missTurningBack = false;
    std::function<bool()> m_askQuit;
};

} // namespace ui
