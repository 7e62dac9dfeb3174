/*
 * Asks the X server, over Qt's own XCB connection, whether a compositing manager is running, and
 * sends window shapes over the same connection. Both public functions first check that Qt runs on
 * X11. Where it does not, or where the build has no XCB, windows count as composited and no device
 * shape is set. A query that gets no reply counts as composited too.
 */
#include "ui/platform/windowshape.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QByteArray>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>
#define PAIRLINGS_HAVE_XCB 1
#endif

namespace ui {

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#ifdef PAIRLINGS_HAVE_XCB
xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen> for as long as it runs.
bool x11HasCompositor(xcb_connection_t *connection)
{
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    // A display name ends in ":display.screen", so a dot counts only after the last colon: ":0.1"
    // gives screen 1, while ":0" and "my.host:0" leave it at 0.
    const qsizetype dot = display.lastIndexOf('.');
    if (dot > display.lastIndexOf(':'))
        screen = std::atoi(display.constData() + dot + 1);
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 1 asks for the atom only if it already exists. If it does not, no client has used the
    // name yet, so no manager can own the selection.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()),
        nullptr);
    if (!atom)
        return true;
    const xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = !owner || owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return owned;
}
#endif

} // namespace

bool windowsAreComposited()
{
    if (!onX11())
        return true;
#ifdef PAIRLINGS_HAVE_XCB
    // Asked once: a compositing manager that starts or stops during a game is not followed.
    static const bool composited = [] {
        xcb_connection_t *connection = x11Connection();
        return !connection || x11HasCompositor(connection);
    }();
    return composited;
#else
    return true;
#endif
}

bool setDeviceShape(QWidget *window, const QRegion &devicePixels)
{
#ifdef PAIRLINGS_HAVE_XCB
    xcb_connection_t *connection = onX11() ? x11Connection() : nullptr;
    // internalWinId() is 0 until the native window exists and, unlike winId(), does not create it.
    if (!connection || !window || !window->internalWinId())
        return false;
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(size_t(devicePixels.rectCount()));
    for (const QRect &r : devicePixels)
        rects.push_back({qint16(r.x()), qint16(r.y()), quint16(r.width()), quint16(r.height())});
    // Replaces any earlier bounding shape. An empty region sends no rectangles and leaves nothing
    // of the window visible.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_UNSORTED, xcb_window_t(window->internalWinId()), 0, 0,
                         quint32(rects.size()), rects.data());
    // XCB only queues the request; without the flush the shape could wait for later traffic. True
    // means sent, not accepted by the server.
    xcb_flush(connection);
    return true;
#else
    Q_UNUSED(window);
    Q_UNUSED(devicePixels);
    return false;
#endif
}

} // namespace ui
