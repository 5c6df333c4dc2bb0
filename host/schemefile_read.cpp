// Reading a scheme document: each element is checked as it comes; a fault in
// one element lets the user ignore that element or stop reading there.

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <cmath>

#include "instancenames.h"
#include "schemefile.h"

namespace {

// The messages are translated in the MainWindow context, so they share their translations with the
// window's own strings.
QString tr(const char *text) { return QCoreApplication::translate("MainWindow", text); }

// Grid steps beyond this many pixels are no grid: such a value reads as none.
constexpr uint maxGridValue = 99;

// Returns the first row whose full signature equals the text, or -1 when there is none. Rows
// without a signature are skipped. Signals and hidden slots are found this way, while receivers
// compare the signature without its first character.
int rowWithSignature(const SEGINTERFACES *iface, const QString &signature)
{
    for (uint i = 0; i < iface->socketCount; ++i) {
        const char *s = iface->sockets[i].signature;
        if (s && QLatin1String(s) == signature)
            return int(i);
    }
    return -1;
}

// Positions are single-precision; 0 (also text that is no number) and values
// that are not finite count as missing.
bool readPosition(const QDomElement &e, QPointF *position)
{
    // toFloat yields 0 both for a missing attribute and for bad text, so these cases fall into the
    // same check.
    const float x = e.attribute(QStringLiteral("xpos")).toFloat();
    const float y = e.attribute(QStringLiteral("ypos")).toFloat();
    if (x == 0 || y == 0 || !std::isfinite(x) || !std::isfinite(y))
        return false;
    *position = QPointF(x, y);
    return true;
}

// Walks one interfaces element down to its signals, receivers and lines. Each method returns false
// to stop the whole read. It returns true to go on, which also happens after the user ignores a
// fault. When a fault is ignored, the rest of the faulty element is skipped.
class Reader {
public:
    Reader(const QString &name, SchemeFileTarget &target) : name(name), target(target) {}

    // A true result makes the caller move on to the next root child; false makes the whole read
    // end as Stopped.
    bool readInterfaces(const QDomElement &e);

private:
    bool readSignal(const QDomElement &e, SEGINTERFACES *iface);
    bool readReceiver(const QDomElement &e, SEGINTERFACES *sender, int signalRow);
    static QList<QPointF> corners(const QDomElement &line);

    // This is a reference to the caller's string, so the caller must keep that string alive as
    // long as the reader exists.
    const QString &name;
    SchemeFileTarget &target;
};

bool Reader::readInterfaces(const QDomElement &e)
{
    const QString segname = e.attribute(QStringLiteral("segname"));
    if (segname.isEmpty())
        return target.ignoreFault(tr("Ошибка в файле схемы\nНет имени сегмента интерфейса."));
    // A missing instance, or one that is not a number, reads as instance 0.
    const uint instance = e.attribute(QStringLiteral("instance")).toUInt();
    QPointF position;
    // The position is checked before the interface is looked up. A missing coordinate is therefore
    // reported even for a plugin that is not loaded.
    if (!readPosition(e, &position))
        return target.ignoreFault(tr("Ошибка в файле схемы\nНет координаты передатчика на схеме."));
    SEGINTERFACES *iface = target.findInterface(segname, instance);
    if (!iface)
        return target.ignoreFault(
            tr("Схема не совместима с имеющимися плагинами\nВ схеме используется интерфейс не загруженного плагина ") +
            segname);
    // An interface with an owner is not placed on its own. The writer stores such interfaces at
    // their owner block's position.
    if (!iface->owner)
        target.placeBlock(iface, position);

    // A child that is not an element, such as text or a comment, is a fault here. Once the user
    // ignores it, the remaining children of this interfaces element are abandoned and reading
    // resumes at the next root child.
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement child = n.toElement();
        if (!child.isNull() && child.tagName() == QLatin1String("slot")) {
            // A slot name that matches no row is passed over without any message.
            const int row = rowWithSignature(iface, child.attribute(QStringLiteral("name")));
            if (row >= 0)
                target.hideRow(iface, row);
        } else if (!child.isNull() && child.tagName() == QLatin1String("signal")) {
            if (!readSignal(child, iface))
                return false;
        } else {
            return target.ignoreFault(tr("Ошибка в файле схемы \nНет метки сигнала у интерфейса."));
        }
    }
    return true;
}

