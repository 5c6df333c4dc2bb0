/*
 * Drop-down list block whose items are rebuilt from one "|"-separated setting; each item carries
 * its own text as data until a pin replaces it. A user's choice goes out through _currentIdx and
 * _currentTxt, and when saveIndex is set it is also stored through changeVariant. The five request
 * slots answer only when addressed(instance) holds. exchangeSettings rejects a stored empty item
 * text before it applies any other setting.
 */
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_REQUEST("requestForTxt", "answeredNewTxt(QString)"),
    WCONTROL_REQUEST("requestForIdx", "answeredNewIdx(int)"),
    WCONTROL_REQUEST("requestForType", "answeredNewType(int)"),
    WCONTROL_REQUEST("requestForStr", "answeredNewStr(QString)"),
    WCONTROL_REQUEST("requestForData", "answeredNewData(QVariant)"),
    WCONTROL_OUTPUT("Текущий индкес", "currentIdx"),
    WCONTROL_OUTPUT("Текущий текст", "currentTxt"),
    WCONTROL_OUTPUT("Текущие данные", "currentData"),
    WCONTROL_INPUT("Задание надписи", "_setText"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Список", "panelcombo", rows);

namespace {

const char *const textHelp = "В этой строке можно задать содержимое сразу для всех пунктов списка.\nДля этого их "
                             "надо разделить вертикальной чертой |.\nВставить в текст пункта вертикальную черту "
                             "пока\nнет возможности.";
const char *const startIndexHelp = "Здесь задается номер выбранного по умолчанию\nпункта в списке, который задан в "
                                   "настройке\n\".Содержимое пунктов\"";
const char *const saveIndexHelp = "Если установлено, то выбранный пункт будет\nсохраняться при выходе и "
                                  "восстанавливаться при запуске.\nЕсли сброшено, то при запуске всегда будет "
                                  "выбираться\nпункт, заданный в настройке \".Номер выбранного пункта\"";

// The kind of a data value as the Ry control block reads it.
int dataKind(const QVariant &data)
{
    switch (data.typeId()) {
    case QMetaType::QString: return 0;
    case QMetaType::Bool: return 2;
    case QMetaType::Int: return 3;
    case QMetaType::UInt: return 4;
    case QMetaType::Double: return 5;
    default: return 6;
    }
}

// Only a string value counts as empty text; a number or any other type stored under the key passes
// the check.
bool isEmptyText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

} // namespace

void WControl::initBlock()
{
    resize(150, 20);
    connect(this, &QComboBox::activated, this, &WControl::_currentIdx);
    connect(this, &QComboBox::textActivated, this, &WControl::_currentTxt);
}

SettingsList WControl::exchangeSettings(SettingsList list, QString *message, QString *key)
{
    // The check runs on the stored list before anything is applied, so a rejected list leaves the
    // widget unchanged and returns with message and key naming the entry.
    const int stored = list.indexOfKey(QStringLiteral("text"));
    if (stored >= 0 && isEmptyText(list.at(stored).value)) {
        *message = wtr("Содержимое пунктов не может быть пустым");
        *key = QStringLiteral("text");
        return list;
    }

    design.exchangeCommonSettings(list);

    const QStringList parts = list.declare(QStringLiteral("text"), wtr("Задайте содержимое пунктов"),
                                           Setting::String, wtr(".Содержимое пунктов"), 0, 0, wtr(textHelp))
                                  .toString()
                                  .split(QLatin1Char('|'));
    // Rebuilding replaces every item, so data set earlier by addItemData or addText is lost.
    // "a|b|c" gives three items whose data are "a", "b" and "c".
    clear();
    for (const QString &part : parts)
        addItem(part, part);
    const uint n = uint(count());
    // The start index may go up to the item count itself. With 3 items, a value of 3, like any
    // index outside 0..2, falls to the last item at the check below.
    int index = list.declare(QStringLiteral("startindex"), 0, Setting::Int, wtr(".Номер начального выбранного пункта"),
                             limits(0, n), 1, wtr(startIndexHelp))
                    .toInt();
    saveIndex = list.declare(QStringLiteral("saveindex"), false, Setting::Bool, wtr(".Сохранять выбор пункта"), 0, 0,
                             wtr(saveIndexHelp))
                    .toBool();
    // With saving on, the hidden "currentindex" entry replaces the start index; its default is the
    // index that the rebuilt list shows now.
    if (saveIndex)
        index = list.declare(QStringLiteral("currentindex"), currentIndex(), Setting::Int, QString()).toInt();
    // Splitting a string always yields at least one item, so count() - 1 is never negative here.
    if (index < 0 || index >= count())
        index = count() - 1;
    setCurrentIndex(index);

    design.exchangeColorSettings(list);
    return list;
}

QString WControl::getSomeText() { return hoverText(currentText()); }

// Connected to activated, which QComboBox emits only for user choices, so setCurrentIdx and the
// exchange send nothing.
void WControl::_currentIdx(int index)
{
    if (saveIndex)
        emit changeVariant(QStringLiteral("currentindex"), index, false, true);
    emit currentIdx(pinName(), index);
    emit currentData(pinName(), itemData(index));
}

void WControl::_currentTxt(QString text) { emit currentTxt(pinName(), text); }

// The text of the new item is the value shown as text, while its data keeps the variant itself.
void WControl::addText(QString, QVariant value) { addItem(variantText(value), value); }

void WControl::clearAll(QString, QVariant) { clear(); }

// Indices outside the items are ignored.
void WControl::setCurrentIdx(QString, QVariant value)
{
    const int i = value.toInt();
    if (i >= 0 && i < count())
        setCurrentIndex(i);
}

void WControl::addItemData(QString, QVariant value)
{
    if (currentIndex() >= 0)
        setItemData(currentIndex(), value);
}

// The "Задание надписи" pin: renames the current item without sending.
void WControl::_setText(QString, QVariant value)
{
    if (currentIndex() >= 0)
        setItemText(currentIndex(), variantText(value));
}

// With no current item, the request answers fall back to an empty string, kind 6 or
// QVariant(false).
void WControl::requestForTxt(uint instance)
{
    if (addressed(instance))
        emit answeredNewTxt(currentIndex() >= 0 ? currentText() : QString());
}

void WControl::requestForIdx(uint instance)
{
    if (addressed(instance))
        emit answeredNewIdx(currentIndex());
}

void WControl::requestForType(uint instance)
{
    if (addressed(instance))
        emit answeredNewType(currentIndex() >= 0 ? dataKind(QComboBox::currentData()) : 6);
}

void WControl::requestForStr(uint instance)
{
    if (addressed(instance))
        emit answeredNewStr(currentIndex() >= 0 ? variantText(QComboBox::currentData()) : QString());
}

void WControl::requestForData(uint instance)
{
    if (addressed(instance))
        emit answeredNewData(currentIndex() >= 0 ? QComboBox::currentData() : QVariant(false));
}
