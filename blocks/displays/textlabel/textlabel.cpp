/*
 * Label block that can paint a recoloured SVG lamp behind its text. exchangeSettings decides
 * whether the lamp exists: it installs drawLed as the pre-paint hook, creates the renderer, then
 * loads the chosen shape with setForm. setForm, the colour and on/off pins and each resize all end
 * in paintLED. paintLED renders the shape at the label's size, recolours it with ledPixel and
 * stores it in ledImage for drawLed to copy. paintLED and setForm return at once while renderer is
 * null, so without the lamp the colour and on/off pins only record their values.
 */
#include <QPainter>
#include <QPalette>

#include "ledcolour.h"
#include "wcontrol.h"
#include "widgetsettings.h"

static SOCKETINFO rows[] = {
    WCONTROL_HEAD_ROWS,
    WCONTROL_INPUT("Задание надписи", "_setText"),
    WCONTROL_INPUT("Включить-выключить светодиод", "setOnOff"),
    WCONTROL_INPUT("Цвет включенного", "setOnColor"),
    WCONTROL_INPUT("Цвет выключенного", "setOffColor"),
    WCONTROL_INPUT("Форма светодиода", "setForm"),
    WCONTROL_TAIL_ROWS,
};

const SEGINTERFACES WControl::moduleDescriptor = WCONTROL_DESCRIPTOR("Надпись", "paneltextlabel", rows);

namespace {

// Listed in the order of the "ledform" choices, so a choice index picks its file directly: 0 is
// the circle and 4 the triangle.
const char *const shapes[] = {":/shape/circle.svg", ":/shape/square.svg", ":/shape/rectangle.svg",
                              ":/shape/rounded.svg", ":/shape/triangle.svg"};

const char *const onledHelp =
    "Если этот флаг установлен, то в качестве фона текста\nбудет использоваться изображение \"подсвечиваемого\" "
    "фона.При этом если задать пустой текст, то получится\nпросто светящийся индикатор с изменяемым размером и "
    "цветом.";
const char *const txtcoloroffHelp = "Задает цвет текста для выключенного светодиода";
const char *const plasticHelp = "Если установлено, то включенный \"светодиод\" будет выглядеть так,\nкак будто он "
                                "сделан из пластика. Больше похож на кнопку";

// OR-ing in 0xFF000000 forces full opacity: 0x00FF0000 becomes opaque red, and a value that does
// not convert to a number gives opaque black.
QColor colourOf(const QVariant &value) { return QColor::fromRgb(QRgb(value.toUInt() | 0xFF000000u)); }

} // namespace

void WControl::initBlock()
{
    resize(50, 20);
    // The image is rendered at the widget's size, so each resize has to redraw it.
    connect(this, &WControl::resized, this, &WControl::paintLED);
}

SettingsList WControl::exchangeSettings(SettingsList list, QString *, QString *)
{
    design.exchangeCommonSettings(list);
    setText(declareText(list, moduleDescriptor.caption, ".Текст"));
    if (list.declare(QStringLiteral("onled"), false, Setting::Bool, wtr(".Подсветка"), 0, 0, wtr(onledHelp))
            .toBool()) {
        prePaintHook = &WControl::drawLed;
        if (!renderer)
            renderer = std::make_unique<QSvgRenderer>();
    } else {
        prePaintHook = nullptr;
        // Dropping the renderer and repainting hides the old lamp; ledImage stays, but it is no
        // longer drawn once the hook is cleared.
        if (renderer) {
            renderer.reset();
            update();
        }
    }
    setAlignment(declareAlignment(list));
    // The colours, the on state and the plastic look are all read before setForm below, which
    // repaints with them.
    onColour =
        list.declare(QStringLiteral("coloron"), QColor(Qt::yellow), Setting::Color, wtr(".Цвет включенного")).value<QColor>();
    offColour = list.declare(QStringLiteral("coloroff"), QColor(Qt::gray), Setting::Color, wtr(".Цвет выключенного"))
                    .value<QColor>();
    textOnColour =
        list.declare(QStringLiteral("txtcoloron"), QColor(Qt::black), Setting::Color, wtr(".Цвет текста")).value<QColor>();
    textOffColour = list.declare(QStringLiteral("txtcoloroff"), QColor(Qt::black), Setting::Color,
                                 wtr(".Цвет текста выключенного"), 0, 0, wtr(txtcoloroffHelp))
                        .value<QColor>();
    on = list.declare(QStringLiteral("ison"), false, Setting::Bool, wtr(".Начальное состояние \"включен\"")).toBool();
    QPalette palette = this->palette();
    palette.setBrush(QPalette::WindowText, QBrush(on ? textOnColour : textOffColour));
    setPalette(palette);
    plastic = list.declare(QStringLiteral("plastic"), false, Setting::Bool, wtr(".Пластиковый вид"), 0, 0,
                           wtr(plasticHelp))
                  .toBool();
    const uint form = list.declare(QStringLiteral("ledform"), 0, Setting::Choice, wtr(".Форма подсветки"),
                                   QStringList{wtr("Круглый"), wtr("Квадратный"), wtr("Прямоугольный"),
                                               wtr("Округленный"), wtr("Треугольный")},
                                   0)
                          .toUInt();
    // Once a picture exists, the shape reload is queued and runs from the event loop after this
    // exchange returns; on the first exchange it runs at once.
    if (ledImage)
        QMetaObject::invokeMethod(this, "setForm", Qt::QueuedConnection, Q_ARG(uint, form));
    else
        setForm(form);
    return list;
}

QString WControl::getSomeText() { return hoverText(text()); }

void WControl::_setText(QString, QVariant value) { setText(value.toString()); }

void WControl::setOnOff(QString, QVariant value)
{
    on = value.toBool();
    paintLED();
}

void WControl::setOnColor(QString, QVariant value)
{
    onColour = colourOf(value);
    paintLED();
}

void WControl::setOffColor(QString, QVariant value)
{
    offColour = colourOf(value);
    paintLED();
}

void WControl::setForm(QString, QVariant value) { setForm(value.toUInt()); }

// Without the LED a shape is not kept: the settings decide when it comes back.
void WControl::setForm(uint index)
{
    if (!renderer)
        return;
    // Indices above 4 fall back to the circle, so 7 loads circle.svg.
    renderer->load(QString::fromLatin1(shapes[index > 4 ? 0 : index]));
    paintLED();
}

// The picture at the label's size, recoloured pixel by pixel in straight
// (not premultiplied) alpha.
void WControl::paintLED()
{
    if (!renderer)
        return;
    // Cleared to 0 so that every pixel outside the shape stays fully transparent.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer->render(&painter);
    }
    // ledPixel reads straight alpha, so the image is converted only after the painter has ended.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QColor colour = on ? onColour : offColour;
    // Off or plastic both use the flat look; for example, grey 128 on a colour component of 200
    // gives 128 / 255 × 200 ≈ 100.
    const bool lit = on && !plastic;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = ledPixel(line[x], colour, lit);
    }
    ledImage = std::make_unique<QImage>(std::move(image));
    update();
}

void WControl::drawLed(QPaintEvent *)
{
    if (!ledImage)
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), *ledImage);
}
