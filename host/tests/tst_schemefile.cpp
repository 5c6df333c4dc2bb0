// Scheme files and view files written and read by the real host window.

#include <QDomDocument>
#include <QFile>
#include <QGraphicsView>
#include <QTest>

#include "connectionline.h"
#include "connectionregistry.h"
#include "schemewindow.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// content it was expected to hold.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent directories first, so a file can be put into a scheme directory that does not
// exist yet; a failed QVERIFY here returns only from this helper, and the calling test keeps
// running.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An element with its attributes sorted: attribute order carries no meaning in
// these files, nor does the order of the blocks (the scene's item order).
QString canonical(const QDomElement &e, bool sortChildren = false)
{
    QStringList attributes;
    const QDomNamedNodeMap map = e.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + "=" + map.item(i).nodeValue();
    attributes.sort();
    QStringList children;
    // Children are canonicalised with the default argument, so only the top level is sorted: block
    // order is ignored, but nested order such as signal, then receiver, then line still counts.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        children << canonical(c);
    if (sortChildren)
        children.sort();
    // Text content is never read, only tags and attributes. A tag with no attributes still gets a
    // space, so the root becomes "<vorel11scheme >". A grid element with step="1" becomes "<grid
    // step=1></grid>", which is what the saved-file checks search for.
    return "<" + e.tagName() + " " + attributes.join(' ') + ">" + children.join("") + "</" + e.tagName() + ">";
}

// Parse errors are ignored. An unparsable file yields an empty doctype name and a null root, whose
// form is "< ></>", so any two unreadable files compare equal.
QString canonicalFile(const QString &path)
{
    QDomDocument d;
    d.setContent(readAll(path));
    return d.doctype().name() + canonical(d.documentElement(), true);
}

// Wraps a body in the same header and doctype that a saved file must begin with, plus a grid step
// of 0; the body is inserted unchanged before the closing root tag.
QByteArray scheme(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n"
           " <grid step=\"0\"/>\n" +
           body + "</vorel11scheme>\n";
}

// One connection from instance 0 at (100, 100) to instance 1 at (400, 300). The LINE marker is
// where data rows splice in a line element, and damagedFiles removes any marker left over.
const QByteArray connected = " <interfaces segname=\"fixscheme\" instance=\"0\" xpos=\"100\" ypos=\"100\">\n"
                             "  <signal name=\"2sendValue(QString,QVariant)\">\n"
                             "   <receiver recname=\"fixscheme\" instance=\"1\" slot=\"receiveValue(QString,QVariant)\" "
                             "xpos=\"400\" ypos=\"300\">LINE</receiver>\n"
                             "  </signal>\n"
                             " </interfaces>\n";

} // namespace

// One SchemeWindow is shared by every test, and init calls reset before each one, so each test
// relies on reset to return the window to a common start.
class TstSchemeFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { w = new SchemeWindow; }
    void cleanupTestCase() { delete w; }
    void init() { w->reset(); }

    void savedSchemeReopensExactly();
    void damagedFiles_data();
    void damagedFiles();
    void viewFileKeepsZoomAndPosition();
    void unusableViewFilesChangeNothing();
    void failedSaveKeepsTheSchemeChanged();

private:
    // Counts what is connected at socket 0 of the first block, the sender in both the saved scheme
    // and the connected fixture; the first block must exist.
    int connectionCount() const { return w->window->connectionRegistry()->connectionsAt(w->blocks[0], 0).size(); }
    SchemeWindow *w = nullptr;
};

