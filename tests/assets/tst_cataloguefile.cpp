// The one reader of the catalogue and the deck tables: what it makes of a table, and the lines
// it refuses, each named by its file and line so the build says what to fix.
#include "assets/tools/cataloguefile.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

// The file lives only as long as `dir`, which deletes its folder when it goes out of scope, so the
// caller keeps `dir` alive until the reader is done.
std::string write(const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to a reader.
    std::ofstream(path) << text.toStdString();
    return path;
}

} // namespace

class TestCatalogueFile : public QObject {
    Q_OBJECT
private slots:
    void deckTable();
    void refusedLines_data();
    void refusedLines();
};

// The language from the file's name; names with spaces and letters written with two; comments
// and blank lines ignored.
void TestCatalogueFile::deckTable()
{
    QTemporaryDir dir;
    const cataloguefile::Deck deck =
        cataloguefile::readDeck(write(dir, "hu.txt",
                                      "# a comment\n\nalphabet A S Sz Zs\r\n"
                                      "caption bonus Egyszarvú-|Bónusz:\n"
                                      "kepek 0 animals/a.svg Szarvas\n"
                                      "kepek 1 animals/b.svg Sün\n"
                                      "kepek 2 animals/c.svg Zsiráf nagy\n"));
    QCOMPARE(deck.language, std::string("hu"));
    QCOMPARE(deck.alphabet.size(), std::size_t(4));
    // The text after the key comes back whole: the reader leaves the `|` in place.
    QCOMPARE(deck.captions.at("bonus"), std::string("Egyszarvú-|Bónusz:"));
    QCOMPARE(deck.faces.size(), std::size_t(3));
    // `initial` is an index into the alphabet A 0, S 1, Sz 2, Zs 3. Szarvas begins with both S and
    // Sz, and the longer letter must win, giving 2; Sün matches S alone, giving 1.
    QCOMPARE(deck.faces[0].initial, std::size_t(2));
    QCOMPARE(deck.faces[1].initial, std::size_t(1));
    QCOMPARE(deck.faces[2].name, std::string("Zsiráf nagy"));
    QCOMPARE(deck.faces[2].source, std::string("animals/c.svg"));
}

void TestCatalogueFile::refusedLines_data()
{
    // Picks the reader: true for `readDeck`, false for `readCatalogue`.
    QTest::addColumn<bool>("deck");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("face out of turn")
        << true << QByteArray("alphabet A\nkepek 1 a.svg Ant\n") << "t.txt:2: face 1 out of turn";
    QTest::newRow("name off the alphabet")
        << true << QByteArray("alphabet A B\nkepek 0 a.svg Cat\n") << "t.txt:2: 'Cat' begins";
    QTest::newRow("unknown line") << true << QByteArray("alphabet A\nface 0 a.svg Ant\n")
                                  << "t.txt:2: a deck line is";
    QTest::newRow("index no number")
        << true << QByteArray("alphabet A\nkepek x a.svg Ant\n") << "t.txt:2: 'x' is no number";
    QTest::newRow("list item out of turn")
        << false
        << QByteArray("gombok 0 20 20 none none svg:none a.svg A\n"
                      "gombok 2 20 20 none none svg:none b.svg B\n")
        << "t.txt:2: gombok 2 out of turn";
    QTest::newRow("short picture line")
        << false << QByteArray("kepek 0 74 86 ff00ff\n") << "t.txt:1: a picture is";
    QTest::newRow("sound without recipe")
        << false << QByteArray("hangok 0 wave Turn\n") << "t.txt:1: a sound is";
    // This line differs from the accepted first line of "list item out of turn" in its last word
    // alone, so the name must be what is refused.
    QTest::newRow("no name for the code")
        << false << QByteArray("gombok 0 20 20 none none svg:none a.svg exit\n")
        << "t.txt:1: 'exit' is no name for the code";
}

void TestCatalogueFile::refusedLines()
{
    QFETCH(bool, deck);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The expected messages start with this file name. The temporary folder may stand before it,
    // since the message is searched for and not compared whole.
    const std::string path = write(dir, "t.txt", text);
    try {
        if (deck)
            cataloguefile::readDeck(path);
        else
            cataloguefile::readCatalogue(path);
        // Reached only when the reader returns without throwing, so a line wrongly accepted fails
        // the row.
        QFAIL("the line was read");
    } catch (const cataloguefile::Error &error) {
        const QString what = QString::fromStdString(error.what());
        QVERIFY2(what.contains(message), qPrintable(what));
    }
}

QTEST_APPLESS_MAIN(TestCatalogueFile)
#include "tst_cataloguefile.moc"
