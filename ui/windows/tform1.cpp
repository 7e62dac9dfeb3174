// The main window: the board, the side panel and the two small window buttons.
#include "ui/windows/tform1.h"

#include "assets/catalogue.h"
#include "ui/controls/cardview.h"
#include "ui/controls/focusring.h"
#include "ui/controls/fonts.h"
#include "ui/controls/hintwindow.h"
#include "ui/controls/imagebutton.h"
#include "ui/controls/picturecontrol.h"
#include "ui/controls/skin.h"
#include "ui/platform/timer1.h"
#include "ui/windows/accessibility.h"
#include "ui/windows/boardlayout.h"
#include "ui/windows/spoken.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <variant>

namespace ui {

namespace gombok = assets::gombok;

namespace {

// One row per side-panel control, in creation order (the drawing order); the tops run 287 to 504
// down the panel. The sound switch is a plain picture whose face follows the sound: it has no
// hover face, and starts on the "on" face.
struct SidePanelRow {
    std::variant<PictureControl * TForm1::*, ImageButton * TForm1::*> control;
    const char *name;
    int top;
    int face;
    int hover;
    const char *hint;
    void (game::Game::*handler)();
};

const SidePanelRow SidePanel[] = {
    {&TForm1::Image3, "Image3", 373, gombok::Note, -1,
     QT_TRANSLATE_NOOP("ui::TForm1", "Sound on/off"), &game::Game::Image3Click},
    {&TForm1::LMDMMButton1, "LMDMMButton1", 460, gombok::About, gombok::AboutDark,
     QT_TRANSLATE_NOOP("ui::TForm1", "About..."), &game::Game::LMDMMButton1Click},
    {&TForm1::LMDMMButton2, "LMDMMButton2", 504, gombok::Home, gombok::HomeDark,
     QT_TRANSLATE_NOOP("ui::TForm1", "Visit homepage"), &game::Game::Image5Click},
    {&TForm1::LMDMMButton3, "LMDMMButton3", 417, gombok::Pause, gombok::PauseDark,
     QT_TRANSLATE_NOOP("ui::TForm1", "Pause"), &game::Game::Image2Click},
    {&TForm1::new_, "new", 287, gombok::New, gombok::NewDark,
     QT_TRANSLATE_NOOP("ui::TForm1", "New game"), &game::Game::newClick},
    {&TForm1::LMDMMButton4, "LMDMMButton4", 330, gombok::Scores, gombok::ScoresDark,
     QT_TRANSLATE_NOOP("ui::TForm1", "High scores"), &game::Game::Image1Click},
};

constexpr int SidePanelLeft = 655;
constexpr QSize SidePanelControlSize(40, 40);

ImageButton *newControl(TForm1 *form, ImageButton *TForm1::*, const SidePanelRow &row)
{
    auto *b = new ImageButton(form, QString::fromLatin1(row.name),
                              QRect(QPoint(SidePanelLeft, row.top), SidePanelControlSize),
                              form->catalogue().gombok());
    b->setListIndex(row.face);
    b->setHoverIndex(row.hover);
    return b;
}

PictureControl *newControl(TForm1 *form, PictureControl *TForm1::*, const SidePanelRow &row)
{
    auto *p = new PictureControl(form, QString::fromLatin1(row.name),
                                 QPoint(SidePanelLeft, row.top), SidePanelControlSize);
    p->setPicture(form->catalogue().gombok().at(row.face));
    return p;
}

void showDigits(const QList<assets::Picture> &digits, const std::array<PictureControl *, 3> &places,
                int hundreds, int tens, int units)
{
    places[0]->setPicture(digits.at(hundreds));
    places[1]->setPicture(digits.at(tens));
    places[2]->setPicture(digits.at(units));
}

} // namespace

TForm1::TForm1(EventLoop &eventLoop, game::Game &game, const assets::Catalogue &catalogue,
               Timer1 *timer1, Alarms &alarms, QWidget *parent)
    : QWidget(parent), m_eventLoop(eventLoop), m_game(game), m_catalogue(catalogue)
{
    accessibility::install();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pairlings"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    resize(Size);

    // The pictures of the first frame decode while the window is built and shown, for the
    // screen it will most likely open on: the skin, by far the largest, on a thread of its own.
    m_catalogue.decodeAhead({m_catalogue.skin(QStringLiteral("form1"))}, devicePixelRatioF());
    m_catalogue.decodeAhead(m_catalogue.hatlapok() + m_catalogue.gombok() +
                                m_catalogue.szamjegyek(),
                            devicePixelRatioF());
    CoolForm1 = new Skin(this, m_catalogue.skin(QStringLiteral("form1")),
                         m_catalogue.region(QStringLiteral("form1")));
    m_eventLoop.holdWaitsWhileDragged(*CoolForm1);
    createWindowButtons();
    createCounters();
    createSidePanel(alarms);
    createVoiceSwitch();
    connectGame(timer1);

    m_eventLoop.holdMessages();
    FormCreate();
    QAccessible::installActivationObserver(this);
}

TForm1::~TForm1()
{
    QAccessible::removeActivationObserver(this);
    // QWidget's destructor hides the controls after this window's own part is gone, and a hidden
    // button reports the pointer leaving it: its handlers here must not run by then.
    for (QObject *child : children())
        disconnect(child, nullptr, this, nullptr);
}

void TForm1::createWindowButtons()
{
    gomb_kilep = addWindowButton("gomb_kilep", 721, gombok::Exit, gombok::ExitHover);
    gomb_kicsinyit =
        addWindowButton("gomb_kicsinyit", 699, gombok::Minimize, gombok::MinimizeHover);
    connect(gomb_kilep, &ImageButton::clicked, this, [this] {
        // A click ends the program at once; a key, two presses from any card, asks first.
        if (gomb_kilep->clickedByKey() && m_askQuit && !m_askQuit())
            return;
        m_eventLoop.requestQuit();
    });
    connect(gomb_kicsinyit, &ImageButton::clicked, this, [this] { showMinimized(); });
    // The board chooser is for the parent who sets the game up: a small disc on the rail, out
    // of the child's way, with a hint.
    gomb_tabla = addWindowButton("gomb_tabla", 655, gombok::Board, gombok::BoardHover);
    connect(gomb_tabla, &ImageButton::clicked, this, [this] { run(&game::Game::boardClick); });
}

// The small square buttons at the top right change their own picture as the pointer comes and
// goes, the whole square reacting, and show a press by shifting the picture.
ImageButton *TForm1::addWindowButton(const char *name, int left, int face, int hover)
{
    auto *b = new ImageButton(this, QString::fromLatin1(name), QRect(left, 16, 20, 20),
                              m_catalogue.gombok());
    b->setBackgroundIndex(gombok::Exit);
    b->setPressedOffset(true);
    b->setWholeRectReacts(true);
    b->setListIndex(face);
    connect(b, &ImageButton::mouseEnter, this, [b, hover] { b->setListIndex(hover); });
    connect(b, &ImageButton::mouseExit, this, [b, face] { b->setListIndex(face); });
    return b;
}

void TForm1::createCounters()
{
    const assets::Picture &eight = m_catalogue.szamjegyek().at(8);
    auto digit = [&](const char *name, int left, int top) {
        auto *d =
            new PictureControl(this, QString::fromLatin1(name), QPoint(left, top), QSize(16, 20));
        d->setPicture(eight);
        return d;
    };
    ub1 = digit("ub1", 668, 145);
    ub2 = digit("ub2", 693, 145);
    ub3 = digit("ub3", 718, 145);
    ts1 = digit("ts1", 668, 229);
    ts2 = digit("ts2", 693, 229);
    ts3 = digit("ts3", 718, 229);
}

void TForm1::createSidePanel(Alarms &alarms)
{
    std::array<QWidget *, std::size(SidePanel)> controls{};
    for (std::size_t i = 0; i < std::size(SidePanel); ++i) {
        const SidePanelRow &row = SidePanel[i];
        controls.at(i) = std::visit(
            [&](auto member) -> QWidget * {
                auto *control = newControl(this, member, row);
                this->*member = control;
                using Control = std::remove_pointer_t<decltype(control)>;
                connect(control, &Control::clicked, this,
                        [this, handler = row.handler] { run(handler); });
                return control;
            },
            row.control);
    }
    // Hints on the six side-panel controls only; the small window buttons explain themselves.
    LMDShapeHint1 = new HintWindow(this, alarms);
    LMDShapeHint1->setFont(fonts::dialogFont());
    // A screen reader names each control by its hint.
    for (std::size_t i = 0; i < std::size(SidePanel); ++i) {
        const QString hint = tr(SidePanel[i].hint);
        LMDShapeHint1->setHint(controls.at(i), hint);
        controls.at(i)->setAccessibleName(hint);
    }
    LMDShapeHint1->setHint(gomb_tabla, spoken::boardButton());
    gomb_tabla->setAccessibleName(spoken::boardButton());
    Image3->setCheckable(true);
}

void TForm1::createVoiceSwitch()
{
    voiceButton = new ImageButton(this, QStringLiteral("voiceButton"), QRect(677, 16, 20, 20),
                                  m_catalogue.gombok());
    voiceButton->setBackgroundIndex(gombok::Voice);
    voiceButton->setPressedOffset(true);
    voiceButton->setWholeRectReacts(true);
    voiceButton->setCheckable(true);
    voiceButton->setListIndex(gombok::Voice);
    voiceButton->setHoverIndex(gombok::VoiceHover);
    const QString hint = tr("Voice on/off");
    LMDShapeHint1->setHint(voiceButton, hint);
    voiceButton->setAccessibleName(hint);
    connect(voiceButton, &ImageButton::clicked, this, [this] { run(&game::Game::voiceClick); });
}

// The game's signals meet the widgets here, and nowhere else.
void TForm1::connectGame(Timer1 *timer1)
{
    connect(&m_game.counters(), &game::Counters::scoreDigits, this, [this](int h, int t, int u) {
        showDigits(m_catalogue.szamjegyek(), {ts1, ts2, ts3}, h, t, u);
    });
    connect(&m_game.counters(), &game::Counters::bonusDigits, this, [this](int h, int t, int u) {
        showDigits(m_catalogue.szamjegyek(), {ub1, ub2, ub3}, h, t, u);
    });
    connect(&m_game, &game::Game::soundSwitchShown, this, [this](bool on) {
        Image3->setPicture(m_catalogue.gombok().at(on ? gombok::Note : gombok::NoteOff));
        Image3->setChecked(on);
    });
    connect(&m_game, &game::Game::voiceSwitchShown, this, [this](bool on) {
        voiceButton->setListIndex(on ? gombok::Voice : gombok::VoiceOff);
        voiceButton->setHoverIndex(on ? gombok::VoiceHover : gombok::VoiceOffHover);
        voiceButton->setChecked(on);
    });
    if (timer1)
        connect(timer1, &Timer1::tick, this, [this] { run(&game::Game::Timer1Timer); });
}

void TForm1::run(void (game::Game::*handler)())
{
    // The game is captured by itself, not through this: GCC's undefined-behaviour sanitizer takes
    // a member-pointer call on a member reached through a captured this for a wrong-type access.
    game::Game &game = m_game;
    m_eventLoop.guarded([&game, handler] { (game.*handler)(); });
}

void TForm1::FormCreate()
{
    m_eventLoop.guarded([this] { m_game.InitGame(); });
    // The cards join the window after every control, so they lie on top.
    const game::Board &board = m_game.board();
    if (!board.isCreated())
        return;
    for (int i = 1; i <= game::Board::CardCount; ++i) {
        game::TKartya &card = board.card(i);
        auto *view = new CardView(this, card, m_eventLoop, m_catalogue);
        m_cardViews.at(std::size_t(i - 1)) = view;
        connect(&card, &game::TKartya::changed, this, [this, i] { cardChanged(i); });
        connect(view, &CardView::pressedByKey, this, [this, i] { cardPressedByKey(i); });
        // A click makes the card the keyboard's, so the next key goes on from there; the ring
        // stays away until a key is pressed.
        connect(view, &CardView::clickedByMouse, this, [this, i] {
            if (onBoard(i))
                setCurrentCard(i, true);
        });
        m_faceUp.at(std::size_t(i - 1)) = card.Picture().list == game::PictureRef::List::Kepek;
    }
    layOutBoard();
    connect(&m_game, &game::Game::boardLaidOut, this, [this] {
        layOutBoard();
        // A card of another board lies at another row and column: a screen reader hears its
        // new name, then the news of the new board.
        for (int i = 1; i <= m_game.board().cardCount(); ++i) {
            m_announcer->after([view = QPointer<CardView>(cardView(i))] {
                if (view && QAccessible::isActive()) {
                    QAccessibleEvent renamed(view, QAccessible::NameChanged);
                    QAccessible::updateAccessibility(&renamed);
                }
            });
        }
        boardDealt();
    });
    setUpKeyboard();
    connectAnnouncements();
}

void TForm1::layOutBoard()
{
    const int pairs = m_game.board().size().pairs;
    const QSize card = m_catalogue.kepek(pairs).at(0).size();
    const boardlayout::Grid grid = boardlayout::gridFor(m_game.board().size(), card);
    for (CardView *view : m_cardViews)
        view->setBoard(grid, pairs);
    if (m_current > m_game.board().cardCount()) {
        const bool hadFocus = focusWidget() == cardView(m_current);
        setCurrentCard(1, hadFocus);
    }
    // The backs the new board shows at once; its faces decode as they are turned.
    if (pairs != game::DefaultBoard.pairs)
        m_catalogue.decodeAhead({m_catalogue.hatlapok(pairs).at(assets::hatlapok::ShadedTree)},
                                devicePixelRatioF());
}

void TForm1::setUpKeyboard()
{
    // Only the current card of the 48 takes the focus from the keyboard, and no control takes it
    // from a click.
    for (QWidget *control : keyboardOrder())
        control->setFocusPolicy(Qt::TabFocus);
    setCurrentCard(m_current, false);

    gomb_kicsinyit->setAccessibleName(spoken::minimizeButton());
    gomb_kilep->setAccessibleName(spoken::exitButton());
    for (QWidget *digit : {ub2, ub3, ts2, ts3})
        accessibility::setUnspoken(digit);
}

void TForm1::connectAnnouncements()
{
    m_announcer = new Announcer(this);
    const game::Counters &counters = m_game.counters();
    connect(&m_game, &game::Game::pairJudged, this, [this, &counters](bool pair) {
        // The verdict first, then the second card's animal, which it tells instead of the card's
        // own announcement of the same round.
        m_announcer->unsay(m_lastFaceSaid);
        if (pair) {
            m_announcer->say(spoken::pairFound(m_lastFaceName));
            m_announcer->say(spoken::scoreCounter(counters.Score()));
        } else {
            m_announcer->say(spoken::noPair(m_lastFaceName));
            m_missTurningBack = true;
        }
    });
    connect(&m_game, &game::Game::bonusConverted, this, [this, &counters](qint32 bonus) {
        m_announcer->say(spoken::unicornBonus(bonus));
        m_announcer->say(spoken::scoreCounter(counters.Score()));
    });
    connect(&m_game, &game::Game::gameEnded, this, [this](qint32 score) {
        m_announcer->say(spoken::allPairsFound());
        m_announcer->say(spoken::scoreCounter(score));
    });
    connect(&m_game, &game::Game::boardDealt, this, &TForm1::boardDealt);
}

void TForm1::cardPressedByKey(int index)
{
    const game::TKartya &card = m_game.board().card(index);
    if (!card.Clickable)
        m_announcer->say(spoken::boardHeld());
    else if (card.FaceUp)
        m_announcer->say(spoken::alreadyOpen());
}

void TForm1::boardDealt()
{
    m_missTurningBack = false;
    m_focusAwayFromBoard = false;
    // Whatever had the keyboard (the New game button, a card of the last board), the new game
    // starts on the first card.
    setCurrentCard(1, true);
    // Told once the cards' new names are out, so that a screen reader busy with them still
    // hears it.
    m_announcer->after([this] { m_announcer->say(spoken::newDeal()); });
}

QList<QWidget *> TForm1::keyboardOrder() const
{
    // The current card, the side panel from top to bottom, then the four discs of the top rail
    // from left to right, and round again.
    QList<QWidget *> order;
    if (onBoard(m_current))
        order.append(cardView(m_current));
    order.append({new_, LMDMMButton4, Image3, LMDMMButton3, LMDMMButton1, LMDMMButton2, gomb_tabla,
                  voiceButton, gomb_kicsinyit, gomb_kilep});
    return order;
}

bool TForm1::focusNextPrevChild(bool next)
{
    const QList<QWidget *> order = keyboardOrder();
    const qsizetype n = order.size();
    const qsizetype at = order.indexOf(focusWidget());
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    order.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool TForm1::onBoard(int index) const
{
    const game::TKartya &card = m_game.board().card(index);
    return card.hasParent() && card.Visible();
}

void TForm1::setCurrentCard(int index, bool focus)
{
    cardView(m_current)->setFocusPolicy(Qt::NoFocus);
    m_current = index;
    cardView(index)->setFocusPolicy(Qt::TabFocus);
    if (focus)
        cardView(index)->setFocus(Qt::OtherFocusReason);
}

int TForm1::cardTowards(int key) const
{
    const game::BoardSize &board = m_game.board().size();
    const int row = (m_current - 1) / board.columns, column = (m_current - 1) % board.columns;
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    const int count = across ? board.cards() : board.rows;
    // Left and right run through the whole board in reading order; up and down stay in the
    // column. Both wrap round, and skip the cards that have left.
    int at = across ? m_current - 1 : row;
    for (int i = 1; i < count; ++i) {
        at = (at + step + count) % count;
        const int index = across ? at + 1 : at * board.columns + column + 1;
        if (onBoard(index))
            return index;
    }
    return 0;
}

void TForm1::cardChanged(int index)
{
    CardView *view = cardView(index);
    if (index == m_current && !onBoard(index) && !view->isHidden()) {
        // The keyboard's card leaves the board: the next card in reading order takes its place
        // (and the focus, if it had it) before it goes, so the focus stays on the board.
        const bool hadFocus = view->hasFocus();
        if (const int next = cardTowards(Qt::Key_Right)) {
            setCurrentCard(next, hadFocus);
        } else if (hadFocus) {
            m_focusAwayFromBoard = true;
            setFocus(Qt::OtherFocusReason);
        }
    }
    view->sync();
    if (m_focusAwayFromBoard && index == m_current && onBoard(index)) {
        m_focusAwayFromBoard = false;
        // Unless the player took the keyboard elsewhere meanwhile; the window may not be active
        // yet, just back from a dialog.
        if (focusWidget() == this)
            view->setFocus(Qt::OtherFocusReason);
    }
    // A screen reader hears a card's new name when it shows a face or its back again, and the
    // face it turns up.
    const bool showsFace = view->card().Picture().list == game::PictureRef::List::Kepek;
    bool &faceUp = m_faceUp.at(std::size_t(index - 1));
    if (faceUp == showsFace)
        return;
    faceUp = showsFace;
    // The new name after the announcement of this round, so a screen reader that speaks both
    // says the announcement (with the verdict) first.
    if (!m_announcer)
        return;
    m_announcer->after([view = QPointer<CardView>(view)] {
        if (view && QAccessible::isActive()) {
            QAccessibleEvent renamed(view, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    });
    if (faceUp && onBoard(index)) {
        const game::PictureRef shown = view->card().Picture();
        m_lastFaceName = accessibility::faceName(m_catalogue, shown.index).name;
        m_lastFaceSaid = accessibility::cardName(*this, *view);
        m_announcer->say(m_lastFaceSaid);
    } else if (!faceUp && m_missTurningBack) {
        // Both cards of the miss turn in one round: one announcement for the two.
        m_missTurningBack = false;
        m_announcer->say(spoken::turnedFaceDown());
    }
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // The arrows move the keyboard's card while a card has the focus.
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (arrow && cardView(m_current)->hasFocus() && plain) {
        event->accept();
        if (const int next = cardTowards(key))
            setCurrentCard(next, true);
        return;
    }
    // S says the score and the bonus, wherever the keyboard is in the window.
    if (key == Qt::Key_S && plain && !event->isAutoRepeat()) {
        event->accept();
        const game::Counters &counters = m_game.counters();
        m_announcer->say(spoken::scoreCounter(counters.Score()));
        m_announcer->say(spoken::bonusCounter(counters.Bonus()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::showAtStart()
{
    const QRect desktop = screen()->geometry();
    move(desktop.x() + std::max(0, (desktop.width() - width()) / 2),
         desktop.y() + std::max(0, (desktop.height() - height()) / 2));
    // The board has the keyboard from the start; the ring shows only once a key is pressed.
    if (onBoard(m_current))
        cardView(m_current)->setFocus(Qt::OtherFocusReason);
    show();
    // Without a window manager nobody else gives the window the keyboard.
    activateWindow();
    m_eventLoop.guarded([this] { m_game.FormShow(); });
    // Once the window has painted, anything start-up could not read is shown over it.
    QTimer::singleShot(0, this, [this] { m_eventLoop.showHeldMessages(); });
}

// A screen reader that starts speaks the cards itself; unless a parent chose otherwise, the voice
// falls silent for it, and its switch says so.
void TForm1::accessibilityActiveChanged(bool)
{
    run(&game::Game::screenReaderChanged);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The window system's close command ends the program just as the exit button does.
    event->ignore();
    m_eventLoop.requestQuit();
}

} // namespace ui
