// The seven dialogs.
#include "ui/windows/dialogs.h"

#include "assets/catalogue.h"
#include "game/board.h"
#include "game/settings.h"
#include "ui/controls/focusring.h"
#include "ui/controls/fonts.h"
#include "ui/controls/nameedit.h"
#include "ui/controls/readonlytextbox.h"
#include "ui/controls/shadowlabel.h"
#include "ui/controls/skin.h"
#include "ui/windows/accessibility.h"
#include "ui/windows/spoken.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace ui {

using game::settings::HighScoreRanks;

namespace {

// The high-score table's columns: names, then scores, on the skin's dark panel, whose first
// column past its right edge is TableRight. A name is cut at its width; a score is always shown
// whole, moved left (and its row's name cut shorter) when it would run past the panel.
constexpr int NameLeft = 72;
constexpr int NameWidth = 150;
constexpr int ScoreLeft = 232;
constexpr int TableRight = 284;
constexpr int NameToScore = ScoreLeft - (NameLeft + NameWidth);
// Room a push button's text needs around it: the frame and a few pixels of air on each side.
constexpr int ButtonTextRoom = 10;

// A push button in the application's own style. With no default button in any dialog, Enter
// would do nothing on a button; here Enter presses the button that has the focus, as Space does.
class DialogButton : public QPushButton {
public:
    DialogButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
    {
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
            event->accept();
            click();
            return;
        }
        // The arrows go to the button that stands that way on the screen, and no further.
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
            key == Qt::Key_Down) {
            event->accept();
            if (QPushButton *next = neighbour(key))
                next->setFocus(Qt::TabFocusReason);
            return;
        }
        QPushButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        // Until a key is pressed the button looks exactly as the style draws it; after, the
        // style's thin focus line gives way to the ring.
        if (!focusring::shown(this)) {
            QPushButton::paintEvent(event);
            return;
        }
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.state &= ~QStyle::State_HasFocus;
        p.drawControl(QStyle::CE_PushButton, option);
        focusring::paintRect(p, this, focusring::Ground::DarkAroundLight);
    }

private:
    // The nearest push button of the same dialog in the arrow's direction, overlapping this one
    // across that direction; none at the edge.
    QPushButton *neighbour(int key) const
    {
        const QRect here = geometry();
        const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
        const int sign = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
        QPushButton *best = nullptr;
        int bestDistance = 0;
        for (QPushButton *b :
             parentWidget()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
            const QRect there = b->geometry();
            if (b == this || !b->isVisible() || !b->isEnabled())
                continue;
            const bool inLine = across
                                    ? there.bottom() >= here.top() && there.top() <= here.bottom()
                                    : there.right() >= here.left() && there.left() <= here.right();
            const int distance = sign * (across ? there.center().x() - here.center().x()
                                                : there.center().y() - here.center().y());
            if (inLine && distance > 0 && (!best || distance < bestDistance)) {
                best = b;
                bestDistance = distance;
            }
        }
        return best;
    }
};

} // namespace

SkinnedDialog::SkinnedDialog(const QString &form, const QString &title, QWidget *mainWindow,
                             const assets::Catalogue &catalogue)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), m_mainWindow(mainWindow)
{
    accessibility::install();
    setObjectName(form);
    setWindowTitle(title);
    setFont(fonts::dialogFont());
    CoolForm1 = new Skin(this, catalogue.skin(form), catalogue.region(form));
}

void SkinnedDialog::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        FormShow();
        // Centred over the main window as it stands the first time; after that the dialog stays
        // where it was, or where the player dragged it.
        if (!m_placed) {
            m_placed = true;
            const QPoint origin = m_mainWindow->frameGeometry().topLeft();
            move(std::max(0, origin.x() + (m_mainWindow->width() - width()) / 2),
                 std::max(0, origin.y() + (m_mainWindow->height() - height()) / 2));
        }
        // The first showing starts on the first control in the keyboard order; later showings
        // find the control that had the focus when the dialog closed.
        if (!focusWidget()) {
            for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
                if (w->focusPolicy() & Qt::TabFocus && w->isEnabled() && !w->isHidden()) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
    }
    QDialog::setVisible(visible);
}

