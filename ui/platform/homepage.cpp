// The home page address check.
#include "ui/platform/homepage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>

namespace ui {

namespace {

// A host name of letters, digits and hyphens in dot-separated labels (international names in
// their ASCII form), or an IP address.
bool plausibleHost(const QString &host)
{
    static const QRegularExpression name(
        QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[?[0-9A-Fa-f:.]+\\]?$"));
    return name.match(host).hasMatch() || (host.contains(u':') && ipv6.match(host).hasMatch());
}

} // namespace

QUrl homePageUrl(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    // No blank or control character belongs in an address; a text with one is a sentence or a
    // command line, not a page.
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return {};
    }
    static const QRegularExpression hasScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression hostFirst(QStringLiteral("^[A-Za-z0-9]"));
    QString address = text;
    if (!hasScheme.match(text).hasMatch() ||
        // "host:port/..." reads as a scheme "host"; a web scheme is always followed by "//".
        (!text.contains(QStringLiteral("://")) && text.contains(u'.') &&
         text.indexOf(u'.') < text.indexOf(u':'))) {
        if (!hostFirst.match(text).hasMatch())
            return {};
        address = QStringLiteral("https://") + text;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    if (!url.userInfo().isEmpty() || url.host().isEmpty() ||
        !plausibleHost(url.host(QUrl::FullyEncoded)))
        return {};
    return url;
}

bool openInBrowser(const QUrl &url, const std::function<void()> &failed)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The address as one argument, never through a shell. Owned by the application, so that a
    // browser xdg-open keeps running in the foreground is no leak at the end.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         failed();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             failed();
                         process->deleteLater();
                     });
    process->start();
    return true;
#else
    (void)failed;
    return QDesktopServices::openUrl(url);
#endif
}

} // namespace ui
