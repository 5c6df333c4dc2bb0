/*
 * A dialog that lists, as unchecked check rows, every setting of one block that has a display
 * name, and on confirmation collects the checked ones from the block's settings by key. keys holds
 * each row's key in row order, so row i and keys[i] always belong together. The caller reads
 * chosen only when applied is set, because exec() returns Rejected whether the dialog is confirmed
 * or cancelled.
 */
#include "setselector.h"

#include "selectordialog_form.h"
#include "variantsettings.h"

Setselector::Setselector(SEGINTERFACES *descriptor, QWidget *window)
    : QDialog(window), form(new Ui_Dialog), window(window), descriptor(descriptor)
{
    form->setupUi(this);
    listWidget = form->listWidget;
    listWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Rows cannot be selected; only their check boxes change.
    listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    setLayout(form->verticalLayout);
    form->label->setText(tr("Выбор настроек для копирования. Если не выбрана ни одна настройка,то "
                            "подтверждение выбора эквивалентно отказу от него."));
    if (!descriptor->settings)
        return;
    const SettingsList list = descriptor->settings->settingsList();
    for (const Setting &s : list) {
        if (s.displayName.isEmpty())
            continue;
        auto *row = new QListWidgetItem(s.displayName, listWidget);
        row->setCheckState(Qt::Unchecked);
        keys.append(s.key);
    }
}

Setselector::~Setselector() { delete form; }

void Setselector::accept()
{
    for (int i = 0; i < listWidget->count(); ++i)
        if (listWidget->item(i)->checkState() != Qt::Unchecked)
            chosen.append(descriptor->settings->setting(keys.at(i)));
    if (window)
        window->update();
    done(QDialog::Rejected);
    applied = true;
}

void Setselector::reject()
{
    done(QDialog::Rejected);
    applied = false;
}
