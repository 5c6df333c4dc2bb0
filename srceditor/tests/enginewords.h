#pragma once
// The real compile-and-save engine's operation and literal names, fetched
// through its table row as the editor fetches them.

#include <QApplication>
#include <QPluginLoader>
#include <QTemporaryDir>

#include "editwindow.h"
#include "plugincontract.h"

struct EngineWords {
    QStringList operations, literals;
    bool loaded = false;

    // The engine module stays loaded: its tables live in it.
    EngineWords(EditWindow *window, const QString &module)
    {
        static QTemporaryDir home;
        auto *loader = new QPluginLoader(module, qApp);
        auto *tool = qobject_cast<RY_QEL_interface *>(loader->instance());
        if (!tool)
            return;
        static InterfaceList interfaces;
        static QObject host;
        QString dir = home.path(), programs = home.path(), copies = home.path();
        SEGINTERFACES *d = tool->initPlugin(qApp, &host, &interfaces, nullptr, &dir, &programs, &copies);
        if (!d)
            return;
        QObject::connect(d->object, SIGNAL(tablesAnswer(ARRAY*,ARRAY*)), window, SLOT(tablesAnswer(ARRAY*,ARRAY*)),
                         Qt::DirectConnection);
        QMetaObject::invokeMethod(d->object, "tablesRequest", Qt::DirectConnection);
        operations = window->operationNames;
        literals = window->literalNames;
        loaded = !operations.isEmpty();
    }
};
