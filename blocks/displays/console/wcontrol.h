#pragma once
// The console block: a small read-only text window that keeps the last lines
// it was given, as rich or as plain text.

#include <QPlainTextEdit>

#include "widgetblock.h"

class WControl : public QPlainTextEdit, public PluginInterface, public isWidget {
    Q_OBJECT
    WCONTROL_COMMON(QPlainTextEdit)

public slots:
    void addText(QString pin, QVariant value);
    void clearAll(QString pin, QVariant value);

private:
    bool acceptHtml = true;
    QString lastText;
};
