#pragma once
// Deletion of a program's files: one check box for each of its four files,
// enabled while the file exists; OK removes the checked ones.

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QTextBrowser>

class ProgDelete : public QDialog {
    Q_OBJECT

public:
    ProgDelete(QWidget *parent, const QString &name, const QString &directory);

    QDialogButtonBox *buttonBox;
    QTextBrowser *textBrowser;
    QCheckBox *sourceBox;
    QCheckBox *stringsBox;
    QCheckBox *varnamesBox;
    QCheckBox *execBox;
    QLabel *label;
    QLabel *label_2;
    QLabel *nameLabel;
    QLabel *label_4;

public slots:
    void fillBoxes(QString directory);

private slots:
    void on_buttonBox_accepted();

private:
    QList<std::pair<QCheckBox *, QString>> fileSet() const;

    QFileSystemWatcher watcher;
    QString name;
    QString directory;
};
