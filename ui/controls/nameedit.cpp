// A one-line edit box with a limit on typing only.
#include "ui/controls/nameedit.h"

#include "ui/controls/focusring.h"

#include <QFocusEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>

namespace ui {

namespace {

// The characters a person counts: a letter with its combining marks, an emoji with its joiners
// and modifiers, each is one.
qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Control characters and line breaks have no place in a name: drawn in the high-score table they
// run over the next row.
bool isNameCharacter(QChar c)
{
    return c.category() != QChar::Other_Control && c.category() != QChar::Separator_Line &&
           c.category() != QChar::Separator_Paragraph;
}

} // namespace

// Judges every change against the text before it: a change may make the text as many characters
// long as the limit, or as long as it already was, never longer. What overflows is cut from the
// end of what was just put in, as the platform's edit boxes do with a paste, and never inside a
// character.
class TypingLimit : public QValidator {
public:
    TypingLimit(QObject *parent, int limit) : QValidator(parent), m_limit(limit) {}

    void setTextBefore(const QString &text) { m_countBefore = characterCount(text); }

    State validate(QString &input, int &pos) const override
    {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (!isNameCharacter(input[i])) {
                input.remove(i, 1);
                pos -= i < pos ? 1 : 0;
            }
        }
        const qsizetype count = characterCount(input);
        const qsizetype excess = count - std::max<qsizetype>(m_limit, m_countBefore);
        if (excess <= 0)
            return Acceptable;
        // A key typed at the limit is simply refused, which keeps the undo history.
        if (excess == 1 && count == m_countBefore + 1)
            return Invalid;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, input);
        finder.setPosition(pos);
        qsizetype from = pos;
        for (qsizetype cut = 0; cut < excess; ++cut) {
            from = finder.toPreviousBoundary();
            if (from < 0)
                return Invalid;
        }
        input.remove(from, pos - from);
        pos = int(from);
        return Acceptable;
    }

private:
    int m_limit;
    qsizetype m_countBefore = 0;
};

NameEdit::NameEdit(QWidget *parent, const QString &name, QRect geometry, int typingLimit)
    : QLineEdit(parent), m_limit(new TypingLimit(this, typingLimit))
{
    setObjectName(name);
    setGeometry(geometry);
    setValidator(m_limit);
    // The validator runs before the text changes, so it still knows the length before the edit.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_limit->setTextBefore(text); });
}

void NameEdit::showText(const QString &text)
{
    m_limit->setTextBefore(text);
    setText(text);
}

void NameEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A click places the cursor where it falls; a menu closing gives the focus back unchanged.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

void NameEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (focusring::shown(this)) {
        QPainter p(this);
        focusring::paintRect(p, this, focusring::Ground::DarkAroundLight);
    }
}

} // namespace ui
