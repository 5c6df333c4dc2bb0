#pragma once
// The real host window in this process with two instances of the scheme
// fixture block, in a throw-away programs directory; message boxes are
// recorded and answered by the test.

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "connectableitem.h"
#include "coresettingsdir.h"
#include "mainwindow.h"
#include "messages.h"

class SchemeWindow {
public:
    SchemeWindow()
    {
        prepareCoreSettings(dir, dir.filePath("programs"));
        setMessageHandler([this](MessageKind, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) {
            boxes << title + ": " + text;
            return answer != QMessageBox::NoButton ? answer : defaultButton;
        });
        // Without a plug-in directory beside the test the start-up stops after
        // the scenes; the fixture blocks are loaded here instead.
        window = new MainWindow(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);
        const QString module = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/fixscheme.so");
        for (int i = 0; i < 2; ++i) {
            SEGINTERFACES *b = window->loadBlockPlugin(module);
            b->item = new ConnectableItem(b);
            window->collectionScene->addItem(b->item);
            b->item->createPlugs();
            blocks << b;
        }
        QDir::setCurrent(dir.filePath("programs"));
        boxes.clear();
    }
    ~SchemeWindow()
    {
        delete window;
        setMessageHandler(nullptr);
    }

    // An empty unnamed scheme, no boxes recorded, default answers.
    void reset()
    {
        window->resetToEmptyScheme();
        boxes.clear();
        answer = QMessageBox::NoButton;
    }
    QString programs(const QString &name = QString()) const
    {
        return QDir(dir.filePath("programs")).filePath(name);
    }
    void place(int block, QPointF at) { window->moveFromCollectionToScheme(blocks[block]->item, at, false, false); }
    SOCKETINFO *row(int block, int index) const { return &blocks[block]->sockets[index]; }
    int level(int block) const
    {
        int value = 0;
        QMetaObject::invokeMethod(blocks[block]->object, "currentLevel", Q_RETURN_ARG(int, value));
        return value;
    }
    void changeLevel(int block, int value)
    {
        QMetaObject::invokeMethod(blocks[block]->object, "changeLevel", Q_ARG(int, value));
    }
    QStringList onScheme() const
    {
        QStringList names;
        for (ConnectableItem *item : window->schemeScene->connectableItems())
            names << item->descriptor()->segname + QString(".%1").arg(item->descriptor()->instance);
        names.sort();
        return names;
    }

    QTemporaryDir dir;
    MainWindow *window = nullptr;
    QList<SEGINTERFACES *> blocks;
    QStringList boxes;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
};
