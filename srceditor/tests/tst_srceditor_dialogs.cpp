// The editor's dialogs at their default size show every caption whole: no
// label or button is narrower or lower than its text needs, no text reaches
// past the dialog's edge, and no two children overlap.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "progdelete.h"
#include "ryporry.h"
#include "searchreplace.h"

using DialogMaker = std::function<QDialog *(QWidget *parent)>;
Q_DECLARE_METATYPE(DialogMaker)

namespace {

QList<QWidget *> captions(QDialog *dialog)
{
    QList<QWidget *> found;
    for (QWidget *w : dialog->findChildren<QWidget *>())
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w))
            found.append(w);
    return found;
}

QString describe(const QWidget *w)
{
    const QString text = qobject_cast<const QLabel *>(w) ? static_cast<const QLabel *>(w)->text()
                                                         : static_cast<const QAbstractButton *>(w)->text();
    return QStringLiteral("%1 \"%2\" %3x%4, needs %5x%6")
        .arg(w->objectName(), text)
        .arg(w->width())
        .arg(w->height())
        .arg(w->sizeHint().width())
        .arg(w->sizeHint().height());
}

} // namespace

class TstSrcEditorDialogs : public QObject {
    Q_OBJECT

private slots:
    void captionsAreWhole_data();
    void captionsAreWhole();
};

void TstSrcEditorDialogs::captionsAreWhole_data()
{
    QTest::addColumn<DialogMaker>("make");
    QTest::addColumn<QSize>("formSize");
    QTest::newRow("search and replace") << DialogMaker([](QWidget *p) { return new SearchReplace(p); })
                                        << QSize(400, 190);
    QTest::newRow("program deletion") << DialogMaker([](QWidget *p) {
        return new ProgDelete(p, QStringLiteral("программа_с_длинным_именем"), QString());
    }) << QSize(640, 500);
    QTest::newRow("new entry") << DialogMaker([](QWidget *p) { return new ryporry(QStringLiteral("x"), p); })
                               << QSize(264, 146);
}

void TstSrcEditorDialogs::captionsAreWhole()
{
    QFETCH(DialogMaker, make);
    QFETCH(QSize, formSize);
    QWidget parent;
    QDialog *dialog = make(&parent);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The form's size is the least it takes; a larger font makes it larger.
    QVERIFY(dialog->width() >= formSize.width() && dialog->height() >= formSize.height());
    const QList<QWidget *> shown = captions(dialog);
    QVERIFY(shown.size() >= 3);
    for (QWidget *w : shown) {
        QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height(), qPrintable(describe(w)));
        // A caption wider than its text may reach past the edge; its text may not.
        const QRect text(w->mapTo(dialog, QPoint(0, 0)), w->sizeHint());
        QVERIFY2(dialog->rect().contains(text), qPrintable(describe(w)));
    }
    const QList<QWidget *> children = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *a : children)
        for (QWidget *b : children)
            QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + " overlaps " + b->objectName()));
    // The size is kept fixed: the user cannot shrink the dialog over its captions.
    QCOMPARE(dialog->minimumSize(), dialog->size());
    QCOMPARE(dialog->maximumSize(), dialog->size());
}

QTEST_MAIN(TstSrcEditorDialogs)
#include "tst_srceditor_dialogs.moc"
