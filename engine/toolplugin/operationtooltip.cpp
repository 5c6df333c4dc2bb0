/*
 * Builds the tool tip for an operation of the engine's operation table. It finds the entry by name
 * or display name, then appends lines for the name, the returned value, the infix form, the range
 * of the parameter count, one line per parameter, and the description. Engine strings go through
 * engineText, and fixed phrases are translated under the main_stdplugin context.
 */
#include "operationtooltip.h"

#include <QCoreApplication>

#include "enginetext.h"
#include "ry/engine.h"

namespace {

QString tr(const char *text) { return QCoreApplication::translate("main_stdplugin", text); }

QString typeName(const TYPDESC *type) { return engineText(ry_type_display_name(type)); }

// The first match on either the engine name or the display name wins. An empty table (null begin)
// yields null, because the scan starts at end.
const FUNCDESC *findOperation(const QString &name)
{
    auto *begin = reinterpret_cast<const FUNCDESC *>(ry_state.operation_table.begin);
    auto *end = reinterpret_cast<const FUNCDESC *>(ry_state.operation_table.end);
    // The first entry, the str conversion, is never offered.
    for (auto *op = begin ? begin + 1 : end; op < end; ++op)
        if (engineText(op->name) == name || engineText(op->display_name) == name)
            return op;
    return nullptr;
}

QString returnPart(const FUNCDESC *op)
{
    if (!(op->flags & RY_OP_VALUE))
        return tr("\nНе возвращает значение");
    QString text = tr("\nВозвращает значение типа");
    text += op->return_type.type ? QStringLiteral(" ") + typeName(op->return_type.type)
                                 : tr(", определяемого контекстом");
    if (op->flags & RY_OP_DROPPABLE)
        text += tr(",\n\tно можно использовать, как невозвращающую");
    return text;
}

// Examples: a fixed count with maximum 3 and not tied gives 3, and a tied one gives its minimum. A
// variable count with maximum 0, tied, and minimum 2 gives 3; untied it gives 0.
uint32_t shownMaximum(const FUNCDESC *op)
{
    if (!(op->flags & RY_OP_VARCOUNT))
        return op->maximum && !(op->flags & RY_OP_TIED) ? op->maximum : op->minimum;
    if (op->maximum)
        return op->maximum;
    return (op->flags & RY_OP_TIED) ? op->minimum + 1 : 0;
}

QString parameterLine(const FUNCDESC *op, int kind, uint32_t i)
{
    const PARDESC &p = op->parameters[i];
    // For kind 5, the last required parameter is shown in the plural with "..N", standing for all
    // the rest.
    const bool range = kind == 5 && i + 1 == op->minimum;
    QString onlyVariable = (p.flags & RY_PAR_VARIABLE) ? tr(" только") : tr(" константа, операция,");
    // The two array bits shifted down: 0 means arrays are refused, 2 means arrays only, and any
    // other value means allowed.
    const uint32_t arrays = (p.flags & RY_PAR_ARRAY_MASK) >> 2;
    QString array = arrays == 0 ? tr("не допустим") : tr("допустим");
    const QString arrayOnly = arrays == 2 ? tr(" только") : QString();
    QString type;
    // An explicit list of types overrides the per-kind wording of the type.
    if (const uint32_t listed = ry_pardesc_list_length(p)) {
        for (uint32_t k = 0; k < listed; ++k)
            type += typeName(p.type.list[k].type) + QLatin1Char(' ');
    } else {
        switch (kind) {
        case 1:
        case 5:
            type = i == 0 ? tr(" различный") : tr("такой же, как первый");
            break;
        case 2:
            onlyVariable.clear();
            array = tr("не допустим");
            break;
        case 4:
            type = p.type.type ? typeName(p.type.type) : tr(" различный");
            break;
        case 6:
            type = p.type.type ? typeName(p.type.type) : tr("любой");
            break;
        default:
            type = typeName(p.type.type);
        }
    }
    // arg() fills placeholders by number, so arrayOnly (%7) comes out before the array word (%6).
    return tr("\nПараметр%1 %2%3: тип %4; допустима%5 переменная;%7 массив %6")
        .arg(range ? tr("ы") : QString(), QString::number(i), range ? QStringLiteral("..N") : QString(), type,
             onlyVariable, array, arrayOnly);
}

} // namespace

QString operationToolTip(const QString &name)
{
    const FUNCDESC *op = findOperation(name);
    if (!op)
        return QString();
    const QString display = engineText(op->display_name);
    const QString opName = engineText(op->name);
    const QString namePart = display.isEmpty() ? opName : display + tr(" (оригинальное: ") + opName + tr(" )");
    QString text = tr("Имя: ") + namePart + returnPart(op) + tr("\nИнфиксная форма ") +
                   ((op->flags & RY_OP_INFIX) ? tr("допустима") : tr("не допустима")) + tr("\n\nПараметров ");
    const uint32_t shown = shownMaximum(op);
    // With both the minimum and the shown maximum at zero, no parameter lines are written.
    if (op->minimum == 0 && shown == 0) {
        text += tr("нет");
    } else {
        text += tr("минимум %1, максимум %2").arg(op->minimum).arg(shown);
        const int kind = ry_param_count_kind(op);
        // Kind 6 lists up to the shown maximum and other kinds only the required parameters; both
        // are capped by the table's own parameter count.
        const uint32_t lines = kind == 6 ? shown : op->minimum;
        for (uint32_t i = 0; op->parameters && i < lines && i < ry_pardesc_count(op); ++i)
            text += parameterLine(op, kind, i);
    }
    if (op->description)
        text += QStringLiteral("\n\n") + engineText(op->description);
    return text;
}
