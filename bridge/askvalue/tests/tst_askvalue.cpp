// Message boxes of running programs: the library ry_askvalue bound to the
// message-box block, both loaded twice (one copy per program, as the engines
// and the host load them) and driven from program threads of their own.

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLibrary>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>

#include <atomic>
#include <memory>

#include "fakeengine.h"
#include "ry/callbacks.h"
#include "ry/extension.h"
#include "widgettest.h"

namespace {

// One argument of "message": a str text in the national encoding or a uint.
struct Argument {
    QByteArray text;
    uint32_t word = 0;
    bool isText = false;
};
Argument str(const QString &t) { return {QTextCodec::codecForName("windows-1251")->fromUnicode(t), 0, true}; }
Argument word(uint32_t w) { return {{}, w, false}; }

// One program: an engine with its copy of the library, bound to its block.
struct Program {
    QLibrary library;
    FakeEngine engine;
    RyOperation message = nullptr;
    std::unique_ptr<QThread> thread;
    std::atomic<int> answer{-1};

    bool load(const QString &path, void *table)
    {
        library.setFileName(path);
        if (!library.load())
            return false;
        auto getSegment = reinterpret_cast<RyGetFunctionSegment>(library.resolve("_ry_getfuncseg"));
        auto init = reinterpret_cast<RyDynamicSegmentInit>(library.resolve("_ry_dynseginit"));
        if (!getSegment || !init)
            return false;
        auto **callbacks = reinterpret_cast<void **>(table);
        initialiseLibrary(init, engine, callbacks);
        FUNCSEG segment{};
        getSegment(&segment);
        if (segment.count != 1 || qstrcmp(segment.entries[0].name, "message") != 0)
            return false;
        message = segment.entries[0].function;
        return true;
    }
    // Runs "message" with the arguments in a thread of its own; answer takes its result.
    void run(QList<Argument> arguments, bool wantResult = true)
    {
        answer = -1;
        thread.reset(QThread::create([this, arguments, wantResult]() mutable {
            QList<ry_str_value> texts(arguments.size());
            QList<VALCELL> cells(arguments.size());
            QList<void *> pointers;
            for (int i = 0; i < arguments.size(); ++i) {
                if (arguments[i].isText) {
                    char *t = arguments[i].text.data();
                    char *e = t + arguments[i].text.size();
                    texts[i] = {RY_STR_VIEW, t, e, e, t};
                    cells[i].value.s = &texts[i];
                } else {
                    cells[i].value.u = arguments[i].word;
                }
                pointers << &cells[i];
            }
            VALCELL result{};
            result.value.u = 12345;
            const int ok = message(wantResult ? &result : nullptr, pointers.data(), uint32_t(pointers.size()));
            answer = ok == 1 ? int(result.value.u) : -2;
        }));
        thread->start();
    }
    // The GUI thread keeps running meanwhile: time-outs and closes happen there.
    bool finish()
    {
        QDeadlineTimer deadline(5000);
        while (!thread->wait(10)) {
            if (deadline.hasExpired()) {
                thread.release(); // still blocked: left behind rather than destroyed running
                return false;
            }
            QCoreApplication::processEvents();
        }
        thread.reset();
        return true;
    }
};

QList<QMessageBox *> openBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

QMessageBox *boxWithText(const QString &text)
{
    for (QMessageBox *box : openBoxes())
        if (box->text() == text)
            return box;
    return nullptr;
}

} // namespace

class AskValueTest : public QObject {
    Q_OBJECT

