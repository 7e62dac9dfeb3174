// The high-score table: its sort of equal scores, insertion, loading and saving, on a real INI
// file.
#include "game/highscores.h"
#include "game/platformerror.h"
#include "game/settings.h"
#include "store/regini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using game::HighScoreKey;
using game::HighScoreList;
using game::PlatformError;
using game::TRekord;
using store::RegIni;

namespace {

// A table as "name:score" by rank, which reads well in a failure message.
QStringList describe(const QList<TRekord> &records)
{
    // The rank is not part of the text: the order of the list carries it, so comparing two such
    // lists checks order, names and scores together.
    QStringList entries;
    for (const TRekord &record : records)
        entries << record.Name + u':' + QString::number(record.Score);
    return entries;
}

// Stores "name:score" entries by rank, both parts as they stand; an empty entry stores nothing.
void storeTable(RegIni &ini, const QStringList &entries)
{
    // Ranks count from 1 in the store's keys and from 0 in the list. An entry skipped here leaves
    // both of its keys absent, so a later load has to supply that rank.
    for (int rank = 1; rank <= entries.size(); ++rank) {
        const QString &entry = entries[rank - 1];
        if (entry.isEmpty())
            continue;
        ini.WriteText(HighScoreKey, QStringLiteral("nev%1").arg(rank), entry.section(u':', 0, 0));
        // Everything after the first colon goes in unchecked, so "B:abc" stores the text abc and
        // "D:" stores an empty text. Rows with unusable scores depend on this.
        ini.WriteText(HighScoreKey, QStringLiteral("pont%1").arg(rank), entry.section(u':', 1));
    }
}

// Reads the raw texts straight from the file's keys, past HighScoreList, so neither its sort nor
// its defaults can hide what a save wrote. A missing value shows as "?".
QStringList storedTable(const RegIni &ini)
{
    QStringList entries;
    for (int rank = 1; rank <= 10; ++rank)
        entries << ini.ReadText(HighScoreKey, QStringLiteral("nev%1").arg(rank),
                                QStringLiteral("?")) +
                       u':' +
                       ini.ReadText(HighScoreKey, QStringLiteral("pont%1").arg(rank),
                                    QStringLiteral("?"));
    return entries;
}

// Ten records named A to J with scores 1000 down to 100, and those at the given ranks made equal to
// the first of them.
QStringList tableWithEqualScores(int firstRank, int count)
{
    QStringList entries;
    for (int rank = 1; rank <= 10; ++rank) {
        // Ranks from firstRank up to firstRank + count - 1 borrow the score of firstRank. With (2,
        // 2) the table is A:1000, B:900, C:900, D:700 and so on; a count of 0 leaves all ten
        // scores different.
        const int scoreRank = rank >= firstRank && rank < firstRank + count ? firstRank : rank;
        entries << QString(QChar(u'A' + rank - 1)) + u':' + QString::number(1100 - scoreRank * 100);
    }
    return entries;
}

// What an empty store is expected to load as, best first: ten records, 400 down to 40.
QStringList defaultTable()
{
    QStringList entries;
    for (int score = 400; score >= 40; score -= 40)
        entries << QStringLiteral("Quillbrook:%1").arg(score);
    return entries;
}

} // namespace

// Qt Test runs each private slot here as a test, once for every row that the slot of the same name
// ending in _data has added. A new test must be declared among these slots to run at all.
class TestHighScores : public QObject {
    Q_OBJECT

private slots:
    void init();

    void load_data();
    void load();
    void loadStopsAtStoreError_data();
    void loadStopsAtStoreError();
    void insert_data();
    void insert();
    void qualifies_data();
    void qualifies();
    void saveWritesTheOrderInMemory();
    void failedSaveKeepsTheNewTableInMemory();
    void twoInstances_data();
    void twoInstances();
    void eachBoardItsOwnKeys();
    void writerProcessesAtOnce_data();
    void writerProcessesAtOnce();

private:
    QString iniFile() const { return m_dir->filePath(QStringLiteral("Pairlings.ini")); }

    // Owns the folder of the current test; replacing or destroying it deletes the folder with its
    // INI file.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every test and every data row, so each starts with an empty folder and
// sees no records left by another.
void TestHighScores::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestHighScores::load_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing stored") << QStringList() << defaultTable();
    QTest::newRow("different scores out of order")
        << QStringList{"A:100", "B:500", "C:300", "D:200", "E:900",
                       "F:50",  "G:700", "H:400", "I:800", "J:600"}
        << QStringList{"E:900", "I:800", "G:700", "J:600", "B:500",
                       "H:400", "C:300", "D:200", "A:100", "F:50"};

