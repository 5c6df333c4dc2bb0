/*
 * Implements the panel block's construction and teardown, settings, widget hosting, undo recording
 * and run-state pins. The constructor creates the Dialog window and forwards its four requests to
 * panel slots, which turn them into pin signals named by pinName. Widgets of other blocks arrive
 * through getWidget and are re-parented into the window, so the destructor must detach them before
 * deleting it. startStop and turnMeOn share the started flag, so an echoed run state does not
 * toggle the scheme a second time.
 */
#include "panelboard.h"

#include <QPalette>

#include "instancenames.h"
#include "paneldialog.h"
#include "panelundo.h"
#include "widgetblock.h"

namespace {

// A leading 1 marks a slot and 2 a signal, as Qt's SLOT and SIGNAL macros write them.
SOCKETINFO rows[] = {
    {"Старт/стоп", "QString,QVariant", "1startStop(QString,QVariant)", 0, 0, 0},
    {"Старт/стоп", "QString,QVariant", "2startedStopped(QString,QVariant)", 0, 0, 0},
    {"Завершить приложение", "QString,QVariant", "1exitApplication(QString,QVariant)", 0, 0, 0},
    {"Закрыть окно", "QString,QVariant", "1closeDialog(QString,QVariant)", 0, 0, 0},
    {"Подсказка для иконки в трее", "QString,QVariant", "1setTrayTooltip(QString,QVariant)", 0, 0, 0},
    {"Окно закрывается", "QString,QVariant", "2dialogClosing(QString,QVariant)", 0, 0, 0},
    {"Нажата иконка в трее", "QString,QVariant", "2trayIconActivated(QString,QVariant)", 0, 0, 0},
    {"Минимизировать окно", "QString,QVariant", "1minimizeDialog(QString,QVariant)", 0, 0, 0},
    {"Окно минимизируется", "QString,QVariant", "2dialogMinimized(QString,QVariant)", 0, 0, 0},
    {nullptr, "exitRequested", "2exitRequested()", 0, 0, 0},
    {nullptr, "normalModeStarted()", "1normalModeStarted()", 0, 0, 0},
    {nullptr, "editSetting(QString,QString)", "2editSetting(QString,QString)", 0, 0, 0},
    {nullptr, "WidgetPointerForIntegrator", "1getWidget(QWidget*)", 0, 1, 0},
    {nullptr, nullptr, "2sendMe(Integrator*)", 0, 0, 0},
    {nullptr, "schemeChanged(bool)", "2schemeChanged(bool)", 0, 0, 0},
    {nullptr, "moveMeToScene(SEGINTERFACES*)", "2moveMeToScene(SEGINTERFACES*)", 0, 0, 0},
    {nullptr, "on_schemeRunHold_toggled(bool)", "2on_schemeRunHold_toggled(bool)", 0, 0, 0},
    {nullptr, "schemeOpened(QString)", "1schemeOpened(QString)", 0, 0, 0},
};

} // namespace

// The socket count is computed from the table, so rows can be added without editing it.
const SEGINTERFACES Integrator::moduleDescriptor = {
    "Виртуальный прибор", "panelboard", ":/new/panelboard.png", "Системные", nullptr, rows,
    uint32_t(sizeof(rows) / sizeof(rows[0])), 0, 1, nullptr, WindowOnlyOnScheme, nullptr, nullptr, nullptr, nullptr,
    "1run()", nullptr, "onScene", nullptr, "Интегратор элементов управления.\n", nullptr};

Integrator::Integrator() : IntegratorHead(moduleDescriptor)
{
    // The window has no parent: the panel holds it in panelWindow and deletes it in the
    // destructor.
    auto *window = new Dialog;
    panelWindow = window;
    descriptor.object = this;
    descriptor.window = window;
    window->setWindowTitle(QString());
    connect(window, &Dialog::menuRequested, this, &Integrator::menuRequested);
    connect(window, &Dialog::settingsRequested, this, &Integrator::settingsRequested);
    connect(window, &Dialog::closeRequested, this, &Integrator::closeRequested);
    connect(window, &Dialog::minimizeRequested, this, &Integrator::minimizeRequested);
}

Integrator::~Integrator()
{
    // Must come before the delete, because Qt deletes a widget's children with it and would take
    // other blocks' widgets along.
    releaseHostedWidgets();
    delete panelWindow;
    delete trayIcon;
}

// The hosted widgets belong to their own modules: the window must not take them along.
void Integrator::releaseHostedWidgets()
{
    for (QWidget *w : panelWindow->findChildren<QWidget *>())
        if (dynamic_cast<isWidget *>(w))
            w->setParent(nullptr);
}

