// The keyboard's focus ring.
#include "ui/controls/focusring.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QWidget>

namespace ui::focusring {

namespace {

// A deep blue, 8.8:1 against the board's wood and 12:1 against a push button's grey, and white,
// 4.5:1 against the side panel's brown and 10:1 against a dialog's.
const QColor DarkBand(0x14, 0x20, 0x6e);
const QColor LightBand(Qt::white);
constexpr int BandWidth = 2;
// The bold ring's bands, dark outside and light inside. On a card the dark band does the work
// against the light wood and the light face; a side-panel face's blue middle takes the light
// band as well.
struct Bands {
    int dark;
    int light;
};
constexpr Bands BoldOnCard{7, 2};
constexpr Bands BoldOnPanel{5, 4};

// Where a window keeps the keyboard it was given.
constexpr char KeyboardProperty[] = "pairlings_focusring_keyboard";

// A ring shows only on the widget with the focus, so repainting that one is enough when the flag
// flips; with no focus widget there is nothing to do.
void repaintFocus()
{
    if (QWidget *w = QApplication::focusWidget())
        w->update();
}

// One band of the ring: the pixels of the outline's inside that lie within `from` to `from` +
// `width` pixels of its edge.
void band(QPainter &painter, const QPainterPath &outline, int from, int width, const QColor &colour)
{
    // A stroke is centred on the outline, so a pen of twice the depth reaches that depth inwards,
    // and the intersection drops the outer half. With from 2 and width 2, the 8-pixel stroke
    // covers depths 0 to 4, and subtracting the 4-pixel one leaves 2 to 4.
    QPainterPathStroker stroker;
    stroker.setWidth(2 * (from + width));
    stroker.setJoinStyle(Qt::MiterJoin);
    QPainterPath ring = stroker.createStroke(outline).intersected(outline);
    if (from > 0) {
        stroker.setWidth(2 * from);
        ring = ring.subtracted(stroker.createStroke(outline));
    }
    painter.fillPath(ring, colour);
}

} // namespace

bool pressOnKey(QKeyEvent *event, const std::function<void()> &press)
{
    // The keypad's Enter carries KeypadModifier, so that one is masked out; with Shift, Ctrl or
    // Alt held the key is left to the caller.
    const int key = event->key();
    if ((key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) ||
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Repeats of a held key are taken too, but do not run press again.
    event->accept();
    if (!event->isAutoRepeat())
        press();
    return true;
}

Keyboard::Keyboard()
{
    qApp->installEventFilter(this);
}

void Keyboard::attach(QWidget &window)
{
    window.setProperty(KeyboardProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

const Keyboard *Keyboard::of(const QWidget *widget)
{
    // A dialog belongs to the main window, and finds its keyboard there.
    for (const QObject *o = widget; o; o = o->parent()) {
        const QVariant keyboard = o->property(KeyboardProperty);
        if (keyboard.isValid())
            return qobject_cast<const Keyboard *>(keyboard.value<QObject *>());
    }
    return nullptr;
}

bool Keyboard::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_active) {
            m_active = true;
            repaintFocus();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_active) {
            m_active = false;
            repaintFocus();
        }
        break;
    default:
        break;
    }
    return false;
}

bool keyboardActive(const QWidget *widget)
{
    const Keyboard *keyboard = Keyboard::of(widget);
    return keyboard && keyboard->active();
}

bool shown(const QWidget *widget)
{
    return keyboardActive(widget) && widget->hasFocus();
}

void paint(QPainter &painter, const QPainterPath &outline, Ground ground, Weight weight)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (weight == Weight::Bold) {
        // Measured by what it changes: a dark band over the light rim every card and side-panel
        // face has, then a light one against the face's darker middle. Each band is wide enough
        // to fill whole pixels of the window seen at a third of its size.
        const Bands bands = ground == Ground::Light ? BoldOnCard : BoldOnPanel;
        band(painter, outline, 0, bands.dark, DarkBand);
        band(painter, outline, bands.dark, bands.light, LightBand);
        painter.restore();
        return;
    }
    switch (ground) {
    case Ground::Light:
        band(painter, outline, 0, BandWidth + 1, DarkBand);
        break;
    case Ground::Dark:
        band(painter, outline, 0, BandWidth + 1, LightBand);
        break;
    case Ground::DarkAroundLight:
        band(painter, outline, 0, BandWidth, LightBand);
        band(painter, outline, BandWidth, BandWidth, DarkBand);
        break;
    }
    painter.restore();
}

void paintRect(QPainter &painter, const QWidget *widget, Ground ground, int cornerRadius,
               Weight weight)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(widget->rect()), cornerRadius, cornerRadius);
    paint(painter, outline, ground, weight);
}

void paintRound(QPainter &painter, const QWidget *widget, Ground ground, Weight weight)
{
    QPainterPath outline;
    outline.addEllipse(QRectF(widget->rect()));
    paint(painter, outline, ground, weight);
}

Overlay::Overlay(QWidget *control, Ground ground) : QWidget(control), m_ground(ground)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(control->rect());
    control->installEventFilter(this);
    raise();
}

bool Overlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // A child added later would be stacked above the overlay, so it raises itself again.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::FocusIn ||
            event->type() == QEvent::FocusOut) {
            raise();
            update();
        }
    }
    return false;
}

void Overlay::paintEvent(QPaintEvent *)
{
    // The parent is asked because the overlay itself takes no focus.
    if (!shown(parentWidget()))
        return;
    QPainter p(this);
    paintRect(p, this, m_ground);
}

} // namespace ui::focusring
