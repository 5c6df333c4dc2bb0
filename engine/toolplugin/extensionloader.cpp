/*
 * Finds the libraries in the ryext directory beside the application and feeds them to the engine
 * in two passes, which the engine calls through the type_pass and segment_pass hooks that the
 * constructor installs in ry_state. The type pass loads each library and takes one type descriptor
 * from it. The segment pass first asks the host whether another engine already holds the file, and
 * if so loads a numbered copy instead. It then binds the library to its block's callback table and
 * hands it pointers into the engine's shared state. Both hooks reach the loader through
 * moduleLoader; with no loader they return one zeroed record and a count of zero.
 */
#include "extensionloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>
#include <cstdlib>
#include <cstring>

#include "messages.h"
#include "modulecopy.h"
#include "ry/engine.h"
#include "ry/extension.h"

// Shared by every loader and read only in bindingTable, so it must be set before the segment pass
// runs.
InterfaceList *dllLoading::allInterfaces = nullptr;

namespace {

// The loader the engine's hooks call: the last one constructed, cleared only by its own
// destructor.
dllLoading *moduleLoader = nullptr;
// The listing is cut to 1024 entries before filtering, so later entries are never tried.
constexpr int maxDirectoryEntries = 1024;

QString tr(const char *text) { return QCoreApplication::translate("dllLoading", text); }

// QLibrary::isLibrary judges only by the file name, so a file that merely looks like a library
// still reaches load(), where it is skipped.
QFileInfoList candidates()
{
    const QDir directory(QCoreApplication::applicationDirPath() + QStringLiteral("/ryext"));
    const QFileInfoList entries = directory.entryInfoList().mid(0, maxDirectoryEntries);
    QFileInfoList libraries;
    for (const QFileInfo &entry : entries)
        if (QLibrary::isLibrary(entry.fileName()))
            libraries.append(entry);
    return libraries;
}

// Without a loader this still returns a zeroed one-record allocation and a count of 0, so the
// engine gets an empty array rather than null while calloc succeeds.
TYPDESC *typePass(uint32_t *count)
{
    int n = 0;
    TYPDESC *types = moduleLoader ? moduleLoader->loadTypeDescriptors(&n)
                                  : static_cast<TYPDESC *>(std::calloc(1, sizeof(TYPDESC)));
    *count = uint32_t(n);
    return types;
}

FUNCSEG *segmentPass(uint32_t *count)
{
    int n = 0;
    FUNCSEG *segments = moduleLoader ? moduleLoader->loadFunctionSegments(&n)
                                     : static_cast<FUNCSEG *>(std::calloc(1, sizeof(FUNCSEG)));
    *count = uint32_t(n);
    return segments;
}

// A null on either side counts as a different name.
bool sameName(const char *a, const char *b) { return a && b && std::strcmp(a, b) == 0; }

} // namespace

dllLoading::dllLoading(QObject *host, SEGINTERFACES *owner, const QString &copiesDirectory)
    : host(host), owner(owner), copiesDirectory(copiesDirectory)
{
    // Installing the hooks here means a later loader takes over both passes from an earlier one.
    moduleLoader = this;
    ry_state.type_pass = typePass;
    ry_state.segment_pass = segmentPass;
}

dllLoading::~dllLoading()
{
    if (moduleLoader == this)
        moduleLoader = nullptr;
}

// Any failure (no host, no such method, failed call) counts as not loaded, so the caller keeps the
// library's own file.
bool dllLoading::askHostLibLoaded(const QString &path, SEGINTERFACES *asking)
{
    bool loaded = false;
    if (!host)
        return false;
    // A blocking queued call from the host's own thread would deadlock, so that case calls
    // directly; other threads wait for the host's answer.
    const Qt::ConnectionType type =
        QThread::currentThread() == host->thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
    if (!QMetaObject::invokeMethod(host, "wasRyLibLoaded", type, Q_RETURN_ARG(bool, loaded), Q_ARG(QString, path),
                                   Q_ARG(SEGINTERFACES *, asking)))
        return false;
    return loaded;
}

TYPDESC *dllLoading::loadTypeDescriptors(int *count)
{
    const QFileInfoList libraries = candidates();
    // One more zeroed record than there are candidates, so the array ends in a zeroed record even
    // when every library answers; count covers only the filled records.
    auto *types = static_cast<TYPDESC *>(std::calloc(size_t(libraries.size()) + 1, sizeof(TYPDESC)));
    *count = 0;
    if (!types)
        return nullptr;
    for (const QFileInfo &file : libraries) {
        QLibrary library(file.absoluteFilePath());
        if (!library.load())
            continue;
        auto get = reinterpret_cast<RyGetTypeDescriptor>(library.resolve(RY_EXPORT_GETTYPDESC));
        if (get)
            types[(*count)++] = get(ry_find_literal, ry_literal_of_value);
    }
    return types;
}

