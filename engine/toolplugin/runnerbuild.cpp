// The run-only engine: runs program files for the block that owns it; its
// output goes to the system console.

#include <QCoreApplication>
#include <QTextCodec>

#include <algorithm>

#include "enginebuild.h"
#include "programtext.h"
#include "ry/engine.h"
#include "stdplugin.h"

namespace {

SOCKETINFO rows[] = {
    {nullptr, "RyRuntimeErrorMsgUInt", "2runtimeErrorMessage(QString,unsigned int,char**)", 0, 0, 0},
    {nullptr, "RelayEditorMessageQString", "2programNormalMessage(QString)", 0, 0, 0},
    {nullptr, "newSettingsProgramsDirQStringQString", "1newSettingsProgramsDir(QString,QString)", 0, 0, 0},
    {nullptr, "IamBusyOrFreeOutQSstringQString", "2IamBusy(QString,QString,int)", 0, 1, 0},
    {nullptr, nullptr, "1pluginBusy(QString,QString,int)", 0, 0, 0},
};

SEGINTERFACES descriptor = {"Процессор Ry", "RY_STDnc", nullptr, "Системные", nullptr, rows, 5, 0, 2, nullptr, 0,
                            nullptr, nullptr, nullptr, nullptr, nullptr, "1stop()", nullptr, nullptr, nullptr,
                            nullptr};

char noName[] = "";

// The code of a stop: the driver's notice of it is ordinary output.
constexpr int stoppedCode = 38;
constexpr int repeatedRunCode = 46;

} // namespace

SEGINTERFACES &engineDescriptor() { return descriptor; }

int driverArguments(char **arguments, char *path)
{
    arguments[0] = noName;
    arguments[1] = path;
    return 2;
}

int runningState() { return 4; }

void finishInitialisation(QObject *) {}

void main_stdplugin::refuseWhileBusy(const QString &file)
{
    emit runtimeErrorMessage(tr("Повторный запуск ") + file + tr(" невозможен\n"), repeatedRunCode, nullptr);
}

QString main_stdplugin::busyText(const QString &file) const { return tr("Выполняется программа ") + file; }

void main_stdplugin::engineOutput(const char *text)
{
    // Only the driver's report of a failed run is an error: what the program
    // (its error handler included) prints is ordinary output.
    const int code = ry_state.reported_error;
    if (code != 0 && code != stoppedCode)
        emit runtimeErrorMessage(tr("ВНИМАНИЕ! Программа ") + QString::fromLocal8Bit(path) +
                                     tr(" завершилась с ошибкой:\n"),
                                 unsigned(code), ry_state.ext_error_messages);
    else
        emit programNormalMessage(programOutputText(text));
}

// What a program prints leaves it with its block's one codec; the program
// file's path, which the engine's own notices name as it was given, stays a
// file-system path.
QString main_stdplugin::programOutputText(const char *text) const
{
    QTextCodec *codec = programTextCodecOf(owner);
    const QByteArray bytes(text);
    const bool plainPath = std::all_of(path.begin(), path.end(), [](char c) { return uchar(c) < 0x80; });
    const qsizetype at = plainPath ? -1 : bytes.indexOf(path);
    if (at < 0)
        return programWord("main_stdplugin", text, codec);
    return programWord("main_stdplugin", bytes.left(at).constData(), codec) + QString::fromLocal8Bit(path) +
           programWord("main_stdplugin", bytes.mid(at + path.size()).constData(), codec);
}
