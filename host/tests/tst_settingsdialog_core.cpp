// The host's own settings page in the real host window.

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QComboBox>

#include "coresettingsdir.h"
#include "mainwindow.h"
#include "nationalcodecs.h"
#include "messages.h"
#include "pathselector.h"
#include "settingsdialog.h"
#include "settingspage.h"
#include "variantsettings.h"

// Every test shares one MainWindow and its core settings; Qt runs the slots in the order declared,
// so the headless test runs third.
class TstSettingsDialogCore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedDirectoryIsRestoredAndReopened();
    void openDialogIsReusedAndDeletedAfterClosing();
    void headlessRunClosesTheDialogAtOnce();
    void nationalCodecDefaultsToTheLocale();

private:
    QTemporaryDir dir;
    MainWindow *window = nullptr;
    QStringList boxes;
};

void TstSettingsDialogCore::initTestCase()
{
    // The core settings are pointed at the temporary directory, whose path the tests later expect
    // as programsDir.
    prepareCoreSettings(dir, dir.path());
    qunsetenv("VOREL15_HEADLESS_MESSAGES"); // the dialog stays open; boxes are answered below
    // Records each box and replies Ok, so a refusal on Apply still applies the page.
    setMessageHandler([this](MessageKind, const QString &title, const QString &text, QMessageBox::StandardButtons,
                             QMessageBox::StandardButton) {
        boxes << title + ": " + text;
        return QMessageBox::Ok;
    });
    // The window stops its start-up early here (no block plug-ins), with the core loaded.
    window = new MainWindow(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);
    QVERIFY(window->coreSettings());
    // Boxes raised during start-up are discarded so that each test counts only its own.
    boxes.clear();
}

void TstSettingsDialogCore::cleanupTestCase() { setMessageHandler(nullptr); }

void TstSettingsDialogCore::headlessRunClosesTheDialogAtOnce()
{
    // With the variable set, the dialog that editSetting opens should be hidden at once. Flushing
    // deferred deletes then shows that it was deleted. Unsetting the variable keeps later dialogs
    // open.
    qputenv("VOREL15_HEADLESS_MESSAGES", "1");
    window->editSetting(QString::fromUtf8("Ядро.0"), "programsDir");
    qunsetenv("VOREL15_HEADLESS_MESSAGES");
    auto *dialog = window->findChild<SettingsDialog *>();
    QVERIFY(!dialog || !dialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window->findChild<SettingsDialog *>());
}

void TstSettingsDialogCore::refusedDirectoryIsRestoredAndReopened()
{
    // Opens the dialog on the core instance; the core page has Restore Defaults disabled.
    window->editSetting(QString::fromUtf8("Ядро.0"), "programsDir");
    auto *dialog = window->findChild<SettingsDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->ui.treeWidget->currentItem()->text(0), QString::fromUtf8("Ядро.0"));
    QVERIFY(!dialog->ui.buttonBox->button(QDialogButtonBox::RestoreDefaults)->isEnabled());
    auto *programs = qobject_cast<PathSelector *>(pageEditor(dialog, "programsDir"));
    QVERIFY(programs);
    QCOMPARE(programs->ui.lineEdit->text(), dir.path());

    const QString missing = dir.filePath("missing");
    // A directory that does not exist is refused on Apply. The editor, the stored value and
    // programsDir() all keep the old path, the row stays on programsDir and changed clears.
    programs->ui.lineEdit->setText(missing);
    QVERIFY(dialog->ui.buttonBox->button(QDialogButtonBox::Apply)->isEnabled());
    dialog->ui.buttonBox->button(QDialogButtonBox::Apply)->click();

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first(),
             QString::fromUtf8("Ошибка настройки Ядро.0: Указанный каталог\n") + missing +
                 QString::fromUtf8("\nне существует, необходимо выбрать\nили ввести существующий каталог с "
                                   "программами и схемами.\n\nВосстановлено предыдущее значение"));
    QCOMPARE(qobject_cast<PathSelector *>(pageEditor(dialog, "programsDir"))->ui.lineEdit->text(), dir.path());
    QCOMPARE(window->coreSettings()->storedValue("programsDir").toString(), dir.path());
    QCOMPARE(window->programsDir(), dir.path());
    QCOMPARE(dialog->ui.tableWidget->item(dialog->ui.tableWidget->currentRow(), 2)->text(), QString("programsDir"));
    QVERIFY(!dialog->changed);
    // Flushing deferred deletes makes sure the dialog is gone before the next test.
    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstSettingsDialogCore::openDialogIsReusedAndDeletedAfterClosing()
{
    // An empty name opens the dialog on page 0; a second call reuses the same dialog and switches
    // to the instance page.
    window->editSetting(QString(), QString());
    auto *dialog = window->findChild<SettingsDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->ui.stackedWidget->currentIndex(), 0);
    window->editSetting(QString::fromUtf8("Ядро.0"), "doubleprecision");
    QCOMPARE(window->findChildren<SettingsDialog *>().size(), 1);
    QCOMPARE(dialog->ui.stackedWidget->currentIndex(), 1);

    // Cancel only hides the dialog; it is deleted later, and the QPointer turning null after the
    // flush shows that.
    QPointer<SettingsDialog> watched(dialog);
    dialog->ui.buttonBox->button(QDialogButtonBox::Cancel)->click();
    QVERIFY(!dialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());
}

