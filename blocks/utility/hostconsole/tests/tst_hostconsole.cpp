// The system console module as the host loads it: value formats, program texts
// and run-time errors, colours, line limits and the window's controls.

#include <QCheckBox>
#include <QColor>
#include <QPlainTextEdit>
#include <QPluginLoader>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCodec>
#include <QThread>

#include "plugincontract.h"

namespace {

// What the run-only engine sends, from its own thread.
class EngineSide : public QObject {
    Q_OBJECT
signals:
    // Signatures match the engine rows, char** included, so string-based connects across threads
    // can find the console slots.
    void runtimeErrorMessage(QString text, unsigned int code, char **messages);
    void programNormalMessage(QString text);
};

// Builds the three settings the tests vary; the labels are empty because only the values matter.
SettingsList consoleSettings(int maxLines, bool showSender, bool insertSpace)
{
    SettingsList list;
    list.declare("maxLines", maxLines, Setting::Int, "");
    list.declare("showsender", showSender, Setting::Bool, "");
    list.declare("insertspace", insertSpace, Setting::Bool, "");
    return list;
}

} // namespace

// Loads the installed console plugin once and drives its slots by name, as the host would, then
// reads the pane's text and formats back.
class TstHostConsole : public QObject {
    Q_OBJECT

    QPluginLoader loader{QStringLiteral(VOREL_APP_DIR "/plugins/hostconsole.so")};
    // The plugin instance, used for invoking slots and spying on signals.
    QObject *console = nullptr;
    // The same instance seen through PluginInterface, for settings, the descriptor and codecName.
    PluginInterface *block = nullptr;
    // The console's read-only text pane, found by object name.
    QPlainTextEdit *pane = nullptr;

    // Each call replaces all three options; the line count stays at 100 unless a test gives
    // another.
    void configure(int maxLines, bool showSender, bool insertSpace)
    {
        block->exchangeSettings(consoleSettings(maxLines, showSender, insertSpace), nullptr, nullptr);
    }
    // Sends a value to the data input with the given sender name, like a connected block would.
    void input(const QVariant &value, const QString &sender = "Ползунок.1")
    {
        QMetaObject::invokeMethod(console, "universalInput", Q_ARG(QString, sender), Q_ARG(QVariant, value));
    }
    // A cursor's charFormat is the format of the character before it, hence position + 1 to read
    // the character at position.
    QColor colourAt(int position)
    {
        QTextCursor c(pane->document());
        c.setPosition(position + 1);
        return c.charFormat().foreground().color();
    }

private slots:
    // Checks that the plugin exposes its window and read-only pane, the expected segment name,
    // flags and a loadable icon.
    void initTestCase()
    {
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        console = loader.instance();
        block = qobject_cast<PluginInterface *>(console);
        QVERIFY(block);
        QVERIFY(block->descriptor.window);
        pane = block->descriptor.window->findChild<QPlainTextEdit *>("plainTextEdit");
        QVERIFY(pane);
        QVERIFY(pane->isReadOnly());
        QCOMPARE(QString(block->descriptor.segname), "hostconsole");
        QCOMPARE(block->descriptor.flags, 4u);
        QVERIFY(!QImage(block->descriptor.iconPath).isNull());
    }

    // Every test starts with 100 lines, both options off, colour 0 and an empty pane.
    void init()
    {
        configure(100, false, false);
        QMetaObject::invokeMethod(console, "setcolor", Q_ARG(int, 0));
        QMetaObject::invokeMethod(console, "clearwindow");
        QVERIFY(pane->toPlainText().isEmpty());
    }

    // Every row's signature names a method of the block, as the host connects them.
    void rowsNameMethods()
    {
        const SOCKETINFO *rows = block->descriptor.sockets;
        // Seven rows, as in the descriptor's row table.
        QCOMPARE(block->descriptor.socketCount, 7u);
        for (uint i = 0; i < block->descriptor.socketCount; ++i) {
            // The first character of each signature is skipped. Normalising removes spaces such as
            // those in "( QString )" before the lookup.
            const QByteArray sig = QMetaObject::normalizedSignature(rows[i].signature + 1);
            QVERIFY2(console->metaObject()->indexOfMethod(sig) >= 0, sig.constData());
        }
    }

