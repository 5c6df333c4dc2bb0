// The debugger's preferences, kept in one INI file for all debugger
// instances and read directly by every part of the debugger.
#pragma once

#include <QColor>
#include <QSettings>
#include <QStringList>
#include <QTransform>

class Settings : public QSettings {
    Q_OBJECT

public:
    Settings(const QString& directory, const QString& fileName);
    ~Settings() override;

    // Every member but MRUlist back to its default; writes nothing.
    void setDefaults();
    // Loads every key into its member, or with save writes every member and flushes.
    void exchange(bool save);

    QColor operationTextColor, varTextColor, autocommentTextColor, commentTextColor, intConstTextColor,
        floatConstTextColor, textConstTextColor, operationFrameColor, arrayFrameColor, blockFrameColor,
        emptyBackgroundColor, fantomColor, cursorColor, editColor, selectionColor, breakpointColor,
        breakpointCursorColor, arrowStopColor, storedPositionColor;
    QStringList MRUlist;
    quint32 MRU_max_length = 0;
    quint32 float_precission = 0;
    qint32 float_style = 0;
    quint32 leftIndent = 0;
    quint32 RightMargin = 0;
    qint32 InterLine = 0;
    qint32 HorSpace = 0;
    bool ParsPeriod = false;
    bool AutoComents = false;
    bool AliasOn = false;
    QTransform scaleFactor;
    bool AutoReload = false;
    quint32 max_console_lines = 0;

private:
    template <typename T>
    void item(bool save, const char* key, T& member);
};

// The settings of this debugger module; null until its main window made them.
extern Settings* debuggerSettings;

// The recent-programs list after opening `path`: the path on top, an older
// entry with the same text dropped, and with a non-zero limit only
// `maxLength` - 1 entries kept.
QStringList withRecentProgram(QStringList list, const QString& path, quint32 maxLength);
