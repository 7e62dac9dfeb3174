// The main window: the board, the side panel and the two small window buttons.
#include "ui/tform1.h"

#include "assets/catalogue.h"
#include "store/platformerror.h"
#include "store/regini.h"
#include "store/settings.h"
#include "ui/cardview.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/hintwindow.h"
#include "ui/imagebutton.h"
#include "ui/picturecontrol.h"
#include "ui/skin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace gombok = assets::gombok;

// Set by the constructor and cleared by the destructor, so it is null whenever no main window
// exists. A second window would overwrite it.
TForm1 *Form1 = nullptr;

namespace {

// The side-panel buttons share the column at x 655 and the 40 by 40 size; only the top edge and
// the two indexes into the gombok list differ.
ImageButton *sidePanelButton(QWidget *parent, const QString &name, int top, int face, int hover)
{
    auto *b = new ImageButton(parent, name, QRect(655, top, 40, 40),
                              assets::Catalogue::instance().gombok());
    b->setListIndex(face);
    b->setHoverIndex(hover);
    return b;
}

} // namespace

// Passing no Time makes the window create its own Timer1 and play by m_clock, with the session as
// the waiter.
TForm1::TForm1(Session &session, game::WaveOutput &sound, QWidget *parent)
    : TForm1(session, sound, std::nullopt, parent)
{
}

// With a Time the caller supplies timer, clock and waiter. No Timer1 is created then, so no tick
// is connected and this window never calls Timer1Timer itself.
TForm1::TForm1(Session &session, game::WaveOutput &sound, const Time &time, QWidget *parent)
    : TForm1(session, sound, std::optional<Time>(time), parent)
{
}

