/*
 * Builds the program-deletion dialog in code: a warning text, four check boxes for the program's
 * .ry, .st, .vn and .cp files, labels and OK/Cancel. A watcher on the programs directory runs
 * fillBoxes on each change, so a box is enabled only while its file exists. On OK the checked
 * files go through removeToTrash. fileSet pairs each box with its path and serves both fillBoxes
 * and on_buttonBox_accepted, and the dialog deletes itself once finished.
 */
#include "progdelete.h"

#include <QDir>
#include <QFileInfo>

#include "dialogform.h"
#include "projectfile.h"

namespace {

// Texts are looked up under the "ProgDelete" context.
QString tr(const char *text) { return dialogText("ProgDelete", text); }

// Every box starts unchecked, so no file is removed unless the user ticks it.
QCheckBox *fileBox(QWidget *parent, const char *name, const QRect &geometry, const char *text)
{
    auto *box = formChild<QCheckBox>(parent, name, geometry);
    box->setChecked(false);
    box->setText(tr(text));
    return box;
}

} // namespace

ProgDelete::ProgDelete(QWidget *parent, const QString &programName, const QString &programsDirectory)
    : QDialog(parent), name(programName)
{
    setObjectName(QStringLiteral("ProgDelete"));
    setModal(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(QStringLiteral("Dialog"));
    buttonBox = formChild<QDialogButtonBox>(this, "buttonBox", QRect(210, 450, 201, 32));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    textBrowser = formChild<QTextBrowser>(this, "textBrowser", QRect(340, 60, 281, 361));
    QString warning = QStringLiteral("<html><body style=\"font-size:8pt;\">");
    // Each paragraph is translated on its own, so the catalogue holds separate entries.
    const char *const paragraphs[] = {
        "ВНИМАНИЕ!",
        "Удаление исходного текста программы сделает невозможной сборку выполнимой программы и проектов, в которой "
        "она используется. ",
        "Удаление файла текстовых строк программы сделает невозможным её перевод на иностранные языки. Но "
        "использовать программу будет можно.",
        "Удаление файла имен переменных программы затруднит её отладку и восстановление исходного текста из "
        "выполнимого кода.",
        "Удаление выполнимого файла программы сделает невозможным её выполнение. Но он может быть заново создан из "
        "исходного текста или проекта при их наличии."};
    const QString style = QStringLiteral("<p style=\"margin:0px; text-indent:0px;\">");
    for (const char *p : paragraphs) {
        // Pointers are compared, and each array element is a distinct literal, so an empty spacer
        // paragraph goes before every paragraph but the first.
        if (p != paragraphs[0])
            warning += style + QStringLiteral("<br/></p>");
        // Escaping keeps a translated "<" or "&" from being read as markup.
        warning += style + tr(p).toHtmlEscaped() + QStringLiteral("</p>");
    }
    textBrowser->setHtml(warning + QStringLiteral("</body></html>"));
    sourceBox = fileBox(this, "sourceBox", QRect(20, 110, 301, 20), "Исходный текст программы (расширение .ry)");
    stringsBox = fileBox(this, "stringsBox", QRect(20, 180, 311, 20), "Текстовые строки программы (расширение .st)");
    varnamesBox = fileBox(this, "varnamesBox", QRect(20, 260, 281, 20), "Файл имен переменных (расширение .vn)");
    execBox = fileBox(this, "execBox", QRect(20, 330, 311, 20), "Исполнимый файл программы (расширение .cp)");
    label = formChild<QLabel>(this, "label", QRect(20, 60, 311, 16));
    label->setText(tr("Выберите файлы программы которые надо удалить"));
    label_2 = formChild<QLabel>(this, "label_2", QRect(20, 10, 131, 16));
    label_2->setText(tr("Удаляется программа"));
    nameLabel = formChild<QLabel>(this, "nameLabel", QRect(20, 30, 181, 16));
    nameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    label_4 = formChild<QLabel>(this, "label_4", QRect(20, 390, 281, 31));
    label_4->setText(tr("Восстановить удаленные файлы можно будет\nтолько средствами операционной системы"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // By its object name "buttonBox", the accepted signal is also joined to on_buttonBox_accepted,
    // so OK both accepts the dialog and removes the files.
    QMetaObject::connectSlotsByName(this);

    // Only an existing directory is watched; an empty or missing one gets its boxes set once and
    // never refreshed.
    if (!programsDirectory.isEmpty() && QFileInfo(programsDirectory).isDir())
        watcher.addPath(programsDirectory);
    nameLabel->setText(name);
    fitDialogToCaptions(this, QSize(640, 500));
    // directoryChanged passes the watched directory's path, which fillBoxes keeps as the new
    // directory.
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, &ProgDelete::fillBoxes);
    // The dialog frees itself after closing, so callers must not use the pointer once it has
    // finished. deleteLater is deferred, so slots still pending for the same click run first.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    // With an empty directory, QDir resolves the paths against the current directory.
    fillBoxes(programsDirectory);
}

// Paths are rebuilt from the stored directory on each call, so they follow any change passed to
// fillBoxes.
QList<std::pair<QCheckBox *, QString>> ProgDelete::fileSet() const
{
    const QDir dir(directory);
    return {{sourceBox, dir.filePath(name + QStringLiteral(".ry"))},
            {stringsBox, dir.filePath(name + QStringLiteral(".st"))},
            {varnamesBox, dir.filePath(name + QStringLiteral(".vn"))},
            {execBox, dir.filePath(name + QStringLiteral(".cp"))}};
}

void ProgDelete::fillBoxes(QString newDirectory)
{
    directory = newDirectory;
    for (const auto &[box, path] : fileSet())
        box->setEnabled(QFileInfo::exists(path));
}

void ProgDelete::on_buttonBox_accepted()
{
    // Checked files are removed in the fixed order source, strings, names, executable.
    for (const auto &[box, path] : fileSet())
        if (box->isChecked())
            removeToTrash(path);
}
