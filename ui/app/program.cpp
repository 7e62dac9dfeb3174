// The program put together.
#include "ui/app/program.h"

#include "assets/catalogue.h"
#include "game/catalogueplaces.h"
#include "game/platformerror.h"
#include "game/settings.h"
#include "ui/controls/skin.h"
#include "ui/platform/firstframe.h"
#include "ui/platform/homepage.h"
#include "ui/platform/soundeffects.h"
#include "ui/platform/timer1.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QPointer>

namespace ui {

// The rules name pictures and sounds by their place in the catalogue's lists, without seeing the
// catalogue: here both meet.
namespace places = game::places;
static_assert(places::kepek::Count == assets::kepek::Count);
static_assert(places::kepek::Unicorn == assets::kepek::Unicorn);
static_assert(places::hatlapok::ShadedTree == assets::hatlapok::ShadedTree);
static_assert(places::hangok::Turn == assets::hangok::Turn);
static_assert(places::hangok::Pair == assets::hangok::Pair);
static_assert(places::hangok::Unicorn == assets::hangok::Unicorn);
static_assert(places::hangok::HighScore == assets::hangok::HighScore);

Program &ModalDialogs::programWithDialogs()
{
    m_program.createDialogs();
    return m_program;
}

game::DialogResult ModalDialogs::showPause()
{
    return m_eventLoop.execModal(*programWithDialogs().Form2);
}

game::DialogResult ModalDialogs::showHighScores(const QList<game::TRekord> &table)
{
    programWithDialogs().Form3->fillTable(table);
    programWithDialogs().Form3->setBoard(m_program.game().board().size().pairs);
    return m_eventLoop.execModal(*programWithDialogs().Form3);
}

game::DialogResult ModalDialogs::showNameEntry(qint32 score, QString &name)
{
    TForm4 &form4 = *programWithDialogs().Form4;
    form4.setScore(score);
    form4.setName(name);
    const game::DialogResult result = m_eventLoop.execModal(form4);
    name = form4.name();
    return result;
}

game::DialogResult ModalDialogs::showUnicornBonus(qint32 bonus)
{
    programWithDialogs().Form5->Tag = bonus;
    return m_eventLoop.execModal(*programWithDialogs().Form5);
}

game::DialogResult ModalDialogs::showGameWon(qint32 score)
{
    programWithDialogs().Form6->setScore(score);
    return m_eventLoop.execModal(*programWithDialogs().Form6);
}

game::DialogResult ModalDialogs::showAbout()
{
    return m_eventLoop.execModal(*programWithDialogs().Form7);
}

game::DialogResult ModalDialogs::showNewGame()
{
    return m_eventLoop.execModal(*programWithDialogs().Form9);
}

game::DialogResult ModalDialogs::showBoardSize(qint32 &pairs)
{
    TForm8 &form8 = *programWithDialogs().Form8;
    form8.setPairs(pairs);
    const game::DialogResult result = m_eventLoop.execModal(form8);
    pairs = form8.pairs();
    return result;
}

void DesktopActions::openHomePage()
{
    QString stored;
    try {
        using game::settings::Homepage;
        stored = m_openStore()->ReadText(Homepage.key, Homepage.name, Homepage.defaultValue);
    } catch (const game::PlatformError &) {
        // A value that is not text is no address; the visit is quietly skipped like any other
        // address that cannot be opened, and the pause that follows still comes.
        return;
    }
    const QUrl url = homePageUrl(stored);
    if (url.isValid() && !m_openUrl(url))
        m_eventLoop.reportError(cannotOpen(url));
}

QString DesktopActions::cannotOpen(const QUrl &url)
{
    return QCoreApplication::translate(
               "ui::DesktopActions",
               "The home page could not be opened on this computer.\nA grown-up can visit it "
               "at %1")
        .arg(url.toDisplayString());
}

void DesktopActions::terminate()
{
    m_eventLoop.requestQuit();
}

namespace {

// The game, told the board of this run before the main window's creation starts it, if the run
// has a board of its own.
std::unique_ptr<game::Game> withStartBoard(std::unique_ptr<game::Game> game,
                                           std::optional<int> pairs)
{
    if (pairs)
        game->setStartPairs(*pairs);
    return game;
}

} // namespace

Program::Program() : Program(Options{}) {}

Program::Program(Options options)
    : m_catalogue(options.language),
      m_ownSound(options.sound ? nullptr
                               : std::make_unique<SoundEffects>(
                                     assets::hangok::Count,
                                     [this](int index) { return m_catalogue.sound(index); })),
      m_voice(options.sound ? nullptr : std::make_unique<CardVoice>(options.language)),
      m_timer1(options.time ? nullptr : std::make_unique<Timer1>()),
      m_timer(options.time ? options.time->timer : *m_timer1),
      m_alarms(options.alarms ? *options.alarms : m_ownAlarms),
      m_openStore(options.openStore ? std::move(options.openStore)
                                    : [] { return std::make_unique<store::RegIni>(); }),
      m_dialogs(m_eventLoop, *this),
      m_desktop(m_eventLoop, m_openStore,
                options.openUrl ? std::move(options.openUrl) : UrlOpener([this](const QUrl &url) {
                    // The answer may come after this program object is gone.
                    const QPointer<EventLoop> loop(&m_eventLoop);
                    return openInBrowser(url, [loop, url] {
                        if (loop)
                            loop->reportError(DesktopActions::cannotOpen(url));
                    });
                })),
      m_game(withStartBoard(
          std::make_unique<game::Game>(
              game::Services{options.time ? options.time->clock : m_eventLoop.clock(),
                             options.time ? options.time->waiter : m_eventLoop, m_timer,
                             options.sound ? *options.sound : *m_ownSound, m_dialogs, m_desktop,
                             m_eventLoop, m_openStore,
                             [] { return QAccessible::isActive(); }}),
          options.pairs)),
      m_form1(
          std::make_unique<TForm1>(m_eventLoop, *m_game, m_catalogue, m_timer1.get(), m_alarms)),
      Form1(m_form1.get())
{
    m_keyboard.attach(*Form1);
    // The countdown stands still while the question is open, as in the pause.
    Form1->setQuitQuestion([this] {
        createDialogs();
        const bool counting = m_timer.isOn();
        m_timer.switchOff();
        const bool quit = m_eventLoop.execModal(*quitQuestion) == game::DialogResult::Ok;
        if (counting && !quit)
            m_timer.switchOn();
        return quit;
    });
    if (m_voice)
        QObject::connect(m_game.get(), &game::Game::nameSaid, m_voice.get(),
                         [voice = m_voice.get()](qint32 pair, bool withLetter) {
                             voice->say(pair, withLetter);
                         });
}

Program::~Program() = default;

void Program::describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Pairlings"));
    QApplication::setOrganizationName(QStringLiteral("Quillbrook"));
    // No display name: Qt would append it to every window's title, and the dialogs' names on the
    // desktop are their own titles alone ("About...", "High Scores").
    // The desktop's entry; the window's own icon follows the first frame (showAtStart).
    QGuiApplication::setDesktopFileName(QStringLiteral(PAIRLINGS_APP_ID));
    // The program ends only through its own quit request, which lets a judgement in progress
    // finish first.
    QApplication::setQuitOnLastWindowClosed(false);
}

