// The maker's home page: the check that lets only a web address through to the desktop's browser.
// The setting that holds the address is game::settings::Homepage.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace ui {

// The web address for a stored home page: https is put in front when the text names no scheme.
// Anything but an http or https address with a host and no user name (a file, a command, a
// script) gives an empty QUrl, because whatever the settings file says is handed to the desktop,
// which would open a file or run a handler as readily as a browser.
QUrl homePageUrl(const QString &stored);

// Hands an address to the desktop's browser; false when the desktop refused it at once.
using UrlOpener = std::function<bool(const QUrl &)>;

// The desktop's browser. On Linux the address goes to xdg-open, whose exit status is the only
// word on whether a browser took it (Qt's own opener reports only that xdg-open started), so the
// answer comes later: failed runs, on the event loop, when it ends without success. Elsewhere the
// system answers at once.
bool openInBrowser(const QUrl &url, const std::function<void()> &failed);

} // namespace ui