// The file this engine may load for a library: the library itself, or the
// first numbered copy that no other engine holds. Empty when a copy cannot be made.
QString dllLoading::usableLibrary(const QString &path, int *copyNumber)
{
    const QFileInfo original(path);
    QString current = path;
    int i = 0;
    // Example: if foo.so and foo.0.so are both held, the loop asks about foo.so (held), makes
    // foo.0.so (held), then makes foo.1.so (free), and returns foo.1.so with copyNumber 2.
    while (askHostLibLoaded(current, owner)) {
        const QString directory =
            copiesDirectory.isEmpty() ? QString() : QDir(copiesDirectory).absoluteFilePath(QStringLiteral("ryext"));
        // Copies go to the ryext subdirectory of copiesDirectory; with no copies directory, no
        // copy can be made and the library is refused.
        if (directory.isEmpty() || (!QDir(directory).exists() && !QDir().mkpath(directory))) {
            showMessage(MessageKind::Critical, nullptr, tr("Ошибка!"),
                        tr("Не удалось создать необходимый каталог\n\n") + directory +
                            tr("\n\nбез него выполнение невозможно."));
            return QString();
        }
        const QString copy = QDir(directory).filePath(original.completeBaseName() + QLatin1Char('.') +
                                                      QString::number(i) + QLatin1Char('.') + original.suffix());
        // An existing copy that is still current is reused; otherwise it is written afresh.
        if (!moduleCopyIsCurrent(QFileInfo(copy), original) && !writeModuleCopy(path, copy)) {
            showMessage(MessageKind::Critical, nullptr, tr("Ошибка!"),
                        tr("Не удалось создать копию драйвера\n\n") + copy + tr("\n\nвыполнение невозможно."));
            return QString();
        }
        current = copy;
        ++i;
    }
    *copyNumber = i;
    return current;
}

// The callback table of the block this library serves in this engine, or null.
// Copy number c serves the block with instance c - 1; the library's own file
// (c = 0) serves only a block this engine's owner already owns.
void *dllLoading::bindingTable(const char *segmentName, int copyNumber)
{
    if (!owner)
        return nullptr;
    // This segment name always binds to the owner's own callback table, whatever the copy number.
    if (sameName(segmentName, "rycontrolinterface"))
        return owner->callbacks;
    if (!allInterfaces)
        return nullptr;
    for (SEGINTERFACES *d : *allInterfaces) {
        if (!sameName(d->segname, segmentName))
            continue;
        // Example: copy number 2 claims the descriptor with instance 1; taking it sets its owner,
        // so a later bind with copy number 0 matches it again through the owner test.
        if ((copyNumber > 0 && d->instance == uint32_t(copyNumber - 1)) || d->owner == owner) {
            d->owner = owner;
            // The switch-on link is made only when both sides declare the signal and the slot;
            // UniqueConnection keeps repeated binds from adding duplicate connections.
            if (owner->object && d->object &&
                owner->object->metaObject()->indexOfSignal("turnOnOffExtenders(bool)") >= 0 &&
                d->object->metaObject()->indexOfSlot("turnMeOn(bool)") >= 0)
                connect(owner->object, SIGNAL(turnOnOffExtenders(bool)), d->object, SLOT(turnMeOn(bool)),
                        Qt::UniqueConnection);
            return d->callbacks;
        }
    }
    return nullptr;
}

FUNCSEG *dllLoading::loadFunctionSegments(int *count)
{
    const QFileInfoList libraries = candidates();
    auto *segments = static_cast<FUNCSEG *>(std::calloc(size_t(libraries.size()) + 1, sizeof(FUNCSEG)));
    *count = 0;
    if (!segments)
        return nullptr;
    for (const QFileInfo &file : libraries) {
        int copyNumber = 0;
        const QString path = usableLibrary(file.absoluteFilePath(), &copyNumber);
        // One library that can neither be used nor copied aborts the whole pass: the array is
        // freed and the engine gets null with a count of zero.
        if (path.isEmpty()) {
            std::free(segments);
            *count = 0;
            return nullptr;
        }
        QLibrary library(path);
        if (!library.load())
            continue;
        auto getSegment = reinterpret_cast<RyGetFunctionSegment>(library.resolve(RY_EXPORT_GETFUNCSEG));
        if (!getSegment) {
            library.unload();
            continue;
        }
        // The library fills a zeroed scratch record, which then goes into the next free slot; that
        // slot counts only once registered, so an unregistered or skipped library's record is
        // overwritten by the next library.
        FUNCSEG scratch{};
        getSegment(&scratch);
        FUNCSEG &segment = segments[*count];
        segment = scratch;
        // May be null, in which case the library's init receives no callback table.
        void *callbacks = bindingTable(segment.name, copyNumber);
        auto init = reinterpret_cast<RyDynamicSegmentInit>(library.resolve(RY_EXPORT_DYNSEGINIT));
        if (!init) {
            library.unload();
            continue;
        }
        // The library gets pointers into ry_state, so its error messages, error code and stop flag
        // are the engine's own, written and read in place.
        init(&ry_state.type_table, static_cast<void **>(callbacks), &ry_state.ext_error_messages,
             &ry_state.error_code, &ry_state.block_executor, &ry_state.value_slots, ry_assign_value,
             reinterpret_cast<int *>(&ry_state.stop_flag), reinterpret_cast<VALCELL **>(&ry_state.pending_block),
             &ry_state.interrupt_callback);
        // A segment that fails to register stays loaded all the same: the library
        // may have written itself into its block's table, and the engine keeps
        // the type names it had already resolved in the library's records.
        if (ry_register_segment(&segment, 0))
            ++*count;
    }
    return segments;
}