void SkinnedDialog::keyPressEvent(QKeyEvent *event)
{
    // No cancel button and no default button: Escape and Enter do nothing unless a focused push
    // button takes the Enter itself.
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        if (m_escapeButton && !event->isAutoRepeat())
            m_escapeButton->click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

QPushButton *SkinnedDialog::addButton(const QString &name, const QString &text, QRect geometry)
{
    auto *button = new DialogButton(text, this);
    button->setObjectName(name);
    // A translated text longer than the English one the dialog was drawn around widens its
    // button about the same centre, with the frame and a little air either side of the text.
    const int needed = button->fontMetrics().horizontalAdvance(text) + ButtonTextRoom;
    if (needed > geometry.width())
        geometry.adjust(-(needed - geometry.width() + 1) / 2, 0, (needed - geometry.width()) / 2, 0);
    button->setGeometry(geometry);
    return button;
}

ShadowLabel *SkinnedDialog::addMessage(const QString &name, QRect geometry, const char *source,
                                       const QFont &font, const QColor &colour)
{
    const QString text = QCoreApplication::translate(metaObject()->className(), source);
    ShadowLabel *label = addLabel(name, geometry, text, font, colour);
    // The English message fills the place the dialog was drawn around; another language's,
    // shorter or longer, stands centred on that place.
    if (text != QLatin1String(source))
        label->move(geometry.center().x() - label->width() / 2, label->y());
    return label;
}

ShadowLabel *SkinnedDialog::addLabel(const QString &name, QRect geometry, const QString &text,
                                     const QFont &font, const QColor &colour)
{
    auto *label = new ShadowLabel(this, name, geometry, Qt::AlignHCenter);
    label->setFont(font);
    label->setColour(colour);
    label->setText(text);
    return label;
}

void SkinnedDialog::speakNumberWith(ShadowLabel *message, qint32 number)
{
    QStringList lines = message->text().split(u'\n');
    bool placed = false;
    for (QString &line : lines) {
        line = line.trimmed();
        if (!placed && line.endsWith(u':')) {
            line.chop(1);
            line = line.trimmed() + u' ' + QString::number(number);
            placed = true;
        }
    }
    if (!placed)
        lines.append(QString::number(number));
    // A line that ends in no mark of its own ends its sentence before the next.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QChar last = lines.at(i).isEmpty() ? QChar() : lines.at(i).back();
        if (!lines.at(i).isEmpty() && last != u'.' && last != u'!' && last != u'?')
            lines[i] += u'.';
    }
    lines.removeAll(QString());
    message->setAccessibleName(lines.join(u' '));
}

TForm2::TForm2(QWidget *mainWindow, const assets::Catalogue &catalogue)
    : SkinnedDialog(QStringLiteral("form2"), QStringLiteral("Pairlings"), mainWindow, catalogue)
{
    name1 = addMessage(QStringLiteral("name1"), {34, 64, 233, 32},
                       QT_TR_NOOP("The game is PAUSED.\nClick \"RESUME\" to continue playing!"),
                       fonts::messageFont(), fonts::messageColour);
    Button1 = addButton(QStringLiteral("Button1"), tr("Resume"), {114, 128, 74, 25});
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    setEscapeButton(Button1);
    setAccessibleName(spoken::pauseDialog());
}

TForm3::TForm3(QWidget *mainWindow, const assets::Catalogue &catalogue)
    : SkinnedDialog(QStringLiteral("form3"), tr("High Scores"), mainWindow, catalogue)
{
    // The table is filled by the labels' places among the window's children, so they are made in
    // this order: the skin, the ten names, the ten ranks, the ten scores, then the button.
    auto row = [](int k) { return 80 + 16 * (k - 1); };
    auto tableLabel = [this](const QString &name, QRect geometry, const QString &text,
                             const QFont &font) {
        auto *label = new ShadowLabel(this, name, geometry, Qt::AlignLeft);
        label->setFont(font);
        label->setColour(fonts::messageColour);
        label->setMaximumTextWidth(NameWidth);
        label->setText(text);
    };
    // Names are what players typed, in whatever script they typed them.
    const QFont nameFont = fonts::withFallbacks(fonts::messageFont());
    for (int k = 1; k <= HighScoreRanks; ++k)
        tableLabel(QStringLiteral("name%1").arg(k), {NameLeft, row(k), 129, 16},
                   game::settings::DefaultHighScoreName, nameFont);
    for (int k = 1; k <= HighScoreRanks; ++k)
        tableLabel(QStringLiteral("RxLabel%1").arg(k), {48, row(k), k == 10 ? 20 : 13, 16},
                   QStringLiteral("%1.").arg(k), fonts::messageFont());
    for (int k = 1; k <= HighScoreRanks; ++k)
        tableLabel(QStringLiteral("score%1").arg(k), {ScoreLeft, row(k), 23, 16},
                   QStringLiteral("123"), fonts::messageFont());
    Button1 = addButton(QStringLiteral("Button1"), tr("Continue playing"), {102, 256, 100, 25});
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    setEscapeButton(Button1);
    setAccessibleName(spoken::highScoresDialog());
    // After every control the table is filled by, so their places stay as they are.
    boardLabel = addLabel(QStringLiteral("boardLabel"), {48, 240, 204, 16}, QString(),
                          fonts::messageFont(), fonts::messageColour);
    boardLabel->hide();
}

