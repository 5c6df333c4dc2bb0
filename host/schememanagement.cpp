// Scheme management: the list of schemes in the programs directory, opening,
// saving, saving under a name, clearing and deleting schemes.

#include <QDir>
#include <QGraphicsView>
#include <QInputDialog>

#include "mainwindow.h"
#include "messages.h"
#include "variantsettings.h"

void MainWindow::reloadSchemesList() { loadSchemesCombo(); }

void MainWindow::loadSchemesCombo(QString) { loadSchemesCombo(); }

void MainWindow::loadSchemesCombo()
{
    QDir::setCurrent(programsDirectory);
    const QDir programs(programsDirectory);
    const QStringList directories =
        programs.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    QStringList waiting;
    {
        const QSignalBlocker blocker(ui.schemesCombo);
        ui.schemesCombo->clear();
        for (const QString &d : directories) {
            if (QFileInfo::exists(programs.filePath(d + QLatin1Char('/') + d + QStringLiteral(".vl11"))))
                ui.schemesCombo->addItem(d);
            else
                waiting << programs.filePath(d);
        }
    }
    ui.schemesCombo->setCurrentIndex(0);
    selectedSchemeName = ui.schemesCombo->currentText();
    watchDirectoriesWithoutScheme(waiting);
}

// A directory without its scheme file may be one being copied in: it is
// watched until the file is there, and the list is made again then.
void MainWindow::watchDirectoriesWithoutScheme(const QStringList &directories)
{
    const QStringList watched = watcher.directories();
    for (const QString &d : watched)
        if (d != programsDirectory && !directories.contains(d))
            watcher.removePath(d);
    for (const QString &d : directories)
        if (!watched.contains(d))
            watcher.addPath(d);
}

void MainWindow::nameScheme(const QString &name)
{
    schemeScene->setObjectName(name);
    ui.openedScheme->setText(name);
}

void MainWindow::rememberLastScheme(const QString &name)
{
    currentSchemeName = name;
    if (coreSettings())
        coreSettings()->changeVariant(QStringLiteral("lastSceneLoaded"), name, true, true);
}

bool MainWindow::loadMainScene(QString name)
{
    if (!schemeScene->items().isEmpty() && !closeSchemeWithConfirm())
        return false;
    loadingScheme = true;
    if (readSchemeFile(name) == SchemeReadResult::Failed) {
        loadingScheme = false;
        return false;
    }
    nameScheme(name);
    rememberLastScheme(name);
    readGeometryFile(name);
    bindSchemeInstances(name);
    undoStack.clear();
    loadingScheme = false;
    if (sceneAutoRun || runAfterLoad)
        turnSchemeOn(true);
    runAfterLoad = false;
    for (SEGINTERFACES *d : std::as_const(*allInterfaces))
        if ((d->flags & OnScheme) && d->window)
            d->window->show();
    return true;
}

void MainWindow::on_testLoad_clicked()
{
    if (!loadMainScene(ui.schemesCombo->currentText()))
        return;
    schemeScene->redrawAllLines();
    schemeScene->clearFocus();
    schemeScene->update();
    schemeChanged(false);
}

// Saving reports whether the scheme is on disk now: a failed write keeps the
// scheme marked changed, so nothing that relies on the save discards it.
bool MainWindow::on_saveScheme_clicked()
{
    const QString name = schemeScene->objectName();
    if (isUnnamedScheme(name))
        return saveSchemeAs();
    if (!writeSchemeFile(name))
        return false;
    // The programs directory may have changed since the scheme was opened: its
    // blocks then keep their settings beside the scheme where it now lies.
    bindSchemeInstances(name, true);
    return true;
}

void MainWindow::on_saveSchemeAs_clicked() { saveSchemeAs(); }

void MainWindow::checkAndSave(QString name)
{
    if (!saveUnderName(name) && (isUnnamedScheme(name) || !isUsableSchemeName(name)))
        saveSchemeAs();
}

// Asks for names until one is usable and saved, or the user cancels.
bool MainWindow::saveSchemeAs()
{
    QString name = schemeScene->objectName();
    for (;;) {
        bool ok = false;
        // A headless run has nobody to type a name.
        if (!headlessMessages())
            name = QInputDialog::getText(this, tr("ВНИМАНИЕ!"), tr("Введите имя:"), QLineEdit::Normal, name, &ok);
        if (!ok)
            return false;
        if (saveUnderName(name))
            return true;
        if (isUsableSchemeName(name) && !isUnnamedScheme(name))
            return false; // a usable name the user chose not to overwrite, or a failed write
    }
}

