// The program put together: the event loop, the sound output, the one-second timer, the game, the
// main window and the seven dialogs, each handed what it needs. ui/app/main.cpp builds one; the
// tests, the screenshot tool and the benchmarks build the same, with their own parts where they
// need them. Nothing here is reachable but through this object.
#pragma once

#include "assets/catalogue.h"
#include "game/game.h"
#include "store/regini.h"
#include "ui/controls/focusring.h"
#include "ui/platform/alarm.h"
#include "ui/platform/cardvoice.h"
#include "ui/platform/eventloop.h"
#include "ui/platform/homepage.h"
#include "ui/platform/soundeffects.h"
#include "ui/windows/dialogs.h"
#include "ui/windows/tform1.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {

class Program;
class Timer1;

// The game's dialogs: each of the seven shown modally through the event loop.
class ModalDialogs : public game::Dialogs {
public:
    ModalDialogs(EventLoop &eventLoop, Program &program)
        : m_eventLoop(eventLoop), m_program(program)
    {
    }
    game::DialogResult showPause() override;
    game::DialogResult showHighScores(const QList<game::TRekord> &table) override;
    game::DialogResult showNameEntry(qint32 score, QString &name) override;
    game::DialogResult showUnicornBonus(qint32 bonus) override;
    game::DialogResult showGameWon(qint32 score) override;
    game::DialogResult showAbout() override;
    game::DialogResult showNewGame() override;
    game::DialogResult showBoardSize(qint32 &pairs) override;

private:
    // The program, whose dialogs are made when first asked for if the first frame has not come.
    Program &programWithDialogs();

    EventLoop &m_eventLoop;
    Program &m_program;
};

// What the game asks of the desktop: the browser, and the end of the program.
class DesktopActions : public game::Desktop {
public:
    using StoreFactory = std::function<std::unique_ptr<store::RegIni>()>;
    DesktopActions(EventLoop &eventLoop, StoreFactory openStore, UrlOpener openUrl)
        : m_eventLoop(eventLoop), m_openStore(std::move(openStore)), m_openUrl(std::move(openUrl))
    {
    }
    // Opens the home page address of the settings, or the default one, when it is a web address;
    // anything else is silently not opened. A page the desktop cannot open (no browser) is told
    // to the player, with its address.
    void openHomePage() override;
    // The player's message for a page that did not open.
    static QString cannotOpen(const QUrl &url);
    void terminate() override;

private:
    EventLoop &m_eventLoop;
    StoreFactory m_openStore;
    UrlOpener m_openUrl;
};

class Program {
public:
    // Where the game's time comes from: the clock behind the deals, the waits of a pair judgement
    // and the one-second timer. A test passes virtual ones, so that hours of play take seconds,
    // and delivers the timer's ticks to game().Timer1Timer() itself.
    struct Time {
        const game::Clock &clock;
        game::Waiter &waiter;
        game::Timer &timer;
    };

    // The parts a test or a tool puts in place of the program's own; each one left empty keeps
    // the program's.
    struct Options {
        // None: the sound effects, playing the catalogue's sounds, and the voice saying the
        // cards' names; given, no voice.
        game::WaveOutput *sound = nullptr;
        // None: the event loop's clock and waits, and the program's own one-second timer.
        std::optional<Time> time;
        // None: the per-user settings store.
        DesktopActions::StoreFactory openStore;
        // None: the desktop's browser.
        UrlOpener openUrl;
        // None: Qt's timers, for the waits of the user interface (the hints').
        Alarms *alarms = nullptr;
        // The run's language ("de"), which picks the deck of cards and the skins' texts.
        QString language = QStringLiteral("en");
        // The board of this run, by its pairs (a desktop shortcut's); none: the board chosen
        // last.
        std::optional<int> pairs;
    };

    // Builds the program as it starts: the main window, whose creation deals the board. Nothing
    // is shown yet.
    Program();
    explicit Program(Options options);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The application's names and icon, as the desktop knows them; once, before any window.
    static void describeApplication();

    // Shows the main window at the centre of the desktop, and with it the game; every dialog
    // follows, hidden, right after the window's first frame.
    void showAtStart();
    // Makes the seven dialogs, hidden, owned by the main window, unless they are made already;
    // for whoever needs them before the first frame.
    void createDialogs();

    EventLoop &eventLoop() { return m_eventLoop; }
    const assets::Catalogue &catalogue() const { return m_catalogue; }
    game::Game &game() { return *m_game; }
    game::Timer &timer() { return m_timer; }

private:
    // Every picture and sound, handed to the windows and the sound output; it outlives them all.
    const assets::Catalogue m_catalogue;
    EventLoop m_eventLoop;
    // Outlives the windows, and stops any sound before the catalogue goes.
    std::unique_ptr<SoundEffects> m_ownSound;
    // The cards' names, said beside the effects; none where a test plays the sounds itself.
    std::unique_ptr<CardVoice> m_voice;
    std::unique_ptr<Timer1> m_timer1;
    game::Timer &m_timer;
    TimerAlarms m_ownAlarms;
    Alarms &m_alarms;
    // Whether the focus rings show, for every window; outlives them.
    focusring::Keyboard m_keyboard;
    DesktopActions::StoreFactory m_openStore;
    ModalDialogs m_dialogs;
    DesktopActions m_desktop;
    // The game outlives the main window, whose cards show the game's cards.
    std::unique_ptr<game::Game> m_game;
    std::unique_ptr<TForm1> m_form1;

public:
    // The windows by their instance names, in their order of creation; the dialogs belong to the
    // main window and are none until createDialogs().
    TForm1 *const Form1;
    TForm2 *Form2 = nullptr;
    TForm3 *Form3 = nullptr;
    TForm4 *Form4 = nullptr;
    TForm5 *Form5 = nullptr;
    TForm6 *Form6 = nullptr;
    TForm7 *Form7 = nullptr;
    TForm8 *Form8 = nullptr;
    TForm9 *Form9 = nullptr;
    QuitQuestion *quitQuestion = nullptr;
};

} // namespace ui
