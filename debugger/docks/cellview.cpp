/*
 * Helpers that turn an engine value cell into the texts the debugger docks show, and a typed text
 * back into a cell value; every displayed string passes through programWord.
 */
#include "cellview.h"

#include <QObject>
#include <string>

#include "programtext.h"
#include "programtree.h"
#include "ry/text.h"
#include "treeedit.h"

QString typeLabel(const TYPDESC* type)
{
    if (!type)
        return QString();
    const char* name = ry_type_display_name(type);
    return programWord("QObject", name ? name : type->name);
}

bool canPrint(const VALCELL* cell)
{
    return cell && cell->type && cell->type->to_text;
}

bool holdsValue(const VALCELL* cell)
{
    return cell && cell->type && !(cell->flags & RY_CELL_FREE);
}

QString printedValue(VALCELL* cell)
{
    // A free cell, an unprintable cell or an array cell gives an empty text; arrays are shown
    // element by element through arrayElement.
    if (!holdsValue(cell) || !canPrint(cell) || (cell->flags & RY_CELL_ARRAY))
        return QString();
    if (cell->type != ry_type(RY_T_STR)) {
        const char* text = constantText(cell);
        return programWord("QObject", text);
    }
    // Strings are printed into a 4097-byte buffer, with one byte kept out of the attached
    // capacity. Setting end to begin makes to_text write from an empty string and leave end after
    // the last byte.
    std::string buffer(4097, '\0');
    ry_str_value text{};
    ry_str_attach(buffer.data(), &text, uint32_t(buffer.size() - 1));
    text.end = text.begin;
    if (!cell->type->to_text(&text, cell))
        return QString();
    return programWord("QObject", std::string(text.begin, text.end).c_str());
}

QString variableLabel(VALCELL* cell)
{
    return programWord("QObject", RyTree::variableName(cell));
}

int arrayLength(const VALCELL* cell)
{
    if (!holdsValue(cell) || !(cell->flags & RY_CELL_ARRAY) || !cell->value.a || !cell->value.a->elsize)
        return 0;
    const ARRAY* a = cell->value.a;
    // The byte span divided by the element size: 24 bytes of 8-byte elements give 3.
    return int((a->end - a->begin) / a->elsize);
}

VALCELL* arrayElement(VALCELL* cell, int index)
{
    if (index < 0 || index >= arrayLength(cell))
        return nullptr;
    return reinterpret_cast<VALCELL*>(cell->value.a->begin + size_t(index) * cell->value.a->elsize);
}

bool storeText(const QString& text, VALCELL* cell)
{
    return cell && setValueFromText(sourceBytes(text).constData(), cell);
}