bool Reader::readSignal(const QDomElement &e, SEGINTERFACES *iface)
{
    // When a fault in a signal is ignored, readInterfaces goes on with its next child. Only this
    // signal is dropped.
    const QString signalName = e.attribute(QStringLiteral("name"));
    if (signalName.isEmpty())
        return target.ignoreFault(tr("Ошибка в файле схемы. Нет имени сигнала."));
    const int row = rowWithSignature(iface, signalName);
    if (row < 0)
        return target.ignoreFault(tr("Схема не совместима с имеющимися плагинами\nВ схеме используется сигнал ") +
                                  signalName + tr(",\nотсутствующий у плагина ") + QLatin1String(iface->segname));
    // The receivers of a hidden signal are not read, in line with the writer, which stores a
    // hidden signal without receivers.
    if (e.attribute(QStringLiteral("hidden")) == QLatin1String("true")) {
        target.hideRow(iface, row);
        return true;
    }
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement child = n.toElement();
        // This fault offers only Ok and always ends the read as Stopped.
        if (child.isNull() || child.tagName() != QLatin1String("receiver")) {
            target.reportError(tr("Ошибка в файле схемы Нет метки приемника сигнала."));
            return false;
        }
        if (!readReceiver(child, iface, row))
            return false;
    }
    return true;
}

bool Reader::readReceiver(const QDomElement &e, SEGINTERFACES *sender, int signalRow)
{
    const QString recname = e.attribute(QStringLiteral("recname"));
    if (recname.isEmpty())
        return target.ignoreFault(tr("Ошибка в файле схемы\nНет имени приемника сигнала."));
    // A missing instance reads as 0, just as for the sending interface.
    const uint instance = e.attribute(QStringLiteral("instance")).toUInt();
    const QString slot = e.attribute(QStringLiteral("slot"));
    QPointF position;
    if (!readPosition(e, &position))
        return target.ignoreFault(tr("Ошибка в файле схемы\nНет координаты приемника на схеме."));
    SEGINTERFACES *receiver = target.findInterface(recname, instance);
    if (!receiver)
        return target.ignoreFault(
            tr("Схема не совместима с имеющимися плагинами\nВ схеме используется интерфейс не загруженного плагина \n") +
            recname);
    int slotRow = -1;
    // The slot is matched against the signature without its first character, the same form the
    // writer stores. The first matching row that this signal does not already feed is taken. If
    // rows 2 and 5 both match and row 2 is connected, row 5 is used. A row with an empty signature
    // is skipped before its text is read past the first character.
    for (uint i = 0; i < receiver->socketCount && slotRow < 0; ++i) {
        const char *s = receiver->sockets[i].signature;
        if (s && *s && QLatin1String(s + 1) == slot && !target.isConnected(sender, signalRow, receiver, int(i)))
            slotRow = int(i);
    }
    // This covers both a slot name that the receiver lacks and a name whose every matching row is
    // already connected.
    if (slotRow < 0)
        return target.ignoreFault(
            tr("Схема не совместима с имеющимися плагинами\nВ схеме есть подключение к слоту,\nотсутствующему у плагина ") +
            instanceObjectName(receiver));
    // The receiver is placed before it is connected, so its block exists when restoreLine looks
    // for it.
    if (!receiver->owner)
        target.placeBlock(receiver, position);
    target.connectRows(sender, signalRow, receiver, slotRow);

    // Only the first child is looked at. An empty receiver leaves its line to automatic routing.
    const QDomNode first = e.firstChild();
    if (first.isNull())
        return true;
    if (first.isElement() && first.toElement().tagName() == QLatin1String("line")) {
        target.restoreLine(sender, signalRow, receiver, slotRow, corners(first.toElement()));
        return true;
    }
    return target.ignoreFault(tr("Ошибка в файле схемы Недопустимая запись об изображении соединения."));
}

