// What the user arranged and saved comes back as they left it, across a real
// restart: a widget inside a group box stays in it whatever the order of the
// blocks; the next start opens the scheme opened last, not one saved under a
// new name, which is listed to be opened; saving moves no window; the panel's
// title follows the open scheme, cleared included.

#include "exampleapp.h"

namespace {

const QString slider = QStringLiteral("Движок.0");
const QString box = QStringLiteral("Рамка.0");
const QString unnamed = QStringLiteral("Нет имени");
// A window's saved geometry: 470 by 140 at (0, 20) on a screen 800 pixels wide.
const char panelAtTop[] = "01d9d0cb00030000ffffffff00000000000001d6000000a40000000000000014000001d50000009f"
                          "000000000000000003200000000000000014000001d50000009f";

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TstExampleArrangement : public QObject {
    Q_OBJECT

private slots:
    void widgetStaysInItsBox_data()
    {
        QTest::addColumn<bool>("boxLast");
        QTest::newRow("box read first") << false;
        QTest::newRow("box read last") << true;
    }

    void widgetStaysInItsBox()
    {
        QFETCH(bool, boxLast);
        ExampleApp app({{}, {"panelboard", "pgroupbox", "panelslider"}, {}, false});
        const QString scheme = app.programs("boxed");
        QVERIFY(QDir().mkpath(scheme));
        const QByteArray boxLine = " <interfaces segname=\"pgroupbox\" instance=\"0\" xpos=\"32760\" ypos=\"32560\"/>\n";
        const QByteArray sliderLine =
            " <interfaces segname=\"panelslider\" instance=\"0\" xpos=\"32760\" ypos=\"32860\"/>\n";
        writeFile(scheme + "/boxed.vl11",
                  "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n"
                  " <grid step=\"1\"/>\n"
                  " <interfaces segname=\"panelboard\" instance=\"0\" xpos=\"32560\" ypos=\"32560\"/>\n" +
                      (boxLast ? sliderLine + boxLine : boxLine + sliderLine) + "</vorel11scheme>\n");
        writeFile(scheme + "/pgroupbox.0.pst", "[General]\nSettingsDefined=true\nGeometry=@Rect(20 20 300 150)\n"
                                               "width=300\nheight=150\nparentID=-1\n");
        writeFile(scheme + "/panelslider.0.pst", "[General]\nSettingsDefined=true\nGeometry=@Rect(20 40 200 30)\n"
                                                 "width=200\nheight=30\nparentID=0\n");
        QSettings(app.programs("../coresettings.pst"), QSettings::IniFormat).setValue("lastSceneLoaded", "boxed");

        QVERIFY2(app.start(), qPrintable(app.messages()));
        QTRY_COMPARE_WITH_TIMEOUT(app.report("parent." + slider), box, 10000);

        // Cleared and opened again.
        app.command("click|clearScheme");
        QTRY_COMPARE_WITH_TIMEOUT(app.report("openedScheme"), unnamed, 10000);
        app.command("choose|schemesCombo|0");
        app.command("click|testLoad");
        QTRY_COMPARE_WITH_TIMEOUT(app.report("openedScheme"), QStringLiteral("boxed"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.report("parent." + slider), box, 10000);

        // Closed and started again.
        QCOMPARE(app.closeAndWaitForExit(20000), 0);
        QCOMPARE(QSettings(scheme + "/panelslider.0.pst", QSettings::IniFormat).value("parentID").toInt(), 0);
        QVERIFY2(app.start(), qPrintable(app.messages()));
        QTRY_COMPARE_WITH_TIMEOUT(app.report("openedScheme"), QStringLiteral("boxed"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.report("parent." + slider), box, 10000);
        QVERIFY2(app.messageBoxes().isEmpty(), qPrintable(app.messages()));
    }

    void savedSchemeComesBackWhereItWasLeft()
    {
        ExampleApp app({{"demo"}, {"panelboard", "panelslider", "paneldial", "panelintedit"}, {}, false});
        // The panel's stored place, at (0, 20) on a screen as wide as the headless one.
        app.setBlockSetting("demo/panelboard.0", "Geometry", QByteArray::fromHex(panelAtTop));
        QVERIFY2(app.start(), qPrintable(app.messages()));
        QTRY_COMPARE_WITH_TIMEOUT(app.report("panel.title"), QStringLiteral("demo"), 10000);
        // It opens at that place, kept whole on the screen: anywhere but where the user moves it next.
        const QString storedPlace = app.report("panel.place");
        QVERIFY2(storedPlace.contains(',') && storedPlace != QLatin1String("300,200"), qPrintable(storedPlace));
        app.command("move|demo|300|200");
        QTRY_COMPARE_WITH_TIMEOUT(app.report("panel.place"), QStringLiteral("300,200"), 10000);

        // Saving under a new name moves nothing; the panel takes the new name.
        app.command("call|checkAndSave|mytest");
        QTRY_COMPARE_WITH_TIMEOUT(app.report("openedScheme"), QStringLiteral("mytest"), 10000);
        QCOMPARE(app.report("panel.place"), QStringLiteral("300,200"));
        QCOMPARE(app.report("panel.title"), QStringLiteral("mytest"));

        // The next start opens the scheme opened last; the one saved is listed
        // and opens with the panel where it was saved.
        QCOMPARE(app.closeAndWaitForExit(20000), 0);
        QVERIFY2(app.start(), qPrintable(app.messages()));
        QTRY_COMPARE_WITH_TIMEOUT(app.report("openedScheme"), QStringLiteral("demo"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.report("panel.title"), QStringLiteral("demo"), 10000);
        app.command("choose|schemesCombo|1");
        app.command("click|testLoad");
        QTRY_COMPARE_WITH_TIMEOUT(app.report("openedScheme"), QStringLiteral("mytest"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.report("panel.title"), QStringLiteral("mytest"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.report("panel.place"), QStringLiteral("300,200"), 10000);

        // A cleared scheme: the panel's title says so too.
        app.command("click|clearScheme");
        QTRY_COMPARE_WITH_TIMEOUT(app.report("openedScheme"), unnamed, 10000);
        QCOMPARE(app.report("panel.title"), unnamed);
        QVERIFY2(app.messageBoxes().isEmpty(), qPrintable(app.messages()));
    }
};

QTEST_GUILESS_MAIN(TstExampleArrangement)
#include "tst_example_arrangement.moc"