// panelWindow is set to the Dialog made in the constructor, which this static cast relies on.
Dialog *Integrator::dialog() const { return static_cast<Dialog *>(panelWindow); }

QString Integrator::pinName() const { return instanceObjectName(&descriptor); }

SettingsList Integrator::exchangeSettings(SettingsList list, QString *, QString *)
{
    const QColor background =
        list.declare(QStringLiteral("color"), QColor(Qt::white), Setting::Color, tr(".Цвет фона")).value<QColor>();
    // The background is set through the palette; autoFillBackground, set in the Dialog
    // constructor, makes Qt fill it.
    QPalette palette = panelWindow->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(background, Qt::SolidPattern));
    panelWindow->setPalette(palette);
    dialog()->dotsColor = list.declare(QStringLiteral("dotscolor"), QColor(Qt::black), Setting::Color,
                                       tr(".Цвет точек сетки"))
                              .value<QColor>();
    // Repaints so a new dot colour shows at once in edit mode.
    dialog()->update();
    // Without a system tray the two tray settings are not declared in this exchange.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        const QString help = tr("Если задан файл иконки, то при закрытии окна") + QLatin1Char('\n') +
                             tr("приложение будет \"сворачиваться\" в системный") + QLatin1Char('\n') +
                             tr("трей. Нажатие на икноку в трее будет снова") + QLatin1Char('\n') +
                             tr("открывать окно приложения.");
        // An empty file name removes any existing tray icon.
        createTrayIcon(list.declare(QStringLiteral("trayiconname"), QString(), Setting::File,
                                    tr(".Файл иконки в трее"), schemeName, QStringLiteral("*.png"), help)
                           .toString());
        setTrayTooltip(list.declare(QStringLiteral("traytooltip"), schemeName, Setting::String,
                                    tr(".Подсказка для иконки в трее"))
                           .toString());
    }
    return list;
}

// Freezes the window at its current size once the scheme runs.
void Integrator::run() { panelWindow->setFixedSize(panelWindow->size()); }

void Integrator::getWidget(QWidget *widget)
{
    if (widget) {
        // A widget block arriving while the panel's descriptor lacks OnScheme first asks the host
        // to put the panel on the scene; a null widget is skipped, but sendMe is still emitted.
        if (dynamic_cast<isWidget *>(widget) && !(descriptor.flags & OnScheme))
            emit moveMeToScene(&descriptor);
        widget->setParent(panelWindow);
    }
    emit sendMe(this);
}

QWidget *Integrator::_getDialog() { return panelWindow; }

void Integrator::saveMoveUndoRedo(QWidget *widget, QWidget *oldParent, QPoint oldPos, QWidget *newParent,
                                  QPoint newPos)
{
    // A null widget records nothing; each move becomes one undoStack entry, offered later in the
    // edit-mode menu.
    if (widget)
        (new wmoveUndoRedo(widget, oldParent, oldPos))->push(&undoStack, newParent, newPos);
}

void Integrator::saveResizeUndoRedo(QWidget *widget, QSize oldSize, QSize newSize)
{
    if (widget)
        (new wresizeUndoRedo(widget, oldSize))->push(&undoStack, newSize);
}

void Integrator::settingsRequested() { emit editSetting(pinName(), QString()); }

void Integrator::itemDoubleClicked() { settingsRequested(); }

// The value is always true: the pin reports a close attempt that Dialog::closeEvent has already
// refused.
void Integrator::closeRequested() { emit dialogClosing(pinName(), true); }

void Integrator::minimizeRequested(bool minimized) { emit dialogMinimized(pinName(), minimized); }

void Integrator::startStop(QString, QVariant value)
{
    const bool on = value.toBool();
    // Repeated values are dropped: startStop(true) twice emits the toggle only once.
    if (on == started)
        return;
    started = on;
    emit on_schemeRunHold_toggled(on);
}

void Integrator::exitApplication(QString, QVariant value)
{
    // Only a true value quits; false is ignored.
    if (value.toBool())
        emit exitRequested();
}

void Integrator::turnMeOn(bool on)
{
    // Starting the scheme leaves edit mode first, so it runs in use mode.
    if (on && editMode)
        toggleEditMode();
    // The scheme's state, whoever switched it: a control joined back to this
    // output and echoing it to the input asks for nothing new.
    started = on;
    emit startedStopped(pinName(), on);
    // In user mode a window hidden into the tray keeps its way back.
    if (!on && trayIcon && !(locked && panelWindow->isHidden()))
        trayIcon->hide();
}
