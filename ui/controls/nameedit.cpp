// A one-line edit box with a limit on typing only.
#include "ui/controls/nameedit.h"

#include "ui/controls/focusring.h"

#include <QFocusEvent>
#include <QPainter>
#include <QValidator>

#include <algorithm>

namespace ui {

// Judges every change against the text before it: a change may make the text as long as the
// limit, or as long as it already was, never longer. What overflows is cut from the end of what
// was just put in, as the platform's edit boxes do with a paste.
class TypingLimit : public QValidator {
public:
    TypingLimit(QObject *parent, int limit) : QValidator(parent), m_limit(limit) {}

    void setLengthBefore(qsizetype length) { m_lengthBefore = length; }

    State validate(QString &input, int &pos) const override
    {
        const qsizetype allowed = std::max<qsizetype>(m_limit, m_lengthBefore);
        const qsizetype excess = input.size() - allowed;
        if (excess <= 0)
            return Acceptable;
        // A key typed at the limit is simply refused, which keeps the undo history.
        if (excess > pos || (excess == 1 && input.size() == m_lengthBefore + 1))
            return Invalid;
        input.remove(pos - excess, excess);
        pos -= int(excess);
        return Acceptable;
    }

private:
    int m_limit;
    qsizetype m_lengthBefore = 0;
};

NameEdit::NameEdit(QWidget *parent, const QString &name, QRect geometry, int typingLimit)
    : QLineEdit(parent), m_limit(new TypingLimit(this, typingLimit))
{
    setObjectName(name);
    setGeometry(geometry);
    setValidator(m_limit);
    // The validator runs before the text changes, so it still knows the length before the edit.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_limit->setLengthBefore(text.size()); });
}

void NameEdit::showText(const QString &text)
{
    m_limit->setLengthBefore(text.size());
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