void TForm3::setBoard(int pairs)
{
    const bool described = pairs == game::DefaultBoard.pairs;
    boardLabel->setText(described ? QString() : spoken::boardTable(2 * pairs));
    // Centred under the table, whatever the language makes of the text.
    boardLabel->move(width() / 2 - boardLabel->width() / 2, boardLabel->y());
    boardLabel->setVisible(!described);
    setAccessibleName(described ? spoken::highScoresDialog()
                                : spoken::highScoresDialog() + QStringLiteral(", ") +
                                      spoken::boardTable(2 * pairs));
}

void TForm3::fillTable(const QList<game::TRekord> &table)
{
    const QObjectList &controls = children();
    const int rows = int(std::min<qsizetype>(HighScoreRanks, table.size()));
    for (int k = 1; k <= rows; ++k) {
        auto *name = qobject_cast<ShadowLabel *>(controls.at(k));
        auto *score = qobject_cast<ShadowLabel *>(controls.at(2 * HighScoreRanks + k));
        Q_ASSERT(name && score);
        score->move(ScoreLeft, score->y());
        score->setText(QString::number(table.at(k - 1).Score));
        if (score->geometry().right() >= TableRight)
            score->move(TableRight - score->width(), score->y());
        name->setMaximumTextWidth(std::min(NameWidth, score->x() - NameToScore - NameLeft));
        const QString shown = TForm4::shownName(table.at(k - 1).Name);
        name->setText(shown);
        // A screen reader reads each row as one line: rank, name and score.
        name->setAccessibleName(spoken::highScoreRow(k, shown, table.at(k - 1).Score));
        accessibility::setUnspoken(score);
        accessibility::setUnspoken(qobject_cast<QWidget *>(controls.at(HighScoreRanks + k)));
    }
}

void TForm3::Button1Click()
{
    setResult(QDialog::Accepted);
    hide();
}

TForm4::TForm4(QWidget *mainWindow, const assets::Catalogue &catalogue)
    : SkinnedDialog(QStringLiteral("form4"), QStringLiteral("Pairlings"), mainWindow, catalogue)
{
    // The ten spaces leave room at the end of the first line for the score, which lies over it.
    name1 = addMessage(QStringLiteral("name1"), {66, 60, 162, 33},
                       QT_TR_NOOP("NEW HIGH SCORE:          \nPlease enter your name!"),
                       fonts::messageFont(), fonts::messageColour);
    RxLabel1 = addLabel(QStringLiteral("RxLabel1"), {191, 55, 38, 25}, QStringLiteral("123"),
                        fonts::numberFont(), fonts::numberColour);
    Edit1 = new NameEdit(this, QStringLiteral("Edit1"), {57, 103, 185, 24}, 15);
    Edit1->setFont(fonts::withFallbacks(fonts::messageFont()));
    QPalette green = Edit1->palette();
    green.setColor(QPalette::Text, fonts::editColour);
    Edit1->setPalette(green);
    setName(game::settings::Lastuser.defaultValue);
    Button1 = addButton(QStringLiteral("Button1"), tr("OK"), {112, 138, 75, 25});
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(Edit1, Button1);
    // Enter in the name box confirms the name. Escape does nothing here: the only way out
    // besides "OK" would lose the name.
    connect(Edit1, &QLineEdit::returnPressed, Button1, &QPushButton::click);
    Edit1->setAccessibleName(spoken::nameBox());
    setAccessibleName(spoken::nameEntryDialog());
}

void TForm4::setScore(qint32 score)
{
    RxLabel1->setText(QString::number(score));
    speakNumberWith(name1, score);
}

QString TForm4::shownName(const QString &name)
{
    return name == game::settings::Lastuser.defaultValue ? tr("Anonymous") : name;
}

