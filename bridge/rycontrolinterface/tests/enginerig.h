#pragma once
// A program-running block with the real engines in this process, as the host
// sets them up: the compile-and-save engine and a run-only engine owned by
// the block, which runs the block's program "prog.0.cp" from a throw-away
// programs directory (the current directory). Used by the block's tests and
// its benchmark; the executable's directory must hold ryext/ry_controlinterface.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>

#include "plugincontract.h"

// What a tool plug-in asks of the host.
class HostStub : public QObject {
    Q_OBJECT

public slots:
    bool wasRyLibLoaded(QString path, SEGINTERFACES *)
    {
        if (loaded.contains(path))
            return true;
        loaded << path;
        return false;
    }
    void clearUserMode() {}

private:
    QStringList loaded;
};

class EngineRig {
public:
    QTemporaryDir programs;
    HostStub host;
    InterfaceList interfaces;
    QObject *block = nullptr;
    PluginInterface *plugin = nullptr;
    QObject *compiler = nullptr;
    QObject *runner = nullptr;

    // Loads the block (named "prog", instance 0) and both engines; false on failure.
    bool load()
    {
        QDir(programs.path()).mkdir("copies");
        QDir::setCurrent(programs.path());
        auto *loader = new QPluginLoader(QStringLiteral(VOREL_APP_DIR "/plugins/rycontrolinterface.so"), &host);
        block = loader->instance();
        plugin = qobject_cast<PluginInterface *>(block);
        if (!plugin)
            return false;
        plugin->codecName = "windows-1251";
        QString key, message;
        SettingsList list = plugin->exchangeSettings({}, &message, &key);
        list[list.indexOfKey("programName")].value = QStringLiteral("prog");
        plugin->exchangeSettings(list, &message, &key);
        interfaces << &plugin->descriptor;
        compiler = loadEngine("RY_STD.so", nullptr);
        runner = loadEngine("RY_STDnc.so", &plugin->descriptor);
        if (!compiler || !runner)
            return false;
        QObject::connect(runner, SIGNAL(IamBusy(QString,QString,int)), block, SLOT(pluginBusy(QString,QString,int)));
        return true;
    }

    static bool busy(QObject *engine)
    {
        bool b = false;
        QMetaObject::invokeMethod(engine, "isCompilerBusy", Qt::DirectConnection, Q_RETURN_ARG(bool, b));
        return b;
    }

    // Compiles text as prog.0.ry into prog.0.cp; false when no program came out.
    bool compile(const QByteArray &text)
    {
        QFile source(programs.filePath("prog.0.ry"));
        if (!source.open(QIODevice::WriteOnly))
            return false;
        source.write(text);
        source.close();
        QFile::remove(programs.filePath("prog.0.cp"));
        QMetaObject::invokeMethod(compiler, "compileOrExecute", Qt::DirectConnection,
                                  Q_ARG(QString, QStringLiteral("prog.0.ry")));
        QElapsedTimer clock;
        clock.start();
        while (busy(compiler) && clock.elapsed() < 20000)
            QTest::qWait(5);
        return QFile::exists(programs.filePath("prog.0.cp"));
    }

private:
    QObject *loadEngine(const char *file, SEGINTERFACES *owner)
    {
        auto *loader = new QPluginLoader(QStringLiteral(VOREL_APP_DIR "/") + file, &host);
        auto *tool = qobject_cast<RY_QEL_interface *>(loader->instance());
        if (!tool)
            return nullptr;
        QString settings = programs.path(), dir = programs.path(), copies = programs.filePath("copies");
        SEGINTERFACES *d = tool->initPlugin(qApp, &host, &interfaces, owner, &settings, &dir, &copies);
        if (!d)
            return nullptr;
        interfaces << d;
        return d->object;
    }
};
