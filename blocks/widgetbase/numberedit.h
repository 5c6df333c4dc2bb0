#pragma once
// What the float and the integer edit share: their sending rules and the keys
// after their limits. Each module's WControl (a spin box) passes itself.

#include <QKeyEvent>

#include "blocktexts.h"
#include "widgetsettings.h"

// Enter or Return sends the value when "entersends" is on; the spin box never
// sees the key, so editing goes on. False for any other key.
template <class Edit> bool takeEnterKey(Edit *edit, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Enter && event->key() != Qt::Key_Return)
        return false;
    if (edit->enterSends)
        emit edit->outValue(edit->pinName(), edit->value());
    event->accept();
    return true;
}

// Any other end of editing: store the value, then send it.
template <class Edit> void finishEditing(Edit *edit)
{
    if (edit->saveValue)
        emit edit->changeVariant(QStringLiteral("value"), edit->value(), false, true);
    if (edit->exitSends)
        emit edit->outValue(edit->pinName(), edit->value());
}

// "prefix" to "savevalue", then the value: the saved one or the start value.
template <class Edit> void exchangeEditTail(Edit *edit, SettingsList &list, int valueType, const QVariant &start)
{
    edit->setPrefix(list.declare(QStringLiteral("prefix"), QString(), Setting::String, wtr(".Префикс")).toString());
    edit->setSuffix(list.declare(QStringLiteral("suffix"), QString(), Setting::String, wtr(".Суффикс")).toString());
    edit->enterSends = list.declare(QStringLiteral("entersends"), true, Setting::Bool, wtr(".ВВОД посылает значение"),
                                    0, 0, wtr(blocktexts::enterSendsHelp))
                           .toBool();
    edit->exitSends = list.declare(QStringLiteral("exitsends"), true, Setting::Bool, wtr(".Выход посылает значение"),
                                   0, 0, wtr(blocktexts::exitSendsHelp))
                          .toBool();
    edit->saveValue = list.declare(QStringLiteral("savevalue"), false, Setting::Bool, wtr(".Сохранять значение"), 0,
                                   0, wtr(blocktexts::saveValueHelp))
                          .toBool();
    using Value = decltype(edit->value());
    const QVariant shown =
        edit->saveValue ? list.declare(QStringLiteral("value"), edit->value(), valueType, QString()) : start;
    edit->setValue(shown.template value<Value>());
}
