#include "ui/platform/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

namespace {

// Where the build embeds the compiled translations, as pairlings_<code>.qm.
const QString TranslationsFolder = QStringLiteral(":/i18n");

} // namespace

QString chooseLanguage(const QStringList &desktopLanguages, const QStringList &available)
{
    for (const QString &tag : desktopLanguages) {
        // "de-DE", "de_DE" and "de" all ask for German; "C" and "POSIX" ask for nothing.
        const QString code =
            tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (code == QLatin1String("en"))
            return code;
        if (available.contains(code))
            return code;
    }
    return QStringLiteral("en");
}

QStringList availableLanguages()
{
    QStringList codes;
    const QStringList files =
        QDir(TranslationsFolder).entryList({QStringLiteral("pairlings_*.qm")}, QDir::Files);
    for (const QString &file : files)
        codes << file.section(QLatin1Char('_'), 1).section(QLatin1Char('.'), 0, 0);
    // English's own file holds only its plural forms: English is there without it.
    codes.removeAll(QStringLiteral("en"));
    codes.sort();
    return codes;
}

QString runLanguage()
{
    return chooseLanguage(QLocale::system().uiLanguages(), availableLanguages());
}

bool installTranslations(const QString &language)
{
    if (language == QLatin1String("en")) {
        // The source texts are English; only their plural forms ("1 point") come from a file.
        auto *plurals = new QTranslator(QCoreApplication::instance());
        if (plurals->load(QStringLiteral("pairlings_en"), TranslationsFolder))
            QCoreApplication::installTranslator(plurals);
        else
            delete plurals;
        return false;
    }
    auto *own = new QTranslator(QCoreApplication::instance());
    if (!own->load(QStringLiteral("pairlings_") + language, TranslationsFolder)) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    // Qt's own texts, from the system's Qt translations; without them the edit box's menu stays
    // in English and nothing else changes.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return true;
}

} // namespace ui
