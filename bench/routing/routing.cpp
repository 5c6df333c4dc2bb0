// Routes and draws every line of a generated scheme on the scheme scene
// (offscreen): blocks in a grid, each joined to two blocks nearby.
// usage: bench_routing [blocks ...]   prints blocks, lines, unrouted and seconds;
// with VOREL_BENCH_PICTURE=file%1.png it saves a picture of each scheme.

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

#include "messages.h"
#include "schemefixture.h"

static void run(int blocks)
{
    TestHost host;
    const int columns = 20;
    QList<FixtureBlock *> all;
    for (int i = 0; i < blocks; ++i) {
        FixtureBlock *b = host.addBlock("benchblock", {"in1", "in2", "out1", "out2"}, uint(i));
        host.collectionScene->removeItem(b->item);
        host.schemeScene->addItemAt(b->item, QPointF(200 + (i % columns) * 240, 200 + (i / columns) * 200));
        b->item->putOnScheme(false);
        all.append(b);
    }
    QRandomGenerator random(42);
    const auto nearby = [&](int i) {
        const int row = i / columns + random.bounded(-2, 3), column = i % columns + random.bounded(-3, 4);
        const int j = qBound(0, row, (blocks - 1) / columns) * columns + qBound(0, column, columns - 1);
        return all.at(qMin(j, blocks - 1));
    };
    for (int i = 0; i < blocks; ++i) {
        FixtureBlock *b = all.at(i);
        FixtureBlock *first = nearby(i), *second = nearby(i);
        host.registry->connectSockets(&b->descriptor, b->row("out1"), &first->descriptor, first->row("in1"));
        host.registry->connectSockets(&b->descriptor, b->row("out2"), &second->descriptor, second->row("in2"));
    }
    QElapsedTimer timer;
    timer.start();
    host.schemeScene->redrawAllConnections();
    host.schemeScene->routePendingLines();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int lines = int(host.schemeScene->connectionLines().size());
    std::printf("%d blocks, %d lines, %d unrouted, %.3f s\n", blocks, int(host.registry->records().size()),
                int(host.registry->records().size()) - lines, seconds);
    // A picture of the scheme's top left corner, to look at the lines.
    const QString picture = qEnvironmentVariable("VOREL_BENCH_PICTURE");
    if (!picture.isEmpty()) {
        host.schemeView.resize(1200, 800);
        host.schemeView.centerOn(700, 500);
        host.schemeView.grab().save(picture.arg(blocks));
    }
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setMessageHandler([](MessageKind, const QString &, const QString &, QMessageBox::StandardButtons,
                         QMessageBox::StandardButton) { return QMessageBox::Ok; });
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {50, 200, 800};
    for (int n : sizes)
        run(n);
    return 0;
}
