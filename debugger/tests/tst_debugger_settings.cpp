// The debugger's preferences file: defaults written, loading as stored, recent list.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "debuggersettings.h"

namespace {

// The file name handed to every Settings constructor along with the temporary directory; file()
// joins the two, so all tests read and write the same preferences file.
const QString fileName = QStringLiteral("RY_DBG.pst");

// Opens with Truncate so that a fixture fully replaces whatever an earlier test left in the file.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(fileName); }

private slots:
    // Runs before each test function and removes the file, so every test starts with no
    // preferences file unless it writes one itself; the temporary directory lasts for the whole
    // run.
    void init() { QFile::remove(file()); }

    // With no file present, constructing Settings gives the defaults and writes them out with
    // SettingsDefined=true; an empty recent list is stored as @Invalid().
    void noFileWritesDefaults()
    {
        Settings s(dir.path(), fileName);
        QCOMPARE(s.operationTextColor.rgba(), QColor(127, 0, 0).rgba());
        QCOMPARE(s.textConstTextColor.rgba(), QColor(0, 160, 0).rgba());
        QCOMPARE(s.arrayFrameColor.rgba(), QColor(176, 176, 181).rgba());
        QCOMPARE(s.emptyBackgroundColor.rgba(), QColor(232, 232, 238).rgba());
        QCOMPARE(s.fantomColor.rgba(), QColor(212, 212, 212).rgba());
        QCOMPARE(s.cursorColor.rgba(), QColor(255, 255, 28).rgba());
        QCOMPARE(s.editColor.rgba(), QColor(255, 230, 230).rgba());
        QCOMPARE(s.breakpointColor.rgba(), QColor(255, 127, 127).rgba());
        QCOMPARE(s.floatConstTextColor.rgba(), QColor(128, 0, 128).rgba());
        QCOMPARE(s.leftIndent, 10u);
        QCOMPARE(s.RightMargin, 1000u);
        QCOMPARE(s.InterLine, 2);
        QCOMPARE(s.HorSpace, 7);
        QCOMPARE(s.float_precission, 7u);
        QCOMPARE(s.float_style, 1);
        QVERIFY(s.ParsPeriod && s.AutoComents && s.AliasOn && !s.AutoReload);
        QCOMPARE(s.MRU_max_length, 10u);
        QCOMPARE(s.max_console_lines, 50u);
        QVERIFY(s.scaleFactor.isIdentity());
        QVERIFY(s.MRUlist.isEmpty());

        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("SettingsDefined=true"));
        QVERIFY(text.contains("[ViewSettings]"));
        QVERIFY(text.contains("ProgramText\\FontsAndColors\\operationTextColor="));
        QVERIFY(text.contains("ProgramText\\DistanciesAndSizes\\leftIndent=10"));
        QVERIFY(text.contains("ProgramText\\OtherSettings\\AliasOn=true"));
        QVERIFY(text.contains("[ShellSettings]"));
        QVERIFY(text.contains("MRUlist=@Invalid()"));
        QVERIFY(text.contains("max_console_lines=50"));
    }

    // Without SettingsDefined=true the file counts as undefined: its stored leftIndent of 55 gives
    // way to the default 10. The second Settings reads 10 again, which shows that the defaults
    // were written back.
    void undefinedFileIsOverwrittenByDefaults()
    {
        writeFile(file(), "[ViewSettings]\nProgramText\\DistanciesAndSizes\\leftIndent=55\n");
        Settings s(dir.path(), fileName);
        QCOMPARE(s.leftIndent, 10u);
        Settings again(dir.path(), fileName);
        QCOMPARE(again.leftIndent, 10u);
    }

    // Loading clamps nothing and a missing key loads as empty, not as its default.
    void definedFileLoadsAsStored()
    {
        // Only RightMargin and varTextColor are stored here. Every other key loads as zero, false,
        // an invalid colour or an empty list (leftIndent 0, MRU_max_length 0), and RightMargin
        // keeps 5000 unclamped.
        writeFile(file(), "[General]\nSettingsDefined=true\n[ViewSettings]\n"
                          "ProgramText\\DistanciesAndSizes\\RightMargin=5000\n"
                          "ProgramText\\FontsAndColors\\varTextColor=#102030\n");
        Settings s(dir.path(), fileName);
        QCOMPARE(s.RightMargin, 5000u);
        QCOMPARE(s.leftIndent, 0u);
        QVERIFY(!s.operationTextColor.isValid());
        QCOMPARE(s.varTextColor.rgba(), QColor(0x10, 0x20, 0x30).rgba());
        QVERIFY(s.scaleFactor.isIdentity());
        QVERIFY(s.MRUlist.isEmpty());
        QCOMPARE(s.MRU_max_length, 0u);
        QVERIFY(!s.AliasOn);
    }

    // The inner block destroys its Settings before the file is reopened. After exchange(true) the
    // changed scale, list and negative HorSpace all read back, along with operationTextColor still
    // at its default.
    void savedValuesComeBack()
    {
        {
            Settings s(dir.path(), fileName);
            s.scaleFactor = QTransform().scale(1.1, 1.1);
            s.MRUlist = {"/a/one.cp", "/b/two.ry"};
            s.HorSpace = -3;
            s.exchange(true);
        }
        Settings s(dir.path(), fileName);
        QCOMPARE(s.scaleFactor, QTransform().scale(1.1, 1.1));
        QCOMPARE(s.MRUlist, QStringList({"/a/one.cp", "/b/two.ry"}));
        QCOMPARE(s.HorSpace, -3);
        QCOMPARE(s.operationTextColor.rgba(), QColor(127, 0, 0).rgba());
    }

    // A scaleFactor that cannot be read as a matrix loads as the identity transform.
    void unreadableMatrixGivesIdentity()
    {
        writeFile(file(), "[General]\nSettingsDefined=true\n[ViewSettings]\n"
                          "ProgramText\\DistanciesAndSizes\\scaleFactor=zoomed\n");
        Settings s(dir.path(), fileName);
        QVERIFY(s.scaleFactor.isIdentity());
    }

    // Each row traces withRecentProgram. The new path goes on top, and an existing entry is moved
    // rather than added twice ("b" in a,b,c gives b,a,c). With a limit of 10, nine entries plus
    // "10" drop "9", keeping nine. A limit of 0 caps nothing.
    void recentList_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<uint>("limit");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first") << QStringList() << "a" << 10u << QStringList{"a"};
        QTest::newRow("newest on top") << QStringList{"a", "b"} << "c" << 10u << QStringList{"c", "a", "b"};
        QTest::newRow("never twice") << QStringList{"a", "b", "c"} << "b" << 10u << QStringList{"b", "a", "c"};
        QTest::newRow("limit keeps one less") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"} << "10"
                                              << 10u << QStringList{"10", "1", "2", "3", "4", "5", "6", "7", "8"};
        QTest::newRow("no limit") << QStringList{"1", "2"} << "3" << 0u << QStringList{"3", "1", "2"};
    }

    // Runs once for each row that recentList_data adds, comparing the whole resulting list.
    void recentList()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, path);
        QFETCH(uint, limit);
        QFETCH(QStringList, after);
        QCOMPARE(withRecentProgram(before, path, limit), after);
    }
};

// Builds the application object and runs the private slots, with init called before each test
// function.
QTEST_MAIN(SettingsTest)
#include "tst_debugger_settings.moc"
