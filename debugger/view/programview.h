// The debugger's central widget: the program tree laid out like text as
// graphics items, with the stop arrow, the selection band and the zoom.
#pragma once

#include <QGraphicsView>
#include <QPointF>
#include <QWidget>

#include "programitems.h"

class Center : public QWidget {
    Q_OBJECT

public:
    explicit Center(QWidget* mainWindow);

    // Rebuilds the drawing; returns the number of unbound parameters.
    int buildProgram(RyTree* tree);
    void clearScene();
    void showArrow(OperationCall* operation);
    void removeArrow(bool forget);
    void showSelection();
    void scaleUp();
    void scaleDown();
    void scaleOne();

    QGraphicsView* graphicsView() const { return view; }
    GraphicsScene* graphicsScene() const { return scene; }
    ArrowItem* arrow = nullptr;
    OperationCall* arrowOperation = nullptr;
    int leftIndent = 10;

private:
    void placeItem(Gitem* item);
    void newLine(bool withLineEnd);
    int placeBlock(BLOCKHEADER* block);
    int placeOperation(OperationCall* operation);
    int placeParameter(PARHEADER* parameter, OperationCall* operation);
    void placeHelp(PARHEADER* parameter, bool before);
    void storeZoom();
    void tickWaitCursor();
    QPointF penIn(QGraphicsItem* item) const;

    int lineHeight = 0;
    QWidget* mainWindow;
    QGraphicsView* view;
    GraphicsScene* scene;
    Gitem* lastItem = nullptr;
    Giblock* currentBlock = nullptr;
    Gioperation* currentOperation = nullptr;
    QPointF pen;
    Selection* selection = nullptr;
    RyTree* tree = nullptr;
};
