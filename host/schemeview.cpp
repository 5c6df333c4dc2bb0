// The view file beside a scheme: its zoom and the part of it last shown.

#include <QDir>
#include <QFile>
#include <QGraphicsView>

#include "mainwindow.h"
#include "schemefile.h"

namespace {

QString viewFilePath(const QString &name) { return QDir(name).filePath(name + QStringLiteral(".geo")); }

} // namespace

bool MainWindow::isUnnamedScheme(const QString &name) const { return name.isEmpty() || name == tr("Нет имени"); }

// Writes only when the scene is marked viewChanged and the scheme has a name. The matrix is taken
// from viewMatrix, not read back from the view, and the shown rectangle starts at the scene point
// under the viewport's top-left corner.
void MainWindow::writeGeometryFile(const QString &name)
{
    if (!schemeScene || !schemeScene->property("viewChanged").toBool() || isUnnamedScheme(name))
        return;
    QGraphicsView *view = ui.graphicsView;
    SchemeViewState state;
    state.m11 = viewMatrix.m11();
    state.m12 = viewMatrix.m12();
    state.m21 = viewMatrix.m21();
    state.m22 = viewMatrix.m22();
    state.dx = viewMatrix.dx();
    state.dy = viewMatrix.dy();
    const QRect viewport = view->viewport()->rect();
    state.shown = QRectF(view->mapToScene(QPoint(0, 0)), QSizeF(viewport.width(), viewport.height()));
    // The flag is cleared only after a successful write, so a failed write is tried again on the
    // next call.
    if (writeFileSafely(viewFilePath(name), schemeViewDocument(state), nullptr))
        schemeScene->setProperty("viewChanged", false);
}

void MainWindow::readGeometryFile(const QString &name)
{
    QFile file(viewFilePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    SchemeViewState state;
    if (!readSchemeViewDocument(bytes, &state))
        return;
    // Scrolling runs before or after the zoom in the order the two elements had in the file. With
    // the order schemeViewDocument writes, zoom first, the matrix is set and then the saved
    // rectangle is scrolled into view.
    const auto scroll = [&] {
        if (state.hasPosition)
            ui.graphicsView->ensureVisible(state.shown, 0, 0);
    };
    if (state.positionFirst)
        scroll();
    // A zoom with any non-finite value, or whose matrix cannot be inverted, is ignored and the
    // current transform stays.
    if (state.hasZoom && state.usableZoom()) {
        viewMatrix = QTransform(state.m11, state.m12, state.m21, state.m22, state.dx, state.dy);
        ui.graphicsView->setTransform(viewMatrix);
    }
    if (!state.positionFirst)
        scroll();
    // Only a fully read file clears the flag, so loading a view does not count as a change to be
    // written back.
    if (state.complete && schemeScene)
        schemeScene->setProperty("viewChanged", false);
}
