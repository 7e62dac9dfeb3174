#include "ui/platform/language.h"

namespace ui {

QString chooseLanguage(const QStringList &desktopLanguages, const QStringList &available)
{
    for (const QString &tag : desktopLanguages) {
        // "de-DE", "de_DE" and "de" all ask for German; "C" and "POSIX" ask for nothing.
        const QString code = tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0)
                                 .toLower();
        if (code == QLatin1String("en"))
            return code;
        if (available.contains(code))
            return code;
    }
    return QStringLiteral("en");
}

} // namespace ui
