// The seven dialogs: skinned, borderless windows, created hidden at start-up and shown modally.
#pragma once

#include "game/highscores.h"

#include <QDialog>

class QPushButton;

namespace assets {
class Catalogue;
}

namespace ui {

class NameEdit;
class ReadOnlyTextBox;
class ShadowLabel;
class Skin;

// What all seven share: the skin and its shape, placement centred over the main window the first
// time they are shown (kept afterwards, also where the player dragged them), the focus kept from
// one showing to the next, and results OK or Cancel with no default and no cancel button.
class SkinnedDialog : public QDialog {
    Q_OBJECT
public:
    // The skin comes from the catalogue the program hands down.
    SkinnedDialog(const QString &form, const QString &title, QWidget *mainWindow,
                  const assets::Catalogue &catalogue);

    void setVisible(bool visible) override;

    Skin *CoolForm1 = nullptr;

protected:
    // Runs each time the dialog is about to be shown, before it is placed and displayed.
    virtual void FormShow() {}

    void keyPressEvent(QKeyEvent *event) override;

    // The button that Escape presses: the one that goes on with the game, where that is no
    // refusal that would lose a name or end the program. None: Escape does nothing.
    void setEscapeButton(QPushButton *button) { m_escapeButton = button; }

    QPushButton *addButton(const QString &name, const QString &text, QRect geometry);
    // A label of the dialog's own message, given as its English source text, shown in the
    // program's language.
    ShadowLabel *addMessage(const QString &name, QRect geometry, const char *source,
                            const QFont &font, const QColor &colour);
    ShadowLabel *addLabel(const QString &name, QRect geometry, const QString &text,
                          const QFont &font, const QColor &colour);
    // A screen reader reads a dialog's short labels not at all, so the number shown beside the
    // message is read as part of it: after the line it stands at (the one ending in a colon),
    // the colon left out.
    static void speakNumberWith(ShadowLabel *message, qint32 number);

private:
    QWidget *m_mainWindow;
    bool m_placed = false;
    QPushButton *m_escapeButton = nullptr;
};

// The pause notice.
class TForm2 : public SkinnedDialog {
    Q_OBJECT
public:
    TForm2(QWidget *mainWindow, const assets::Catalogue &catalogue);

    ShadowLabel *name1 = nullptr;
    QPushButton *Button1 = nullptr;
};

// The high-score table.
class TForm3 : public SkinnedDialog {
    Q_OBJECT
public:
    TForm3(QWidget *mainWindow, const assets::Catalogue &catalogue);
    // Fills the name and score labels of the ten rows, finding them by their place among the
    // window's controls.
    void fillTable(const QList<game::TRekord> &table);
    // Whose table it shows: a smaller board's says so under the table; the table of the board of
    // 48 cards looks as it always has.
    void setBoard(int pairs);

    QPushButton *Button1 = nullptr;
    ShadowLabel *boardLabel = nullptr;

private:
    void Button1Click();
};

// A new high score: the player's name.
class TForm4 : public SkinnedDialog {
    Q_OBJECT
public:
    TForm4(QWidget *mainWindow, const assets::Catalogue &catalogue);
    void setScore(qint32 score);
    void setName(const QString &name);
    // The name confirmed: the default name (stored as such) when the name the game offered is
    // confirmed unchanged.
    QString name() const;
    // A stored name as the player reads it: the default name in the game's language.
    static QString shownName(const QString &name);

    ShadowLabel *name1 = nullptr;
    ShadowLabel *RxLabel1 = nullptr;
    NameEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;

private:
    // The words the default name was offered in, null when another name was offered.
    QString m_offeredDefault;
};

// The unicorn bonus.
class TForm5 : public SkinnedDialog {
    Q_OBJECT
public:
    TForm5(QWidget *mainWindow, const assets::Catalogue &catalogue);
    // The bonus converted by the unicorn pair, shown when the dialog opens.
    qint32 Tag = 0;

    ShadowLabel *name1 = nullptr;
    ShadowLabel *RxLabel1 = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void FormShow() override;
};

// The game is won, without a high score.
class TForm6 : public SkinnedDialog {
    Q_OBJECT
public:
    TForm6(QWidget *mainWindow, const assets::Catalogue &catalogue);
    void setScore(qint32 score);

    ShadowLabel *Szoveg = nullptr;
    ShadowLabel *RxLabel1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};

// About the game.
class TForm7 : public SkinnedDialog {
    Q_OBJECT
public:
    TForm7(QWidget *mainWindow, const assets::Catalogue &catalogue);

    QPushButton *Button1 = nullptr;
    ReadOnlyTextBox *LMDMemo1 = nullptr;

private:
    void Button1Click();
};

// The board chooser: a new game on a board of 6, 12, 20 or 48 cards, or back to the game.
class TForm8 : public SkinnedDialog {
    Q_OBJECT
public:
    TForm8(QWidget *mainWindow, const assets::Catalogue &catalogue);
    // The board in play, whose button is shown pressed and has the keyboard when it opens.
    void setPairs(int pairs);
    // The board picked, when the dialog ended with OK.
    int pairs() const { return m_pairs; }

    ShadowLabel *name1 = nullptr;
    // One button a board, smallest first.
    QList<QPushButton *> boardButtons;
    QPushButton *Button1 = nullptr;

private:
    int m_pairs = 24;
};

// The question before a new game.
class TForm9 : public SkinnedDialog {
    Q_OBJECT
public:
    TForm9(QWidget *mainWindow, const assets::Catalogue &catalogue);

    ShadowLabel *name1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    void FormShow() override;
};

// The question before the program ends on a key (the exit button pressed with the keyboard,
// two keys away from any card); a click on the exit button ends it at once. It wears the
// new-game question's skin: "Resume" (Cancel) first, "Quit" (OK) beside it.
class QuitQuestion : public SkinnedDialog {
    Q_OBJECT
public:
    QuitQuestion(QWidget *mainWindow, const assets::Catalogue &catalogue);

    ShadowLabel *name1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    void FormShow() override;
};

} // namespace ui