// m_timer falls back to *m_timer1, so m_timer1 has to be declared before it: members are
// initialised in declaration order, whatever the order written here.
TForm1::TForm1(Session &session, game::WaveOutput &sound, const std::optional<Time> &time,
               QWidget *parent)
    : QWidget(parent), m_session(session),
      m_timer1(time ? nullptr : std::make_unique<Timer1>(this)),
      m_timer(time ? time->timer : *m_timer1),
      m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pairlings"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    resize(760, 564);

    const auto &catalogue = assets::Catalogue::instance();
    // The Skin constructor fixes this window's size to the picture, which overrides the resize
    // above, and masks the window when the region is not empty. It is created before the other
    // controls because later siblings are stacked above earlier ones; created last, it would cover
    // them.
    CoolForm1 = new Skin(this, catalogue.skin(QStringLiteral("form1")),
                         catalogue.region(QStringLiteral("form1")));
    m_session.holdWaitsWhileDragged(*CoolForm1);

    gomb_kilep = new ImageButton(this, QStringLiteral("gomb_kilep"), QRect(721, 16, 20, 20),
                                 catalogue.gombok());
    gomb_kicsinyit = new ImageButton(this, QStringLiteral("gomb_kicsinyit"), QRect(699, 16, 20, 20),
                                     catalogue.gombok());
    // Both buttons use the Exit picture as background, the minimise button included; their list
    // indexes tell them apart.
    for (ImageButton *b : {gomb_kilep, gomb_kicsinyit}) {
        b->setBackgroundIndex(gombok::Exit);
        b->setPressedOffset(true);
        b->setWholeRectReacts(true);
    }
    gomb_kilep->setListIndex(gombok::Exit);
    gomb_kicsinyit->setListIndex(gombok::Minimize);
    connect(gomb_kilep, &ImageButton::mouseEnter, this,
            [this] { gomb_kilep->setListIndex(gombok::ExitHover); });
    connect(gomb_kilep, &ImageButton::mouseExit, this,
            [this] { gomb_kilep->setListIndex(gombok::Exit); });
    connect(gomb_kicsinyit, &ImageButton::mouseEnter, this,
            [this] { gomb_kicsinyit->setListIndex(gombok::MinimizeHover); });
    connect(gomb_kicsinyit, &ImageButton::mouseExit, this,
            [this] { gomb_kicsinyit->setListIndex(gombok::Minimize); });
    connect(gomb_kilep, &ImageButton::clicked, this, [this] { terminate(); });
    connect(gomb_kicsinyit, &ImageButton::clicked, this, [this] { showMinimized(); });

    // Each digit shows picture 8 until the first counter signal replaces it.
    auto digit = [&](const char *name, int left, int top) {
        auto *d =
            new PictureControl(this, QString::fromLatin1(name), QPoint(left, top), QSize(16, 20));
        d->setPicture(catalogue.szamjegyek().at(8));
        return d;
    };
    // The 25-pixel step is also built into PictureAccessible::rect, which widens the first digit
    // by 2 * 25. From 668 that gives 16 + 50 = 66 pixels, ending at 734, just where the third
    // digit ends (718 + 16). Move the digits and that method must follow.
    ub1 = digit("ub1", 668, 145);
    ub2 = digit("ub2", 693, 145);
    ub3 = digit("ub3", 718, 145);
    ts1 = digit("ts1", 668, 229);
    ts2 = digit("ts2", 693, 229);
    ts3 = digit("ts3", 718, 229);

    Image3 = new PictureControl(this, QStringLiteral("Image3"), QPoint(655, 373), QSize(40, 40));
    Image3->setPicture(catalogue.gombok().at(gombok::Note));

    // Creation order is not screen order. From the top the panel runs 287 new, 330 scores, 373
    // sound, 417 pause, 460 about, 504 home page, which leaves 3 or 4 pixels between the 40-pixel
    // controls.
    LMDMMButton1 = sidePanelButton(this, QStringLiteral("LMDMMButton1"), 460, gombok::About,
                                   gombok::AboutDark);
    LMDMMButton2 =
        sidePanelButton(this, QStringLiteral("LMDMMButton2"), 504, gombok::Home, gombok::HomeDark);
    LMDMMButton3 = sidePanelButton(this, QStringLiteral("LMDMMButton3"), 417, gombok::Pause,
                                   gombok::PauseDark);
    new_ = sidePanelButton(this, QStringLiteral("new"), 287, gombok::New, gombok::NewDark);
    LMDMMButton4 = sidePanelButton(this, QStringLiteral("LMDMMButton4"), 330, gombok::Scores,
                                   gombok::ScoresDark);

    // Hints on the six side-panel controls only; the small window buttons explain themselves.
    LMDShapeHint1 = new HintWindow(this);
    LMDShapeHint1->setFont(fonts::dialogFont());
    LMDShapeHint1->setHint(new_, QStringLiteral("New game"));
    LMDShapeHint1->setHint(LMDMMButton4, QStringLiteral("High scores"));
    LMDShapeHint1->setHint(Image3, QStringLiteral("Sound on/off"));
    LMDShapeHint1->setHint(LMDMMButton3, QStringLiteral("Pause"));
    LMDShapeHint1->setHint(LMDMMButton1, QStringLiteral("About..."));
    LMDShapeHint1->setHint(LMDMMButton2, QStringLiteral("Visit homepage"));

    // The window appears twice because it is both the game::Dialogs and the game::Desktop, so the
    // game calls back into the show methods, openHomePage and terminate below. The last entry is a
    // factory: each call makes a new RegIni.
    game::Platform platform{time ? time->clock : m_clock,
                            time ? time->waiter : session,
                            m_timer,
                            sound,
                            *this,
                            *this,
                            session,
                            [] { return std::make_unique<store::RegIni>(); }};
    // m_game owns the game although the window is also passed as parent. The member is destroyed
    // before QWidget's destructor deletes the remaining children, so the game is not deleted
    // twice.
    m_game = std::make_unique<game::Game>(platform, this);

    // The game's signals meet the widgets here, and nowhere else.
    auto showDigits = [&catalogue](PictureControl *a, PictureControl *b, PictureControl *c) {
        // The three controls are captured by value, since a, b and c are gone once showDigits
        // returns. Arguments 0, 4, 2 put picture 0 in a, 4 in b and 2 in c.
        return [&catalogue, a, b, c](int hundreds, int tens, int units) {
            a->setPicture(catalogue.szamjegyek().at(hundreds));
            b->setPicture(catalogue.szamjegyek().at(tens));
            c->setPicture(catalogue.szamjegyek().at(units));
        };
    };
    connect(&m_game->counters(), &game::Counters::scoreDigits, this, showDigits(ts1, ts2, ts3));
    connect(&m_game->counters(), &game::Counters::bonusDigits, this, showDigits(ub1, ub2, ub3));
    connect(m_game.get(), &game::Game::soundSwitchShown, this, [this, &catalogue](bool on) {
        Image3->setPicture(catalogue.gombok().at(on ? gombok::Note : gombok::NoteOff));
    });
    if (m_timer1)
        connect(m_timer1.get(), &Timer1::tick, this,
                [this] { m_session.guarded([this] { m_game->Timer1Timer(); }); });
    connect(new_, &ImageButton::clicked, this,
            [this] { m_session.guarded([this] { m_game->newClick(); }); });
    connect(LMDMMButton4, &ImageButton::clicked, this,
            [this] { m_session.guarded([this] { m_game->ShowHighScores(); }); });
    connect(Image3, &PictureControl::clicked, this,
            [this] { m_session.guarded([this] { m_game->Image3Click(); }); });
    connect(LMDMMButton3, &ImageButton::clicked, this,
            [this] { m_session.guarded([this] { m_game->pauseClick(); }); });
    connect(LMDMMButton1, &ImageButton::clicked, this,
            [this] { m_session.guarded([this] { m_game->aboutClick(); }); });
    connect(LMDMMButton2, &ImageButton::clicked, this,
            [this] { m_session.guarded([this] { m_game->homePageClick(); }); });

    // Has to precede FormCreate, where InitGame runs: what start-up could not read is kept until
    // showAtStart asks for it.
    m_session.holdErrors();
    // Comes last so that any signal InitGame emits finds its widget already connected.
    FormCreate();
}

