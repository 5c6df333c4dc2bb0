/*
 * Data-driven Qt tests for the three error-text lookups. They cover standard texts by code,
 * including empty entries, kept trailing spaces and codes past 80 that give the code 0 text. They
 * also check installed tables, which override texts up to their null end mark, and compile-error
 * texts, where code 60 alone gets its own wording. Each _data function fills rows that its
 * matching slot fetches by column name.
 */
#include <QTest>
#include <climits>

#include "ryerrortexts.h"

class TstRyErrorTexts : public QObject {
    Q_OBJECT

private slots:
    void standardTexts_data();
    void standardTexts();
    void installedTables_data();
    void installedTables();
    void compileTexts_data();
    void compileTexts();
};

void TstRyErrorTexts::standardTexts_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0u << "Нет ошибки";
    // An empty entry must still come back as a non-null pointer, which QVERIFY(raw) checks.
    QTest::newRow("15 empty") << 15u << "";
    // The trailing space is part of the expected text and must survive exactly.
    QTest::newRow("23 trailing space") << 23u << "Отсутствует открывающая фигурная скобка { ";
    QTest::newRow("36 empty") << 36u << "";
    QTest::newRow("38 stop") << 38u << "Программа прервана";
    QTest::newRow("43 trailing space") << 43u << "Ожидалась закрывающая квадратная скобка ] ";
    QTest::newRow("80 last") << 80u << "Ошибка при закрытии файла";
    QTest::newRow("81 past end") << 81u << "Нет ошибки";
    // Even the largest unsigned code falls back without overflowing an index.
    QTest::newRow("largest") << uint(UINT_MAX) << "Нет ошибки";
}

void TstRyErrorTexts::standardTexts()
{
    QFETCH(uint, code);
    QFETCH(QString, text);
    const char* raw = ryru::ry_error_text(code);
    QVERIFY(raw);
    QCOMPARE(QString::fromUtf8(raw), text);
}

void TstRyErrorTexts::installedTables_data()
{
    // twoEntries overrides codes 0 and 1 and ends at index 2. gap ends at index 1, so its third
    // text must never be read.
    static const char* const twoEntries[] = {"ноль", "один", nullptr};
    static const char* const gap[] = {"ноль", nullptr, "за концом", nullptr};
    // Table pointers travel through the data table as quintptr and are cast back in
    // installedTables; 0 gives a null table.
    QTest::addColumn<quintptr>("table");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("no table") << quintptr(0) << 38u << "Программа прервана";
    QTest::newRow("no table, past end") << quintptr(0) << 200u << "Нет ошибки";
    QTest::newRow("own entry") << quintptr(twoEntries) << 1u << "один";
    // A code equal to the index of the null end mark gets the standard text.
    QTest::newRow("at null end") << quintptr(twoEntries) << 2u << "Не передано параметров при вызове этого блока";
    QTest::newRow("far past end") << quintptr(twoEntries) << 80u << "Ошибка при закрытии файла";
    QTest::newRow("past end, past 80") << quintptr(twoEntries) << 1000u << "Нет ошибки";
    // The first null ends the table, so code 2 ignores the text stored after it.
    QTest::newRow("behind the end mark") << quintptr(gap) << 2u << "Не передано параметров при вызове этого блока";
}

void TstRyErrorTexts::installedTables()
{
    QFETCH(quintptr, table);
    QFETCH(uint, code);
    QFETCH(QString, text);
    const char* raw = ryru::ry_error_text(reinterpret_cast<const char* const*>(table), code);
    QVERIFY(raw);
    QCOMPARE(QString::fromUtf8(raw), text);
}

void TstRyErrorTexts::compileTexts_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    // At run time code 60 is the engine's own fault; the compiler raises it for
    // a declaration reading its own variable.
    QTest::newRow("60 read before declared") << 60u << "Переменная %1 читается до конца своего объявления";
    // For the other codes the expected value is taken from ry_error_text itself, so these rows
    // check equality without fixing the texts; 81 covers the fallback past the end.
    for (uint code : {0u, 15u, 16u, 38u, 59u, 61u, 80u, 81u})
        QTest::addRow("%u as its own", code) << code << QString::fromUtf8(ryru::ry_error_text(code));
}

void TstRyErrorTexts::compileTexts()
{
    QFETCH(uint, code);
    QFETCH(QString, text);
    QCOMPARE(QString::fromUtf8(ryru::ry_compile_error_text(code)), text);
    // Code 60's standard text must still be the run-time fault text, unchanged by the compile
    // variant.
    if (code == 60)
        QCOMPARE(QString::fromUtf8(ryru::ry_error_text(code)),
                 QString("Внутренняя ошибка: Переменная или массив не проинициализированы, сообщите разработчикам"));
}

QTEST_GUILESS_MAIN(TstRyErrorTexts)
#include "tst_ryerrortexts.moc"
