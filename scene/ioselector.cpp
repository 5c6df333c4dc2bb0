// The socket selector dialog.

#include "ioselector.h"

#include <QListWidgetItem>
#include <QPushButton>

#include "connectableitem.h"
#include "connectionplug.h"
#include "connectionregistry.h"
#include "dragdropscene.h"
#include "mainscene.h"
#include "schemehost.h"
#include "selectordialog_form.h"

// True only when the descriptor's block, the owner's item for an owned descriptor, sits in a
// DragDropScene marked as the scheme. A block with no item, or one in the collection, gives false.
static bool onScheme(const SEGINTERFACES *d)
{
    ConnectableItem *item = MainScene::blockOf(d);
    auto *scene = item ? qobject_cast<DragDropScene *>(item->scene()) : nullptr;
    return scene && scene->isScheme;
}

IOselector::IOselector(SEGINTERFACES *own, const SOCKETINFO *row, SchemeHost *schemeHost)
    : QDialog(schemeHost->hostWidget()), form(new Ui_Dialog), window(schemeHost->hostWidget()), descriptor(own),
      socket(row), host(schemeHost), ownIndex(ConnectionRegistry::indexOfRow(own, row))
{
    form->setupUi(this);
    listWidget = form->listWidget;
    listWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    // No row can be selected, so the check boxes are the only thing a user changes.
    listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    // The form's layout widget fills the dialog.
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(form->verticalLayoutWidget_2);

    const bool ownIsSignal = isSignalRow(socket);
    for (SEGINTERFACES *f : std::as_const(*host->interfaces())) {
        int signalCount = 0, slotCount = 0;
        for (uint32_t g = 0; g < f->socketCount; ++g) {
            const SOCKETINFO *candidate = &f->sockets[g];
            // A row is offered only if it has a caption and a key, points the other way from the
            // own row, has the same key string and belongs to a block on the scheme. An own row
            // with a null key offers nothing.
            if (!candidate->caption || !candidate->key || isSignalRow(candidate) == ownIsSignal || !socket->key ||
                qstrcmp(candidate->key, socket->key) != 0 || !onScheme(f))
                continue;
            // candidates and candidateRows grow together with the list, so list row i always
            // belongs to candidates[i] and candidateRows[i].
            candidates.append(f);
            candidateRows.append(int(g));
            const SEGINTERFACES *shown = MainScene::blockOf(f)->descriptor();
            // Counters are kept per direction and start again at zero for each descriptor. The
            // number is padded to width 3, so the second match reads "  1".
            int &counter = isSignalRow(candidate) ? signalCount : slotCount;
            const QString text = QStringLiteral("%1 ").arg(counter, 3) + QLatin1Char(' ') +
                                 translated("IOselector", shown->caption) + QStringLiteral(".%1").arg(shown->instance) +
                                 (isSignalRow(candidate) ? QStringLiteral(" выход ") : QStringLiteral(" вход ")) +
                                 translated("IOselector", candidate->caption);
            ++counter;
            auto *item = new QListWidgetItem(text, listWidget);
            // The first check state comes from the registry, so a tick appears for each row
            // already joined.
            item->setCheckState(isJoined(candidates.size() - 1) ? Qt::Checked : Qt::Unchecked);
        }
    }
    form->label->setText(tr("Подходящие ") + (ownIsSignal ? tr("входы") : tr("выходы")) + tr(" для соединения с ") +
                         (ownIsSignal ? tr("выходом ") : tr("входом ")) + translated("IOselector", socket->caption) +
                         tr(" объекта ") + translated("IOselector", descriptor->caption) +
                         QStringLiteral(".%1").arg(descriptor->instance));
    if (candidates.isEmpty())
        form->buttonBox->button(QDialogButtonBox::Ok)->hide();
}

IOselector::~IOselector() { delete form; }

bool IOselector::isJoined(int i) const
{
    ConnectionRegistry *registry = host->connectionRegistry();
    // The registry is always asked in sender-then-receiver order; the own row is the sender only
    // when it is a signal row.
    if (isSignalRow(socket))
        return registry->isConnectedAt(descriptor, ownIndex, candidates.at(i), candidateRows.at(i));
    return registry->isConnectedAt(candidates.at(i), candidateRows.at(i), descriptor, ownIndex);
}

void IOselector::accept()
{
    const bool ownIsSignal = isSignalRow(socket);
    for (int i = 0; i < listWidget->count(); ++i) {
        // Any check state other than unchecked counts as ticked.
        const bool ticked = int(listWidget->item(i)->checkState()) != 0;
        const bool joined = isJoined(i);
        // Only rows whose tick now differs from the registry are joined or parted, each one by its
        // own undoable call.
        if (ticked == joined)
            continue;
        SEGINTERFACES *sender = ownIsSignal ? descriptor : candidates.at(i);
        const int signalIndex = ownIsSignal ? ownIndex : candidateRows.at(i);
        SEGINTERFACES *receiver = ownIsSignal ? candidates.at(i) : descriptor;
        const int slotIndex = ownIsSignal ? candidateRows.at(i) : ownIndex;
        if (ticked)
            host->connectByIntUndoable(sender, signalIndex, receiver, slotIndex);
        else
            host->disconnectByIntUndoable(sender, signalIndex, receiver, slotIndex);
    }
    window->update();
    // The result code is always Rejected. applied tells callers that OK was pressed, even if no
    // row changed.
    done(QDialog::Rejected);
    applied = true;
}

void IOselector::reject()
{
    done(QDialog::Rejected);
    applied = false;
}
