// The console block: the last lines it was given, rich or plain, and its settings.

#include <QPlainTextEdit>
#include <QTextBlock>

#include "displaytest.h"

// Each test works on instance 0 of three freshly loaded console instances. init and cleanup
// rebuild the set, so settings changed by one test never reach the next.
class Console : public QObject {
    Q_OBJECT

    std::unique_ptr<ThreeInstances> three;
    // Points into a widget owned by three. It is only valid between init and cleanup, because
    // cleanup destroys the instances.
    QPlainTextEdit *edit = nullptr;

    // Feeds one value to the addText input through the shared input helper. A failed input is
    // recorded as a failure of the calling test.
    void add(const QVariant &v) { QVERIFY(input(edit, "addText", v)); }
    QString someText()
    {
        QString text;
        // Calls getSomeText by name through the meta-object. If the call cannot be made, text is
        // left as a null QString and that is what gets returned.
        QMetaObject::invokeMethod(edit, "getSomeText", Q_RETURN_ARG(QString, text));
        return text;
    }

private slots:
    void init()
    {
        three = std::make_unique<ThreeInstances>("panelconsole");
        QVERIFY(three->load());
        edit = three->widget<QPlainTextEdit>(0);
    }
    void cleanup() { three.reset(); }

    void defaultsAndOrder()
    {
        // Exchanging an empty list returns the block's full settings list with its defaults, in
        // the order the block declares them.
        const SettingsList list = exchange(edit, SettingsList());
        QCOMPARE(keysOf(list), (QStringList{"tooltip", "Geometry", "enabled", "visible", "parentID", "width",
                                            "height", "linesnumber", "wraplines", "wrapwords", "tabstopwidth",
                                            "acceptHTML", "foreground", "background"}));
        QVERIFY(edit->isReadOnly());
        // The default of 50 kept paragraphs is the "linesnumber" default.
        QCOMPARE(edit->maximumBlockCount(), 50);
        QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(edit->wordWrapMode(), QTextOption::NoWrap);
        QCOMPARE(edit->tabStopDistance(), 8.0);
        // extradata1 of "linesnumber" carries the allowed range, 10 to 500.
        QCOMPARE(list.at(list.indexOfKey("linesnumber")).extradata1.toList(), (QVariantList{10, 500}));
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // The window keeps the last N paragraphs; the last text is the newest value.
    void keepsTheLastLines_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("appends");
        QTest::addColumn<int>("kept");
        // A limit of 0 means "keep the default", so that row runs against 50.
        QTest::newRow("51 on the default 50") << 0 << 51 << 50;
        QTest::newRow("within the limit") << 0 << 3 << 3;
        QTest::newRow("limit 10") << 10 << 25 << 10;
    }
    void keepsTheLastLines()
    {
        QFETCH(int, limit);
        QFETCH(int, appends);
        QFETCH(int, kept);
        if (limit)
            exchangeWith(edit, {{"linesnumber", limit}});
        for (int i = 1; i <= appends; ++i)
            add(QStringLiteral("строка %1").arg(i));
        QCOMPARE(edit->document()->blockCount(), kept);
        // The oldest surviving paragraph is number appends - kept + 1. With 51 appends and 50 kept
        // that is "строка 2", and with 25 appends under a limit of 10 it is "строка 16".
        QCOMPARE(edit->document()->firstBlock().text(), QStringLiteral("строка %1").arg(appends - kept + 1));
        // getSomeText returns only the newest appended text, not the whole document.
        QCOMPARE(someText(), QStringLiteral("строка %1").arg(appends));
    }

    void htmlOrPlain_data()
    {
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("bold");
        QTest::newRow("html") << true << "жирный" << true;
        // In plain mode the tags are shown literally and nothing is bold.
        QTest::newRow("plain") << false << "<b>жирный</b>" << false;
    }
    void htmlOrPlain()
    {
        QFETCH(bool, html);
        QFETCH(QString, shown);
        QFETCH(bool, bold);
        exchangeWith(edit, {{"acceptHTML", html}});
        add("<b>жирный</b>");
        QCOMPARE(edit->toPlainText(), shown);
        QTextCursor cursor(edit->document()->firstBlock());
        // charFormat reports the format of the character before the cursor, so the cursor moves
        // one step to read the first character's weight.
        cursor.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(cursor.charFormat().fontWeight() >= QFont::Bold, bold);
        // In both modes the last text is the raw input, tags included.
        QCOMPARE(someText(), QStringLiteral("<b>жирный</b>"));
    }

    // Plain line breaks make paragraphs of their own; clearing empties the last text.
    void lineBreaksAndClearing()
    {
        exchangeWith(edit, {{"acceptHTML", false}, {"linesnumber", 10}});
        add("a\nb\nc");
        // Two line breaks give three paragraphs, all within the limit of 10.
        QCOMPARE(edit->document()->blockCount(), 3);
        QVERIFY(input(edit, "clearAll", 1));
        QVERIFY(edit->toPlainText().isEmpty());
        QCOMPARE(someText(), QString());
        // An invalid QVariant appended after clearing still leaves the last text empty.
        add(QVariant());
        QCOMPARE(someText(), QString());
    }

    void settingsApplied()
    {
        exchangeWith(edit, {{"wraplines", false}, {"wrapwords", true}, {"tabstopwidth", 12},
                      {"foreground", QColor(Qt::red)}, {"background", QColor(Qt::black)}});
        QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(edit->wordWrapMode(), QTextOption::WordWrap);
        QCOMPARE(edit->tabStopDistance(), 12.0);
        // "foreground" goes to the Text role and "background" to the Base role of the palette.
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::black));
    }
};

QTEST_MAIN(Console)
#include "tst_console.moc"
