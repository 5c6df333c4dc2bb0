/*
 * Drives two path-choosing widgets and a colour picker directly, without a user, and checks what
 * they create. Each selector button click is expected to open a non-modal QFileDialog as a direct
 * child of the selector's parent widget. The dialogs are found by searching that parent, and the
 * tests emit fileSelected on them by hand, so the selector must copy whatever path the signal
 * carries into its line edit. The colour picker test follows the current colour and its change
 * signal through insertion, an unchanged set and a pick made in its popup.
 */
#include <QFileDialog>
#include <QFrame>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "colorpicker.h"
#include "fileselector.h"
#include "pathselector.h"

class TstSelectors : public QObject {
    Q_OBJECT

private slots:
    void pathSelectorOpensWhereLineEditPoints();
    void fileSelectorOpensInStartDirWithFilter();
    void colorPickerCurrentColorAndPopup();

private:
    // Only direct children are searched, so a dialog parented to the selector itself, rather than
    // to the selector's parent, would not be found and the count checks would fail.
    static QList<QFileDialog *> dialogsOf(QWidget *parent)
    {
        return parent->findChildren<QFileDialog *>(QString(), Qt::FindDirectChildrenOnly);
    }
};

void TstSelectors::pathSelectorOpensWhereLineEditPoints()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("a");
    QDir(dir.path()).mkdir("b");
    QWidget parent;
    auto *selector = new PathSelector(&parent);
    QCOMPARE(selector->objectName(), QString("PathSelector"));
    QCOMPARE(selector->ui.pushButton->toolTip(), QString::fromUtf8("Нажмите для выбора каталога"));
    // The spy is attached before the text is set and then cleared, so it counts only the two edits
    // made by the dialogs' selections.
    QSignalSpy edited(selector->ui.lineEdit, &QLineEdit::textChanged);
    selector->ui.lineEdit->setText(dir.path());
    edited.clear();

    // twice: two choosers, each writing into the same line edit
    selector->ui.pushButton->click();
    selector->ui.pushButton->click();
    const QList<QFileDialog *> dialogs = dialogsOf(&parent);
    QCOMPARE(dialogs.size(), 2);
    for (QFileDialog *d : dialogs) {
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QCOMPARE(d->fileMode(), QFileDialog::Directory);
        QVERIFY(d->testOption(QFileDialog::ShowDirsOnly));
        // Each dialog starts in the directory the line edit names; canonical paths make a symbolic
        // link in the temporary path compare equal.
        QCOMPARE(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    }
    emit dialogs[0]->fileSelected(dir.filePath("a"));
    QCOMPARE(selector->ui.lineEdit->text(), dir.filePath("a"));
    emit dialogs[1]->fileSelected(dir.filePath("b"));
    QCOMPARE(selector->ui.lineEdit->text(), dir.filePath("b"));
    QCOMPARE(edited.size(), 2);
    // Rejecting an older dialog after a later selection leaves the text of that later selection.
    dialogs[0]->reject();
    QCOMPARE(selector->ui.lineEdit->text(), dir.filePath("b"));
}

void TstSelectors::fileSelectorOpensInStartDirWithFilter()
{
    QTemporaryDir dir;
    QWidget parent;
    // The first argument is the start directory and the second the single name filter checked
    // below.
    auto *selector = new FileSelector(dir.path(), "*.txt", &parent);
    QCOMPARE(selector->objectName(), QString("FileSelector"));
    QCOMPARE(selector->ui.pushButton->toolTip(), QString::fromUtf8("Нажмите для выбора файла"));
    selector->ui.lineEdit->setText("/somewhere/else.txt"); // the start directory wins
    selector->ui.pushButton->click();
    const QList<QFileDialog *> dialogs = dialogsOf(&parent);
    QCOMPARE(dialogs.size(), 1);
    QFileDialog *d = dialogs.first();
    QCOMPARE(d->fileMode(), QFileDialog::ExistingFile);
    QVERIFY(d->testOption(QFileDialog::ReadOnly));
    QCOMPARE(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QCOMPARE(d->nameFilters(), QStringList("*.txt"));
    emit d->fileSelected(dir.filePath("x.txt"));
    QCOMPARE(selector->ui.lineEdit->text(), dir.filePath("x.txt"));
}

void TstSelectors::colorPickerCurrentColorAndPopup()
{
    ColorPicker picker(nullptr, -1, true);
    QSignalSpy changed(&picker, &ColorPicker::colorChanged);
    // Before any colour is inserted the current colour is an invalid QColor.
    QVERIFY(!picker.currentColor().isValid());
    picker.insertColor(Qt::darkCyan, QString(), -1);
    picker.insertColor(Qt::yellow, "жёлтый", 0);
    // The second insertion goes to index 0, ahead of the first colour, yet the first inserted
    // colour remains current; the change signal has fired only once, for that first insertion.
    QCOMPARE(picker.currentColor(), QColor(Qt::darkCyan)); // the first inserted
    QCOMPARE(picker.colorCount(), 2);
    QCOMPARE(picker.color(0), QColor(Qt::yellow));
    QCOMPARE(changed.size(), 1);
    // Setting the colour that is already current emits nothing, so the count stays 1.
    picker.setCurrentColor(Qt::darkCyan);
    QCOMPARE(changed.size(), 1);

    picker.show();
    // The popup is found by object name; its colour buttons are named by QColor::name(), so red is
    // looked up as "#ff0000".
    picker.click();
    auto *popup = picker.findChild<QFrame *>("colorPopup");
    QVERIFY(popup && popup->isVisible());
    QVERIFY(popup->findChild<QToolButton *>("moreColors"));
    auto *red = popup->findChild<QToolButton *>(QColor(Qt::red).name());
    QVERIFY(red);
    red->click();
    QVERIFY(!popup->isVisible());
    QCOMPARE(picker.currentColor(), QColor(Qt::red));
    QCOMPARE(changed.size(), 2);
    // The signal's first argument carries the colour just picked.
    QCOMPARE(changed.last().first().value<QColor>(), QColor(Qt::red));
}

QTEST_MAIN(TstSelectors)
#include "tst_selectors.moc"
