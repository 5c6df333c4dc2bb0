// The row tables of the six input modules: the host joins rows by key and
// signature and shows the captions as plugs, so every text must stay exact.

#include "rowtexts.h"
#include "widgettest.h"

using namespace rowtexts;

namespace {

// The value and range inputs of the two number edits, and their prefix and
// suffix inputs, which the float edit's precision input stands between.
QStringList numberEditRows()
{
    // The float and integer edits share these six rows in this order: one output signal, then five
    // inputs.
    return {drawn("Значение", "2outValue"),
            drawn("Выдать значение", "1_outValue"),
            drawn("Начальное значение", "1setVal"),
            drawn("Минимальное значение", "1setMin"),
            drawn("Максимальное значение", "1setMax"),
            drawn("Шаг изменения", "1setStep")};
}

QStringList affixRows() { return {drawn("Задание префикса", "1_setPrefix"), drawn("Задание суффикса", "1_setSuffix")}; }

// The range, value and step inputs of the slider and the dial, before their
// own input for the ticks.
QStringList sliderRangeRows()
{
    // Both the slider and the dial list these six inputs in this order, after their value output
    // and, on the slider, its orientation input.
    return {drawn("Минимальное значение", "1setMin"),
            drawn("Максимальное значение", "1setMax"),
            drawn("Начальное значение", "1setVal"),
            drawn("Шаг изменения", "1setStep"),
            drawn("Шаг изменения PgUp/PgDn", "1setPage"),
            drawn("Шаг штрихов", "1setInterval")};
}

} // namespace

// Data-driven test. Each row of rows_data names a module, its expected caption and its full pin
// table, and rows() loads that module and checks it against them.
class InputRows : public QObject {
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows");
        // Float table: 3 head rows, 2 request rows, 6 number-edit rows, the precision input, 2
        // affix rows and 3 tail rows, 17 in all, in the order of fltedit.cpp's table.
        QTest::newRow("float") << "panelfltedit" << "Вещественное"
                               << head() + request("requestForDouble", "answeredNewDouble(double)")
                                      + numberEditRows() + QStringList{drawn("Точность", "1setPrec")} + affixRows()
                                      + tail();
        QTest::newRow("integer") << "panelintedit" << "Целое"
                                 << head() + request("requestForInt", "answeredNewInt(int)")
                                        + numberEditRows() + affixRows() + tail();
        // The list block has five request pairs, one for each answer signal, before its three
        // outputs and its text input, 20 rows in all.
        QTest::newRow("list") << "panelcombo" << "Список"
                              << head() + request("requestForTxt", "answeredNewTxt(QString)")
                                     + request("requestForIdx", "answeredNewIdx(int)")
                                     + request("requestForType", "answeredNewType(int)")
                                     + request("requestForStr", "answeredNewStr(QString)")
                                     + request("requestForData", "answeredNewData(QVariant)")
                                     + QStringList{drawn("Текущий индкес", "2currentIdx"),
                                                   drawn("Текущий текст", "2currentTxt"),
                                                   drawn("Текущие данные", "2currentData"),
                                                   drawn("Задание надписи", "1_setText")}
                                     + tail();
        QTest::newRow("text line") << "paneltextedit" << "Строка"
                                   << head() + request("requestForText", "answeredNewText(QString)")
                                          + QStringList{drawn("Текст", "2outText"), drawn("Выдать текст", "1_outText"),
                                                        drawn("Задание текста", "1_setText"),
                                                        drawn("Задание маски", "1_setMask"),
                                                        drawn("Режим ввода", "1_setEcho")}
                                          + tail();
        // The slider and the dial differ only in the orientation input and in the captions of
        // their tick inputs.
        QTest::newRow("slider") << "panelslider" << "Движок"
                                << head() + request("requestForSlider", "answeredNewSlider(int)")
                                       + QStringList{drawn("Изменение значения", "2sendValue"),
                                                     drawn("Ориентация вертикально", "1setOrient")}
                                       + sliderRangeRows()
                                       + QStringList{drawn("Положение штризов", "1setTicks"),
                                                     drawn("Отслеживание изменения", "1setTrack")}
                                       + tail();
        QTest::newRow("dial") << "paneldial" << "Ручка"
                              << head() + request("requestForDial", "answeredNewDial(int)")
                                     + QStringList{drawn("Изменение значения", "2sendValue")} + sliderRangeRows()
                                     + QStringList{drawn("Штрихи видимы", "1setTicks"),
                                                   drawn("Отслеживание изменения", "1setTrack")}
                                     + tail();
    }
    void rows()
    {
        QFETCH(QString, module);
        QFETCH(QString, caption);
        QFETCH(QStringList, rows);
        LoadedBlock block(module);
        // A failed load fails the test and shows the loader's own error text.
        QVERIFY2(block.load(), qPrintable(block.loader.errorString()));
        // The descriptor is read from the first object that the loaded module provides.
        const SEGINTERFACES *d = LoadedBlock::descriptor(block.objects.first());
        QCOMPARE(QString::fromUtf8(d->caption), caption);
        QCOMPARE(QString::fromLatin1(d->segname), module);
        // The icon path, group, instance count, flags and scene methods are expected to be the
        // same for every module in this table.
        QCOMPARE(QString::fromLatin1(d->iconPath), ":/" + module + "/w.png");
        QCOMPARE(QString::fromUtf8(d->group), QStringLiteral("Элементы интерфейса"));
        QCOMPARE(d->instanceCount, 3u);
        QCOMPARE(d->flags, 9u);
        QCOMPARE(d->onSceneMethod, "onDialog");
        QCOMPARE(d->offSceneMethod, "offDialog");
        QStringList got;
        // Rows are collected in table order, so a reordered table fails the final comparison even
        // when the texts match.
        for (uint i = 0; i < d->socketCount; ++i) {
            const SOCKETINFO &row = d->sockets[i];
            got << rowText(row);
            // Every row must also have connection type 0 and flags 0.
            QCOMPARE(row.connectionType, 0);
            QCOMPARE(row.flags, 0u);
            // Every row names a method of the block object.
            const QByteArray sig = QMetaObject::normalizedSignature(row.signature + 1);
            // The first signature character is Qt's signal or slot code, 2 for a signal and 1 for
            // a slot. The rest is normalised and looked up in the matching list, so a misspelt
            // method name fails with the signature as its message.
            const QMetaObject *meta = block.objects.first()->metaObject();
            QVERIFY2((row.signature[0] == '2' ? meta->indexOfSignal(sig) : meta->indexOfSlot(sig)) >= 0,
                     row.signature);
        }
        // Compared as whole lists, so missing, extra or reordered rows all fail.
        QCOMPARE(got, rows);
    }
};

// QTEST_MAIN supplies main, and the moc include builds the meta-object for InputRows, which is
// declared in this .cpp file.
QTEST_MAIN(InputRows)
#include "tst_inputrows.moc"
