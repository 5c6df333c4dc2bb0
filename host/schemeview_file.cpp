// The view file document: the scheme view's zoom matrix and the scene
// rectangle that was visible.

#include <QDomDocument>
#include <QDomElement>
#include <QLocale>
#include <QXmlStreamWriter>
#include <cmath>

#include "schemefile.h"

namespace {

double number(const QDomElement &e, const char *attribute) { return e.attribute(QLatin1String(attribute)).toDouble(); }

// Writes the shortest text that reads back as the same double, so a saved matrix comes back
// unchanged through number().
QString text(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

} // namespace

// Usable means all six values are finite and the 2x2 part is invertible. For m11 = m22 = 2 and m12
// = m21 = 0 the determinant is 4 and the zoom is kept. For m22 = 0 it is 0, which is not normal,
// so the zoom is refused. A tiny determinant whose reciprocal overflows is refused as well.
bool SchemeViewState::usableZoom() const
{
    for (double v : {m11, m12, m21, m22, dx, dy})
        if (!std::isfinite(v))
            return false;
    const double determinant = m11 * m22 - m12 * m21;
    return std::isnormal(determinant) && std::isfinite(1 / determinant);
}

bool readSchemeViewDocument(const QByteArray &bytes, SchemeViewState *view)
{
    QDomDocument document;
    document.setContent(bytes);
    const QDomElement root = document.documentElement();
    // Unparsable bytes leave the document without a root element, so they fail here just like a
    // wrong root tag; the result of setContent itself is not checked.
    if (root.isNull() || root.tagName() != QLatin1String("vorel11sgeo"))
        return false;
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        // A non-element child stops reading: what was read so far is kept and true is returned,
        // but complete stays unset.
        if (e.isNull())
            return true;
        if (e.tagName() == QLatin1String("position")) {
            const QRectF shown(number(e, "pointX"), number(e, "pointY"), number(e, "sizeX"), number(e, "sizeY"));
            if (std::isfinite(shown.x()) && std::isfinite(shown.y()) && std::isfinite(shown.width()) &&
                std::isfinite(shown.height())) {
                // Records whether the position came before any zoom element, which decides when
                // readGeometryFile scrolls. A position with any non-finite value is skipped
                // entirely.
                view->positionFirst = !view->hasZoom;
                view->hasPosition = true;
                view->shown = shown;
            }
        } else if (e.tagName() == QLatin1String("zoom")) {
            // Zoom values are stored unchecked; usableZoom judges them when they are applied.
            view->hasZoom = true;
            view->m11 = number(e, "m11");
            view->m12 = number(e, "m12");
            view->m21 = number(e, "m21");
            view->m22 = number(e, "m22");
            view->dx = number(e, "dx");
            view->dy = number(e, "dy");
        }
    }
    // Reached only when every child was an element.
    view->complete = true;
    return true;
}

QByteArray schemeViewDocument(const SchemeViewState &view)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    // The root tag written here is the one readSchemeViewDocument requires. Zoom is written before
    // position, so reading the file back applies the zoom before scrolling.
    w.writeDTD(QStringLiteral("<!DOCTYPE vorel11sgeo>"));
    w.writeStartElement(QStringLiteral("vorel11sgeo"));
    w.writeEmptyElement(QStringLiteral("zoom"));
    w.writeAttribute(QStringLiteral("m11"), text(view.m11));
    w.writeAttribute(QStringLiteral("m12"), text(view.m12));
    w.writeAttribute(QStringLiteral("m21"), text(view.m21));
    w.writeAttribute(QStringLiteral("m22"), text(view.m22));
    w.writeAttribute(QStringLiteral("dx"), text(view.dx));
    w.writeAttribute(QStringLiteral("dy"), text(view.dy));
    w.writeEmptyElement(QStringLiteral("position"));
    w.writeAttribute(QStringLiteral("pointX"), text(view.shown.x()));
    w.writeAttribute(QStringLiteral("pointY"), text(view.shown.y()));
    w.writeAttribute(QStringLiteral("sizeX"), text(view.shown.width()));
    w.writeAttribute(QStringLiteral("sizeY"), text(view.shown.height()));
    w.writeEndElement();
    w.writeEndDocument();
    // Trimming drops the writer's surrounding whitespace, and a single newline ends the file.
    return bytes.trimmed() + '\n';
}