    void valueFormats_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("insertSpace");
        QTest::addColumn<QString>("text");
        // Without spaces the values run together, and true is shown as ИСТИНА.
        QTest::newRow("run together") << QVariantList{12, true, 0.5} << false << "12ИСТИНА0.5";
        // Doubles use the 'g' format, so 1000000.0 shows as 1e+06. The int -3 stays as is, and
        // each value is followed by a space.
        QTest::newRow("doubles") << QVariantList{1000000.0, 0.1, -3} << true << "1e+06 0.1 -3 ";
        // A uint beyond the int range keeps its full value, 4000000000.
        QTest::newRow("false, uint, text") << QVariantList{false, 4000000000u, "текст"} << true << "ЛОЖЬ 4000000000 текст ";
        // A type valueText does not handle produces the unknown-type message between line breaks.
        QTest::newRow("other type") << QVariantList{QColor(Qt::red)} << false << "\nПолучено данное неизвестного типа\n";
    }

    // Feeds each row's values in order and compares the whole pane.
    void valueFormats()
    {
        QFETCH(QVariantList, values);
        QFETCH(bool, insertSpace);
        QFETCH(QString, text);
        configure(100, false, insertSpace);
        for (const QVariant &v : values)
            input(v);
        QCOMPARE(pane->toPlainText(), text);
    }

    // With the sender shown, each value starts a new paragraph that begins with the sender's name
    // and a colon.
    void senderStartsEachValueOnItsLine()
    {
        configure(100, true, false);
        QMetaObject::invokeMethod(console, "setcolor", Q_ARG(int, 0xFF0000));
        input(5, "Ползунок.1");
        input(true, "Кнопка.<2>");
        QCOMPARE(pane->toPlainText(), "Ползунок.1:5\nКнопка.<2>:ИСТИНА");
        // The sender keeps its italics and the default colour; the value takes the chosen colour.
        QTextCursor c(pane->document());
        // Position 2 falls inside the first sender's name.
        c.setPosition(2);
        QVERIFY(c.charFormat().fontItalic());
        QVERIFY(c.charFormat().foreground().color() != QColor(Qt::red));
        QCOMPARE(colourAt(pane->toPlainText().indexOf("5")), QColor(Qt::red));
    }

    // The colour changes only text appended after setcolor; the earlier text keeps its own colour.
    void colourAppliesToLaterText()
    {
        // The value 0xFFFF0000 carries an alpha byte; the shown colour compares equal to pure red.
        QMetaObject::invokeMethod(console, "setcolor", Q_ARG(int, 0x00FF0000 | 0xFF000000));
        input("red");
        QMetaObject::invokeMethod(console, "setcolor", Q_ARG(int, 0));
        input("black");
        QCOMPARE(colourAt(0), QColor(255, 0, 0));
        // Position 3 is the first character after "red", so the start of "black".
        QCOMPARE(colourAt(3), QColor(0, 0, 0));
    }

    // Covers relayed program output, run-time error codes with and without an installed text
    // table, and raw program bytes.
    void programTexts()
    {
        // The installed table ends in nullptr, and code 1 selects its second entry.
        static const char *installed[] = {"нулевая", "первая", nullptr};
        QMetaObject::invokeMethod(console, "sigRelayMessage", Q_ARG(QString, "вывод\n"));
        // No table is given, so code 81 gets the standard text.
        QMetaObject::invokeMethod(console, "sigErrorMessageCode", Q_ARG(QString, "ВНИМАНИЕ! Программа a.cp: "),
                                  Q_ARG(uint, 81), Q_ARG(char **, nullptr));
        QMetaObject::invokeMethod(console, "sigErrorMessageCode", Q_ARG(QString, "b: "), Q_ARG(uint, 1),
                                  Q_ARG(char **, const_cast<char **>(installed)));
        // Past the installed table's end the standard text is shown.
        QMetaObject::invokeMethod(console, "sigErrorMessageCode", Q_ARG(QString, "c: "), Q_ARG(uint, 35),
                                  Q_ARG(char **, const_cast<char **>(installed)));
        // Raw bytes go through the program-text codec and appear as the last text in the pane.
        QMetaObject::invokeMethod(console, "msgToText", Q_ARG(QByteArray, QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2")));
        QCOMPARE(pane->toPlainText(), "вывод\nВНИМАНИЕ! Программа a.cp: Нет ошибки\nb: первая\nc: Деление на ноль\n"
                                      "Привет");
    }

    // outwin's bytes are decoded with the codec texts leave a program with:
    // the national codec when it is single-byte, else windows-1251. "Её" and
    // "Сё" in windows-1251 are also valid UTF-8 ("Ÿ", "Ѹ"): nothing is guessed.
    void programTextsCrossWithOneCodec_data()
    {
        // Each row names the codec set as the national one and a text it must carry unchanged.
        QTest::addColumn<QByteArray>("national");
        QTest::addColumn<QString>("text");
        const QString cyrillic = QString::fromUtf8("Её Сё ё № «» Привет");
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << cyrillic;
        QTest::newRow("UTF-8, \"Её\"") << QByteArray("UTF-8") << QString::fromUtf8("Её");
        QTest::newRow("UTF-8, \"Сё\"") << QByteArray("UTF-8") << QString::fromUtf8("Сё");
        // An empty codec name takes the same path as a multi-byte one.
        QTest::newRow("none") << QByteArray() << cyrillic;
        QTest::newRow("windows-1251") << QByteArray("windows-1251") << cyrillic;
        // The KOI8-R and ISO-8859-1 rows use texts of their own rather than the shared Cyrillic
        // sample.
        QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << QString::fromUtf8("Её Сё ё Привет");
        QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << cyrillic;
        QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << QString::fromUtf8("Déjà vu ±");
    }

    // Encodes the text as a program would and expects msgToText to give back the same text.
    void programTextsCrossWithOneCodec()
    {
        QFETCH(QByteArray, national);
        QFETCH(QString, text);
        const QByteArray kept = block->codecName;
        // Restores the codec name even when a comparison fails partway through.
        const auto restore = qScopeGuard([&] { block->codecName = kept; });
        block->codecName = national;
        QTextCodec *single = national.isEmpty() ? nullptr : QTextCodec::codecForName(national);
        // For these single-byte codecs the bytes are written in the national codec; for every
        // other row they are written in windows-1251.
        const bool eightBit = national == "windows-1251" || national == "KOI8-R" || national == "ISO-8859-1";
        const QByteArray bytes = (eightBit ? single : QTextCodec::codecForName("windows-1251"))->fromUnicode(text);
        QMetaObject::invokeMethod(console, "msgToText", Q_ARG(QByteArray, bytes));
        QCOMPARE(pane->toPlainText(), text);
    }

    // The engine's signals reach the console across threads by the rows' signatures.
    void engineRowsAcrossThreads()
    {
        // The engine object lives on a second thread, so the connections below are queued.
        QThread thread;
        EngineSide engine;
        engine.moveToThread(&thread);
        thread.start();
        // String-based connect, as the host does it from the row signatures; char** works queued
        // because the plugin registers it.
        QVERIFY(connect(&engine, SIGNAL(runtimeErrorMessage(QString,unsigned int,char**)), console,
                        SLOT(sigErrorMessageCode(QString,unsigned int,char**))));
        QVERIFY(connect(&engine, SIGNAL(programNormalMessage(QString)), console, SLOT(sigRelayMessage( QString ))));
        // Both signals are emitted from the engine's thread in order, so the output precedes the
        // error text.
        QMetaObject::invokeMethod(&engine, [&engine] {
            emit engine.programNormalMessage("12");
            emit engine.runtimeErrorMessage(" ошибка: ", 38, nullptr);
        });
        // Code 38 with no table gives the standard text, followed by a line break.
        QTRY_COMPARE(pane->toPlainText(), "12 ошибка: Программа прервана\n");
        QThread *here = QThread::currentThread();
        // Moves the engine back to this thread and waits, so it is destroyed in the thread that
        // owns it.
        QMetaObject::invokeMethod(&engine, [&engine, here] { engine.moveToThread(here); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    // Traces the run limit. The 2500 digits make lines of 1000, 1000 and 500. The 2200 x's then
    // fill that line to 1000 and add lines of 1000 and 700, which gives five lines and 4700
    // characters.
    void longRunsAreBroken()
    {
        for (int i = 0; i < 2500; ++i)
            input(i % 10);
        QMetaObject::invokeMethod(console, "sigRelayMessage", Q_ARG(QString, QString(2200, 'x')));
        int longest = 0;
        for (QTextBlock b = pane->document()->begin(); b.isValid(); b = b.next())
            longest = qMax(longest, b.length() - 1);
        QCOMPARE(longest, 1000);
        // Only line breaks were added: every character sent is still there.
        QCOMPARE(pane->toPlainText().remove('\n').size(), 4700); // nothing lost
        QCOMPARE(pane->document()->blockCount(), 5);
    }

    // Eighty lines ending in a newline make 81 blocks, the last one empty. A maximum of 50 keeps
    // "31" to "79" plus that empty block.
    void maxLinesDropOldest()
    {
        configure(50, false, false);
        for (int i = 0; i < 80; ++i)
            QMetaObject::invokeMethod(console, "sigRelayMessage", Q_ARG(QString, QString::number(i) + "\n"));
        QCOMPARE(pane->document()->blockCount(), 50);
        QCOMPARE(pane->document()->firstBlock().text(), "31");
    }

    // Text goes in where the user placed the cursor, and the cursor then moves to the end: "aXbc"
    // with the cursor at position 4.
    void insertionPointFollowsClick()
    {
        input("abc");
        QTextCursor c = pane->textCursor();
        c.setPosition(1);
        pane->setTextCursor(c);
        input("X");
        QCOMPARE(pane->toPlainText(), "aXbc");
        QCOMPARE(pane->textCursor().position(), 4);
    }

    // Covers the two option boxes, the clear button, the settings button and the double-click
    // restore.
    void windowControls()
    {
        QWidget *window = block->descriptor.window;
        QSignalSpy changes(console, SIGNAL(changeVariant(QString,QVariant,bool,bool)));
        configure(100, true, true);
        QVERIFY(window->findChild<QCheckBox *>("showSender")->isChecked());
        QVERIFY(window->findChild<QCheckBox *>("insertSpace")->isChecked());
        // configure sets the boxes under signal blockers, so no change is reported.
        QCOMPARE(changes.size(), 0); // showing the stored values reports nothing
        window->findChild<QCheckBox *>("showSender")->click();
        window->findChild<QCheckBox *>("insertSpace")->click();
        // Each click unticks a box and reports the new value through changeVariant.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[0], (QVariantList{"showsender", false, false, true}));
        QCOMPARE(changes[1], (QVariantList{"insertspace", false, false, true}));
        input(1);
        QCOMPARE(pane->toPlainText(), "1"); // both options off now

        window->findChild<QPushButton *>("clearButton")->click();
        QVERIFY(pane->toPlainText().isEmpty());

        QSignalSpy edit(console, SIGNAL(editSetting(QString,QString)));
        window->findChild<QPushButton *>("settingsButton")->click();
        QCOMPARE(edit.size(), 1);
        QCOMPARE(edit[0], (QVariantList{"Консоль.0", QString()}));
        QSignalSpy noEdit(console, SIGNAL(editSetting(QString,QString)));
        // A double click raises the window but does not open the settings.
        QMetaObject::invokeMethod(console, "itemDoubleClicked");
        QCOMPARE(noEdit.size(), 0);

        // A double click brings a minimised console back, keeping it maximised if it was.
        window->setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        QMetaObject::invokeMethod(console, "itemDoubleClicked");
        QCOMPARE(window->windowState(), Qt::WindowStates(Qt::WindowMaximized));
        window->setWindowState(Qt::WindowNoState);
    }
};

QTEST_MAIN(TstHostConsole)
#include "tst_hostconsole.moc"
