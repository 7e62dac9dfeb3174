// A shadowed label: text on a transparent ground, drawn once in black one pixel right and down
// and once in its colour, sizing itself to its text.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ui {

class ShadowLabel : public QWidget {
    Q_OBJECT
public:
    // geometry: where the label stands before its first text; from then on it keeps its top and
    // its left edge (its right edge when right-justified) and takes the size of its text.
    ShadowLabel(QWidget *parent, const QString &name, QRect geometry,
                Qt::Alignment alignment = Qt::AlignLeft);

    QString text() const { return m_text; }
    // A line break starts a new line; "&" underlines the next character and "&&" shows one "&".
    void setText(const QString &text);

    Qt::Alignment alignment() const { return m_alignment; }

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

    // 0 for none; a label never grows wider than its maximum and cuts its text there.
    int maximumTextWidth() const { return m_maxWidth; }
    void setMaximumTextWidth(int pixels);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList lines() const;
    void adjustBounds();

    QString m_text;
    const Qt::Alignment m_alignment;
    QColor m_colour{Qt::black};
    int m_maxWidth = 0;
};

} // namespace ui