    // Equal scores come out in the opposite order to the stored one, wherever they stand.
    const auto equal = [](int firstRank, int count) {
        QStringList expected = tableWithEqualScores(firstRank, count);
        // Turns round just the block of equal scores. For two from rank 2 the stored A, B, C, D is
        // expected as A, C, B, D.
        std::reverse(expected.begin() + firstRank - 1, expected.begin() + firstRank - 1 + count);
        QTest::addRow("%d equal from rank %d", count, firstRank)
            << tableWithEqualScores(firstRank, count) << expected;
    };
    // The starting ranks take in both ends of the table: a pair from rank 9, like three from rank
    // 8 below, reaches rank 10.
    for (int firstRank : {1, 2, 3, 5, 9})
        equal(firstRank, 2);
    for (int firstRank : {1, 3, 8})
        equal(firstRank, 3);

    // A rank n with nothing stored is expected to get 40 * n points. Ranks 4 to 10 therefore bring
    // 160 to 400, and the sort then mixes them with the three stored records.
    QTest::newRow("stored and default records mixed")
        << QStringList{"A:500", "B:300", "C:100"}
        << QStringList{"A:500",          "Quillbrook:400", "Quillbrook:360", "Quillbrook:320",
                       "B:300",          "Quillbrook:280", "Quillbrook:240", "Quillbrook:200",
                       "Quillbrook:160", "C:100"};
    // A bad score costs the record its points but not its name: B at rank 2 falls to 80 and D at
    // rank 4 to 160. Rank 6, with nothing stored, takes the default name as well, with 240. J
    // keeps 0, since that is a valid number.
    QTest::newRow("scores that do not convert take their defaults")
        << QStringList{"A:900", "B:abc", "C:700", "D:",    "E:500",
                       "",      "G:300", "H:200", "I:100", "J:0"}
        << QStringList{"A:900", "C:700", "E:500", "G:300", "Quillbrook:240",
                       "H:200", "D:160", "I:100", "B:80",  "J:0"};
}

void TestHighScores::load()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);

    RegIni ini(iniFile());
    storeTable(ini, stored);
    HighScoreList table;
    table.LoadHighScores(ini);
    QCOMPARE(describe(table.records()), expected);
}

void TestHighScores::loadStopsAtStoreError_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expectedError");
    QTest::addColumn<QStringList>("expected");

    // When reading stops at rank 2, ranks 2 to 10 keep their defaults of 80 to 400, which are the
    // first nine of the default table. Stopping at rank 3 leaves 120 to 400, the first eight.
    QStringList defaultsFromRank2 = defaultTable().mid(0, 9);
    defaultsFromRank2.prepend(QStringLiteral("A:900"));
    QStringList defaultsFromRank3 = defaultTable().mid(0, 8);
    defaultsFromRank3 =
        QStringList{QStringLiteral("A:900"), QStringLiteral("B:800")} + defaultsFromRank3;

    // The @ByteArray and @Point forms are QSettings' notation for typed values. They make an entry
    // something other than text, even where the bytes inside look like a number.
    const QByteArray ranks1And2 = "[HighScores]\nnev1=A\npont1=900\nnev2=B\npont2=800\n";
    QTest::newRow("score not text") << ranks1And2 + "nev3=C\npont3=@ByteArray(700)\n"
                                    << "Invalid data type for 'pont3'" << defaultsFromRank3;
    // Both values of rank 2 have a wrong type, so the one named in the error shows which is read
    // first.
    QTest::newRow("a score is read before its name")
        << QByteArray("[HighScores]\nnev1=A\npont1=900\nnev2=@Point(1 2)\npont2=@ByteArray(8)\n")
        << "Invalid data type for 'pont2'" << defaultsFromRank2;
    // Here the error must name nev2 and not pont3. The good score of 800 is not kept either: rank
    // 2 is expected to hold its whole default, so a record counts only when both of its parts have
    // been read.
    QTest::newRow("a name is read before the next score")
        << QByteArray("[HighScores]\nnev1=A\npont1=900\nnev2=@Point(1 2)\npont2=800\n"
                      "pont3=@ByteArray(7)\n")
        << "Invalid data type for 'nev2'" << defaultsFromRank2;
}