bool MainWindow::saveUnderName(const QString &name)
{
    if (isUnnamedScheme(name)) {
        showMessage(MessageKind::Critical, this, tr("ВНИМАНИЕ"),
                    tr("Необходимо задать имя схемы\nПовторите попытку и задайте уникальное имя схемы."));
        return false;
    }
    if (!isUsableSchemeName(name)) {
        showMessage(MessageKind::Critical, this, tr("ВНИМАНИЕ"),
                    tr("Недопустимое имя схемы ") + name +
                        tr("\nИмя схемы не может начинаться с точки, содержать \"..\", разделители каталогов и управляющие символы."));
        return false;
    }
    if (QFileInfo::exists(QDir(name).filePath(name + QStringLiteral(".vl11"))) &&
        showMessage(MessageKind::Question, this, tr("ВНИМАНИЕ"),
                    tr("Схема с именем\n") + name +
                        tr(" уже существует, она будет безвозвратно заменена сохраняемой.\n\nСохранить текущую схему вместо существующей?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    if (!writeSchemeFile(name))
        return false;
    nameScheme(name);
    // The blocks now keep their settings in the new directory; the scheme is
    // tidied there from now on. The scheme opened at start stays the last one opened.
    currentSchemeName = name;
    bindSchemeInstances(name, true);
    return true;
}

bool MainWindow::confirmCloseScheme()
{
    if (schemeScene->items().isEmpty())
        return true;
    bool busy = false;
    emit isAnyPliginBusy(tr("Есть занятые плагины. Немедленно завершить их с возможной потерей данных?"), &busy);
    if (busy)
        return false;
    writeGeometryFile(ui.openedScheme->text());
    if (!schemeScene->property("schemeChanged").toBool())
        return true;
    switch (showMessage(MessageKind::Question, this, tr("ВНИМАНИЕ!"), tr("Схема была изменена.\n\nСохранить изменения?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return on_saveScheme_clicked();
    case QMessageBox::No:
        return true;
    default: {
        const QSignalBlocker blocker(ui.schemesCombo);
        const int i = ui.schemesCombo->findText(schemeScene->objectName());
        if (i >= 0)
            ui.schemesCombo->setCurrentIndex(i);
        return false;
    }
    }
}

bool MainWindow::closeSchemeWithConfirm()
{
    if (!confirmCloseScheme())
        return false;
    resetToEmptyScheme();
    return true;
}

void MainWindow::on_clearScheme_clicked() { closeSchemeWithConfirm(); }

void MainWindow::resetToEmptyScheme()
{
    removeUnusedSchemeSettings();
    schemeScene->removeAllConnectableItems();
    schemeChanged(false);
    nameScheme(tr("Нет имени"));
    // The blocks that show the open scheme's name (the panel's title) follow it.
    emit schemeOpened(tr("Нет имени"));
    rememberLastScheme(tr("Нет имени"));
    undoStack.clear();
    fillGridCombo();
}

void MainWindow::on_deleteScheme_clicked()
{
    const QString name = selectedSchemeName;
    // Only a listed scheme's own directory is ever deleted.
    if (name.isEmpty() || !isUsableSchemeName(name) || ui.schemesCombo->findText(name) < 0)
        return;
    QDir programs(programsDirectory);
    const QFileInfo directory(programs.filePath(name));
    if (!directory.isDir() || directory.isSymLink())
        return;
    if (showMessage(MessageKind::Question, this, tr("ВНИМАНИЕ!!!"),
                    tr("Удаление схемы приведет к потере созданного на её основе виртуального прибора.\nПри этом не удаляются программы и проекты, использованные в удаляемой схеме.\nИх можно удалить в редакторе исходных текстов Ry-программ.\n\nВосстановление удаленной схемы возможно только средствами операционной системы\n\nУдалить схему ") +
                        name + QStringLiteral(" ?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QDir scheme(directory.absoluteFilePath());
    const QStringList files = scheme.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : files)
        scheme.remove(f);
    programs.rmdir(name);
}
