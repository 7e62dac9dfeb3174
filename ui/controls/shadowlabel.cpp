// A shadowed label.
#include "ui/controls/shadowlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace ui {

namespace {

// Room around the text: one pixel of margin on either side, and the shadow's pixel to the right
// and below.
constexpr int MarginLeft = 1;
constexpr int ShadowOffset = 1;
constexpr int ExtraWidth = 2 * MarginLeft + ShadowOffset;
constexpr int ExtraHeight = ShadowOffset;

// What a line shows once its access markers are taken out.
QString shownText(const QString &line)
{
    QString shown;
    shown.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'&') {
            if (i + 1 < line.size())
                ++i;
            else
                continue;
        }
        shown.append(line.at(i));
    }
    return shown;
}

} // namespace

ShadowLabel::ShadowLabel(QWidget *parent, const QString &name, QRect geometry,
                         Qt::Alignment alignment)
    : QWidget(parent), m_alignment(alignment & Qt::AlignHorizontal_Mask)
{
    setObjectName(name);
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
}

void ShadowLabel::setText(const QString &text)
{
    m_text = text;
    adjustBounds();
    update();
}

void ShadowLabel::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void ShadowLabel::setMaximumTextWidth(int pixels)
{
    m_maxWidth = std::max(0, pixels);
    adjustBounds();
    update();
}

QStringList ShadowLabel::lines() const
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return m_text.split(lineBreak);
}

QSize ShadowLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    const QStringList all = lines();
    for (const QString &line : all)
        widest = std::max(widest, metrics.horizontalAdvance(shownText(line)));
    // An empty label keeps the size of a space, so that it can still be found and filled.
    if (widest == 0)
        widest = metrics.horizontalAdvance(u' ');
    int width = widest + ExtraWidth;
    if (m_maxWidth > 0)
        width = std::min(width, m_maxWidth);
    return {width, int(all.size()) * metrics.height() + ExtraHeight};
}

void ShadowLabel::adjustBounds()
{
    const QSize size = sizeHint();
    const QRect old = geometry();
    // A right-justified label grows to the left; every other label keeps its left edge, so a
    // shorter number starts where the longer one did.
    const int left = m_alignment & Qt::AlignRight ? old.right() + 1 - size.width() : old.left();
    setGeometry(left, old.top(), size.width(), size.height());
}

void ShadowLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        adjustBounds();
    QWidget::changeEvent(event);
}

void ShadowLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height();
    const int flags =
        m_alignment.toInt() | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
    const int textWidth = std::max(0, width() - ExtraWidth);
    const QStringList all = lines();
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? ShadowOffset : 0;
        painter.setPen(pass == 0 ? QColor(Qt::black) : m_colour);
        for (int i = 0; i < all.size(); ++i) {
            // A cut label lets its text run on to its own edge, where the painter clips it.
            const QRect lineRect(MarginLeft + offset, i * lineHeight + offset,
                                 m_maxWidth > 0 && width() >= m_maxWidth ? width() : textWidth,
                                 lineHeight);
            painter.drawText(lineRect, flags, all.at(i));
        }
    }
}

} // namespace ui