void TstSchemeFile::savedSchemeReopensExactly()
{
    MainWindow *m = w->window;
    // The file must record this grid step, not the default of 20 seen after the reset.
    m->gridStepChosen(1);
    w->place(0, QPointF(100, 100));
    w->place(1, QPointF(400, 300));
    w->blocks[0]->item->hidePlug(w->row(0, 3), false);
    w->blocks[1]->item->hidePlug(w->row(1, 2), false);
    m->connectionRegistry()->connectSocketsAt(w->blocks[0], 0, w->blocks[1], 1);
    m->schemeScene->redrawAllLines();
    // The two rows are those of socket 0 and socket 1, the same sockets connected just above.
    ConnectionLine *line = m->schemeScene->findLine(w->row(0, 0), w->row(1, 1));
    QVERIFY(line);
    // The saved file is expected to contain a line element, so the line is marked as edited before
    // saving.
    line->edited = true;
    QVERIFY(m->writeSchemeFile("first"));

    const QByteArray written = readAll(w->programs("first/first.vl11"));
    QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n"));
    const QString first = canonicalFile(w->programs("first/first.vl11"));
    QVERIFY2(first.contains("<grid step=1>"), qPrintable(first));
    QVERIFY2(first.contains("<line x0="), qPrintable(first));
    QVERIFY2(first.contains("<slot name=1receiveSpare(QString,QVariant)>"), qPrintable(first));
    QVERIFY2(first.contains("<signal hidden=true name=2sendSpare(QString,QVariant)>"), qPrintable(first));

    m->resetToEmptyScheme();
    // The rows' flags are cleared by hand, so the plug state of the second save can only come from
    // the file just loaded.
    w->row(0, 3)->flags = 0;
    w->row(1, 2)->flags = 0;
    QVERIFY(w->onScheme().isEmpty());
    QCOMPARE(m->currentGridStep(), 20);
    // A different grid step is chosen before loading, and after the load the step is expected to
    // read 20.
    m->gridStepChosen(0);
    QVERIFY(m->loadMainScene("first"));
    QCOMPARE(w->onScheme(), QStringList({"fixscheme.0", "fixscheme.1"}));
    QCOMPARE(m->currentGridStep(), 20);
    QCOMPARE(m->ui.openedScheme->text(), QString("first"));
    // The second file matching the first in canonical form shows that loading restored the blocks,
    // plugs, connection and line. An empty box list shows the round trip raised no message.
    QVERIFY(m->saveUnderName("second"));
    QCOMPARE(canonicalFile(w->programs("second/second.vl11")), first);
    QVERIFY2(w->boxes.isEmpty(), qPrintable(w->boxes.join('\n')));
}

void TstSchemeFile::damagedFiles_data()
{
    // Each row holds the file bytes, the button the stubbed message box returns, the expected
    // result of loadMainScene, the blocks left on the scheme, the connection count, and a fragment
    // the shown messages must contain; an empty fragment means no message at all.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<int>("connections");
    QTest::addColumn<QString>("message");

    const QByteArray unknown = " <interfaces segname=\"nosuch\" instance=\"0\" xpos=\"10\" ypos=\"10\"/>\n" + connected;
    const QStringList both{"fixscheme.0", "fixscheme.1"};
    // With Ignore the known blocks and their connection still load; with Cancel the load still
    // returns true but leaves no block.
    QTest::newRow("unknown block, ignored") << scheme(unknown) << int(QMessageBox::Ignore) << true << both << 1
                                            << "не загруженного плагина nosuch";
    QTest::newRow("unknown block, cancelled") << scheme(unknown) << int(QMessageBox::Cancel) << true << QStringList()
                                              << 0 << "не загруженного плагина nosuch";
    const QByteArray whole = scheme(QByteArray(connected).replace("LINE", ""));
    // The file is cut just before the receiver element, so the XML is unterminated; only the
    // sender block loads, and no connection does.
    QTest::newRow("truncated") << whole.left(whole.indexOf("<receiver")) << int(QMessageBox::Ignore) << true
                               << QStringList{"fixscheme.0"} << 0 << "Загружена только его часть.";
    QTest::newRow("empty") << QByteArray() << int(QMessageBox::Ignore) << false << QStringList() << 0
                           << "не является схемой соединений";
    // A sender x of 0 drops the whole interface, receiver included, while a receiver x of 0 drops
    // only the receiver block.
    QTest::newRow("zero coordinate") << scheme(QByteArray(connected).replace("xpos=\"100\"", "xpos=\"0\""))
                                     << int(QMessageBox::Ignore) << true << QStringList() << 0
                                     << "Нет координаты передатчика на схеме.";
    QTest::newRow("zero receiver coordinate")
        << scheme(QByteArray(connected).replace("xpos=\"400\"", "xpos=\"0\"")) << int(QMessageBox::Ignore) << true
        << QStringList{"fixscheme.0"} << 0 << "Нет координаты приемника на схеме.";
    // Attribute names that are not matching coordinate pairs, extreme integers, a fraction and a
    // non-number are all expected to load silently with the connection kept.
    QTest::newRow("bad line index")
        << scheme(QByteArray(connected).replace("LINE", "<line x0=\"120\" y0=\"110\" x7=\"1\" y-1=\"2\"/>"))
        << int(QMessageBox::Ignore) << true << both << 1 << QString();
    QTest::newRow("line far away")
        << scheme(QByteArray(connected).replace(
               "LINE", "<line x0=\"2147483647\" y0=\"-2147483648\" x1=\"5\" y1=\"7\" x2=\"12.5\" y2=\"x\"/>"))
        << int(QMessageBox::Ignore) << true << both << 1 << QString();
    // Repeating the same receiver still gives one connection, but a message is shown.
    QTest::newRow("repeated receiver")
        << scheme(QByteArray(connected).replace(
               "LINE</receiver>", "</receiver><receiver recname=\"fixscheme\" instance=\"1\" "
                                  "slot=\"receiveValue(QString,QVariant)\" xpos=\"400\" ypos=\"300\"/>"))
        << int(QMessageBox::Ignore) << true << both << 1 << "отсутствующему у плагина";
    QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?><other/>") << int(QMessageBox::Ignore) << false
                                << QStringList() << 0 << "не является схемой соединений";
    // A comment node ahead of the first interface makes the whole load fail.
    QTest::newRow("comment in the root") << scheme("<!-- x -->\n" + connected) << int(QMessageBox::Ignore) << false
                                         << QStringList() << 0 << "Нет метки интерфейса.";
    // With the sender as instance 3, no block loads, and the message names the plugin.
    QTest::newRow("unknown instance") << scheme(QByteArray(connected).replace("instance=\"0\"", "instance=\"3\""))
                                      << int(QMessageBox::Ignore) << true << QStringList() << 0
                                      << "не загруженного плагина fixscheme";
    // A non-numeric grid step in an otherwise empty scheme loads silently with no blocks.
    QTest::newRow("no name for the grid step") << scheme("").replace("step=\"0\"", "step=\"abc\"")
                                               << int(QMessageBox::Ignore) << true << QStringList() << 0 << QString();
}

