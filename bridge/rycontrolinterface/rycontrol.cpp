// The block object: construction, names, binding to program files and the
// local menu's edit entry.

#include "rycontrol.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

#include "inputthread.h"
#include "instancenames.h"
#include "programtext.h"
#include "rycontroldescriptor.h"

namespace {

// C entries for the table's send and index slots; without a registered block they answer 0 and -1,
// and the bool result becomes 1 or 0.
int sendEntry(int output, VALCELL *value) { return ry_control_block && ry_control_block->sendToOutput(output, value); }

int indexEntry(const char *name, int output)
{
    return ry_control_block ? ry_control_block->indexByName(name, output != 0) : -1;
}

} // namespace

// outputSignals holds the signals in pin order, so index 0 emits universalOut01; the watcher
// starts on "." and onScene points it at the current directory.
RyControl::RyControl()
    : PluginInterface(ryControlDescriptor),
      outputSignals{&RyControl::universalOut01, &RyControl::universalOut02, &RyControl::universalOut03,
                    &RyControl::universalOut04, &RyControl::universalOut05, &RyControl::universalOut06,
                    &RyControl::universalOut07, &RyControl::universalOut08, &RyControl::universalOut09,
                    &RyControl::universalOut10, &RyControl::universalOut11, &RyControl::universalOut12,
                    &RyControl::universalOut13, &RyControl::universalOut14, &RyControl::universalOut15,
                    &RyControl::universalOut16},
      watcher({QStringLiteral(".")}), handOver(sendEntry, indexEntry)
{
    // Any change in the watched directory rechecks the program files.
    connect(&watcher, SIGNAL(directoryChanged(QString)), this, SLOT(directoryChanged(QString)));
    // Created here with the hand-over by reference, but not started.
    inputThread = new InputThread(handOver);
    ry_control_block = this;
    // Debug and Run start disabled and are enabled only on the scene and with a program file
    // found.
    ryControlMenu[MenuDebug].disabled = 1;
    ryControlMenu[MenuRun].disabled = 1;
    publishNames();
}

RyControl::~RyControl()
{
    // Releasing the hand-over first lets a handOver blocked in the input thread return, so quit
    // can end the loop; after 2000 ms without ending, the thread is terminated.
    stopInput();
    handOver.release();
    if (inputThread->isRunning()) {
        inputThread->quit();
        if (!inputThread->wait(2000)) {
            inputThread->terminate();
            inputThread->wait();
        }
    }
    delete inputThread;
    // Cleared only when this block is the registered one.
    if (ry_control_block == this)
        ry_control_block = nullptr;
}

QTextCodec *RyControl::nationalCodec() const { return programTextCodec(codecName); }

QString RyControl::instanceName() const { return instanceObjectName(&descriptor); }

// Names are converted before the lock; the lock covers only the three fields the run thread reads,
// while the codec goes through its own atomic.
void RyControl::publishNames()
{
    QStringList outputs, inputs;
    for (const QByteArray &name : outputNames)
        outputs << QString::fromUtf8(name);
    for (const QByteArray &name : inputNames)
        inputs << QString::fromUtf8(name);
    publishedCodec.store(nationalCodec());
    const QMutexLocker lock(&publishedMutex);
    publishedPin = instanceName();
    publishedOutputs = outputs;
    publishedInputs = inputs;
}

// An instance named pump gives pump.cp.
QString RyControl::programFileName() const { return instanceName() + QStringLiteral(".cp"); }

// The global qualifier picks the free function, not this member of the same name.
QString RyControl::busyName() const { return ::instanceName(&descriptor); }

SEGINTERFACES *RyControl::getRyInterfaces() { return &descriptor; }

void RyControl::invokeOnItem(const char *method)
{
    // The scene item is a QObject first: its address is its QObject's.
    if (descriptor.item)
        QMetaObject::invokeMethod(reinterpret_cast<QObject *>(descriptor.item), method, Qt::AutoConnection);
}

// An empty name is ignored.
void RyControl::setName(QString name)
{
    if (name.isEmpty())
        return;
    // Captions are read through the translation function, which takes UTF-8.
    programName8 = name.toUtf8();
    descriptor.caption = programName8.constData();
    publishNames();
    emit changeVariant(QStringLiteral("programName"), name, true, true);
    invokeOnItem("nameChanged");
    // The program files carry the name: the menu offers what the new name has.
    if (onScheme)
        checkProgramFiles();
}

void RyControl::setNameFromFile(QString path)
{
    if (path.isEmpty())
        return;
    // Everything from the first dot is dropped: "/progs/pump.v2.ry" gives "pump".
    const QString base = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    setName(base);
    // A cancelled dialog gives an empty path, which returns before this point.
    emit schemeChanged(true);
}

void RyControl::simpleRename()
{
    bool accepted = false;
    // The current caption, translated, is the starting text; the answer goes through
    // setNameFromFile, so anything after a dot is dropped.
    const QString text = QInputDialog::getText(descriptor.window, tr("ВНИМАНИЕ!"), tr("Введите имя:"),
                                               QLineEdit::Normal,
                                               QCoreApplication::translate("", descriptor.caption), &accepted);
    if (accepted)
        setNameFromFile(text);
}

void RyControl::bindToFile(const char *caption, const char *filter)
{
    setNameFromFile(QFileDialog::getOpenFileName(nullptr, tr(caption), QStringLiteral("."), tr(filter)));
}

void RyControl::bindToExecutable()
{
    bindToFile("Выберите существующую программу", "Файлы выполнимых программ (*.cp)");
}

void RyControl::bindToSource()
{
    bindToFile("Выберите существующую программу", "Файлы исходных текстов программ (*.ry)");
}

void RyControl::bindToProject() { bindToFile("Выберите существующий проект", "Файлы проектов (*.ryp)"); }

bool RyControl::checkProgramFiles()
{
    const QString name = instanceName();
    // Any of the three extensions enables both Debug and Run.
    const bool found = QFileInfo::exists(name + QStringLiteral(".cp")) ||
                       QFileInfo::exists(name + QStringLiteral(".ry")) ||
                       QFileInfo::exists(name + QStringLiteral(".ryp"));
    ryControlMenu[MenuDebug].disabled = found ? 0 : 1;
    ryControlMenu[MenuRun].disabled = found ? 0 : 1;
    return found;
}

void RyControl::directoryChanged(QString) { directoryChanged(); }

void RyControl::directoryChanged()
{
    if (onScheme)
        checkProgramFiles();
}

void RyControl::onScene()
{
    onScheme = true;
    // "." is the programs directory, which the host may have made current since.
    if (!watcher.directories().isEmpty())
        watcher.removePaths(watcher.directories());
    watcher.addPath(QDir::currentPath());
    checkProgramFiles();
}

void RyControl::offScene()
{
    onScheme = false;
    // Off the scene both entries stay disabled whatever files exist, and directory changes are
    // ignored.
    ryControlMenu[MenuDebug].disabled = 1;
    ryControlMenu[MenuRun].disabled = 1;
}

void RyControl::on_localMenuEdit() { emit localMenuEdit(instanceName()); }

// An empty key asks for the instance's settings as a whole.
void RyControl::itemDoubleClicked() { emit editSetting(instanceName(), QString()); }
