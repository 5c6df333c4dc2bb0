// The row tables of the ten display, button and container modules: the host
// joins rows by key and signature and shows the captions as plugs, and the Ry
// control blocks reach the same names, so every text must stay exact.

#include "displaytest.h"
#include "rowtexts.h"

using namespace rowtexts;

// Compares each module's full row table, row by row and in order, with the expected texts.
class DisplayRows : public QObject {
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<QString>("module");
        // Each table is built from the shared head and tail rows around the module's own rows.
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("text label") << "paneltextlabel"
                                    << head()
                                           + QStringList{drawn("Задание надписи", "1_setText"),
                                                         drawn("Включить-выключить светодиод", "1setOnOff"),
                                                         drawn("Цвет включенного", "1setOnColor"),
                                                         drawn("Цвет выключенного", "1setOffColor"),
                                                         drawn("Форма светодиода", "1setForm")}
                                           + tail();
        QTest::newRow("lcd integer") << "panellcdint"
                                     << head()
                                            + QStringList{drawn("Задание значения", "1setValue"),
                                                          drawn("Задание системы счисления", "1setBase")}
                                            + tail();
        QTest::newRow("lcd float") << "panellcdflt"
                                   << head() + QStringList{drawn("Задание значения", "1setValue")} + tail();
        QTest::newRow("progress") << "panelprogress"
                                  << head() + request("requestForProgress", "answeredNewProgress(QString)")
                                         + QStringList{drawn("Текстовое значение", "2sendText"),
                                                       drawn("Текущее значение", "1setVal"),
                                                       drawn("Минимальное значение", "1setMin"),
                                                       drawn("Максимальное значение", "1setMax")}
                                         + tail();
        // The button's own _setChecked row comes after the tail, which is the case the frame test
        // detects with ownRowAfterTail.
        QTest::newRow("button") << "panelbutton"
                                << head() + request("requestForButton", "answeredNewButton(bool)")
                                       + QStringList{drawn("Состояние изменилось", "2sendBool"),
                                                     drawn("Надпись", "2sendText"),
                                                     drawn("Задание надписи", "1_setText")}
                                       + tail() + QStringList{drawn("Включить-выключить", "1_setChecked")};
        QTest::newRow("check box") << "panelcheckbox"
                                   << head() + request("requestForCheck", "answeredNewCheck(uint)")
                                          + QStringList{drawn("Состояние изменено", "2sendState"),
                                                        drawn("Задание надписи", "1_setText")}
                                          + tail() + QStringList{drawn("Изменить состояние", "1_setChecked")};
        QTest::newRow("radio") << "panelradiobtn"
                               << head() + request("requestForRadio", "answeredNewRadio(bool)")
                                      + QStringList{drawn("Состояние изменилось", "2sendBool"),
                                                    drawn("Задание надписи", "1_setText")}
                                      + tail() + QStringList{drawn("Включить-выключить", "1_setChecked")};
        QTest::newRow("console") << "panelconsole"
                                 << head()
                                        + QStringList{drawn("Добавить текст", "1addText"),
                                                      drawn("Очистить всё", "1clearAll")}
                                        + tail();
        // panelline ends with shown() instead of tail().
        QTest::newRow("line") << "panelline"
                              << head()
                                     + QStringList{drawn("Задание ширины", "1_setWidth"),
                                                   drawn("Задание направления", "1_setDirection"),
                                                   drawn("Задание стиля", "1_setStyle")}
                                     + shown();
        QTest::newRow("group box") << "pgroupbox"
                                   << head()
                                          + QStringList{drawn("Вкл-выкл", "2sendToggled"),
                                                        drawn("Включить-выключить", "1_setChecked"),
                                                        drawn("Разрешить переключение", "1_setCheckable"),
                                                        drawn("Задание надписи", "1_setText")}
                                          + tail();
    }
    void rows()
    {
        QFETCH(QString, module);
        QFETCH(QStringList, rows);
        LoadedBlock block(module);
        QVERIFY2(block.load(), qPrintable(block.loader.errorString()));
        const SEGINTERFACES *d = LoadedBlock::descriptor(block.objects[0]);
        QStringList actual;
        for (uint i = 0; i < d->socketCount; ++i) {
            // A signature starts with a one-character code, 1 for a slot and 2 for a signal, which
            // the method check below skips with + 1.
            const SOCKETINFO &r = d->sockets[i];
            // This rowText comes from rowtexts and omits the connection type and flags.
            actual << rowText(r);
            // Every row names a method the object has.
            QVERIFY2(block.objects[0]->metaObject()->indexOfMethod(r.signature + 1) >= 0, r.signature);
        }
        // QCOMPARE on the lists reports the first row that differs.
        QCOMPARE(actual, rows);
    }
};

QTEST_MAIN(DisplayRows)
#include "tst_displayrows.moc"
