// Applying a settings page: the owner checks the edited list and may refuse one value.

#include <QSet>

#include "instancenames.h"
#include "messages.h"
#include "settingsdialog.h"
#include "variantsettings.h"

bool SettingsDialog::applyChanges()
{
    if (!current || !current->settings)
        return false;
    VariantSettings *settings = current->settings;
    const QString name = instanceObjectName(current);

    SettingsList list = settings->settingsList();
    for (Setting &s : list) {
        const int row = rowOfKey(s.key);
        const QVariant edited = row >= 0 ? editedValue(row, s) : QVariant();
        if (edited.isValid())
            s.value = edited;
    }

    QSet<QString> refusedKeys;
    QString lastRefused;
    for (;;) {
        QString message, key;
        SettingsList result;
        // An owner without the slot cannot check the list: it is stored as edited.
        if (QMetaObject::invokeMethod(current->object, "exchangeSettings", Qt::DirectConnection,
                                      Q_RETURN_ARG(SettingsList, result), Q_ARG(SettingsList, list),
                                      Q_ARG(QString *, &message), Q_ARG(QString *, &key)))
            list = result;
        if (message.isEmpty())
            break;

        const auto answer = showMessage(MessageKind::Question, nullptr, tr("Ошибка настройки ") + name,
                                        message + tr("\n\nВосстановлено предыдущее значение"),
                                        QMessageBox::Ok | QMessageBox::Cancel);
        const int refused = list.indexOfKey(key);
        if (refused >= 0 && settings->list.indexOfKey(key) >= 0)
            list[refused].value = settings->storedValue(key);
        fillTable(list);
        // A previous value refused as well cannot be mended here: give the page up.
        if (answer != QMessageBox::Ok || refusedKeys.contains(key)) {
            changed = false;
            return false;
        }
        refusedKeys.insert(key);
        lastRefused = key;
        editField(name, key);
    }

    settings->setSettingsList(list);
    fillTable(list);
    emit syncSettings();
    cellChanged(false);
    // The refill lost the row of the refused key: open it again for editing.
    if (!refusedKeys.isEmpty())
        editField(name, lastRefused);
    return true;
}
