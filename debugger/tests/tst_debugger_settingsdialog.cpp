// The debugger's settings dialog: loading without marking a change, panels,
// Apply, OK, Cancel with its question, Reset with its question, and what
// reaches the settings object and its file.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "colorpicker.h"
#include "debuggersettings.h"
#include "messages.h"
#include "programtree.h"
#include "ry/text.h"
#include "setingsdlg.h"

namespace {

const QString fileName = QStringLiteral("RY_DBG.pst");

// A float value as the engine prints it now.
QString engineText(double value)
{
    VALCELL cell{};
    cell.type = ry_type(RY_T_FLOAT);
    cell.value.f = value;
    char buffer[128] = {};
    ry_str_value text{};
    ry_str_attach(buffer, &text, sizeof buffer);
    text.end = text.begin;
    if (!cell.type->to_text(&text, &cell))
        return QString();
    *text.end = 0;
    return QString::fromLatin1(buffer);
}

} // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;

    template <typename T>
    T* editor(setingsdlg& d, const char* name)
    {
        return d.findChild<T*>(QString::fromLatin1(name));
    }
    // The value stored in the file, read by a fresh reader.
    QVariant stored(const char* key)
    {
        QSettings file(dir.filePath(fileName), QSettings::IniFormat);
        return file.value(QString::fromLatin1(key));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        setMessageHandler([this](MessageKind, const QString& title, const QString& text,
                                 QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            questions << title + ": " + text.section('\n', 0, 0);
            return answer;
        });
    }

    void init()
    {
        QFile::remove(dir.filePath(fileName));
        delete debuggerSettings;
        debuggerSettings = new Settings(dir.path(), fileName);
        debuggerSettings->MRUlist = QStringList{"a.ry", "b.ry"};
        questions.clear();
    }

    void cleanupTestCase()
    {
        delete debuggerSettings;
        debuggerSettings = nullptr;
    }

    // Opening loads every keyed editor (out-of-range values clamped) without
    // marking the dialog changed; the tree's items switch the panels.
    void openingLoadsAndSwitchesPanels()
    {
        debuggerSettings->leftIndent = 99;
        debuggerSettings->cursorColor = QColor(1, 2, 3);
        setingsdlg d;
        QVERIFY(d.isVisible());
        QVERIFY(!d.isChanged());
        QCOMPARE(d.windowTitle(), QString("Настройки редактора Варникс"));
        QCOMPARE(editor<QSpinBox>(d, "leftIndent")->value(), 40);
        QCOMPARE(editor<ColorPicker>(d, "colorpicker_12")->currentColor(), QColor(1, 2, 3));
        QCOMPARE(editor<QSpinBox>(d, "max_console_lines")->value(), 50);
        QVERIFY(editor<QCheckBox>(d, "AliasOn")->isChecked());
        QCOMPARE(editor<QComboBox>(d, "charset_combo")->count(), 54);
        auto* stack = editor<QStackedWidget>(d, "stackedWidget");
        QCOMPARE(stack->currentWidget()->objectName(), QString("page_5"));
        auto* tree = editor<QTreeWidget>(d, "treeWidget");
        const struct {
            const char* item;
            const char* page;
        } panels[] = {{"Настройки оболочки", "page_2"}, {"Расстояния и размеры", "page_3"},
                      {"Отображение", "page_4"}, {"Прочие настройки", "page"}, {"Консоль", "page_5"}};
        for (const auto& p : panels) {
            const auto found = tree->findItems(QString::fromUtf8(p.item), Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            tree->setCurrentItem(found.first());
            QCOMPARE(stack->currentWidget()->objectName(), QString(p.page));
        }
        QVERIFY(!d.isChanged());
        // an editor without a key only marks the dialog changed
        editor<QLineEdit>(d, "lineEdit")->setText("x");
        QVERIFY(d.isChanged());
        d.reject();
        QCOMPARE(questions.size(), 1);
        QCOMPARE(debuggerSettings->leftIndent, 99u);
    }

    // Apply stores the editors, writes the file and reports once; a second
    // Apply without a change does nothing; OK applies what changed since.
    void applyAndOk()
    {
        setingsdlg d;
        QSignalSpy applied(&d, &setingsdlg::applied);
        d.apply();
        QCOMPARE(applied.size(), 0);
        editor<QSpinBox>(d, "HorSpace")->setValue(9);
        editor<QSpinBox>(d, "max_console_lines")->setValue(120);
        editor<ColorPicker>(d, "colorpicker_18")->setCurrentColor(QColor(10, 20, 30));
        editor<QComboBox>(d, "comboBox")->setCurrentIndex(0);
        QVERIFY(d.isChanged());
        d.apply();
        QCOMPARE(applied.size(), 1);
        QCOMPARE(applied[0][0].toInt(), 120);
        QVERIFY(!d.isChanged());
        QCOMPARE(debuggerSettings->HorSpace, 9);
        QCOMPARE(debuggerSettings->arrowStopColor, QColor(10, 20, 30));
        QCOMPARE(debuggerSettings->float_style, 0);
        QCOMPARE(stored("ViewSettings/ProgramText/DistanciesAndSizes/HorSpace").toInt(), 9);
        QCOMPARE(debuggerSettings->MRUlist, QStringList({"a.ry", "b.ry"}));
        d.apply();
        QCOMPARE(applied.size(), 1);

        editor<QCheckBox>(d, "AliasOn")->setChecked(false);
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(applied.size(), 2);
        QVERIFY(!debuggerSettings->AliasOn);
        QCOMPARE(stored("ViewSettings/ProgramText/OtherSettings/AliasOn").toBool(), false);
        QVERIFY(questions.isEmpty());
    }

    // Cancel with changes asks: Cancel drops them, Save applies them; without
    // changes it closes at once.
    void cancelAsksWhenChanged_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("indent");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << int(QDialog::Rejected) << 10;
        QTest::newRow("save") << int(QMessageBox::Save) << int(QDialog::Accepted) << 25;
    }
    void cancelAsksWhenChanged()
    {
        QFETCH(int, reply);
        QFETCH(int, result);
        QFETCH(int, indent);
        {
            setingsdlg quiet;
            quiet.reject();
            QVERIFY(questions.isEmpty());
            QCOMPARE(quiet.result(), int(QDialog::Rejected));
        }
        answer = QMessageBox::StandardButton(reply);
        setingsdlg d;
        editor<QSpinBox>(d, "leftIndent")->setValue(25);
        d.reject();
        QCOMPARE(questions, QStringList({"ВНИМАНИЕ!: Настройки изменены, сохранить или отменить изменения?"}));
        QCOMPARE(d.result(), result);
        QVERIFY(!d.isVisible());
        QCOMPARE(int(debuggerSettings->leftIndent), indent);
        QCOMPARE(stored("ViewSettings/ProgramText/DistanciesAndSizes/leftIndent").toInt(), indent);
    }

    // Reset asks first; confirmed, it puts the defaults into the settings
    // object (the recent list kept), reloads the editors, writes nothing, and
    // the changed values mark the dialog changed again.
    void resetAfterConfirmation()
    {
        debuggerSettings->RightMargin = 1500;
        debuggerSettings->exchange(true);
        setingsdlg d;
        auto* margin = editor<QSpinBox>(d, "RightMargin");
        QCOMPARE(margin->value(), 1500);
        answer = QMessageBox::Cancel;
        QMetaObject::invokeMethod(&d, "reset");
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions.first().startsWith("ВНИМАНИЕ!: Все изменения настроек"));
        QCOMPARE(margin->value(), 1500);
        QCOMPARE(debuggerSettings->RightMargin, 1500u);

        answer = QMessageBox::Ok;
        QMetaObject::invokeMethod(&d, "reset");
        QCOMPARE(debuggerSettings->RightMargin, 1000u);
        QCOMPARE(margin->value(), 1000);
        QVERIFY(d.isChanged());
        QCOMPARE(debuggerSettings->MRUlist, QStringList({"a.ry", "b.ry"}));
        QCOMPARE(stored("ViewSettings/ProgramText/DistanciesAndSizes/RightMargin").toInt(), 1500);
        d.accept();
        QCOMPARE(stored("ViewSettings/ProgramText/DistanciesAndSizes/RightMargin").toInt(), 1000);
    }

    // The float format applied goes to the engine at once: a precision of 0
    // prints 7 digits after the point.
    void floatFormatReachesTheEngine_data()
    {
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("printed");
        QTest::newRow("0 gives 7") << 0 << QString("2.5000000");
        QTest::newRow("3") << 3 << QString("2.500");
    }
    void floatFormatReachesTheEngine()
    {
        QFETCH(int, precision);
        QFETCH(QString, printed);
        RyTree environment(nullptr, nullptr);  // the engine's type tables
        setingsdlg d;
        editor<QSpinBox>(d, "spinBox")->setValue(precision);
        editor<QComboBox>(d, "comboBox")->setCurrentIndex(1);
        d.apply();
        QCOMPARE(engineText(2.5), printed);
        RyTree::setFloatStyle(7, 1);
    }

    // A defined file without a colour key loads an invalid colour: the button
    // keeps showing what it had, and opening stays unchanged.
    void missingColourIsIgnored()
    {
        debuggerSettings->varTextColor = QColor();
        setingsdlg d;
        QVERIFY(!d.isChanged());
        QVERIFY(!editor<ColorPicker>(d, "colorpicker_2")->currentColor().isValid());
        editor<ColorPicker>(d, "colorpicker_2")->setCurrentColor(QColor());
        QVERIFY(!d.isChanged());
        d.close();
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "tst_debugger_settingsdialog.moc"