void TestHighScores::loadStopsAtStoreError()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expectedError);
    QFETCH(QStringList, expected);

    // Written as raw bytes because storeTable can store nothing but text. The file is closed
    // before RegIni opens it, so that all of it is on disk by then.
    QFile stored(iniFile());
    QVERIFY(stored.open(QIODevice::WriteOnly));
    stored.write(file);
    stored.close();

    const RegIni ini(iniFile());
    HighScoreList table;
    // Stays empty if the load does not throw, and the comparison with the expected message then
    // fails.
    QString error;
    try {
        table.LoadHighScores(ini);
    } catch (const PlatformError &e) {
        error = e.message();
    }
    QCOMPARE(error, expectedError);
    // The records are compared after the error too: a load that stops halfway must still leave ten
    // records in order of score.
    QCOMPARE(describe(table.records()), expected);
}

void TestHighScores::insert_data()
{
    QTest::addColumn<QList<int>>("scores"); // of the stored records r1 to r10
    QTest::addColumn<qint32>("score");
    QTest::addColumn<QStringList>("expected"); // names by rank

    const QList<int> spread{400, 360, 320, 280, 240, 200, 160, 120, 80, 40};
    QTest::newRow("above every score")
        << spread << 1000
        << QStringList{"new", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"};
    QTest::newRow("between two scores")
        << spread << 300
        << QStringList{"r1", "r2", "r3", "new", "r4", "r5", "r6", "r7", "r8", "r9"};
    QTest::newRow("equal to one score: directly above it")
        << spread << 200
        << QStringList{"r1", "r2", "r3", "r4", "r5", "new", "r6", "r7", "r8", "r9"};
    // Equal scores are turned round twice here. The load makes r6, r5 of the stored r5, r6, and
    // the insertion makes new, r5, r6 of r6, r5, new.
    QTest::newRow("equal to two scores: above both")
        << QList<int>{400, 360, 320, 280, 200, 200, 160, 120, 80, 40} << 200
        << QStringList{"r1", "r2", "r3", "r4", "new", "r5", "r6", "r7", "r8", "r9"};
    QTest::newRow("equal to the lowest: takes rank 10")
        << spread << 40 << QStringList{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "new"};
    // The load has put r10 above r9, so r9 is the record at rank 10 that goes.
    QTest::newRow("equal to the two lowest: rank 9, the old rank 9 moves down")
        << QList<int>{400, 360, 320, 280, 240, 200, 160, 120, 40, 40} << 40
        << QStringList{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "new", "r10"};
}

void TestHighScores::insert()
{
    QFETCH(QList<int>, scores);
    QFETCH(qint32, score);
    QFETCH(QStringList, expected);

    RegIni ini(iniFile());
    QStringList stored;
    for (int rank = 1; rank <= scores.size(); ++rank)
        stored << QStringLiteral("r%1:%2").arg(rank).arg(scores[rank - 1]);
    // Each name holds the rank its record was stored at, so the expected lists show where every
    // record moved and which one dropped out.
    storeTable(ini, stored);
    HighScoreList table;
    table.LoadHighScores(ini);

    table.InsertHighScore(QStringLiteral("new"), score, ini);
    QStringList names;
    for (const TRekord &record : table.records())
        names << record.Name;
    QCOMPARE(names, expected);
    // The names above come from memory; this checks that the same insertion also wrote that table,
    // scores included, to the file.
    QCOMPARE(storedTable(ini), describe(table.records()));
}

void TestHighScores::qualifies_data()
{
    QTest::addColumn<qint32>("score");
    QTest::addColumn<bool>("qualifies");

    // These rows rest on the default table, whose lowest score is 40. Reaching that score is
    // enough, since a new record goes above its equals.
    QTest::newRow("below the lowest") << 39 << false;
    QTest::newRow("equal to the lowest") << 40 << true;
    QTest::newRow("above the lowest") << 41 << true;
    QTest::newRow("nothing scored") << 0 << false;
}

void TestHighScores::qualifies()
{
    QFETCH(qint32, score);
    QFETCH(bool, qualifies);

    HighScoreList table;
    table.LoadHighScores(RegIni(iniFile()));
    // Guards the data rows: if the defaults changed, 39, 40 and 41 would no longer lie around the
    // limit.
    QCOMPARE(table.lowestScore(), 40);
    QCOMPARE(table.qualifies(score), qualifies);
}

void TestHighScores::saveWritesTheOrderInMemory()
{
    RegIni ini(iniFile());
    storeTable(ini, tableWithEqualScores(2, 2));
    HighScoreList table;
    table.LoadHighScores(ini);
    // The load has turned B and C, both with 900, round, while the file still has B first. Without
    // this difference the comparison after the save would prove nothing.
    QCOMPARE(table.records().at(1).Name, QStringLiteral("C"));

    table.SaveHighScores(ini);
    QCOMPARE(storedTable(ini), describe(table.records()));
}

void TestHighScores::failedSaveKeepsTheNewTableInMemory()
{
    RegIni ini(iniFile());
    // A count of 0 gives ten different scores, so no turning of equals disturbs the comparisons
    // below.
    storeTable(ini, tableWithEqualScores(11, 0));
    HighScoreList table;
    table.LoadHighScores(ini);
    const QStringList stored = storedTable(ini);

    // Another program holds the store's lock (here, a folder in its place) past the wait.
    QVERIFY(QDir().mkdir(iniFile() + QStringLiteral(".lock")));
    QString error;
    try {
        table.InsertHighScore(QStringLiteral("Zoe"), 1050, ini);
    } catch (const PlatformError &e) {
        error = e.message();
    }
    // The error names the first value to be written, and the file must be unchanged below: a
    // failed save may not leave half a table behind.
    QCOMPARE(error, QStringLiteral("Failed to set data for 'nev1'"));
    QCOMPARE(table.records().first().Name, QStringLiteral("Zoe"));
    QCOMPARE(table.records().size(), 10);
    QCOMPARE(storedTable(ini), stored);

    // The next save that works stores the record that could not be saved, too.
    QVERIFY(QDir().rmdir(iniFile() + QStringLiteral(".lock")));
    // Max's 1040 lies between Zoe's 1050 and A's 1000, so the first three stored ranks show that
    // Zoe was written along with him.
    table.InsertHighScore(QStringLiteral("Max"), 1040, ini);
    QCOMPARE(storedTable(ini).mid(0, 3), (QStringList{"Zoe:1050", "Max:1040", "A:1000"}));
    QCOMPARE(storedTable(ini), describe(table.records()));
}

void TestHighScores::twoInstances_data()
{
    QTest::addColumn<qint32>("alice");
    QTest::addColumn<qint32>("bob");
    QTest::addColumn<QStringList>("expected"); // the table both end with

    // The two new records push 80 and 40 out of the defaults, which leaves these eight.
    const QStringList rest{"Quillbrook:400", "Quillbrook:360", "Quillbrook:320", "Quillbrook:280",
                           "Quillbrook:240", "Quillbrook:200", "Quillbrook:160", "Quillbrook:120"};
    QTest::newRow("Bob below Alice") << 500 << 450 << QStringList{"Alice:500", "Bob:450"} + rest;
    QTest::newRow("Bob above Alice") << 500 << 600 << QStringList{"Bob:600", "Alice:500"} + rest;
    // Alice took rank 10's place, and Bob's score, enough against the table B loaded, is now
    // below everything stored.
    QTest::newRow("Bob no longer qualifies")
        << 45 << 40
        << QStringList{"Quillbrook:400", "Quillbrook:360", "Quillbrook:320", "Quillbrook:280",
                       "Quillbrook:240", "Quillbrook:200", "Quillbrook:160", "Quillbrook:120",
                       "Quillbrook:80",  "Alice:45"};
}

// Two instances of the game on one account, each with the table it loaded at start-up.
void TestHighScores::twoInstances()
{
    QFETCH(qint32, alice);
    QFETCH(qint32, bob);
    QFETCH(QStringList, expected);

    RegIni iniA(iniFile());
    RegIni iniB(iniFile());
    HighScoreList a;
    HighScoreList b;
    // Both tables are loaded before either inserts, so B's copy is out of date when Bob is saved
    // and his save has to take Alice from the file.
    a.LoadHighScores(iniA);
    b.LoadHighScores(iniB);
    a.InsertHighScore(QStringLiteral("Alice"), alice, iniA);
    b.InsertHighScore(QStringLiteral("Bob"), bob, iniB);
    QCOMPARE(storedTable(iniA), expected);
    QCOMPARE(describe(b.records()), expected);

    // And back again: A's next save keeps Bob's record.
    a.InsertHighScore(QStringLiteral("Cy"), 2000, iniA);
    // Cy takes rank 1 and the lowest of the ten drops out, hence the first nine of the former
    // table.
    QCOMPARE(storedTable(iniA), QStringList{"Cy:2000"} + expected.mid(0, 9));
}

// Each board's table in its own keys of the one file, with the same care: two instances on the
// table of 12 cards keep each other's records, and the 48-card table and the others are left as
// they were.
void TestHighScores::eachBoardItsOwnKeys()
{
    RegIni iniA(iniFile());
    RegIni iniB(iniFile());
    HighScoreList a(6);
    HighScoreList b(6);
    HighScoreList large;
    a.LoadHighScores(iniA);
    b.LoadHighScores(iniB);
    large.LoadHighScores(iniA);
    // The defaults depend on the board: with 6 they run from 100 down to 10, with 3 from 50 down
    // to 5.
    QCOMPARE(a.lowestScore(), 10);
    a.InsertHighScore(QStringLiteral("Alice"), 95, iniA);
    b.InsertHighScore(QStringLiteral("Bob"), 85, iniB);
    large.InsertHighScore(QStringLiteral("Cy"), 410, iniA);

    // New lists, loaded through new RegIni objects, show what the file holds and not what the
    // lists above have in memory.
    HighScoreList six(6), three(3), again;
    six.LoadHighScores(RegIni(iniFile()));
    three.LoadHighScores(RegIni(iniFile()));
    again.LoadHighScores(RegIni(iniFile()));
    QCOMPARE(describe(six.records()).mid(0, 4),
             (QStringList{"Quillbrook:100", "Alice:95", "Quillbrook:90", "Bob:85"}));
    // Alice and Bob have pushed out the two lowest defaults, 20 and 10.
    QCOMPARE(describe(six.records()).last(), QStringLiteral("Quillbrook:30"));
    QCOMPARE(describe(three.records()).first(), QStringLiteral("Quillbrook:50"));
    QCOMPARE(describe(three.records()).last(), QStringLiteral("Quillbrook:5"));
    QCOMPARE(storedTable(RegIni(iniFile())).first(), QStringLiteral("Cy:410"));
    QCOMPARE(describe(again.records()).mid(1, 1), QStringList{"Quillbrook:400"});
    const RegIni ini(iniFile());
    QCOMPARE(ini.ReadText(game::settings::highScoreKey(6), QStringLiteral("nev2"), {}),
             QStringLiteral("Alice"));
    // Getting the fallback back shows that nothing is stored for this board: loading its table, as
    // done above, must not write the defaults.
    QCOMPARE(ini.ReadText(game::settings::highScoreKey(3), QStringLiteral("nev1"),
                          QStringLiteral("-")),
             QStringLiteral("-"));
}

void TestHighScores::writerProcessesAtOnce_data()
{
    QTest::addColumn<int>("writers");
    QTest::addColumn<int>("saves"); // each

    QTest::newRow("two games, forty saves each") << 2 << 40;
    QTest::newRow("twelve games, ten saves each") << 12 << 10;
}

// Games on one account saving at the same moment: each save reads, merges and writes under the
// lock, so no record of any of them is lost to another's save, and none waits so long that it
// gives up.
void TestHighScores::writerProcessesAtOnce()
{
    QFETCH(int, writers);
    QFETCH(int, saves);

    // Writer k saves "Wk n" with 1000 + k + (n - 1) * writers points (two writers: the same
    // scores): the ten best of all of them are stored, those of one score in any order.
    const int step = writers == 2 ? 1 : writers;
    std::vector<std::unique_ptr<QProcess>> processes;
    QList<TRekord> all;
    for (int k = 1; k <= writers; ++k) {
        const int first = 1000 + (writers == 2 ? 1 : k);
        processes.push_back(std::make_unique<QProcess>());
        // The program takes the step before the first score. STORE_WRITER has to be defined by the
        // build as the path of that program.
        processes.back()->start(QStringLiteral(STORE_WRITER),
                                {iniFile(), QStringLiteral("W%1").arg(k), QString::number(saves),
                                 QString::number(step), QString::number(first)});
        for (int n = 1; n <= saves; ++n)
            all.append({QStringLiteral("W%1 %2").arg(k).arg(n), first + (n - 1) * step});
    }
    // Waiting starts after all writers have been started; a wait inside the loop above would run
    // them one after another, with no contest for the lock.
    for (const auto &writer : processes) {
        QVERIFY(writer->waitForFinished(60000));
        // A writer that meets a store error, such as a lock it could not get, prints it and ends
        // with 1, and that text becomes the failure message.
        QVERIFY2(writer->exitStatus() == QProcess::NormalExit && writer->exitCode() == 0,
                 writer->readAllStandardError().constData());
    }
    std::sort(all.begin(), all.end(),
              [](const TRekord &a, const TRekord &b) { return a.Score > b.Score; });
    QStringList expected = describe(all.mid(0, 10));
    QStringList stored = storedTable(RegIni(iniFile()));
    // Which of two tied records ranks higher depends on which process saved first, so both lists
    // are sorted as text and compared as sets of ten.
    std::sort(stored.begin(), stored.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(stored, expected);
}

// Provides a QCoreApplication without any GUI, so the tests, child processes included, run without
// a display.
QTEST_GUILESS_MAIN(TestHighScores)
#include "tst_highscores.moc"
