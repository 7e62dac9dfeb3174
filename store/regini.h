// The settings store: named text values under registry-style key paths, per user.
#pragma once

#include <QSettings>
#include <QString>

namespace store {

// Every value is kept as text, numbers and flags included, so the stored form is the same in the
// registry and in an INI file and a person can read and mend it.
//
// No QSettings object outlives an operation: each one opens the store, works and lets go, so a
// change made behind the program's back (another instance, a hand edit) is seen by the next call.
//
// Errors are thrown as PlatformError with the message the player sees:
//  - "Invalid data type for '<name>'": the value exists but is not text;
//  - "Failed to create key <key>": a write failed and the key did not exist before it;
//  - "Failed to set data for '<name>'": a write failed into an existing key, or was refused
//    because the file is damaged (see regini.cpp).
// A write that fails leaves the store as it was, and the next operation works on that.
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

    // Where the store lives: the INI file, or the registry root on Windows.
    QString fileName() const;

private:
    QString settingsPath(const QString &key) const;

    QString m_location;
    QSettings::Format m_format;
};

} // namespace store
