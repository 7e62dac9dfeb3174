// The main window: the skinned board with its 48 cards, the side panel, and the two small window
// buttons. It owns the game and is the one place where the game's signals meet the widgets.
#pragma once

#include "game/game.h"
#include "ui/homepage.h"
#include "ui/session.h"
#include "ui/timer1.h"

#include <QWidget>

#include <array>
#include <memory>

namespace ui {

class CardView;
class HintWindow;
class ImageButton;
class PictureControl;
class Skin;

class TForm1 : public QWidget, public game::Dialogs, public game::Desktop {
    Q_OBJECT
public:
    // Creating the main window runs its creation handler, and so the game's start-up.
    TForm1(Session &session, game::WaveOutput &sound, QWidget *parent = nullptr);
    ~TForm1() override;

    game::Game &game() { return *m_game; }
    Timer1 &timer() { return m_timer1; }
    CardView *cardView(int index) const { return m_cardViews.at(std::size_t(index - 1)); }

    // Places the window centred on the desktop and shows it, then runs FormShow.
    void showAtStart();

    // game::Dialogs
    game::DialogResult showPause() override;
    game::DialogResult showHighScores(const QList<store::TRekord> &table) override;
    game::DialogResult showNameEntry(qint32 score, QString &name) override;
    game::DialogResult showUnicornBonus(qint32 bonus) override;
    game::DialogResult showGameWon(qint32 score) override;
    game::DialogResult showAbout() override;
    game::DialogResult showNewGame() override;

    // game::Desktop
    // Opens the home page address of the settings, or the default one, when it is a web address;
    // anything else is silently not opened, and so is a page the desktop fails to open.
    void openHomePage() override;
    // Replaces what hands the address to the desktop (the browser), for tests.
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    void terminate() override;

    // Controls, in creation order (which is also their drawing order).
    Skin *CoolForm1 = nullptr;
    ImageButton *gomb_kilep = nullptr;
    ImageButton *gomb_kicsinyit = nullptr;
    PictureControl *ub1 = nullptr, *ub2 = nullptr, *ub3 = nullptr;
    PictureControl *ts1 = nullptr, *ts2 = nullptr, *ts3 = nullptr;
    PictureControl *Image3 = nullptr;
    ImageButton *LMDMMButton1 = nullptr;
    ImageButton *LMDMMButton2 = nullptr;
    ImageButton *LMDMMButton3 = nullptr;
    ImageButton *new_ = nullptr;
    ImageButton *LMDMMButton4 = nullptr;
    // The look of every hint of the program.
    HintWindow *LMDShapeHint1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();

    Session &m_session;
    MonotonicClock m_clock;
    Timer1 m_timer1;
    std::unique_ptr<game::Game> m_game;
    UrlOpener m_openUrl;
    std::array<CardView *, game::Board::CardCount> m_cardViews{};
};

extern TForm1 *Form1;

} // namespace ui
