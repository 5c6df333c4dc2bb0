// Per-scheme settings of blocks and the handling of schemes by name, in the
// real host window.

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "schemewindow.h"
#include "variantsettings.h"

class TstSchemeManagement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { w = new SchemeWindow; }
    void cleanupTestCase() { delete w; }
    void init() { w->reset(); }

    void blockSettingsFollowTheScheme();
    void openingAppliesTheSchemeCopy();
    void clearingRemovesOnlyUnusedCopies();
    void clearingKeepsWhatTheSavedSchemeNames();
    void savingUnderANameLeavesTheOldSchemeIntact();
    void unusableNamesAreRefused_data();
    void unusableNamesAreRefused();
    void deletingTouchesOnlyTheListedScheme();
    void schemeCopiedInIsListed();
    void savingAfterTheProgramsDirectoryMoved();
    void changedSchemeIsAskedAboutBeforeOpening();
    void runAndHoldSwitchOnlyTheBlocksOnTheScheme();

private:
    // As the core settings dialog applies a new programs directory.
    void setProgramsDirectory(const QString &directory)
    {
        MainWindow *m = w->window;
        SettingsList list = m->coreSettings()->settingsList();
        list[list.indexOfKey("programsDir")].value = directory;
        SettingsList result;
        QString message, key;
        QVERIFY(QMetaObject::invokeMethod(m, "exchangeSettings", Q_RETURN_ARG(SettingsList, result),
                                          Q_ARG(SettingsList, list), Q_ARG(QString *, &message),
                                          Q_ARG(QString *, &key)));
        QVERIFY2(message.isEmpty(), qPrintable(message));
    }
    QString copyOf(const QString &scheme, int block) const
    {
        return w->programs(scheme + QString("/fixscheme.%1.pst").arg(block));
    }
    SchemeWindow *w = nullptr;
};

void TstSchemeManagement::blockSettingsFollowTheScheme()
{
    MainWindow *m = w->window;
    w->changeLevel(0, 3);
    VariantSettings *own = w->blocks[0]->settings;
    w->place(0, QPointF(100, 100));
    QVERIFY(!QFile::exists(copyOf(QString::fromUtf8("Нет имени"), 0)));

    // Saving under a name binds: the copy starts from the block's values.
    QVERIFY(m->saveUnderName("bound"));
    QVERIFY(QFile::exists(copyOf("bound", 0)));
    QCOMPARE(QSettings(copyOf("bound", 0), QSettings::IniFormat).value("level").toInt(), 3);
    QVERIFY(w->blocks[0]->settings != own);

    // Changes go to the copy; the block's own settings keep their value.
    w->changeLevel(0, 5);
    QCOMPARE(w->blocks[0]->settings->storedValue("level").toInt(), 5);
    QCOMPARE(own->storedValue("level").toInt(), 3);

    // Saving under another name moves the binding, keeping the values shown.
    QVERIFY(m->saveUnderName("rebound"));
    QCOMPARE(QSettings(copyOf("rebound", 0), QSettings::IniFormat).value("level").toInt(), 5);
    QCOMPARE(QSettings(copyOf("bound", 0), QSettings::IniFormat).value("level").toInt(), 5);

    // Leaving the scheme gives the block its own values back; the copy stays.
    w->blocks[0]->item->moveToCollection();
    QCOMPARE(w->blocks[0]->settings, own);
    QCOMPARE(w->level(0), 3);
    QVERIFY(QFile::exists(copyOf("rebound", 0)));
    // Unbinding an unbound block changes nothing.
    m->unbindSchemeSettings(w->blocks[0], true);
    QCOMPARE(w->blocks[0]->settings, own);
    QVERIFY(QFile::exists(copyOf("rebound", 0)));
}

