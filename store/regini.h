// The settings store: named text values under registry-style key paths, per user.
#pragma once

#include "store/inifile.h"

#include <QList>
#include <QSettings>
#include <QString>

#include <functional>
#include <optional>

namespace store {

// Every value is kept as text, numbers and flags included, so the stored form is the same in the
// registry and in an INI file and a person can read and mend it.
//
// Every operation reads the store as it stands (a parse of the INI file is reused only for the
// very same bytes), so a change made behind the program's back (another instance, a hand edit) is
// seen by the next call.
//
// Errors are thrown as PlatformError with the message the player sees:
//  - "Invalid data type for '<name>'": the value exists but is not text;
//  - "Failed to create key <key>": a write failed and the key did not exist before it;
//  - "Failed to set data for '<name>'": a write failed into an existing key.
// A write that fails leaves the store as it was, and the next operation works on that. A write
// waits about two seconds at most for another writer to finish, and then fails.
//
// In an INI file, a write that would lose part of what the file holds (lines Qt cannot read,
// comments) first keeps the file as it was in a copy beside it, and tells the player where
// through the notice handler, once the write is done.
class RegIni {
public:
    // The per-user store: on Linux the INI file $XDG_CONFIG_HOME/Quillbrook/Pairlings.ini, on
    // Windows the registry under HKEY_CURRENT_USER.
    RegIni();
    // A store in one given INI file (tests, tools).
    explicit RegIni(const QString &iniFile);

    QString ReadText(const QString &key, const QString &name, const QString &defaultText) const;
    qint32 ReadNumber(const QString &key, const QString &name, qint32 defaultNumber) const;
    bool ReadFlag(const QString &key, const QString &name, bool defaultFlag) const;

    void WriteText(const QString &key, const QString &name, const QString &text);
    void WriteNumber(const QString &key, const QString &name, qint32 number);
    void WriteFlag(const QString &key, const QString &name, bool flag);

    struct NamedText {
        QString name;
        QString text;
    };
    // Writes several values of one key in one step: all of them are stored, or none, and a kill
    // at any moment leaves the store as it was before or after. A failure names the first value.
    void WriteTexts(const QString &key, const QList<NamedText> &values);
    // The same, with the values worked out while the store is locked against other writers, so
    // that what `compose` reads is what the write replaces. `compose` runs once, also when the
    // lock cannot be taken (without it then, so the failure can name the first value). An error
    // it throws ends the write with nothing stored.
    void WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose);

    // Told, after the write that made it, where a copy of the file as it was has been kept.
    void setNoticeHandler(std::function<void(const QString &)> handler)
    {
        m_notice = std::move(handler);
    }

    // Where the store lives: the INI file, or the registry root on Windows.
    QString fileName() const;

private:
    QString settingsPath(const QString &key) const;
    std::optional<QString> readValue(const QString &key, const QString &name) const;
    const IniSnapshot &snapshot() const;

    QString m_location;
    QSettings::Format m_format;
    std::function<void(const QString &)> m_notice;
    // The last parse of the file, reused while the file holds the same bytes.
    mutable std::optional<QByteArray> m_parsedBytes;
    mutable IniSnapshot m_parsed;
};

} // namespace store
