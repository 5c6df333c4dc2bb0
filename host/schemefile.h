#pragma once
// The scheme file "N/N.vl11" and the view file "N/N.geo": their documents and
// their readers. The readers work on bytes and report to a target, so they run
// the same against the host window and against a test double.

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include "plugincontract.h"

// What reading a scheme file does to the system it is read into.
class SchemeFileTarget {
public:
    virtual ~SchemeFileTarget() = default;

    // The loaded interface with that segment name and instance; null when none.
    virtual SEGINTERFACES *findInterface(const QString &segname, uint instance) = 0;
    // Puts the block of an interface without owner on the scheme exactly there.
    virtual void placeBlock(SEGINTERFACES *iface, QPointF position) = 0;
    virtual void hideRow(SEGINTERFACES *iface, int row) = 0;
    virtual bool isConnected(SEGINTERFACES *sender, int signalRow, SEGINTERFACES *receiver, int slotRow) = 0;
    virtual void connectRows(SEGINTERFACES *sender, int signalRow, SEGINTERFACES *receiver, int slotRow) = 0;
    virtual void restoreLine(SEGINTERFACES *sender, int signalRow, SEGINTERFACES *receiver, int slotRow,
                             const QList<QPointF> &corners) = 0;
    // The grid list's index is the file's step value.
    virtual void setGridStep(int step, uint index) = 0;
    // A fault inside one element: true when the user ignores it and reading goes on.
    virtual bool ignoreFault(const QString &text) = 0;
    // A fault told with an Ok button only.
    virtual void reportError(const QString &text) = 0;
};

enum class SchemeReadResult {
    Failed,   // nothing to read: not a scheme, or a root child that is no element
    Stopped,  // the user cancelled at a faulty element; what was read stays
    Complete,
};

// Reads a scheme document; name is the scheme's name for the messages.
SchemeReadResult readSchemeDocument(const QByteArray &bytes, const QString &name, SchemeFileTarget &target);

// The view of a scheme: the six components of the view's matrix and the scene
// rectangle shown in the viewport.
struct SchemeViewState {
    bool hasZoom = false;
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    bool hasPosition = false;
    QRectF shown;
    // The file scrolls before it zooms (the writer puts the zoom first).
    bool positionFirst = false;
    // Read up to the root's last child (only then the view counts as unchanged).
    bool complete = false;
    // Whether the zoom can be applied: finite and invertible.
    bool usableZoom() const;
};

// The instance names ("segname.instance") of the blocks a scheme document
// places; false, and nothing certain, when the document is damaged.
bool schemeDocumentInstances(const QByteArray &bytes, QSet<QString> *instances);

// Parses a view document; false when it is no view document at all.
bool readSchemeViewDocument(const QByteArray &bytes, SchemeViewState *view);
QByteArray schemeViewDocument(const SchemeViewState &view);

// A scheme name typed by the user: one plain directory name.
bool isUsableSchemeName(const QString &name);

// Replaces a file only once the new content is completely written.
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error);