    QTemporaryDir copies;
    QPluginLoader blockLoaders[2];
    QObject *blocks[2] = {};
    Program programs[2];

private slots:
    void initTestCase()
    {
        // Instance 1 and the second engine's library come from copies, as the host and the engines make them.
        const QString block = QStringLiteral(VOREL_APP_DIR "/plugins/askvalue.so");
        const QString library = QStringLiteral(VOREL_APP_DIR "/ryext/ry_askvalue.so");
        QVERIFY(QFile::copy(block, copies.filePath("askvalue.1.so")));
        QVERIFY(QFile::copy(library, copies.filePath("ry_askvalue.0.so")));
        const QString blockFiles[2] = {block, copies.filePath("askvalue.1.so")};
        const QString libraryFiles[2] = {library, copies.filePath("ry_askvalue.0.so")};
        for (int i = 0; i < 2; ++i) {
            blockLoaders[i].setFileName(blockFiles[i]);
            blocks[i] = blockLoaders[i].instance();
            QVERIFY2(blocks[i], qPrintable(blockLoaders[i].errorString()));
            SEGINTERFACES *d = LoadedBlock::descriptor(blocks[i]);
            QCOMPARE(d->segname, "ry_askvalue");
            QCOMPARE(d->instanceCount, 2u);
            d->instance = uint(i);
            QVERIFY(programs[i].load(libraryFiles[i], d->callbacks));
        }
        QVERIFY(blocks[0] != blocks[1]);
    }

    // The text alone: an Ok box without icon or time-out; Ok answers 0x400.
    void textAloneAndStatementForm()
    {
        programs[0].run({str("Привет")});
        QTRY_VERIFY(boxWithText("Привет"));
        QMessageBox *box = boxWithText("Привет");
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QTest::qWait(100);
        QCOMPARE(programs[0].answer.load(), -1); // still waiting
        box->button(QMessageBox::Ok)->click();
        QVERIFY(programs[0].finish());
        QCOMPARE(programs[0].answer.load(), int(QMessageBox::Ok));
        QTRY_VERIFY(openBoxes().isEmpty());

        // Every parameter given; the value is not wanted: nothing is stored.
        programs[0].run({str("Вопрос"), word(4), word(QMessageBox::Yes | QMessageBox::No), word(QMessageBox::No),
                         str("пояснение"), str("подробно"), word(0)},
                        false);
        QTRY_VERIFY(boxWithText("Вопрос"));
        box = boxWithText("Вопрос");
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->informativeText(), "пояснение");
        QCOMPARE(box->detailedText(), "подробно");
        QCOMPARE(static_cast<QAbstractButton *>(box->defaultButton()), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
        QVERIFY(programs[0].finish());
        QCOMPARE(programs[0].answer.load(), 12345);
    }

    // Box texts cross with the block's one codec: the national codec when it
    // is single-byte, else windows-1251, the encoding of Ry sources.
    void textsCrossWithTheBlocksCodec_data()
    {
        QTest::addColumn<QByteArray>("national");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray("windows-1251") << QStringLiteral("Её ё № «»");
        QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << QByteArray("KOI8-R") << QStringLiteral("Её ё Привет");
    }
    void textsCrossWithTheBlocksCodec()
    {
        QFETCH(QByteArray, national);
        QFETCH(QByteArray, program);
        QFETCH(QString, text);
        auto *block = qobject_cast<PluginInterface *>(blocks[0]);
        QVERIFY(block);
        block->codecName = national;
        const auto restore = qScopeGuard([block] { block->codecName.clear(); });
        programs[0].run({{QTextCodec::codecForName(program)->fromUnicode(text), 0, true}});
        QTRY_VERIFY(boxWithText(text));
        boxWithText(text)->button(QMessageBox::Ok)->click();
        QVERIFY(programs[0].finish());
        QTRY_VERIFY(openBoxes().isEmpty());
    }

