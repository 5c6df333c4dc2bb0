// The compile-and-save engine: compiles sources and projects into program
// files for the source editor and answers the editors' table and tool-tip requests.

#include <QMetaObject>

#include "enginebuild.h"
#include "enginetext.h"
#include "operationtooltip.h"
#include "ry/engine.h"
#include "stdplugin.h"

namespace {

SOCKETINFO rows[] = {
    {nullptr, "RyComplieErrorMsgQString", "2compileErrorMessage(QString)", 0, 0, 0},
    {nullptr, "RyTablesStartRequest2Arrays", "1tablesRequest()", 0, 1, 0},
    {nullptr, nullptr, "2tablesAnswer(ARRAY*, ARRAY*)", 0, 0, 0},
    {nullptr, "operToolTipQString", "1operToolTipRequest(QString)", 0, 1, 0},
    {nullptr, nullptr, "2operToolTipAnswer(QString)", 0, 0, 0},
    {nullptr, "newSettingsProgramsDirQStringQString", "1newSettingsProgramsDir(QString,QString)", 0, 0, 0},
    {nullptr, "IamBusyOrFreeOutQSstringQString", "2IamBusy(QString,QString,int)", 0, 1, 0},
    {nullptr, nullptr, "1pluginBusy(QString,QString,int)", 0, 0, 0},
};

SEGINTERFACES descriptor = {"Компилятор Ry", "RY_STD", nullptr, "Системные", nullptr, rows, 8, 0, 1, nullptr, 0,
                            nullptr, nullptr, nullptr, nullptr, nullptr, "1stop()", nullptr, nullptr, nullptr,
                            nullptr};

char noName[] = "", save[] = "-save", varnames[] = "-varnams", strfile[] = "-strfile",
     keepAliases[] = "-keepaliases", helpFile[] = "opnames.fn";

} // namespace

SEGINTERFACES &engineDescriptor() { return descriptor; }

int driverArguments(char **arguments, char *path)
{
    char *fixed[] = {noName, save, varnames, strfile, keepAliases};
    for (int i = 0; i < 5; ++i)
        arguments[i] = fixed[i];
    arguments[5] = path;
    return 6;
}

int runningState() { return 2; }

void finishInitialisation(QObject *host)
{
    if (host)
        QMetaObject::invokeMethod(host, "clearUserMode", Qt::DirectConnection);
    ry_read_operation_help(helpFile);
}

void main_stdplugin::refuseWhileBusy(const QString &file)
{
    emit compileErrorMessage(tr("Компилятор уже занят ") + file);
}

QString main_stdplugin::busyText(const QString &file) const { return tr("Компилируется программа ") + file; }

void main_stdplugin::engineOutput(const char *text) { emit compileErrorMessage(engineText(text)); }

void main_stdplugin::tablesRequest() { emit tablesAnswer(&ry_state.operation_table, &ry_state.literal_table); }

void main_stdplugin::operToolTipRequest(QString name) { emit operToolTipAnswer(operationToolTip(name)); }
