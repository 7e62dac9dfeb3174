// What the game keeps between runs and reads at start-up: named text values under registry-style
// key paths, per user. The program gives the game its store; a test gives it one on a file of
// its own.
#pragma once

#include "game/platformerror.h"

#include <QList>
#include <QString>

#include <functional>

namespace game {

// Every value is kept as text, numbers and flags included. Errors are thrown as PlatformError
// with the message the player sees:
//  - "Invalid data type for '<name>'": the value exists but is not text;
//  - "Failed to create key <key>": a write failed and the key did not exist before it;
//  - "Failed to set data for '<name>'": a write failed into an existing key.
// A write that fails leaves the store as it was.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual QString ReadText(const QString &key, const QString &name,
                             const QString &defaultText) const = 0;
    virtual qint32 ReadNumber(const QString &key, const QString &name,
                              qint32 defaultNumber) const = 0;
    virtual bool ReadFlag(const QString &key, const QString &name, bool defaultFlag) const = 0;

    virtual void WriteText(const QString &key, const QString &name, const QString &text) = 0;
    virtual void WriteNumber(const QString &key, const QString &name, qint32 number) = 0;
    virtual void WriteFlag(const QString &key, const QString &name, bool flag) = 0;

    struct NamedText {
        QString name;
        QString text;
    };
    // Writes several values of one key in one step: all of them are stored, or none. The values
    // are worked out by `compose` while the store is locked against other writers, so that what
    // it reads is what the write replaces. `compose` runs once, also when the write cannot be
    // made (the failure then names its first value). An error it throws ends the write with
    // nothing stored.
    virtual void WriteTexts(const QString &key,
                            const std::function<QList<NamedText>()> &compose) = 0;
    void WriteTexts(const QString &key, const QList<NamedText> &values)
    {
        WriteTexts(key, [&] { return values; });
    }

    // Told, after the write that made it, of something the player should know (where a copy of
    // a damaged store was kept).
    virtual void setNoticeHandler(std::function<void(const QString &)> handler) = 0;
};

} // namespace game
