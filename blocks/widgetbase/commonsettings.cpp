// The common settings keys of every widget block and the two colours, each
// applied at once so that later defaults see the earlier effects.

#include <QFont>
#include <QGroupBox>
#include <QMetaObject>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include "instancenames.h"
#include "widgetdesign.h"
#include "widgetsettings.h"

namespace {

// Help texts for the tooltip, enabled and visible settings, shown through wtr when each key is
// declared.
const char *const tooltipHelp = "Текст, появляющийся при наведении на элемент управления.\nЕсли он должен состоять из "
                                "нескольких строк, в концекаждой надо вставить \\n.";
const char *const enabledHelp =
    "Здесь задается разрешение использования элемента управления при запуске.\nЕсли флаг сброшен, то элемент "
    "изначально запрещен, но его можно разрешить\nили снова запретить в Ry-программе. При этом начальная "
    "настройка\nне изменится, то есть, состояние разрешения при запуске приложения всегда\nтакое, как задано здесь.";
const char *const visibleHelp =
    "Здесь задается режим отображения элемента управления при запуске.\nЕсли флаг сброшен, то элемент "
    "изначально не виден, но его отображение\nможет быть включено или выключено в Ry-программе. При этом "
    "начальная настройка\nне изменится, то есть, состояние отображения при запуске приложения всегда\nтакое, как "
    "задано здесь.";

// The host numbers an instance before its first exchange but names it only
// afterwards: the name comes from the numbered descriptor, not the object name.
QString ownName(QWidget *self)
{
    if (auto *plugin = qobject_cast<PluginInterface *>(self))
        return instanceObjectName(&plugin->descriptor);
    return self->objectName();
}

} // namespace

// The style choice is read as bits: bit 0 makes the font bold and bit 1 italic. Choice 3 sets
// both, and choice 0 sets neither.
void WidgetDesign::exchangeFontSettings(SettingsList &list)
{
    const int style = list.declare(QStringLiteral("fontstyle"), 0, Setting::Choice, wtr(".Стиль шрифта"),
                                   QStringList{wtr("Нормальный"), wtr("Жирный"), wtr("Наклонный"),
                                               wtr("Жирный наклонный")},
                                   0)
                          .toInt();
    const int size = list.declare(QStringLiteral("fontsize"), 10, Setting::Int, wtr(".Размер шрифта"),
                                  limits(6, 72), 2)
                         .toInt();
    // Starts from the widget's current font, so the family and the other properties stay as they
    // are.
    QFont font = self->font();
    font.setWeight(style & 1 ? QFont::Bold : QFont::Normal);
    font.setItalic(style & 2);
    // A size of zero or less leaves the point size unchanged.
    if (size > 0)
        font.setPointSize(size);
    self->setFont(font);
}

// The keys are applied in order and each takes effect at once. The width and height defaults
// therefore read the size that "Geometry" has just set, and the "resized" check compares against
// that size.
void WidgetDesign::exchangeCommonSettings(SettingsList &list, bool withFont)
{
    if (withFont)
        exchangeFontSettings(list);

    // The default tooltip is the block's instance name.
    self->setToolTip(list.declare(QStringLiteral("tooltip"), ownName(self), Setting::String,
                                  wtr(".Подсказка"), 0, 0, wtr(tooltipHelp))
                         .toString());

    self->setGeometry(list.declare(QStringLiteral("Geometry"), self->geometry(), QMetaType::QRect, QString())
                          .toRect());

    self->setEnabled(list.declare(QStringLiteral("enabled"), true, Setting::Bool, wtr(".Разрешено при запуске"),
                                  0, 0, wtr(enabledHelp))
                         .toBool());

    // Always stored; it is applied to the widget only while `integrator` is set.
    visibleAtStart = list.declare(QStringLiteral("visible"), true, Setting::Bool,
                                  wtr(".Отображается при запуске"), 0, 0, wtr(visibleHelp))
                         .toBool();
    if (integrator)
        self->setVisible(visibleAtStart);

    parentID = list.declare(QStringLiteral("parentID"), parentID, Setting::Int, QString()).toInt();
    QWidget *window = panelWindow();
    // Only a widget sitting directly in the panel window moves into a group box; -1 means it has
    // no holder.
    if (parentID != -1 && window && self->parentWidget() == window) {
        QGroupBox *holder = nullptr;
        for (QGroupBox *box : window->findChildren<QGroupBox *>()) {
            if (box == self)
                continue;
            int number = -1;
            // A box is a candidate only if it has an invokable getInstance() whose result equals
            // parentID; other group boxes are skipped.
            if (box->metaObject()->indexOfMethod("getInstance()") >= 0
                && QMetaObject::invokeMethod(box, "getInstance", Qt::DirectConnection, Q_RETURN_ARG(int, number))
                && number == parentID) {
                holder = box;
                break;
            }
        }
        if (holder) {
            const QRect geometry = self->geometry();
            // setParent hides the widget and gives it new parent coordinates, so the saved
            // geometry is set again and the widget is shown.
            self->setParent(holder);
            self->setGeometry(geometry);
            self->show();
        } else {
            // No box has that instance number, so the setting is cleared to -1 and the change is
            // reported.
            parentID = -1;
            reportChange(QStringLiteral("parentID"), -1, false, true);
        }
    }

    const QSize before = self->size();
    unsigned dims[2] = {0, 0};
    const char *keys[2] = {"width", "height"};
    const char *names[2] = {".Ширина", ".Высота"};
    const int defaults[2] = {self->width(), self->height()};
    for (int i = 0; i < 2; ++i) {
        const QString key = QString::fromLatin1(keys[i]);
        const unsigned stored = list.declare(key, defaults[i], Setting::Int, wtr(names[i]), limits(10, 2000), 10)
                                    .toUInt();
        // When rounding changes the stored value, the setting is rewritten, so the list matches
        // the size the widget actually gets.
        dims[i] = roundToTen(stored);
        if (dims[i] != stored)
            setSettingValue(list, key, dims[i]);
    }
    self->resize(int(dims[0]), int(dims[1]));
    // "resized" is emitted only when the width or height actually changed.
    if (self->size() != before)
        emitSignal("resized");
}

// The foreground sets the Text role and the background sets the Base role of the widget's palette.
void WidgetDesign::exchangeColorSettings(SettingsList &list)
{
    const QColor foreground =
        list.declare(QStringLiteral("foreground"), QColor(Qt::black), Setting::Color, wtr(".Цвет текста"))
            .value<QColor>();
    const QColor background =
        list.declare(QStringLiteral("background"), QColor(Qt::white), Setting::Color, wtr(".Цвет фона"))
            .value<QColor>();
    QPalette palette = self->palette();
    palette.setBrush(QPalette::Text, QBrush(foreground));
    palette.setBrush(QPalette::Base, QBrush(background));
    self->setPalette(palette);
}
