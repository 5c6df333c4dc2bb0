// Moving the plug-in settings directory while blocks sit on a named scheme.

#include <QTest>

#include "schemewindow.h"
#include "variantsettings.h"

class TstSettingsMove : public QObject {
    Q_OBJECT

private slots:
    void everyOwnSettingsFileFollowsTheMove();
};

void TstSettingsMove::everyOwnSettingsFileFollowsTheMove()
{
    SchemeWindow w;
    MainWindow *m = w.window;
    const QString oldDir = m->pluginSettingsDir();
    const QString newDir = w.dir.filePath("moved");
    QVERIFY(QDir().mkdir(newDir));
    auto ownFile = [&](int block) { return QDir(newDir).filePath(QString("fixscheme.%1.pst").arg(block)); };
    auto ownValue = [&](int block) { return QSettings(ownFile(block), QSettings::IniFormat).value("level").toInt(); };

    // Block 0 was on a named scheme and went back; block 1 stays bound to it.
    w.changeLevel(0, 3);
    w.changeLevel(1, 4);
    w.place(0, QPointF(100, 100));
    w.place(1, QPointF(300, 100));
    QVERIFY(m->saveUnderName("moving"));
    w.blocks[0]->item->moveToCollection();
    VariantSettings *schemeCopy = w.blocks[1]->settings;

    w.answer = QMessageBox::Yes; // the old files and their directory go
    QVERIFY(m->movePluginSettingsDir(newDir, "*.pst"));
    QVERIFY(!QDir(oldDir).exists());
    QCOMPARE(m->pluginSettingsDir(), newDir);

    // The block in the collection writes into the new directory.
    QCOMPARE(QFileInfo(w.blocks[0]->settings->fileName()), QFileInfo(ownFile(0)));
    w.changeLevel(0, 6);
    w.blocks[0]->settings->syncSettings();
    QCOMPARE(ownValue(0), 6);

    // The bound block keeps its scheme copy, and gets its own settings back from the new directory.
    QCOMPARE(w.blocks[1]->settings, schemeCopy);
    w.changeLevel(1, 8);
    w.blocks[1]->item->moveToCollection();
    QCOMPARE(w.level(1), 4);
    QCOMPARE(QFileInfo(w.blocks[1]->settings->fileName()), QFileInfo(ownFile(1)));
    w.changeLevel(1, 5);
    w.blocks[1]->settings->syncSettings();
    QCOMPARE(ownValue(1), 5);

    // Both go on a scheme and back once more without losing their own settings.
    w.place(0, QPointF(100, 100));
    w.place(1, QPointF(300, 100));
    QVERIFY(m->saveUnderName("again"));
    w.blocks[0]->item->moveToCollection();
    w.blocks[1]->item->moveToCollection();
    QCOMPARE(w.level(0), 6);
    QCOMPARE(w.level(1), 5);
}

QTEST_MAIN(TstSettingsMove)
#include "tst_settingsmove.moc"
