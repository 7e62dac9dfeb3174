// The program put together.
#include "ui/program.h"

#include "assets/catalogue.h"
#include "store/platformerror.h"
#include "store/settings.h"
#include "ui/soundeffects.h"
#include "ui/timer1.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>

namespace ui {

// The forms are built once with the program and run again for each call, so the methods below that
// take values load them into the form just before running it. The form pointers are set last in
// Program's constructor; no dialog can be shown before that has finished.
game::DialogResult ModalDialogs::showPause()
{
    return m_session.execModal(*m_program.Form2);
}

game::DialogResult ModalDialogs::showHighScores(const QList<store::TRekord> &table)
{
    m_program.Form3->fillTable(table);
    return m_session.execModal(*m_program.Form3);
}

game::DialogResult ModalDialogs::showNameEntry(qint32 score, QString &name)
{
    // The name travels both ways: the caller's text fills the form first, and what the form holds
    // after it closes is written back whatever the result.
    TForm4 &form4 = *m_program.Form4;
    form4.setScore(score);
    form4.setName(name);
    const game::DialogResult result = m_session.execModal(form4);
    name = form4.name();
    return result;
}

game::DialogResult ModalDialogs::showUnicornBonus(qint32 bonus)
{
    // Tag carries the bonus into the form, so it is set before the modal run starts.
    m_program.Form5->Tag = bonus;
    return m_session.execModal(*m_program.Form5);
}

game::DialogResult ModalDialogs::showGameWon(qint32 score)
{
    m_program.Form6->setScore(score);
    return m_session.execModal(*m_program.Form6);
}

game::DialogResult ModalDialogs::showAbout()
{
    return m_session.execModal(*m_program.Form7);
}

game::DialogResult ModalDialogs::showNewGame()
{
    return m_session.execModal(*m_program.Form9);
}

void DesktopSession::openHomePage()
{
    QString stored;
    try {
        using store::settings::Homepage;
        // A store is opened for this one read and destroyed at the end of the statement; none is
        // held between visits.
        stored = m_openStore()->ReadText(Homepage.key, Homepage.name, Homepage.defaultValue);
    } catch (const store::PlatformError &) {
        // A value that is not text is no address; the visit is quietly skipped like any other
        // address that cannot be opened, and the pause that follows still comes.
        return;
    }
    const QUrl url = homePageUrl(stored);
    if (url.isValid())
        m_openUrl(url);
}

void DesktopSession::terminate()
{
    m_session.requestQuit();
}

Program::Program() : Program(Options{}) {}

// Each option replaces an outside service, and one left empty gets the real thing. A given time
// source replaces timer, clock and waiter together, so the three stay in step; m_timer1 is then
// null, and Form1 is handed that null pointer. The members build on one another: m_timer refers to
// *m_timer1, the game takes the timer, dialogs and desktop, and Form1 takes the game. C++
// initialises members in the order of their declaration, not of this list, so a member must be
// declared after those it uses.
Program::Program(Options options)
    : m_ownSound(options.sound
                     ? nullptr
                     : std::make_unique<SoundEffects>(assets::Catalogue::instance().hangok())),
      m_timer1(options.time ? nullptr : std::make_unique<Timer1>()),
      m_timer(options.time ? options.time->timer : *m_timer1),
      m_openStore(options.openStore ? std::move(options.openStore)
                                    : [] { return std::make_unique<store::RegIni>(); }),
      m_dialogs(m_session, *this),
      m_desktop(
          m_session, m_openStore,
          options.openUrl ? std::move(options.openUrl)
                          : [](const QUrl &url) { return QDesktopServices::openUrl(url); }),
      m_game(std::make_unique<game::Game>(
          game::Platform{options.time ? options.time->clock : m_session.clock(),
                         options.time ? options.time->waiter : m_session, m_timer,
                         options.sound ? *options.sound : *m_ownSound, m_dialogs, m_desktop,
                         m_session, m_openStore})),
      m_form1(std::make_unique<TForm1>(m_session, *m_game, m_timer1.get())), Form1(m_form1.get()),
      Form2(new TForm2(Form1)), Form3(new TForm3(Form1)), Form4(new TForm4(Form1)),
      Form5(new TForm5(Form1)), Form6(new TForm6(Form1)), Form7(new TForm7(Form1)),
      Form9(new TForm9(Form1))
{
}

Program::~Program() = default;

void Program::describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Pairlings"));
    QApplication::setOrganizationName(QStringLiteral("Quillbrook"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pairlings"));
    // The desktop's entry and the window's own icon: the unicorn of the unicorn card.
    QGuiApplication::setDesktopFileName(QStringLiteral(PAIRLINGS_APP_ID));
    QIcon icon;
    // Four sizes go into one icon so that a close match can be picked for each use instead of
    // scaling a single picture.
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/assets/icon/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // The program ends only through its own quit request, which lets a judgement in progress
    // finish first.
    QApplication::setQuitOnLastWindowClosed(false);
}

void Program::showAtStart()
{
    Form1->showAtStart();
}

} // namespace ui
