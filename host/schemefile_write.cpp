// Writing the scheme file: the grid step, each block on the scheme with the
// interfaces it owns, their hidden rows, connections and hand-made lines.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTextCodec>
#include <QXmlStreamWriter>

#include "connectableitem.h"
#include "connectionline.h"
#include "connectionregistry.h"
#include "instancenames.h"
#include "mainwindow.h"
#include "messages.h"
#include "schemefile.h"
#include "variantsettings.h"

namespace {

// Gives the shortest text that reads back as the same double, independent of the locale. For
// example 12.5 gives "12.5" and 100 gives "100".
QString number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// An interface with no block gives the origin.
QPointF blockPosition(const SEGINTERFACES *iface)
{
    const ConnectableItem *item = MainScene::blockOf(iface);
    return item ? item->scenePos() : QPointF();
}

// Rows without a caption or signature are skipped. A row whose signature does not start with '2'
// is treated as a slot and is written only when it is hidden. A signal row is written when it is
// connected or hidden. A hidden signal is written without its receivers.
void writeInterfaceElement(QXmlStreamWriter &w, ConnectionRegistry *registry, const MainScene *scene,
                           SEGINTERFACES *iface, QPointF position)
{
    w.writeStartElement(QStringLiteral("interfaces"));
    w.writeAttribute(QStringLiteral("segname"), QLatin1String(iface->segname));
    w.writeAttribute(QStringLiteral("instance"), QString::number(iface->instance));
    // The position comes from the caller, so an owned interface carries its owner block's
    // coordinates.
    w.writeAttribute(QStringLiteral("xpos"), number(position.x()));
    w.writeAttribute(QStringLiteral("ypos"), number(position.y()));
    for (uint i = 0; i < iface->socketCount; ++i) {
        const SOCKETINFO &row = iface->sockets[i];
        if (!row.caption || !row.signature)
            continue;
        const bool hidden = row.flags & SocketHidden;
        if (row.signature[0] != '2') {
            if (hidden) {
                w.writeEmptyElement(QStringLiteral("slot"));
                w.writeAttribute(QStringLiteral("name"), QLatin1String(row.signature));
            }
            continue;
        }
        const QList<ConnectionRecord> connections = registry->connectionsAt(iface, int(i));
        if (connections.isEmpty() && !hidden)
            continue;
        w.writeStartElement(QStringLiteral("signal"));
        w.writeAttribute(QStringLiteral("name"), QLatin1String(row.signature));
        if (hidden) {
            w.writeAttribute(QStringLiteral("hidden"), QStringLiteral("true"));
            w.writeEndElement();
            continue;
        }
        for (const ConnectionRecord &c : connections) {
            const QPointF at = blockPosition(c.receiver);
            w.writeStartElement(QStringLiteral("receiver"));
            w.writeAttribute(QStringLiteral("recname"), QLatin1String(c.receiver->segname));
            w.writeAttribute(QStringLiteral("instance"), QString::number(c.receiver->instance));
            // The slot is stored without its first character; the reader compares it the same way.
            w.writeAttribute(QStringLiteral("slot"), QLatin1String(c.slot->signature + 1));
            w.writeAttribute(QStringLiteral("xpos"), number(at.x()));
            w.writeAttribute(QStringLiteral("ypos"), number(at.y()));
            const ConnectionLine *line = scene->findLine(c.signal, c.slot);
            // Only lines the user edited are stored, with corner k as attributes xk and yk. All
            // other lines are routed anew on load.
            if (line && line->edited) {
                w.writeEmptyElement(QStringLiteral("line"));
                const QList<QPointF> corners = line->points();
                for (int k = 0; k < corners.size(); ++k) {
                    w.writeAttribute(QStringLiteral("x%1").arg(k), number(corners.at(k).x()));
                    w.writeAttribute(QStringLiteral("y%1").arg(k), number(corners.at(k).y()));
                }
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

} // namespace

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit. After a short
    // write, commit is never called and the target stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    // The caller may pass no error string.
    if (error)
        *error = file.errorString();
    return false;
}

QByteArray MainWindow::schemeDocument() const
{
    QString text;
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"windows-1251\""));
    w.writeDTD(QStringLiteral("<!DOCTYPE vorel11scheme>"));
    w.writeStartElement(QStringLiteral("vorel11scheme"));
    w.writeEmptyElement(QStringLiteral("grid"));
    // Stores gridX/10-1, the inverse of the reader's v*10+10. For example a gridX of 30 is stored
    // as 2.
    w.writeAttribute(QStringLiteral("step"), QString::number(gridX / 10 - 1));
    // Each block's own interface is written first, then every interface it owns. All of them are
    // written at the block's scene position.
    for (ConnectableItem *item : schemeScene->connectableItems()) {
        SEGINTERFACES *block = item->descriptor();
        writeInterfaceElement(w, registry, schemeScene, block, item->scenePos());
        for (SEGINTERFACES *d : std::as_const(*allInterfaces))
            if (d->owner == block)
                writeInterfaceElement(w, registry, schemeScene, d, item->scenePos());
    }
    w.writeEndElement();
    w.writeEndDocument();
    // The declaration promises windows-1251, so the text is encoded so.
    QTextCodec *codec = QTextCodec::codecForName("windows-1251");
    // Trimming drops the leading newline that auto-formatting adds, and exactly one final newline
    // is kept.
    const QString document = text.trimmed() + QLatin1Char('\n');
    return codec ? codec->fromUnicode(document) : document.toUtf8();
}

bool MainWindow::createSchemeDir(const QString &name)
{
    // The path is relative to the current directory. A directory that already exists counts as
    // made.
    if (QDir(name).exists())
        return true;
    if (QDir().mkdir(name))
        return true;
    showMessage(MessageKind::Critical, this, tr("ВНИМАНИЕ!"), tr("Ошибка создания каталога схемы ") + name);
    return false;
}

bool MainWindow::writeSchemeFile(const QString &name)
{
    // The document is fully built before anything on disk is touched.
    const QByteArray document = schemeDocument();
    if (!createSchemeDir(name))
        return false;
    QString error;
    if (!writeFileSafely(QDir(name).filePath(name + QStringLiteral(".vl11")), document, &error)) {
        showMessage(MessageKind::Critical, this, tr("Ошибка записи схемы ") + name, error);
        return false;
    }
    // The changed mark is cleared only after a complete write. Then the view file and the block
    // settings follow.
    schemeChanged(false);
    writeGeometryFile(name);
    schemeScene->syncWidgetBlockSettings();
    // The other blocks write their settings as they change; a file that is gone
    // (the open scheme's directory was deleted) is written again with the scheme.
    for (ConnectableItem *item : schemeScene->connectableItems()) {
        VariantSettings *settings = item->descriptor() ? item->descriptor()->settings : nullptr;
        if (settings && !QFileInfo::exists(settings->fileName()))
            settings->syncSettings();
    }
    // Copies of blocks dragged off the scheme go once the scheme without them is on disk.
    for (SEGINTERFACES *d : takeSettingsToRemove())
        if (!(d->item && d->item->scene() == schemeScene))
            QFile::remove(QDir(name).filePath(instanceName(d) + QStringLiteral(".pst")));
    // Marks the saved state in the undo history, which keeps the changed mark in step with it.
    undoStack.setClean();
    return true;
}