void TstSchemeManagement::openingAppliesTheSchemeCopy()
{
    MainWindow *m = w->window;
    w->place(1, QPointF(100, 100));
    QVERIFY(m->saveUnderName("applied"));
    m->resetToEmptyScheme();
    const int own = w->level(1);
    {
        QSettings copy(copyOf("applied", 1), QSettings::IniFormat);
        copy.setValue("level", 7);
    }
    const QByteArray before = [&] {
        QFile f(copyOf("applied", 1));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(m->loadMainScene("applied"));
    QCOMPARE(w->level(1), 7);
    QFile f(copyOf("applied", 1));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    m->resetToEmptyScheme();
    QCOMPARE(w->level(1), own);
}

void TstSchemeManagement::clearingRemovesOnlyUnusedCopies()
{
    MainWindow *m = w->window;
    w->place(0, QPointF(100, 100));
    QVERIFY(m->saveUnderName("tidy"));
    for (const char *name : {"fixscheme.1.pst", "notes.pst", "fixscheme.1.txt"}) {
        QFile f(w->programs(QString("tidy/") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    m->resetToEmptyScheme();
    QVERIFY(QFile::exists(copyOf("tidy", 0)));
    QVERIFY(!QFile::exists(copyOf("tidy", 1)));
    QVERIFY(QFile::exists(w->programs("tidy/notes.pst")));
    QVERIFY(QFile::exists(w->programs("tidy/fixscheme.1.txt")));
}

// Closing without saving keeps the settings of the blocks the saved scheme
// names; a scheme file that cannot be read whole keeps them all.
void TstSchemeManagement::clearingKeepsWhatTheSavedSchemeNames()
{
    MainWindow *m = w->window;
    for (const char *scheme : {"unsaved", "damaged"}) {
        w->place(0, QPointF(100, 100));
        w->place(1, QPointF(300, 100));
        QVERIFY(m->saveUnderName(scheme));
        if (QByteArray(scheme) == "damaged") {
            QFile file(w->programs("damaged/damaged.vl11"));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        }
        // The second block leaves the scheme, and the change is not saved.
        w->blocks[1]->item->moveToCollection();
        m->resetToEmptyScheme();
        QVERIFY2(QFile::exists(copyOf(scheme, 1)), scheme);
        QVERIFY(QFile::exists(copyOf(scheme, 0)));
    }
}

void TstSchemeManagement::savingUnderANameLeavesTheOldSchemeIntact()
{
    MainWindow *m = w->window;
    w->place(0, QPointF(100, 100));
    QVERIFY(m->saveUnderName("old"));
    m->resetToEmptyScheme();
    QVERIFY(m->loadMainScene("old"));
    QVERIFY(m->saveUnderName("new"));
    // The scheme opened last, not the one saved, is the one the next start opens.
    QCOMPARE(m->coreSettings()->storedValue("lastSceneLoaded").toString(), QString("old"));
    // The core settings exchanged again (as the settings dialog does) bring back
    // the name of the scheme last opened; clearing still tidies only the open one.
    SettingsList result;
    QString message, key;
    QVERIFY(QMetaObject::invokeMethod(m, "exchangeSettings", Q_RETURN_ARG(SettingsList, result),
                                      Q_ARG(SettingsList, m->coreSettings()->settingsList()),
                                      Q_ARG(QString *, &message), Q_ARG(QString *, &key)));
    m->resetToEmptyScheme();
    QVERIFY(QFile::exists(copyOf("old", 0)));
    QVERIFY(QFile::exists(copyOf("new", 0)));
    QVERIFY(QFile::exists(w->programs("old/old.vl11")));
}

void TstSchemeManagement::unusableNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString refused = QString::fromUtf8("Недопустимое имя схемы");
    QTest::newRow("empty") << QString() << QString::fromUtf8("Необходимо задать имя схемы");
    QTest::newRow("unnamed") << QString::fromUtf8("Нет имени") << QString::fromUtf8("Необходимо задать имя схемы");
    QTest::newRow("parent") << QString("../outside") << refused;
    QTest::newRow("separator") << QString("a/b") << refused;
    QTest::newRow("backslash") << QString("a\\b") << refused;
    QTest::newRow("leading point") << QString(".hidden") << refused;
    QTest::newRow("control") << QString("a\nb") << refused;
}

void TstSchemeManagement::unusableNamesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    w->place(0, QPointF(100, 100));
    const QStringList before = QDir(w->dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // checkAndSave asks for another name; a headless run has nobody to type it.
    qputenv("VOREL15_HEADLESS_MESSAGES", "1");
    w->window->checkAndSave(name);
    qunsetenv("VOREL15_HEADLESS_MESSAGES");
    QVERIFY2(w->boxes.join('\n').contains(message), qPrintable(w->boxes.join('\n')));
    QCOMPARE(QDir(w->dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFile::exists(w->programs("a")));
}

void TstSchemeManagement::deletingTouchesOnlyTheListedScheme()
{
    MainWindow *m = w->window;
    w->place(0, QPointF(100, 100));
    QVERIFY(m->saveUnderName("doomed"));
    w->changeLevel(0, 6);
    QDir(w->programs()).mkdir("notascheme");
    m->loadSchemesCombo();
    QVERIFY(m->ui.schemesCombo->findText("doomed") >= 0);
    QCOMPARE(m->ui.schemesCombo->findText("notascheme"), -1);

    // Nothing selected, or a name that is not listed: nothing happens.
    w->answer = QMessageBox::Yes;
    m->on_schemesCombo_currentIndexChanged(QString());
    m->on_deleteScheme_clicked();
    m->on_schemesCombo_currentIndexChanged("notascheme");
    m->on_deleteScheme_clicked();
    m->on_schemesCombo_currentIndexChanged("..");
    m->on_deleteScheme_clicked();
    QVERIFY(w->boxes.isEmpty());
    QVERIFY(QDir(w->programs("notascheme")).exists());

    m->on_schemesCombo_currentIndexChanged("doomed");
    w->answer = QMessageBox::No;
    m->on_deleteScheme_clicked();
    QVERIFY(QDir(w->programs("doomed")).exists());
    w->answer = QMessageBox::Yes;
    m->on_deleteScheme_clicked();
    QVERIFY(!QDir(w->programs("doomed")).exists());
    // The open scheme stays; saving it again recreates its directory, with
    // the settings of every block on it.
    QCOMPARE(w->onScheme(), QStringList{"fixscheme.0"});
    QVERIFY(m->on_saveScheme_clicked());
    QVERIFY(QFile::exists(w->programs("doomed/doomed.vl11")));
    QCOMPARE(QSettings(copyOf("doomed", 0), QSettings::IniFormat).value("level").toInt(), 6);
}

// A scheme directory copied into the programs directory is listed once its
// scheme file is there, though the directory appeared first.
void TstSchemeManagement::schemeCopiedInIsListed()
{
    MainWindow *m = w->window;
    w->place(0, QPointF(100, 100));
    QVERIFY(m->saveUnderName("original"));
    QVERIFY(QDir(w->programs()).mkdir("copied"));
    QTRY_VERIFY(m->ui.schemesCombo->findText("original") >= 0);
    QTest::qWait(200);
    QCOMPARE(m->ui.schemesCombo->findText("copied"), -1);
    QVERIFY(QFile::copy(w->programs("original/original.vl11"), w->programs("copied/copied.vl11")));
    QTRY_VERIFY_WITH_TIMEOUT(m->ui.schemesCombo->findText("copied") >= 0, 10000);
}

// The programs directory changed while a scheme is open: saving the scheme
// puts it and its blocks' settings in the new directory, where the blocks
// keep their settings from then on.
void TstSchemeManagement::savingAfterTheProgramsDirectoryMoved()
{
    MainWindow *m = w->window;
    w->place(0, QPointF(100, 100));
    QVERIFY(m->saveUnderName("travels"));
    w->changeLevel(0, 4);
    const QString elsewhere = w->dir.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    setProgramsDirectory(elsewhere);
    QVERIFY(m->on_saveScheme_clicked());
    const QString moved = QDir(elsewhere).filePath("travels/fixscheme.0.pst");
    QVERIFY(QFile::exists(QDir(elsewhere).filePath("travels/travels.vl11")));
    QCOMPARE(QSettings(moved, QSettings::IniFormat).value("level").toInt(), 4);
    QCOMPARE(QFileInfo(w->blocks[0]->settings->fileName()), QFileInfo(moved));
    m->resetToEmptyScheme();
    setProgramsDirectory(w->programs());
}

void TstSchemeManagement::changedSchemeIsAskedAboutBeforeOpening()
{
    MainWindow *m = w->window;
    w->place(0, QPointF(100, 100));
    QVERIFY(m->saveUnderName("other"));
    m->resetToEmptyScheme();
    w->place(1, QPointF(100, 100));
    QVERIFY(m->saveUnderName("changed"));
    w->place(0, QPointF(300, 100));
    m->schemeChanged(true);
    m->loadSchemesCombo();

    w->answer = QMessageBox::Cancel;
    QVERIFY(!m->loadMainScene("other"));
    QCOMPARE(w->onScheme(), QStringList({"fixscheme.0", "fixscheme.1"}));
    QCOMPARE(m->ui.schemesCombo->currentText(), QString("changed"));
    QVERIFY(w->boxes.join('\n').contains(QString::fromUtf8("Схема была изменена.")));

    w->answer = QMessageBox::No;
    QVERIFY(m->loadMainScene("other"));
    QCOMPARE(w->onScheme(), QStringList{"fixscheme.0"});
    QCOMPARE(m->coreSettings()->storedValue("lastSceneLoaded").toString(), QString("other"));
}

void TstSchemeManagement::runAndHoldSwitchOnlyTheBlocksOnTheScheme()
{
    MainWindow *m = w->window;
    // Switches made since the last call, as (on, off) per block.
    QList<QPoint> before{QPoint(), QPoint()};
    auto switched = [&] {
        QList<QPoint> made;
        for (int i = 0; i < 2; ++i) {
            QPoint now;
            QMetaObject::invokeMethod(w->blocks[i]->object, "turns", Q_RETURN_ARG(QPoint, now));
            made << now - before[i];
            before[i] = now;
        }
        return made;
    };
    switched();
    m->on_schemeRunHold_toggled(true); // nothing on the scheme: nothing to switch
    QCOMPARE(switched(), (QList<QPoint>{QPoint(0, 0), QPoint(0, 0)}));

    w->place(0, QPointF(100, 100));
    switched();
    m->on_schemeRunHold_toggled(true);
    QCOMPARE(switched(), (QList<QPoint>{QPoint(1, 0), QPoint(0, 0)}));
    m->on_schemeRunHold_toggled(false);
    QCOMPARE(switched(), (QList<QPoint>{QPoint(0, 1), QPoint(0, 0)}));
    // The request does not touch the Run/Hold button.
    QVERIFY(!m->ui.schemeRunHold->isChecked());
    QCOMPARE(m->ui.schemeRunHold->text(), QString("0"));

    // A scheme opened without "SceneAutoRun" is not switched on.
    QVERIFY(m->saveUnderName("held"));
    m->resetToEmptyScheme();
    switched();
    QVERIFY(m->loadMainScene("held"));
    QCOMPARE(switched(), (QList<QPoint>{QPoint(0, 0), QPoint(0, 0)}));
}

QTEST_MAIN(TstSchemeManagement)
#include "tst_schememanagement.moc"
