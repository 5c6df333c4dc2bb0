// Tool plug-ins: the language engines and the program routing to them.

#include <QCoreApplication>
#include <QDir>

#include "mainwindow.h"
#include "messages.h"

static QString firstLibrary(const QString &pattern)
{
    QDir app(QCoreApplication::applicationDirPath());
    const QStringList found = app.entryList(QStringList{pattern}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : app.filePath(found.first());
}

bool MainWindow::loadLanguageEngines()
{
    runOwner = nullptr;
    userMode = true;
    const QString compiler = firstLibrary(QStringLiteral("RY_STD.*"));
    Q_UNUSED(compiler);
    const QString runner = firstLibrary(QStringLiteral("RY_STDnc.*"));
    if (runner.isEmpty()) {
        showMessage(MessageKind::Critical, this, tr("Ошибка инициализации"),
                    tr("Отсутствует процессор системы выполнения программ\nРекомендуется переустановить приложение"));
        exitCode = 2;
        return false;
    }
    return true;
}

void MainWindow::localMenuDebug(QString) {}
void MainWindow::localMenuRun(QString) {}

void MainWindow::compilerErrorFound(bool failed)
{
    compileFailed = failed;
    compileWaiting = false;
}