void TstSchemeFile::damagedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(QStringList, blocks);
    QFETCH(int, connections);
    QFETCH(QString, message);
    // Any LINE marker left in the row's bytes is removed before writing, so the fixture is read
    // without a line element.
    writeAll(w->programs("damaged/damaged.vl11"), file.replace("LINE", ""));
    w->answer = QMessageBox::StandardButton(answer);
    QCOMPARE(w->window->loadMainScene("damaged"), opened);
    QCOMPARE(w->onScheme(), blocks);
    QCOMPARE(connectionCount(), connections);
    if (message.isEmpty())
        QVERIFY2(w->boxes.isEmpty(), qPrintable(w->boxes.join('\n')));
    else
        QVERIFY2(w->boxes.join('\n').contains(message), qPrintable(w->boxes.join('\n')));
    // On failure the label falls back to the unnamed-scheme text.
    QCOMPARE(w->window->ui.openedScheme->text(), opened ? QString("damaged") : QString::fromUtf8("Нет имени"));
}

void TstSchemeFile::viewFileKeepsZoomAndPosition()
{
    MainWindow *m = w->window;
    // A fixed window size makes the scene point at the view's top-left corner a stable value to
    // compare.
    m->resize(800, 600);
    // A block far from the origin gives the scene room, so centring on (3000, 3000) can actually
    // scroll there.
    w->place(0, QPointF(3000, 3000));
    m->on_zoom11_clicked();
    m->schemeView()->centerOn(3000, 3000);
    const QPointF shown = m->schemeView()->mapToScene(0, 0);
    QVERIFY(m->writeSchemeFile("viewed"));
    m->resetToEmptyScheme();
    m->schemeView()->centerOn(0, 0);
    QVERIFY(m->loadMainScene("viewed"));
    // A tolerance of 2 scene units absorbs the rounding of scroll positions.
    QVERIFY(qAbs(m->schemeView()->mapToScene(0, 0).x() - shown.x()) < 2);
    QVERIFY(qAbs(m->schemeView()->mapToScene(0, 0).y() - shown.y()) < 2);

    // Zooming in changes the view, so the next save writes the view file; its first zoom factor is
    // expected to be 1.1.
    m->on_zoomIn_clicked();
    QVERIFY(m->writeSchemeFile("viewed"));
    const QByteArray view = readAll(w->programs("viewed/viewed.geo"));
    QVERIFY2(view.startsWith("<!DOCTYPE vorel11sgeo>\n<vorel11sgeo>\n <zoom m11=\"1.1\""), view.constData());
    const QTransform zoomed = m->schemeView()->transform();

    // Written only after the view changed again.
    QVERIFY(QFile::remove(w->programs("viewed/viewed.geo")));
    QVERIFY(m->writeSchemeFile("viewed"));
    // Saving again with no further view change writes no view file, so the saved bytes are put
    // back by hand for the reload that follows.
    QVERIFY(!QFile::exists(w->programs("viewed/viewed.geo")));
    writeAll(w->programs("viewed/viewed.geo"), view);

    m->resetToEmptyScheme();
    m->on_zoom11_clicked();
    m->schemeView()->centerOn(0, 0);
    QVERIFY(m->loadMainScene("viewed"));
    // Loading applies the stored transform and leaves the view marked as unchanged.
    QCOMPARE(m->schemeView()->transform(), zoomed);
    QVERIFY(!m->schemeScene->property("viewChanged").toBool());

    // An unnamed scheme never gets a view file.
    m->on_zoomIn_clicked();
    m->writeGeometryFile(QString::fromUtf8("Нет имени"));
    QVERIFY(!QFile::exists(w->programs(QString::fromUtf8("Нет имени"))));
}