    // Two programs show a box each at the same time, answered in either order.
    void twoProgramsAnsweredInEitherOrder_data()
    {
        QTest::addColumn<bool>("secondFirst");
        QTest::newRow("in order") << false;
        QTest::newRow("second first") << true;
    }
    void twoProgramsAnsweredInEitherOrder()
    {
        QFETCH(bool, secondFirst);
        programs[0].run({str("первый"), word(0), word(QMessageBox::Yes | QMessageBox::No)});
        programs[1].run({str("второй"), word(0), word(QMessageBox::Yes | QMessageBox::No)});
        QTRY_VERIFY(boxWithText("первый") && boxWithText("второй"));
        const int order[2] = {secondFirst ? 1 : 0, secondFirst ? 0 : 1};
        const QMessageBox::StandardButton answers[2] = {QMessageBox::Yes, QMessageBox::No};
        for (int i : order) {
            boxWithText(i == 0 ? "первый" : "второй")->button(answers[i])->click();
            QVERIFY(programs[i].finish());
            QCOMPARE(programs[i].answer.load(), int(answers[i]));
        }
        QTRY_VERIFY(openBoxes().isEmpty());
    }

    // A time-out of one second closes its box with 0; 0 leaves the other box open.
    void timeOutReturnsZero()
    {
        programs[0].run({str("ждёт"), word(0), word(QMessageBox::Ok), word(0), str(""), str(""), word(1)});
        programs[1].run({str("без срока"), word(0), word(QMessageBox::Ok), word(0), str(""), str(""), word(0)});
        QTRY_VERIFY(boxWithText("ждёт") && boxWithText("без срока"));
        QVERIFY(programs[0].finish());
        QCOMPARE(programs[0].answer.load(), 0);
        QVERIFY(boxWithText("без срока"));
        QCOMPARE(programs[1].answer.load(), -1);
        boxWithText("без срока")->button(QMessageBox::Ok)->click();
        QVERIFY(programs[1].finish());
        QCOMPARE(programs[1].answer.load(), int(QMessageBox::Ok));
    }

    // Switching the program off (the engine joins the program block to
    // turnMeOn(bool)) or stopping its run closes the box with 0.
    void switchOffAndStopCloseTheBox()
    {
        programs[0].run({str("выключение")});
        QTRY_VERIFY(boxWithText("выключение"));
        QVERIFY(QMetaObject::invokeMethod(blocks[0], "turnMeOn", Q_ARG(bool, true)));
        QTest::qWait(50);
        QVERIFY(boxWithText("выключение"));
        QVERIFY(QMetaObject::invokeMethod(blocks[0], "turnMeOn", Q_ARG(bool, false)));
        QVERIFY(programs[0].finish());
        QCOMPARE(programs[0].answer.load(), 0);

        programs[1].run({str("остановка")});
        QTRY_VERIFY(boxWithText("остановка"));
        __atomic_store_n(&programs[1].engine.stop, 1, __ATOMIC_RELEASE);
        QTRY_VERIFY(programs[1].answer.load() != -1);
        QVERIFY(programs[1].finish());
        QCOMPARE(programs[1].answer.load(), 0);
        QTRY_VERIFY(!boxWithText("остановка"));
        programs[1].engine.stop = 0;
    }

    // With the panel loaded the box is a window-modal child of the panel
    // window; a widget block joining the panel meanwhile opens no second box.
    void onThePanel()
    {
        RealPanel panel;
        QVERIFY(panel.load());
        QVERIFY(joinRow(blocks[0], "sendBox(QWidget*)", panel.object, SLOT(getWidget(QWidget*))));
        QVERIFY(joinRow(blocks[0], "fakeIntegrator(Integrator*)", panel.object, SIGNAL(sendMe(Integrator*))));
        programs[0].run({str("на панели")});
        QTRY_VERIFY(boxWithText("на панели"));
        QMessageBox *box = boxWithText("на панели");
        QCOMPARE(box->parentWidget(), panel.window());
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QVERIFY(QMetaObject::invokeMethod(panel.object, "getWidget", Q_ARG(QWidget *, nullptr)));
        QCOMPARE(openBoxes().size(), 1);
        box->button(QMessageBox::Ok)->click();
        QVERIFY(programs[0].finish());
        QCOMPARE(programs[0].answer.load(), int(QMessageBox::Ok));
    }
};

QTEST_MAIN(AskValueTest)
#include "tst_askvalue.moc"
