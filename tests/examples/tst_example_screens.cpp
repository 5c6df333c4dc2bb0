// The main window of the real program, with every block plug-in and its group
// tab, on screens of common sizes: at the first start and after a restart all
// of it lies on the screen, its title bar too; on a screen with room for it,
// it has the size of its form, frame and all on the screen.

#include <QRegularExpression>

#include "exampleapp.h"

namespace {

// "x,y wxh" as the stand-in user reports a rectangle.
QRect rectOf(const QString &text)
{
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[, x]")));
    if (parts.size() != 4)
        return QRect();
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

} // namespace

class TstExampleScreens : public QObject {
    Q_OBJECT

private slots:
    void mainWindowLiesWholeOnTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("roomForTheForm");
        QTest::newRow("1366x768") << QSize(1366, 768) << false;
        QTest::newRow("1600x1000") << QSize(1600, 1000) << true;
    }

    void mainWindowLiesWholeOnTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, roomForTheForm);
        ExampleParts parts;
        parts.everything = true;
        ExampleApp app(parts);
        app.useScreen(screen.width(), screen.height());
        for (const char *start : {"first start", "restart"}) {
            QVERIFY2(app.start(), qPrintable(app.messages()));
            QTRY_VERIFY_WITH_TIMEOUT(!app.report("main.screen").isEmpty(), 10000);
            const QRect available = rectOf(app.report("main.screen"));
            const QRect place = rectOf(app.report("main.place"));
            const QRect frame = rectOf(app.report("main.frame"));
            const QString seen = QStringLiteral("%1: %2 in the frame %3 on %4")
                                     .arg(start, app.report("main.place"), app.report("main.frame"),
                                          app.report("main.screen"));
            QCOMPARE(available.size(), screen);
            QVERIFY2(available.contains(place), qPrintable(seen));
            QVERIFY2(available.contains(frame.topLeft()), qPrintable(seen));
            if (roomForTheForm) {
                QCOMPARE(place.size(), QSize(1299, 787));
                QVERIFY2(available.contains(frame), qPrintable(seen));
            }
            QCOMPARE(app.closeAndWaitForExit(20000), 0);
        }
        QVERIFY2(app.messageBoxes().isEmpty(), qPrintable(app.messages()));
    }
};

QTEST_GUILESS_MAIN(TstExampleScreens)
#include "tst_example_screens.moc"
