/*
 * Keeps the debugger's preferences as plain members mirrored to an INI file. exchange walks a
 * fixed list of keys inside nested groups, either reading each key into its member or writing each
 * member, and flushes after writing. The constructor loads the file when its SettingsDefined
 * marker is true; otherwise it sets the defaults and writes them, which also writes the marker.
 * item chooses by member type how a stored value is converted back. withRecentProgram builds the
 * recent-programs list for a newly opened path.
 */
#include "debuggersettings.h"

#include <QDir>

Settings* debuggerSettings = nullptr;

Settings::Settings(const QString& directory, const QString& fileName)
    : QSettings(QDir(directory).filePath(fileName), QSettings::IniFormat)
{
    // A missing or false marker counts as a new file, so defaults are used.
    if (value("SettingsDefined", QVariant()).toBool()) {
        exchange(false);
    } else {
        setDefaults();
        exchange(true);
    }
}

Settings::~Settings() = default;

void Settings::setDefaults()
{
    // the 8-bit values of the palette's lightened and darkened colours, exactly
    operationTextColor = QColor(127, 0, 0);
    varTextColor = QColor(0, 0, 0);
    autocommentTextColor = QColor(0, 0, 0);
    commentTextColor = QColor(0, 0, 0);
    intConstTextColor = QColor(0, 0, 255);
    floatConstTextColor = QColor(128, 0, 128);
    textConstTextColor = QColor(0, 160, 0);
    operationFrameColor = QColor(0, 0, 0);
    arrayFrameColor = QColor(176, 176, 181);
    blockFrameColor = QColor(160, 160, 164);
    emptyBackgroundColor = QColor(232, 232, 238);
    fantomColor = QColor(212, 212, 212);
    cursorColor = QColor(255, 255, 28);
    editColor = QColor(255, 230, 230);
    selectionColor = QColor(0, 255, 255);
    breakpointColor = QColor(255, 127, 127);
    breakpointCursorColor = QColor(255, 128, 0);
    arrowStopColor = QColor(255, 0, 0);
    storedPositionColor = QColor(0, 255, 0);
    leftIndent = 10;
    RightMargin = 1000;
    InterLine = 2;
    HorSpace = 7;
    // The identity transform means no scaling.
    scaleFactor = QTransform();
    float_precission = 7;
    float_style = 1;
    ParsPeriod = true;
    AutoComents = true;
    AliasOn = true;
    MRU_max_length = 10;
    AutoReload = false;
    max_console_lines = 50;
}

template <typename T>
void Settings::item(bool save, const char* key, T& member)
{
    const QString name = QString::fromLatin1(key);
    if (save) {
        setValue(name, QVariant::fromValue(member));
        return;
    }
    // A missing key gives an invalid variant, so its member gets the conversion's empty value (0,
    // false, an empty list or an invalid colour), not its default.
    const QVariant v = value(name, QVariant());
    if constexpr (std::is_same_v<T, QColor>)
        member = v.value<QColor>();  // a colour as stored, else converted (invalid when that fails)
    else if constexpr (std::is_same_v<T, QTransform>)
        member = v.typeId() == QMetaType::QTransform ? v.value<QTransform>() : QTransform();
    else if constexpr (std::is_same_v<T, QStringList>)
        member = v.toStringList();
    else if constexpr (std::is_same_v<T, bool>)
        member = v.toBool();
    else if constexpr (std::is_same_v<T, quint32>)
        member = v.toUInt();
    else
        member = v.toInt();
}

void Settings::exchange(bool save)
{
    // The marker is written first so that the next constructor loads the file.
    if (save)
        setValue("SettingsDefined", true);
    beginGroup("ViewSettings");
    beginGroup("ProgramText");
    beginGroup("FontsAndColors");
    item(save, "operationTextColor", operationTextColor);
    item(save, "varTextColor", varTextColor);
    item(save, "autocommentTextColor", autocommentTextColor);
    item(save, "commentTextColor", commentTextColor);
    item(save, "intConstTextColor", intConstTextColor);
    item(save, "floatConstTextColor", floatConstTextColor);
    item(save, "textConstTextColor", textConstTextColor);
    item(save, "operationFrameColor", operationFrameColor);
    item(save, "arrayFrameColor", arrayFrameColor);
    item(save, "blockFrameColor", blockFrameColor);
    item(save, "emptyBackgroundColor", emptyBackgroundColor);
    item(save, "fantomColor", fantomColor);
    item(save, "cursorColor", cursorColor);
    item(save, "editColor", editColor);
    item(save, "selectionColor", selectionColor);
    item(save, "breakpointColor", breakpointColor);
    item(save, "breakpointCursorColor", breakpointCursorColor);
    item(save, "arrowStopColor", arrowStopColor);
    item(save, "storedPositionColor", storedPositionColor);
    endGroup();
    beginGroup("DistanciesAndSizes");
    item(save, "leftIndent", leftIndent);
    item(save, "RightMargin", RightMargin);
    item(save, "InterLine", InterLine);
    item(save, "HorSpace", HorSpace);
    item(save, "scaleFactor", scaleFactor);
    endGroup();
    beginGroup("OtherSettings");
    item(save, "float_precission", float_precission);
    item(save, "float_style", float_style);
    item(save, "ParsPeriod", ParsPeriod);
    item(save, "AutoComents", AutoComents);
    item(save, "AliasOn", AliasOn);
    endGroup();
    // These two close the ProgramText and ViewSettings groups opened at the start.
    endGroup();
    endGroup();
    beginGroup("ShellSettings");
    item(save, "MRUlist", MRUlist);
    item(save, "MRU_max_length", MRU_max_length);
    item(save, "AutoReload", AutoReload);
    item(save, "max_console_lines", max_console_lines);
    endGroup();
    if (save)
        sync();
}

QStringList withRecentProgram(QStringList list, const QString& path, quint32 maxLength)
{
    // Only the first entry equal to the path is removed.
    list.removeOne(path);
    list.prepend(path);
    // Example: maxLength 3, list [a, b] and path c. After prepend the list is [c, a, b], size 3 ≥
    // 3, so b is removed, leaving [c, a]. A maxLength of 0 keeps every entry.
    if (maxLength)
        while (quint32(list.size()) >= maxLength)
            list.removeLast();
    return list;
}