void TForm4::setName(const QString &name)
{
    // The name the game offers when nobody has entered one yet is offered in the player's
    // language.
    m_offeredDefault = name == game::settings::Lastuser.defaultValue ? shownName(name) : QString();
    Edit1->showText(shownName(name));
}

QString TForm4::name() const
{
    // The offered name confirmed as it stands is the default itself, not its words in this
    // language, so a game in another language offers it in that one's; anything typed is the
    // name entered.
    if (!m_offeredDefault.isNull() && Edit1->text() == m_offeredDefault)
        return game::settings::Lastuser.defaultValue;
    return Edit1->text();
}

TForm5::TForm5(QWidget *mainWindow, const assets::Catalogue &catalogue)
    : SkinnedDialog(QStringLiteral("form5"), QStringLiteral("Form5"), mainWindow, catalogue)
{
    name1 = addMessage(QStringLiteral("name1"), {28, 60, 249, 32},
                       QT_TR_NOOP("You have found the legendary unicorn!\nYour bonus score is:"),
                       fonts::messageFont(), fonts::messageColour);
    RxLabel1 = addLabel(QStringLiteral("RxLabel1"), {131, 97, 38, 24}, QStringLiteral("123"),
                        fonts::numberFont(), fonts::numberColour);
    Button1 = addButton(QStringLiteral("Button1"), tr("OK"), {114, 131, 74, 25});
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    setEscapeButton(Button1);
    setAccessibleName(spoken::unicornDialog());
}

void TForm5::FormShow()
{
    RxLabel1->setText(QString::number(Tag));
    speakNumberWith(name1, Tag);
}

TForm6::TForm6(QWidget *mainWindow, const assets::Catalogue &catalogue)
    : SkinnedDialog(QStringLiteral("form6"), QStringLiteral("Form6"), mainWindow, catalogue)
{
    Szoveg = addMessage(QStringLiteral("Szoveg"), {90, 60, 120, 33},
                        QT_TR_NOOP("YOU WON!\nYour total score is:"), fonts::messageFont(),
                        fonts::messageColour);
    RxLabel1 = addLabel(QStringLiteral("RxLabel1"), {132, 97, 38, 24}, QStringLiteral("123"),
                        fonts::numberFont(), fonts::numberColour);
    // "Play again" stands on the right but comes first in the keyboard order.
    Button1 = addButton(QStringLiteral("Button1"), tr("Play again"), {178, 129, 74, 25});
    Button2 = addButton(QStringLiteral("Button2"), tr("Quit"), {56, 128, 75, 25});
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(Button1, Button2);
    // No Escape: the only refusal here ends the program.
    setAccessibleName(spoken::gameWonDialog());
}

void TForm6::setScore(qint32 score)
{
    RxLabel1->setText(QString::number(score));
    speakNumberWith(Szoveg, score);
}

namespace {

const char AboutDescription[] = QT_TRANSLATE_NOOP(
    "ui::TForm7",
    "Pairlings is a memory card game for children aged four and up, with a friendly animal on "
    "every card. Click the cards to turn them over, two at a time, and find the pairs that "
    "match. The main goal is to find the legendary unicorn as fast as you can: the sooner it "
    "turns up, the more bonus points it brings. The high-score table lets young players rate "
    "themselves and try to beat their best. Every animal's name begins with a different letter, "
    "so the game also helps children learn the alphabet while they play. With its child-friendly "
    "interface and graphics it suits pre-school children and first-year pupils alike. Have fun!");
// The name and the version read the same in every language.
const char AboutVersion[] = "Pairlings v1.0\n(c) 2026 Quillbrook\n";
const char AboutPlace[] = QT_TRANSLATE_NOOP("ui::TForm7", "Little Ashford, England");

} // namespace

TForm7::TForm7(QWidget *mainWindow, const assets::Catalogue &catalogue)
    : SkinnedDialog(QStringLiteral("form7"), tr("About..."), mainWindow, catalogue)
{
    Button1 = addButton(QStringLiteral("Button1"), tr("OK"), {212, 261, 72, 25});
    LMDMemo1 = new ReadOnlyTextBox(this, QStringLiteral("LMDMemo1"), {15, 80, 273, 121});
    LMDMemo1->setPlainText(tr(AboutDescription) + u'\n' + QString::fromLatin1(AboutVersion) +
                           tr(AboutPlace));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    setTabOrder(Button1, LMDMemo1);
    LMDMemo1->setAccessibleName(spoken::aboutText());
    setEscapeButton(Button1);
    setAccessibleName(spoken::aboutDialog());
}

