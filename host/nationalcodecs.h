#pragma once
#include <QByteArray>
#include <QStringList>

// Names of the text codecs of this system, sorted, without duplicates.
QStringList nationalCodecNames();
// The index of the locale's codec when the list holds it, else of windows-1251
// (-1 when neither is there).
int defaultNationalCodecIndex(const QStringList &names);
// The codec name at a stored index; an index outside the list means windows-1251.
QByteArray nationalCodecAt(const QStringList &names, int index);
