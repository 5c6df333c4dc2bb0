#pragma once
// A widget module's rows as texts "caption|key|signature|paired" ("-" for no
// caption or key), for comparing row tables text for text.

#include <QStringList>

#include "plugincontract.h"

namespace rowtexts {

inline QString text(const char *s) { return s ? QString::fromUtf8(s) : QStringLiteral("-"); }

inline QString rowText(const SOCKETINFO &row)
{
    return text(row.caption) + '|' + text(row.key) + '|' + text(row.signature) + '|' + QString::number(row.paired);
}

inline QStringList head()
{
    return {"-|WidgetPointerForIntegrator|2sendMyWidget(QWidget*)|1", "-|-|1setIntegrator(Integrator*)|0",
            "-|editSetting(QString,QString)|2editSetting(QString,QString)|0"};
}

inline QStringList request(const QString &request, const QString &answer)
{
    return {"-|" + request + "(unsigned int)|1" + request + "(unsigned int)|1", "-|-|2" + answer + "|0"};
}

inline QString drawn(const QString &caption, const QString &signature)
{
    return caption + "|QString,QVariant|" + signature + "(QString,QVariant)|0";
}

// The enabling and visibility inputs, and the three inputs that close most tables.
inline QStringList shown()
{
    return {drawn("Разрешить-запретить", "1_setEnabled"), drawn("Показать-скрыть", "1_setVisible")};
}

inline QStringList tail() { return QStringList{drawn("Задание подсказки", "1_setToolTip")} + shown(); }

} // namespace rowtexts
