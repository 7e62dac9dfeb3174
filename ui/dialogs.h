// The seven dialogs: skinned, borderless windows, created hidden at start-up and shown modally.
#pragma once

#include "store/highscores.h"

#include <QDialog>

namespace ui {

class Skin;

// What all seven share: the skin and its shape, placement centred over the main window the first
// time they are shown (kept afterwards, also where the player dragged them), and results OK or
// Cancel with no default and no cancel button.
class SkinnedDialog : public QDialog {
    Q_OBJECT
public:
    SkinnedDialog(const QString &form, const QString &title, QWidget *mainWindow);

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

    Skin *CoolForm1 = nullptr;

private:
    QWidget *m_mainWindow;
    bool m_placed = false;
};

class TForm2 : public SkinnedDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *mainWindow);
};

class TForm3 : public SkinnedDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget *mainWindow);
    // Fills the name and score labels of the ten rows.
    void fillTable(const QList<store::TRekord> &table);
};

class TForm4 : public SkinnedDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget *mainWindow);
    void setScore(qint32 score);
    void setName(const QString &name);
    QString name() const;

private:
    QString m_name;
};

class TForm5 : public SkinnedDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget *mainWindow);
    // The bonus converted by the unicorn pair, shown when the dialog opens.
    qint32 Tag = 0;
};

class TForm6 : public SkinnedDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget *mainWindow);
    void setScore(qint32 score);
};

class TForm7 : public SkinnedDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget *mainWindow);
};

class TForm9 : public SkinnedDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget *mainWindow);
};

extern TForm2 *Form2;
extern TForm3 *Form3;
extern TForm4 *Form4;
extern TForm5 *Form5;
extern TForm6 *Form6;
extern TForm7 *Form7;
extern TForm9 *Form9;

} // namespace ui