// This body runs before the members are destroyed, so the game still exists while the connections
// to this window are cut.
TForm1::~TForm1()
{
    // QWidget's destructor hides the controls after this window's own part is gone, and a hidden
    // button reports the pointer leaving it: its handlers here must not run by then.
    for (QObject *child : children())
        disconnect(child, nullptr, this, nullptr);
    Form1 = nullptr;
}

void TForm1::FormCreate()
{
    m_session.guarded([this] { m_game->InitGame(); });
    // The cards join the window after every control, so they lie on top.
    const game::Board &board = m_game->board();
    // Without a created board no views are made, and cardView() returns null for every card.
    if (!board.isCreated())
        return;
    // Cards count from 1 and the array from 0: card 1 goes to slot 0, card 48 to slot 47.
    // cardView() applies the same shift.
    for (int i = 1; i <= game::Board::CardCount; ++i) {
        game::TKartya &card = board.card(i);
        auto *view = new CardView(this, card);
        m_cardViews.at(std::size_t(i - 1)) = view;
        connect(&card, &game::TKartya::changed, view, &CardView::sync);
        // Changes made before the connection never reached the view, so it is brought up to date
        // once by hand.
        view->sync();
    }
}

void TForm1::showAtStart()
{
    const QRect desktop = screen()->geometry();
    // On a 1920 by 1080 screen a 760 by 564 window lands 580 across and 258 down. On a
    // 640-pixel-wide screen the offset would be -60; the max makes it 0, keeping the left edge
    // visible.
    move(desktop.x() + std::max(0, (desktop.width() - width()) / 2),
         desktop.y() + std::max(0, (desktop.height() - height()) / 2));
    show();
    // The zero timer below is set only after FormShow returns, so held errors follow whatever
    // FormShow does.
    m_session.guarded([this] { m_game->FormShow(); });
    // Once the window has painted, anything start-up could not read is shown over it.
    QTimer::singleShot(0, this, [this] { m_session.showHeldErrors(); });
}

game::DialogResult TForm1::showPause()
{
    return m_session.execModal(*Form2);
}

game::DialogResult TForm1::showHighScores(const QList<store::TRekord> &table)
{
    // Filled before each showing, so the dialog presents the table passed in this call.
    Form3->fillTable(table);
    return m_session.execModal(*Form3);
}

game::DialogResult TForm1::showNameEntry(qint32 score, QString &name)
{
    Form4->setScore(score);
    Form4->setName(name);
    const game::DialogResult result = m_session.execModal(*Form4);
    // The name is written back whatever the result, so a caller that cares whether the entry was
    // accepted must check the result, not the name.
    name = Form4->name();
    return result;
}

game::DialogResult TForm1::showUnicornBonus(qint32 bonus)
{
    Form5->Tag = bonus;
    return m_session.execModal(*Form5);
}

game::DialogResult TForm1::showGameWon(qint32 score)
{
    Form6->setScore(score);
    return m_session.execModal(*Form6);
}

game::DialogResult TForm1::showAbout()
{
    return m_session.execModal(*Form7);
}

game::DialogResult TForm1::showNewGame()
{
    return m_session.execModal(*Form9);
}

void TForm1::openHomePage()
{
    QString stored;
    try {
        using store::settings::Homepage;
        stored = store::RegIni().ReadText(Homepage.key, Homepage.name, Homepage.defaultValue);
    } catch (const store::PlatformError &) {
        // A value that is not text is no address; the visit is quietly skipped like any other
        // address that cannot be opened, and the pause that follows still comes.
        return;
    }
    const QUrl url = homePageUrl(stored);
    // An invalid address never reaches the opener. The opener's own result is dropped, so a page
    // that fails to open goes unreported.
    if (url.isValid())
        m_openUrl(url);
}

// The one way out for the game, the exit button and the window system's close command.
void TForm1::terminate()
{
    m_session.requestQuit();
}

// Ignoring the event keeps the window open, leaving the session to carry out the quit.
void TForm1::closeEvent(QCloseEvent *event)
{
    // The window system's close command ends the program just as the exit button does.
    event->ignore();
    terminate();
}

} // namespace ui
