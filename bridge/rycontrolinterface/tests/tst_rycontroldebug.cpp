// A program debugged for a program-running block, with the real engines and
// the real debugger in this process, joined to the block as the host joins
// them: the program under the debugger takes the values that reach the
// block's inputs, also after the block has run and held the program itself.

#include <QMainWindow>
#include <QSignalSpy>
#include <QtTest>

#include "answerbox.h"
#include "enginerig.h"

namespace {

class Outputs : public QObject {
    Q_OBJECT

public:
    QVariantList values;

public slots:
    void take(QString, QVariant value) { values << value; }
};

} // namespace

class TstRyControlDebug : public QObject {
    Q_OBJECT

    EngineRig rig;
    QObject *debugger = nullptr;

    bool debuggerBusy()
    {
        auto *stop = debugger->findChild<QAction *>(QStringLiteral("action_stop"));
        return stop && stop->isEnabled();
    }

    // Feeds values to input 1 until the program has sent `count` values back.
    bool feedUntilSent(Outputs &outputs, int count, int value)
    {
        return QTest::qWaitFor(
            [&] {
                if (outputs.values.size() >= count)
                    return true;
                QMetaObject::invokeMethod(rig.block, "universalIn01", Q_ARG(QString, QStringLiteral("pin")),
                                          Q_ARG(QVariant, value));
                QTest::qWait(50);
                return outputs.values.size() >= count;
            },
            20000);
    }

    // The block's first request to debug loads its debugger, joined to it as the
    // host joins them: the rows joined by key and the two joined for the asking block.
    bool loadDebugger()
    {
        auto *loader = new QPluginLoader(QStringLiteral(VOREL_APP_DIR "/RY_DBG.so"), &rig.host);
        auto *tool = qobject_cast<RY_QEL_interface *>(loader->instance());
        if (!tool)
            return false;
        QString settings = rig.programs.path(), dir = rig.programs.path(), copies = rig.programs.filePath("copies");
        SEGINTERFACES *d =
            tool->initPlugin(qApp, &rig.host, &rig.interfaces, &rig.plugin->descriptor, &settings, &dir, &copies);
        if (!d || !d->object)
            return false;
        debugger = d->object;
        rig.interfaces << d;
        QObject *block = rig.block;
        return connect(debugger, SIGNAL(debuggerWindowOpen(QString,bool)), block,
                       SLOT(debuggerWindowOpen(QString,bool)))
               && connect(debugger, SIGNAL(IamBusy(QString,QString,int)), block,
                          SLOT(pluginBusy(QString,QString,int)))
               && connect(debugger, SIGNAL(onDebugRunQStringBool(QString,bool)), block,
                          SLOT(onDebugRunQStringBool(QString,bool)))
               && connect(block, SIGNAL(startStopDebugger(QString,bool)), debugger, SLOT(turnOn(QString,bool)))
               && connect(debugger, SIGNAL(startPressed()), block, SLOT(initSemaphores()))
               && connect(debugger, SIGNAL(stopPressed()), block, SLOT(releaseSemaphores()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(rig.programs.isValid());
        QVERIFY(rig.load());
        QObject::connect(rig.block, SIGNAL(localMenuRun(QString)), rig.runner, SLOT(compileOrExecute(QString)));
    }

    void debuggedProgramTakesTheBlocksInputs()
    {
        QVERIFY(rig.compile("uint k0 0;\nint v;\nloop { getinput v; send k0 (v + 1); };\n"));
        Outputs outputs;
        connect(rig.block, SIGNAL(universalOut01(QString,QVariant)), &outputs, SLOT(take(QString,QVariant)));

        // The block runs the program itself first, and holds it.
        QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, true));
        QTRY_VERIFY_WITH_TIMEOUT(EngineRig::busy(rig.runner), 10000);
        QVERIFY(feedUntilSent(outputs, 1, 1));
        QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, false));
        QTRY_VERIFY_WITH_TIMEOUT(!EngineRig::busy(rig.runner), 10000);
        QCOMPARE(outputs.values.first(), QVariant(2));

        // Then it asks for the debugger, and the scheme's Run starts the program there.
        QMetaObject::invokeMethod(rig.block, "on_localMenuDebug");
        QVERIFY(loadDebugger());
        QMetaObject::invokeMethod(debugger, "debugProgram", Q_ARG(QString, QStringLiteral("prog.0.cp")));
        QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, true));
        QTRY_VERIFY_WITH_TIMEOUT(debuggerBusy(), 10000);
        QVERIFY(!EngineRig::busy(rig.runner));
        outputs.values.clear();
        QVERIFY(feedUntilSent(outputs, 2, 10));
        QCOMPARE(outputs.values.first(), QVariant(11));

        QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, false));
        QTRY_VERIFY_WITH_TIMEOUT(!debuggerBusy(), 10000);
    }

    // Saved in the debugger under a name of the user's choice, the program
    // stays the block's there: the scheme's Run starts it in the debugger, and
    // once the debugger closes the block runs its program itself again.
    void savedUnderAnotherNameTheDebuggerStaysTheBlocks()
    {
        QVERIFY(debugger);
        {
            BoxAnswer answer(QMessageBox::Yes, rig.programs.filePath("copy.cp"));
            QMetaObject::invokeMethod(debugger, "slSaveAsFile");
            QVERIFY(answer.dialogs.size() == 1);
        }
        QVERIFY(QFile::exists(rig.programs.filePath("copy.cp")));
        QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, true));
        QTRY_VERIFY_WITH_TIMEOUT(debuggerBusy(), 10000);
        QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, false));
        QTRY_VERIFY_WITH_TIMEOUT(!debuggerBusy(), 10000);

        QVERIFY(qobject_cast<QWidget *>(debugger)->close());
        QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, true));
        QTRY_VERIFY_WITH_TIMEOUT(EngineRig::busy(rig.runner), 10000);
        QVERIFY(!debuggerBusy());
        QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, false));
        QTRY_VERIFY_WITH_TIMEOUT(!EngineRig::busy(rig.runner), 10000);
    }

    void cleanupTestCase()
    {
        if (!debugger)
            return;
        QMetaObject::invokeMethod(debugger, "slCreateFile");
        QMetaObject::invokeMethod(debugger, "slExit");
    }
};

QTEST_MAIN(TstRyControlDebug)
#include "tst_rycontroldebug.moc"