// The 8-bit codec handed to the blocks is the locale's when the system offers
// it, windows-1251 otherwise; the page shows the choice. A stored index that
// names no codec takes that default.
void TstSettingsDialogCore::nationalCodecDefaultsToTheLocale()
{
    // The locale's codec must be in the list, be used by the window, and be the one that the
    // stored index points to.
    const QByteArray locale = QTextCodec::codecForLocale()->name();
    const QStringList names = nationalCodecNames();
    QVERIFY(names.contains(QString::fromLatin1(locale)));
    QCOMPARE(window->nationalCodecName(), locale);
    QCOMPARE(names.value(window->coreSettings()->storedValue("national8bit").toInt()), QString::fromLatin1(locale));
    QCOMPARE(defaultNationalCodecIndex(names), int(names.indexOf(QString::fromLatin1(locale))));
    // If the locale's codec is missing from the list, the default index selects windows-1251.
    QStringList withoutLocale = names;
    withoutLocale.removeAll(QString::fromLatin1(locale));
    QCOMPARE(withoutLocale.value(defaultNationalCodecIndex(withoutLocale)), QStringLiteral("windows-1251"));

    window->editSetting(QString::fromUtf8("Ядро.0"), "national8bit");
    auto *dialog = window->findChild<SettingsDialog *>();
    QVERIFY(dialog);
    auto *choice = qobject_cast<QComboBox *>(pageEditor(dialog, "national8bit"));
    QVERIFY(choice);
    QCOMPARE(choice->currentText(), QString::fromLatin1(locale));
    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An index of -1 names no codec; the window's exchangeSettings, reached through the
    // meta-object, should replace it with the locale's index and leave the window's codec
    // unchanged.
    SettingsList list = window->coreSettings()->settingsList();
    list[list.indexOfKey("national8bit")].value = -1;
    QString message, key;
    SettingsList result;
    QVERIFY(QMetaObject::invokeMethod(window, "exchangeSettings", Qt::DirectConnection,
                                      Q_RETURN_ARG(SettingsList, result), Q_ARG(SettingsList, list),
                                      Q_ARG(QString *, &message), Q_ARG(QString *, &key)));
    QCOMPARE(names.value(result.at(result.indexOfKey("national8bit")).value.toInt()), QString::fromLatin1(locale));
    QCOMPARE(window->nationalCodecName(), locale);
}

QTEST_MAIN(TstSettingsDialogCore)
#include "tst_settingsdialog_core.moc"
