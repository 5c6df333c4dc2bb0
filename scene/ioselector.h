#pragma once
// The socket selector: joins one drawn row to several matching rows of blocks
// on the scheme, or parts them, by ticking a check list; each change is undoable.

#include <QDialog>
#include <QList>

#include "plugincontract.h"

class QListWidget;
class SchemeHost;
class Ui_Dialog;

class IOselector : public QDialog {
    Q_OBJECT

public:
    IOselector(SEGINTERFACES *descriptor, const SOCKETINFO *socket, SchemeHost *host);
    ~IOselector() override;

    QListWidget *listWidget;
    QList<SEGINTERFACES *> candidates;
    QList<int> candidateRows;
    Ui_Dialog *form;
    QWidget *window;
    SEGINTERFACES *descriptor;
    const SOCKETINFO *socket;
    bool applied = false;

public slots:
    void accept() override;
    void reject() override;

private:
    bool isJoined(int i) const;

    SchemeHost *host;
    int ownIndex;
};
