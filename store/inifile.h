// The INI file behind the settings store where there is no registry: its text, read and written
// the way QSettings reads and writes it, and the file, read only when it is a regular file and
// replaced in one step under a lock that is given up after a bounded wait.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLockFile>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace store {

// What an INI file says, as QSettings reads it, except that an unquoted comma in a value is part
// of the text (a person who types "Smith, John" means a name, not Qt's list), and that group and
// value names match without case, as in the registry, so a hand-made [highscores] is the table.
class IniText {
public:
    static IniText parse(QByteArrayView bytes);

    bool contains(const QString &path) const { return find(path) != nullptr; }
    // The text under group/name; none for a value of another kind (@ByteArray, @Point, ...).
    std::optional<QString> text(const QString &path) const;
    bool hasGroup(const QString &group) const;
    void setText(const QString &path, const QString &text);
    // As QSettings writes it: sections, and keys in them, in order of name; texts escaped.
    QByteArray bytes() const;
    // Whether bytes() keeps all the parsed text said: comments, lines without "=", open quotes
    // and values given twice are lost.
    bool whole() const { return m_whole; }
    bool operator==(const IniText &other) const { return m_entries == other.m_entries; }

private:
    struct Entry {
        std::optional<QString> text;
        QByteArray kept; // any other value, as found after the "="; empty: only in the copy
        bool operator==(const Entry &other) const = default;
    };
    const Entry *find(const QString &path) const;

    QMap<QString, Entry> m_entries; // by QSettings' key, group/name, in the case found
    bool m_whole = true;
};

// The store's file, by a name that may be a symbolic link; the link's target is what is read
// and replaced.
class IniFile {
public:
    explicit IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

    // A settings file is a few hundred bytes; one far larger is no file of this game's.
    static constexpr qint64 MaxBytes = 1 << 20;
    static constexpr int WaitForLockMs = 2000;

    struct Contents {
        enum class State { Absent, Read, TooLarge, Refused } state = State::Absent;
        QByteArray bytes; // empty unless Read
        IniText text() const { return IniText::parse(bytes); }
    };
    // A folder, device, FIFO or socket is refused at once, never waited on or read to its end.
    Contents read() const;
    // Held by one writer at a time (another instance, or QSettings of an older one), taken within
    // WaitForLockMs or not at all; null when not taken. Holding it, clears what writers killed
    // half-way left.
    std::unique_ptr<QLockFile> lock() const;

    struct Change {
        QString path; // group/name
        QString text;
    };
    struct Written {
        bool ok = false;
        QString keptCopy; // where the file as found was kept, when the rewrite loses some of it
    };
    // The file as `before` (read under the lock) with the changes, written in full beside it and
    // then renamed over it, so that a kill or a full disk leaves the old file or the new one. A
    // file refused by read(), or one without its owner's write permission, is left as it is.
    Written write(const Contents &before, const QList<Change> &changes) const;
    QString target() const;

private:
    QString m_fileName;
};

} // namespace store
