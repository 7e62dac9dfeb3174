// The settings store in memory, for the rules' tests: the store's contract (text values under
// keys, a write of several values in one step, the errors and the notice) with no file behind it.
// What a file adds (its grammar, locks, damaged or foreign contents) is the store's own tests'.
#pragma once

#include "game/settingsstore.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace testing {

class MemoryStore final : public game::SettingsStore {
public:
    MemoryStore();

    // Another store on the same values, as the game opens one at start-up.
    std::unique_ptr<MemoryStore> share() const;

    // Nothing has ever been written.
    bool isEmpty() const;
    // A value of another type than text (what a hand edit or another program may leave): reading
    // it fails with the read error.
    void putNotText(const QString &key, const QString &name);
    // While set, every write fails with the write error, and stores nothing.
    void setWritesFail(bool fail);
    // Told through the notice handler after the next write that succeeds, as the store tells
    // where it kept a copy of a file it could not keep.
    void setNoticeAtNextWrite(const QString &notice);

    // Numbers are read as decimal text; anything else reads as the default.
    QString ReadText(const QString &key, const QString &name,
                     const QString &defaultText) const override;
    qint32 ReadNumber(const QString &key, const QString &name, qint32 defaultNumber) const override;
    bool ReadFlag(const QString &key, const QString &name, bool defaultFlag) const override;

    void WriteText(const QString &key, const QString &name, const QString &text) override;
    void WriteNumber(const QString &key, const QString &name, qint32 number) override;
    void WriteFlag(const QString &key, const QString &name, bool flag) override;

    using game::SettingsStore::WriteTexts;
    void WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose) override;

    void setNoticeHandler(std::function<void(const QString &)> handler) override
    {
        m_notice = std::move(handler);
    }

private:
    struct Contents {
        // By key, then by name; an empty value is one that is not text.
        QMap<QString, QMap<QString, std::optional<QString>>> keys;
        bool writesFail = false;
        QString pendingNotice;
    };
    explicit MemoryStore(std::shared_ptr<Contents> contents);
    std::optional<QString> read(const QString &key, const QString &name) const;

    std::shared_ptr<Contents> m_contents;
    std::function<void(const QString &)> m_notice;
};

} // namespace testing
