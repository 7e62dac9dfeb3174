// The hint window: shape, shadow, placement and timing of the hints.
#include "ui/controls/hintwindow.h"

#include "ui/platform/windowshape.h"

#include <QApplication>
#include <QBitmap>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QtMath>

#include <algorithm>

namespace ui {

namespace {

// Room between the text and the border: enough that no letter touches a rounded corner.
constexpr int PaddingX = 6;
constexpr int PaddingY = 3;
// Where the hint stands relative to the pointer: just below and right of the arrow's tip, clear
// of the arrow itself.
const QPoint PointerOffset(2, 16);
// The desktop's classic hint times: shown once the pointer has rested half a second, gone two
// and a half seconds later, before a hint could cover the next button down the panel for long.
constexpr int DefaultWakeUpDelay = 500;
constexpr int DefaultHideDelay = 2500;
// A hint asked for right after another was taken away waits only this long.
constexpr int QuickWakeUp = 20;

} // namespace

Qt::WindowType HintWindow::windowTypeFor(const QString &platform)
{
    // Qt::ToolTip is the obvious type, but Qt's X11 backend recreates such a window when it is
    // first shown and drops its transparency for input; a tool window keeps it, and X11 puts it
    // where it is asked to. A Wayland compositor places a tool window where it likes, far from
    // the pointer; a tooltip becomes a popup, placed relative to the main window as asked.
    return platform.startsWith(QLatin1String("wayland")) ? Qt::ToolTip : Qt::Tool;
}

HintWindow::HintWindow(QWidget *owner, Alarms &alarms)
    : QWidget(owner, windowTypeFor(QGuiApplication::platformName()) | Qt::FramelessWindowHint |
                         Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                         Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint),
      m_wakeUpDelay(DefaultWakeUpDelay), m_hideDelay(DefaultHideDelay),
      m_fallAsleepDelay(style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay, nullptr, owner)),
      m_wakeUpTimer(alarms.make([this] { wakeUp(); })), m_hideTimer(alarms.make([this] {
          hideHint();
          m_doneUntilPointerLeaves = true;
      })),
      m_fallAsleepTimer(alarms.make([] {}))
{
    setObjectName(QStringLiteral("LMDShapeHint1"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The mask shapes the window on X11 without a compositor; a compositor shows every pixel, so
    // around the rounded shape and between the shadow's dots the picture is transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void HintWindow::setDelays(int wakeUpMs, int hideMs)
{
    m_wakeUpDelay = std::max(0, wakeUpMs);
    m_hideDelay = std::max(0, hideMs);
}

void HintWindow::setHint(QWidget *control, const QString &text)
{
    if (!m_hints.contains(control)) {
        // Resting is measured from the last movement, so the hint must see every one of them.
        control->setMouseTracking(true);
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this,
                [this](QObject *gone) { m_hints.remove(gone); });
    }
    m_hints.insert(control, text);
}

QRect HintWindow::bodyRect() const
{
    return QRect(0, 0, width() - ShadowDepth, height() - ShadowDepth);
}

namespace {

// The hint's rounded body, rasterised without anti-aliasing so every pixel is either in it or
// not: the window's shape and its picture then agree pixel for pixel. On a scaled screen the
// outline is drawn in the screen's own pixels, one logical pixel thick.
QImage rasterisedBody(QSize body, QSize whole, qreal ratio)
{
    const QSize pixels(qCeil(whole.width() * ratio), qCeil(whole.height() * ratio));
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter p(&shape);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect bodyArea(QPoint(0, 0), body);
    const qreal radius = HintWindow::CornerEllipse / 2.0;
    const QColor base = QApplication::palette().color(QPalette::ToolTipBase);
    if (qFuzzyCompare(ratio, 1.0)) {
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(base);
        p.drawRoundedRect(bodyArea.adjusted(0, 0, -1, -1), radius, radius, Qt::AbsoluteSize);
        return shape;
    }
    p.scale(ratio, ratio);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(bodyArea), radius, radius, Qt::AbsoluteSize);
    p.setBrush(base);
    p.drawRoundedRect(QRectF(bodyArea).adjusted(1, 1, -1, -1), radius - 1, radius - 1,
                      Qt::AbsoluteSize);
    return shape;
}

// The shadow is the body moved down and right by `depth` pixels, seen where the body is not,
// and only on every other pixel: the screen beneath shows through the rest.
QImage withShadow(const QImage &body, int depth)
{
    auto inBody = [&body](int x, int y) {
        return body.valid(x, y) && qAlpha(body.pixel(x, y)) != 0;
    };
    const QColor shadowColour = QApplication::palette().color(QPalette::Dark);
    QImage picture(body.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < body.width(); ++x)
            if (!inBody(x, y) && inBody(x - depth, y - depth) && (x + y) % 2 == 0)
                picture.setPixelColor(x, y, shadowColour);
    QPainter p(&picture);
    p.drawImage(0, 0, body);
    return picture;
}

} // namespace

void HintWindow::build(qreal ratio)
{
    const QFontMetrics metrics(font());
    const QSize body(metrics.horizontalAdvance(m_text) + 2 * PaddingX + 2,
                     std::max(metrics.height() + 2 * PaddingY + 2, CornerEllipse + 1));
    const QSize whole = body + QSize(ShadowDepth, ShadowDepth);

    // Qt keeps a window's mask in logical pixels: the body and its shadow at the logical size.
    const QImage logical = withShadow(rasterisedBody(body, whole, 1), ShadowDepth);
    // The picture, and on a scaled screen the window's shape where the window system takes one,
    // are in the screen's own pixels, so the shadow's dots are as fine as the screen's.
    const bool scaled = !qFuzzyCompare(ratio, 1.0);
    m_picture = scaled ? withShadow(rasterisedBody(body, whole, ratio), qRound(ShadowDepth * ratio))
                       : logical;
    m_deviceShape = scaled ? QRegion(QBitmap::fromImage(m_picture.createAlphaMask())) : QRegion();
    m_picture.setDevicePixelRatio(ratio);
    m_ratio = ratio;
    {
        QPainter p(&m_picture);
        p.setFont(font());
        p.setPen(QApplication::palette().color(QPalette::ToolTipText));
        p.drawText(QRect(QPoint(0, 0), body), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }
    setFixedSize(whole);
    setMask(QBitmap::fromImage(logical.createAlphaMask()));
    update();
}

void HintWindow::place(QPoint pointer)
{
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = this->screen();
    const QRect desktop = screen->geometry();
    QPoint at = pointer + PointerOffset;
    // Wholly on the desktop: pushed left at the right edge, above the pointer at the bottom.
    if (at.x() + width() > desktop.right() + 1)
        at.setX(desktop.right() + 1 - width());
    if (at.y() + height() > desktop.bottom() + 1)
        at.setY(pointer.y() - height() - 2);
    at.setX(std::max(at.x(), desktop.left()));
    at.setY(std::max(at.y(), desktop.top()));
    move(at);
}

void HintWindow::showHint(const QString &text, QPoint pointer)
{
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    const qreal ratio = screen ? screen->devicePixelRatio() : devicePixelRatioF();
    if (text != m_text || m_picture.isNull() || !qFuzzyCompare(ratio, m_ratio)) {
        m_text = text;
        build(ratio);
    }
    place(pointer);
    show();
    if (!m_deviceShape.isEmpty())
        setDeviceShape(this, m_deviceShape);
    raise();
    m_hideTimer->start(m_hideDelay);
}

void HintWindow::hideHint()
{
    m_wakeUpTimer->stop();
    m_hideTimer->stop();
    hide();
}

void HintWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void HintWindow::pointerOn(QWidget *control, QPoint global)
{
    if (control != m_control) {
        m_control = control;
        m_doneUntilPointerLeaves = false;
    }
    if (m_doneUntilPointerLeaves || isVisible())
        return;
    // The pointer must rest: every movement starts the wait again.
    m_pointer = global;
    m_wakeUpTimer->start(m_fallAsleepTimer->isActive() ? QuickWakeUp : m_wakeUpDelay);
}

void HintWindow::pointerOff(QWidget *control)
{
    if (control != m_control)
        return;
    if (isVisible())
        m_fallAsleepTimer->start(m_fallAsleepDelay);
    hideHint();
    m_control = nullptr;
    m_doneUntilPointerLeaves = false;
}

void HintWindow::wakeUp()
{
    if (!m_control || !m_control->isVisible() || m_doneUntilPointerLeaves)
        return;
    showHint(m_hints.value(m_control), m_pointer);
}

bool HintWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control || !m_hints.contains(watched))
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        pointerOn(control, static_cast<QEnterEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (move->buttons() == Qt::NoButton)
            pointerOn(control, move->globalPosition().toPoint());
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (control == m_control || !m_control) {
            m_control = control;
            hideHint();
            m_doneUntilPointerLeaves = true;
        }
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        pointerOff(control);
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui
