// The seven dialogs.
#include "ui/dialogs.h"

#include "assets/catalogue.h"
#include "ui/skin.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace ui {

// Builds skinned, frameless dialogs whose buttons end them with a result. A shared base puts the
// skin in and handles placing and keys, and each derived constructor only names its form and lays
// buttons over the picture. A click runs accept() or reject(), so the caller learns the choice
// from the dialog's result. These pointers start null and nothing here sets them, so a dialog must
// be created and stored before its pointer is used.
TForm2 *Form2 = nullptr;
TForm3 *Form3 = nullptr;
TForm4 *Form4 = nullptr;
TForm5 *Form5 = nullptr;
TForm6 *Form6 = nullptr;
TForm7 *Form7 = nullptr;
TForm9 *Form9 = nullptr;

// The form name doubles as the key for the picture and region. The skin is created before any
// button, so buttons added later stack above it; it also fixes the dialog's size to the picture's.
SkinnedDialog::SkinnedDialog(const QString &form, const QString &title, QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint), m_mainWindow(mainWindow)
{
    setObjectName(form);
    setWindowTitle(title);
    const auto &catalogue = assets::Catalogue::instance();
    CoolForm1 = new Skin(this, catalogue.skin(form), catalogue.region(form));
}

void SkinnedDialog::setVisible(bool visible)
{
    // Only the first showing centres the dialog; later ones keep the place the player dragged it
    // to. With the main window at x 100 and 640 wide, a dialog 300 wide goes to 100 + 340 / 2 =
    // 270. The main window must not be null.
    if (visible && !m_placed) {
        m_placed = true;
        const QPoint origin = m_mainWindow->frameGeometry().topLeft();
        move(std::max(0, origin.x() + (m_mainWindow->width() - width()) / 2),
             std::max(0, origin.y() + (m_mainWindow->height() - height()) / 2));
    }
    QDialog::setVisible(visible);
}

void SkinnedDialog::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Escape does nothing.
    if (event->key() == Qt::Key_Escape)
        return;
    // The base class would answer Escape with reject(), so that key must not get this far.
    QDialog::keyPressEvent(event);
}

namespace {
QPushButton *button(QDialog *dialog, const QString &name, const QString &text, QRect geometry)
{
    auto *b = new QPushButton(text, dialog);
    b->setObjectName(name);
    b->setGeometry(geometry);
    // Qt makes a dialog's push buttons auto-default, which would let Enter press one.
    b->setAutoDefault(false);
    return b;
}
} // namespace

TForm2::TForm2(QWidget *mainWindow)
    : SkinnedDialog(QStringLiteral("form2"), QStringLiteral("Pairlings"), mainWindow)
{
    connect(button(this, QStringLiteral("Button1"), QStringLiteral("Resume"), {114, 128, 74, 25}),
            &QPushButton::clicked, this, &QDialog::accept);
}

TForm3::TForm3(QWidget *mainWindow)
    : SkinnedDialog(QStringLiteral("form3"), QStringLiteral("High Scores"), mainWindow)
{
    connect(button(this, QStringLiteral("Button1"), QStringLiteral("Continue playing"),
                   {102, 256, 100, 25}),
            &QPushButton::clicked, this, &QDialog::accept);
}

void TForm3::fillTable(const QList<store::TRekord> &) {}

TForm4::TForm4(QWidget *mainWindow)
    : SkinnedDialog(QStringLiteral("form4"), QStringLiteral("Pairlings"), mainWindow)
{
    connect(button(this, QStringLiteral("Button1"), QStringLiteral("OK"), {112, 138, 75, 25}),
            &QPushButton::clicked, this, &QDialog::accept);
}

void TForm4::setScore(qint32) {}
void TForm4::setName(const QString &name)
{
    m_name = name;
}
QString TForm4::name() const
{
    return m_name;
}

TForm5::TForm5(QWidget *mainWindow)
    : SkinnedDialog(QStringLiteral("form5"), QStringLiteral("Form5"), mainWindow)
{
    connect(button(this, QStringLiteral("Button1"), QStringLiteral("OK"), {114, 131, 74, 25}),
            &QPushButton::clicked, this, &QDialog::accept);
}

// Closing the window by other means also rejects, so it counts as Quit.
TForm6::TForm6(QWidget *mainWindow)
    : SkinnedDialog(QStringLiteral("form6"), QStringLiteral("Form6"), mainWindow)
{
    connect(button(this, QStringLiteral("Button1"), QStringLiteral("Play again"),
                   {178, 129, 74, 25}),
            &QPushButton::clicked, this, &QDialog::accept);
    connect(button(this, QStringLiteral("Button2"), QStringLiteral("Quit"), {56, 128, 75, 25}),
            &QPushButton::clicked, this, &QDialog::reject);
}

void TForm6::setScore(qint32) {}

TForm7::TForm7(QWidget *mainWindow)
    : SkinnedDialog(QStringLiteral("form7"), QStringLiteral("About..."), mainWindow)
{
    connect(button(this, QStringLiteral("Button1"), QStringLiteral("OK"), {212, 261, 72, 25}),
            &QPushButton::clicked, this, &QDialog::accept);
}

// Here Resume rejects and New game accepts, whereas Resume in TForm2 accepts: a caller must not
// read the two results alike.
TForm9::TForm9(QWidget *mainWindow)
    : SkinnedDialog(QStringLiteral("form9"), QStringLiteral("Form9"), mainWindow)
{
    connect(button(this, QStringLiteral("Button1"), QStringLiteral("Resume"), {57, 131, 79, 25}),
            &QPushButton::clicked, this, &QDialog::reject);
    connect(button(this, QStringLiteral("Button2"), QStringLiteral("New game"),
                   {167, 131, 84, 25}),
            &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace ui
