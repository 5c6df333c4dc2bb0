// Bytes in: the scheme file reader against two loaded blocks, then the view
// file reader. The input's last byte decides whether faults are ignored.

#include <QSet>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "schemefile.h"

namespace {

// Rows whose signature starts with 2 are signals and those starting with 1 are slots, as Qt's
// SIGNAL and SLOT encode them. The null row closes the table but is still counted, so socketCount
// is 5 and rows 0 to 4 pass checkRow.
SOCKETINFO rowTable[] = {
    {"Выход", "QString,QVariant", "2sendValue(QString,QVariant)", 0, 0, 0},
    {"Вход", "QString,QVariant", "1receiveValue(QString,QVariant)", 0, 0, 0},
    {"Запасной выход", "QString,QVariant", "2sendSpare(QString,QVariant)", 0, 0, 0},
    {"Запасной вход", "QString,QVariant", "1receiveSpare(QString,QVariant)", 0, 0, 0},
    {nullptr, nullptr, "", 0, 0, 0},
};

// Answers the scheme reader with two blocks and checks each call the reader makes; a call that
// breaks a rule aborts, and the fuzzer reports that as a crash.
class FakeSystem : public SchemeFileTarget {
public:
    explicit FakeSystem(bool ignore) : ignore(ignore)
    {
        for (uint i = 0; i < 2; ++i) {
            blocks[i] = SEGINTERFACES{};
            blocks[i].caption = "Схемный";
            blocks[i].segname = "fixscheme";
            blocks[i].sockets = rowTable;
            blocks[i].socketCount = sizeof rowTable / sizeof rowTable[0];
            blocks[i].instance = i;
        }
        // A copy of block 0 under another name, owned by block 0 and with no rows, so placing it
        // or naming any of its rows aborts.
        owned = blocks[0];
        owned.segname = "RY_STDnc";
        owned.owner = &blocks[0];
        owned.socketCount = 0;
    }

    SEGINTERFACES *findInterface(const QString &segname, uint instance) override
    {
        for (SEGINTERFACES &b : blocks)
            if (b.instance == instance && QLatin1String(b.segname) == segname)
                return &b;
        // The owned block is found only as instance 0.
        return instance == 0 && segname == QLatin1String("RY_STDnc") ? &owned : nullptr;
    }
    void placeBlock(SEGINTERFACES *iface, QPointF position) override
    {
        check(iface);
        // QPointF::isNull is true for (0,0), so the origin is refused as well.
        if (iface->owner || !std::isfinite(position.x()) || !std::isfinite(position.y()) || position.isNull())
            std::abort();
    }
    void hideRow(SEGINTERFACES *iface, int row) override { checkRow(iface, row); }
    bool isConnected(SEGINTERFACES *sender, int signalRow, SEGINTERFACES *receiver, int slotRow) override
    {
        checkRow(sender, signalRow);
        checkRow(receiver, slotRow);
        return joined.contains(key(sender, signalRow, receiver, slotRow));
    }
    void connectRows(SEGINTERFACES *sender, int signalRow, SEGINTERFACES *receiver, int slotRow) override
    {
        if (isConnected(sender, signalRow, receiver, slotRow))
            std::abort(); // a pair is joined once
        joined.insert(key(sender, signalRow, receiver, slotRow));
    }
    void restoreLine(SEGINTERFACES *sender, int signalRow, SEGINTERFACES *receiver, int slotRow,
                     const QList<QPointF> &corners) override
    {
        // A line is restored only on rows already joined by connectRows.
        if (!isConnected(sender, signalRow, receiver, slotRow))
            std::abort();
        for (const QPointF &p : corners)
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                std::abort();
    }
    void setGridStep(int step, uint index) override
    {
        // The step must follow from the index: index 0 gives 10, and index 1 gives 20.
        if (step < 10 || step != int(index) * 10 + 10)
            std::abort();
    }
    bool ignoreFault(const QString &) override { return ignore; }
    void reportError(const QString &) override {}

private:
    void check(const SEGINTERFACES *iface) const
    {
        if (iface != &blocks[0] && iface != &blocks[1] && iface != &owned)
            std::abort();
    }
    void checkRow(const SEGINTERFACES *iface, int row) const
    {
        check(iface);
        if (row < 0 || uint(row) >= iface->socketCount)
            std::abort();
    }
    // Identifies a joined pair by the addresses of both descriptors and both rows.
    static QString key(const void *a, int ra, const void *b, int rb)
    {
        return QStringLiteral("%1:%2:%3:%4").arg(quintptr(a)).arg(ra).arg(quintptr(b)).arg(rb);
    }

    bool ignore;
    SEGINTERFACES blocks[2];
    SEGINTERFACES owned;
    QSet<QString> joined;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // An empty input or an even last byte means faults are not ignored.
    FakeSystem system(size > 0 && (data[size - 1] & 1));
    readSchemeDocument(bytes, QStringLiteral("fuzz"), system);

    SchemeViewState view;
    // The same bytes are read again as a view file; when a position is present, the shown
    // rectangle needs a finite x and width.
    if (readSchemeViewDocument(bytes, &view)) {
        if (view.hasPosition && !(std::isfinite(view.shown.x()) && std::isfinite(view.shown.width())))
            std::abort();
        // The results are dropped; only a crash or an abort counts.
        view.usableZoom();
        schemeViewDocument(view);
    }
    isUsableSchemeName(QString::fromUtf8(bytes));
    return 0;
}