// Attribute "xk" or "yk" is a coordinate of corner k; an index that names no
// corner of the list is passed over.
QList<QPointF> Reader::corners(const QDomElement &line)
{
    const QDomNamedNodeMap attributes = line.attributes();
    QList<QPointF> points(attributes.count() / 2, QPointF(0, 0));
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr a = attributes.item(i).toAttr();
        const QString attributeName = a.name();
        bool ok = false;
        const int k = attributeName.mid(1).toInt(&ok, 10);
        if (!ok || k < 0 || k >= points.size())
            continue;
        const int value = a.value().toInt(nullptr, 10);
        if (attributeName.startsWith(QLatin1Char('x')))
            points[k].setX(value);
        else if (attributeName.startsWith(QLatin1Char('y')))
            points[k].setY(value);
    }
    return points;
}

} // namespace

SchemeReadResult readSchemeDocument(const QByteArray &bytes, const QString &name, SchemeFileTarget &target)
{
    QDomDocument document;
    QString parseError;
    int line = 0, column = 0;
    // A failed parse is not final here: the root is checked first, and a damaged file whose root
    // survived is still read in part.
    const bool parsed = document.setContent(bytes, &parseError, &line, &column);
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("vorel11scheme")) {
        target.reportError(tr("Файл ") + name + tr(" не является схемой соединений.\nЕго загрузка невозможна."));
        return SchemeReadResult::Failed;
    }
    // What the parser built of a damaged file is read, and the user is told.
    if (!parsed)
        target.reportError(tr("Ошибка в файле схемы ") + name +
                           tr("\nФайл повреждён (строка %1, позиция %2): ").arg(line).arg(column) + parseError +
                           tr("\nЗагружена только его часть."));
    Reader reader(name, target);
    // Root elements with unknown tags are skipped. Any root child that is not an element ends the
    // read as Failed, even though the elements before it have already been applied.
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        if (e.isNull()) {
            target.reportError(tr("Ошибка в файле схемы ") + name + tr("\nНет метки интерфейса."));
            return SchemeReadResult::Failed;
        }
        if (e.tagName() == QLatin1String("interfaces")) {
            if (!reader.readInterfaces(e))
                return SchemeReadResult::Stopped;
        } else if (e.tagName() == QLatin1String("grid")) {
            // The file value v becomes a step of v*10+10 pixels and also the combo index. For
            // example, 2 gives 30 pixels at index 2. A missing value, or one above the limit,
            // reads as 0 and gives 10 pixels.
            uint value = e.attribute(QStringLiteral("step")).toUInt();
            if (value > maxGridValue)
                value = 0;
            target.setGridStep(int(value) * 10 + 10, value);
        }
    }
    return SchemeReadResult::Complete;
}

bool schemeDocumentInstances(const QByteArray &bytes, QSet<QString> *instances)
{
    QDomDocument document;
    // Unlike readSchemeDocument, any parse error gives false here. Only interfaces elements
    // directly under the root are listed, and that includes the owned interfaces the writer
    // stores. Receivers are not listed. Instances go through toUInt, so "07" lists as "7" and a
    // missing instance lists as "0".
    if (!document.setContent(bytes) || document.documentElement().tagName() != QLatin1String("vorel11scheme"))
        return false;
    for (QDomElement e = document.documentElement().firstChildElement(QStringLiteral("interfaces")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("interfaces")))
        instances->insert(e.attribute(QStringLiteral("segname")) + QLatin1Char('.') +
                          QString::number(e.attribute(QStringLiteral("instance")).toUInt()));
    return true;
}

bool isUsableSchemeName(const QString &name)
{
    // Rejects empty names, a leading dot, any "..", both separators and control characters. For
    // example "a..b" is refused, while "Lab 1" is accepted.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}