void Program::createDialogs()
{
    if (Form2)
        return;
    Form2 = new TForm2(Form1, m_catalogue);
    Form3 = new TForm3(Form1, m_catalogue);
    Form4 = new TForm4(Form1, m_catalogue);
    Form5 = new TForm5(Form1, m_catalogue);
    Form6 = new TForm6(Form1, m_catalogue);
    Form7 = new TForm7(Form1, m_catalogue);
    Form8 = new TForm8(Form1, m_catalogue);
    Form9 = new TForm9(Form1, m_catalogue);
    quitQuestion = new QuitQuestion(Form1, m_catalogue);
}

void Program::showAtStart()
{
    // The dialogs and the pictures for the window's screen wait until the main window's first
    // frame is on the screen, so that frame waits for none of them; nothing can ask for a dialog
    // before the player sees the board, and the first card turned then draws at once.
    // The window's icon and the sound output too: the icon is the unicorn of the unicorn card,
    // which Qt's reader decodes only after looking through every picture format it has a plugin
    // for, and the output loads the sound server's client library.
    afterFirstPaint(Form1->CoolForm1, [this] {
        QIcon icon;
        for (int size : {16, 32, 48, 64})
            icon.addFile(QStringLiteral(":/assets/icon/%1.png").arg(size), QSize(size, size));
        QApplication::setWindowIcon(icon);
        if (m_ownSound)
            m_ownSound->openOutput();
        if (m_voice)
            m_voice->openOutput();
        createDialogs();
        m_catalogue.prepare(Form1->devicePixelRatioF());
    });
    Form1->showAtStart();
}

} // namespace ui