// Five unusable view files are tried in turn: a zero matrix, a NaN factor, huge factors, a wrong
// root and a truncated file. Each time the scheme itself still loads, the identity transform set
// before the loop stays, and no message is shown.
void TstSchemeFile::unusableViewFilesChangeNothing()
{
    MainWindow *m = w->window;
    w->place(0, QPointF(100, 100));
    QVERIFY(m->writeSchemeFile("badview"));
    m->resetToEmptyScheme();
    m->on_zoom11_clicked();
    const QList<QByteArray> views{
        "<vorel11sgeo><zoom m11=\"0\" m12=\"0\" m21=\"0\" m22=\"0\" dx=\"0\" dy=\"0\"/></vorel11sgeo>",
        "<vorel11sgeo><zoom m11=\"nan\" m12=\"0\" m21=\"0\" m22=\"1\" dx=\"0\" dy=\"0\"/></vorel11sgeo>",
        "<vorel11sgeo><zoom m11=\"1e308\" m12=\"0\" m21=\"0\" m22=\"1e308\" dx=\"0\" dy=\"0\"/></vorel11sgeo>",
        "<other><zoom m11=\"2\" m12=\"0\" m21=\"0\" m22=\"2\" dx=\"0\" dy=\"0\"/></other>",
        "<vorel11sgeo><zoom m11=\"2\" m12=\"0\"",
    };
    for (const QByteArray &view : views) {
        writeAll(w->programs("badview/badview.geo"), view);
        QVERIFY(m->loadMainScene("badview"));
        QCOMPARE(m->schemeView()->transform(), QTransform());
        m->resetToEmptyScheme();
    }
    QVERIFY2(w->boxes.isEmpty(), qPrintable(w->boxes.join('\n')));
}

void TstSchemeFile::failedSaveKeepsTheSchemeChanged()
{
    MainWindow *m = w->window;
    w->place(0, QPointF(100, 100));
    // The first save creates the scheme file, which is then replaced by a directory of the same
    // path.
    QVERIFY(m->saveUnderName("kept"));
    w->place(1, QPointF(400, 100));
    m->schemeChanged(true);
    // The scheme file's place is taken by a directory: the write fails.
    QVERIFY(QFile::remove(w->programs("kept/kept.vl11")));
    QVERIFY(QDir().mkdir(w->programs("kept/kept.vl11")));
    // The failed save returns false, shows a write-error message and keeps the scheme marked as
    // changed.
    QVERIFY(!m->on_saveScheme_clicked());
    QVERIFY(w->boxes.join('\n').contains(QString::fromUtf8("Ошибка записи схемы kept")));
    QVERIFY(m->schemeScene->property("schemeChanged").toBool());
    // Closing asks, the answer is to save, the save fails: the scheme stays.
    w->answer = QMessageBox::Yes;
    // Answering Yes makes canExit try to save; the save fails, so exit is refused and both blocks
    // stay. Answering No discards the changes and allows exit.
    QVERIFY(!m->canExit());
    QCOMPARE(w->onScheme(), QStringList({"fixscheme.0", "fixscheme.1"}));
    w->answer = QMessageBox::No;
    QVERIFY(m->canExit());
}

QTEST_MAIN(TstSchemeFile)
#include "tst_schemefile.moc"
