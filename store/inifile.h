// The INI file behind the settings store where there is no registry: its text, read and written
// the way QSettings reads and writes it, and the file itself, read only when it is a regular file
// and replaced in one step under a lock that is given up after a bounded wait.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QLockFile>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace store {

// What an INI file says, as QSettings reads it, except that an unquoted comma in a value is part
// of the text: a person who types "Smith, John" means a name, not the list Qt would read. Group
// and value names match without case, as in the registry, so a hand-written [highscores] is the
// table's own section.
class IniText {
public:
    static IniText parse(QByteArrayView bytes);

    // Whether the path (group/name) holds a value, and its text; a value that is not text
    // (@ByteArray, @Variant of a number, @Point, ...) holds none.
    bool contains(const QString &path) const { return find(path) != nullptr; }
    std::optional<QString> text(const QString &path) const;
    bool hasGroup(const QString &group) const;

    void setText(const QString &path, const QString &text);
    // The text as QSettings writes it: sections and keys in order of name, values escaped.
    QByteArray bytes() const;
    // Whether bytes() says everything the parsed text said: comments, lines without "=", open
    // quotes and repeated keys are lost.
    bool whole() const { return m_whole; }
    bool sameValues(const IniText &other) const;

private:
    struct Entry {
        // A text is written in Qt's escapes; any other value is kept as found after the "=",
        // or (empty) only in the copy of the file as found.
        std::optional<QString> text;
        QByteArray raw;
        bool operator==(const Entry &other) const
        {
            return text == other.text && (text || raw == other.raw);
        }
    };
    const Entry *find(const QString &path) const;
    void parseSection(const QString &section, QByteArrayView data);

    QMap<QString, Entry> m_entries; // by QSettings' key: group/name, case kept
    bool m_whole = true;
};

// The store's file, by name; the name may be a symbolic link, and everything here concerns the
// file the link leads to.
class IniFile {
public:
    explicit IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

    // A settings file is a few hundred bytes; one far larger is not this game's and is not read.
    static constexpr qint64 MaxBytes = 1 << 20;

    struct Contents {
        enum class State { Absent, Read, TooLarge, Refused };
        State state = State::Absent;
        QByteArray bytes;
        // What reads see: a file too large or refused holds nothing the game can use.
        IniText text() const { return IniText::parse(bytes); }
    };
    // Only a regular file is read; anything else (a folder, a device, a FIFO, a socket) is
    // refused at once, without opening it for long or reading it to its end.
    Contents read() const;

    // Locks the file against every other writer (another instance, or QSettings in an older one)
    // for the length of one write, within WaitForLockMs or not at all: a lock that a folder or
    // a hung instance holds must not freeze the game. Holding it, clears the temporary files of
    // writers that were killed before they finished. Null when the lock could not be taken.
    std::unique_ptr<QLockFile> lock() const;
    static constexpr int WaitForLockMs = 2000;

    struct Change {
        QString path; // group/name
        QString text;
    };
    struct Written {
        bool ok = false;
        // Where the file as found was kept, when the rewrite would have lost some of it.
        QString keptCopy;
    };
    // Rewrites the file from `before` (read under the lock) with the changes made, in one step:
    // the new file is written in full beside the old one and then put in its place, so a kill
    // or a full disk leaves either the old file or the new one. A file that is read-only, or is
    // no regular file, is left as it is.
    Written write(const Contents &before, const QList<Change> &changes) const;

    // The file really written: the name with every symbolic link followed.
    QString target() const;

private:
    QString m_fileName;
};

} // namespace store
