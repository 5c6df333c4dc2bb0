// The window layout file: a damaged file is reported with its path and leaves
// the window as set up; a layout the window wrote is read back silently. Each
// case starts the plug-in in a copy of this program in a directory of its own,
// since the layout file lies beside the program.
#include <QApplication>
#include <QMainWindow>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "plugincontract.h"

namespace {

// The child: opens the debugger's window and shuts it down again.
int openAndClose()
{
    QTemporaryDir dir;
    QString settings = dir.filePath("s"), programs = dir.filePath("p"), copies = dir.filePath("c");
    for (const QString& p : {settings, programs, copies})
        QDir().mkpath(p);
    QPluginLoader loader(QStringLiteral(VOREL_APP_DIR "/RY_DBG.so"));
    auto* tool = qobject_cast<RY_QEL_interface*>(loader.instance());
    if (!tool)
        return 2;
    SEGINTERFACES owner{};
    owner.segname = "rycontrolinterface";
    InterfaceList all;
    SEGINTERFACES* d = tool->initPlugin(qApp, nullptr, &all, &owner, &settings, &programs, &copies);
    if (!d)
        return 3;
    QMetaObject::invokeMethod(d->object, "slExit");
    return 0;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString copy;

    // Runs the copy with the given layout file beside it; its standard error.
    QString runWith(const QByteArray* layout)
    {
        const QString file = dir.filePath("LayoutSettings.lay");
        QFile::remove(file);
        if (layout) {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write(*layout);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DEBUGGER_LAYOUT_CHILD", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VOREL15_HEADLESS_MESSAGES", "1");
        child.setProcessEnvironment(env);
        child.start(copy, {});
        child.waitForFinished(30000);
        return QString::fromUtf8(child.readAllStandardError());
    }

private slots:
    void initTestCase()
    {
        copy = dir.filePath("layoutchild");
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
    }

    void damagedLayoutIsReported_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::newRow("geometry longer than the file") << QByteArray("\xff\x01\x02\x03", 4);
        QTest::newRow("no window state after the geometry") << QByteArray("\x02\x01\x02", 3);
        QTest::newRow("geometry the toolkit refuses") << QByteArray("\x03\x01\x02\x03\x04\x05\x06", 7);
    }

    void damagedLayoutIsReported()
    {
        QFETCH(QByteArray, layout);
        const QString err = runWith(&layout);
        const QString expected = "warning: Внимание!: Ошибка открытия " + dir.filePath("LayoutSettings.lay") + "\n";
        QVERIFY2(err.contains(expected), qPrintable(err));
    }

    // The file the window writes when it closes is read back without a word.
    void writtenLayoutReadsBack()
    {
        QVERIFY(!runWith(nullptr).contains("warning:"));
        QFile f(dir.filePath("LayoutSettings.lay"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        QVERIFY(written.size() > 1 + int(quint8(written[0])));
        QVERIFY2(!runWith(&written).contains("warning:"), "a written layout was reported");
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("DEBUGGER_LAYOUT_CHILD")) {
        QApplication app(argc, argv);
        return openAndClose();
    }
    QApplication app(argc, argv);
    LayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debugger_layout.moc"