void TForm7::Button1Click()
{
    hide();
}

TForm8::TForm8(QWidget *mainWindow, const assets::Catalogue &catalogue)
    : SkinnedDialog(QStringLiteral("form9"), QStringLiteral("Form8"), mainWindow, catalogue)
{
    // The new-game question's skin, for the question it asks too; its own name.
    setObjectName(QStringLiteral("form8"));
    name1 = addMessage(QStringLiteral("name1"), {40, 62, 220, 32},
                       QT_TR_NOOP("Start a new game\non a board of:"), fonts::messageFont(),
                       fonts::questionColour);
    // Over the middle of the buttons, in every language.
    name1->move(width() / 2 - name1->width() / 2, name1->y());
    // Four buttons side by side across the plaque, a gap of 6 between them; "Resume" below.
    constexpr int width = 62, gap = 6;
    int left = (300 - int(std::size(game::BoardSizes)) * (width + gap) + gap) / 2;
    QWidget *previous = nullptr;
    for (const game::BoardSize &board : game::BoardSizes) {
        QPushButton *button =
            addButton(QStringLiteral("board%1").arg(board.pairs), spoken::boardCards(board.cards()),
                      {left, 100, width, 25});
        left += width + gap;
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, button, pairs = board.pairs] {
            // A click on the pressed button must not release it: the board stays chosen.
            button->setChecked(true);
            m_pairs = pairs;
            accept();
        });
        if (previous)
            setTabOrder(previous, button);
        previous = button;
        boardButtons.append(button);
    }
    Button1 = addButton(QStringLiteral("Button1"), tr("Resume"), {112, 134, 76, 25});
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(previous, Button1);
    // Escape keeps the game being played, as "Resume" does.
    setEscapeButton(Button1);
    setAccessibleName(spoken::boardDialog());
}

void TForm8::setPairs(int pairs)
{
    m_pairs = pairs;
    for (std::size_t i = 0; i < std::size(game::BoardSizes); ++i) {
        QPushButton *button = boardButtons.at(qsizetype(i));
        const bool current = game::BoardSizes[i].pairs == pairs;
        button->setChecked(current);
        if (current)
            button->setFocus(Qt::OtherFocusReason);
    }
}

TForm9::TForm9(QWidget *mainWindow, const assets::Catalogue &catalogue)
    : SkinnedDialog(QStringLiteral("form9"), QStringLiteral("Form9"), mainWindow, catalogue)
{
    name1 = addMessage(QStringLiteral("name1"), {62, 69, 164, 32},
                       QT_TR_NOOP("Are you sure want to start\na new game?"), fonts::messageFont(),
                       fonts::questionColour);
    // "Resume" comes first, so that Enter or Space right away keeps the game being played.
    Button1 = addButton(QStringLiteral("Button1"), tr("Resume"), {57, 131, 79, 25});
    Button2 = addButton(QStringLiteral("Button2"), tr("New game"), {167, 131, 84, 25});
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(Button1, Button2);
    // Escape keeps the game being played, as "Resume" does.
    setEscapeButton(Button1);
    setAccessibleName(spoken::newGameDialog());
}

void TForm9::FormShow()
{
    // Every time on "Resume", whichever button had the keyboard when it last closed: Enter or
    // Space right away must never throw the game away.
    Button1->setFocus(Qt::TabFocusReason);
}

QuitQuestion::QuitQuestion(QWidget *mainWindow, const assets::Catalogue &catalogue)
    : SkinnedDialog(QStringLiteral("form9"), QStringLiteral("Pairlings"), mainWindow, catalogue)
{
    setObjectName(QStringLiteral("quitQuestion"));
    name1 = addMessage(QStringLiteral("name1"), {62, 69, 164, 32},
                       QT_TR_NOOP("Are you sure you want\nto quit the game?"), fonts::messageFont(),
                       fonts::questionColour);
    // The buttons say what the new-game question's and the game-won notice's say.
    Button1 = addButton(QStringLiteral("Button1"),
                        QCoreApplication::translate("ui::TForm9", "Resume"), {57, 131, 79, 25});
    Button2 = addButton(QStringLiteral("Button2"),
                        QCoreApplication::translate("ui::TForm6", "Quit"), {167, 131, 84, 25});
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(Button1, Button2);
    setEscapeButton(Button1);
    setAccessibleName(spoken::quitDialog());
}

void QuitQuestion::FormShow()
{
    Button1->setFocus(Qt::TabFocusReason);
}

} // namespace ui
