// How the docks show an engine value cell: its name, its type and its printed value.
#pragma once

#include <QString>

struct VALCELL;
struct TYPDESC;

// The type's name as the program shows it.
QString typeLabel(const TYPDESC* type);
// True when values of the cell's type can be printed.
bool canPrint(const VALCELL* cell);
// True when the cell holds a value (it is not marked free).
bool holdsValue(const VALCELL* cell);
// The printed value, empty when there is none to print.
QString printedValue(VALCELL* cell);
// The name of a variable cell.
QString variableLabel(VALCELL* cell);
// The element count of an array cell (0 without values).
int arrayLength(const VALCELL* cell);
VALCELL* arrayElement(VALCELL* cell, int index);
// Writes an edited text into a cell; false when it does not read as a value.
bool storeText(const QString& text, VALCELL* cell);
