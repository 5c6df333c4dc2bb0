/*
 * A push button that shows the current colour as a swatch and its name. Clicking it rebuilds a
 * popup grid of the inserted colours followed by standard ones, plus an optional button that opens
 * the colour dialog. Every choice goes through setCurrentColor, which adds unknown colours as
 * "Custom" and emits colorChanged.
 */
#include "colorpicker.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {
// Offered after the inserted colours, so that the popup is never a grid of one.
const QList<QColor> &standardColors()
{
    static const QList<QColor> list{Qt::black,    Qt::white,      Qt::red,      Qt::darkRed,  Qt::green,
                                    Qt::darkGreen, Qt::blue,      Qt::darkBlue, Qt::cyan,     Qt::darkCyan,
                                    Qt::magenta,  Qt::darkMagenta, Qt::yellow,  Qt::darkYellow, Qt::gray,
                                    Qt::darkGray, Qt::lightGray};
    return list;
}

QIcon swatch(const QColor &color)
{
    QPixmap pix(16, 16);
    // An invalid colour paints a transparent swatch, so only the gray outline shows.
    pix.fill(color.isValid() ? color : QColor(Qt::transparent));
    QPainter p(&pix);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pix);
}
} // namespace

ColorPicker::ColorPicker(QWidget *parent, int columns, bool enableColorDialog)
    : QPushButton(parent), columns(columns), colorDialogEnabled(enableColorDialog)
{
    connect(this, &QPushButton::clicked, this, &ColorPicker::showPopup);
    // current is still invalid here, so the button starts with an empty swatch and no text.
    showCurrent();
}

void ColorPicker::insertColor(const QColor &color, const QString &text, int index)
{
    const NamedColor entry{color, text};
    // A negative or past-the-end index appends.
    if (index < 0 || index > colors.size())
        colors.append(entry);
    else
        colors.insert(index, entry);
    // The first colour inserted becomes current; later ones leave the selection alone.
    if (colors.size() == 1)
        setCurrentColor(color);
}

void ColorPicker::setCurrentColor(const QColor &color)
{
    // an unset colour (a settings file without the key) keeps the shown one
    if (!color.isValid() || color == current)
        return;
    if (std::none_of(colors.cbegin(), colors.cend(), [&](const NamedColor &c) { return c.color == color; }))
        colors.append({color, tr("Custom")});
    current = color;
    showCurrent();
    emit colorChanged(color);
}

void ColorPicker::showCurrent()
{
    setIcon(swatch(current));
    setText(current.isValid() ? current.name() : QString());
}

void ColorPicker::buildPopup()
{
    // Each click rebuilds the popup, so colours inserted since the last click appear in it.
    delete popup;
    popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("colorPopup"));
    popup->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(popup);
    grid->setSpacing(2);

    QList<QColor> offered;
    for (const NamedColor &c : std::as_const(colors))
        if (c.color.isValid() && !offered.contains(c.color))
            offered.append(c.color);
    for (const QColor &c : standardColors())
        if (!offered.contains(c))
            offered.append(c);
    // Without a fixed count the grid is near square: 19 colours give ceil(sqrt 19) = 5 columns, in
    // rows 0 to 3.
    const int cols = columns > 0 ? columns : std::max(1, int(std::ceil(std::sqrt(double(offered.size())))));

    for (int i = 0; i < offered.size(); ++i) {
        const QColor c = offered.at(i);
        auto *b = new QToolButton(popup);
        b->setObjectName(c.name());
        b->setIcon(swatch(c));
        b->setToolTip(c.name());
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, c] {
            // The popup is hidden before setCurrentColor, so it is out of the way when
            // colorChanged is emitted.
            popup->hide();
            setCurrentColor(c);
        });
        grid->addWidget(b, i / cols, i % cols);
    }
    if (colorDialogEnabled) {
        auto *more = new QToolButton(popup);
        more->setObjectName(QStringLiteral("moreColors"));
        more->setText(tr("Другой..."));
        connect(more, &QToolButton::clicked, this, [this] {
            popup->hide();
            // A cancelled dialog returns an invalid colour, which leaves the current one
            // unchanged.
            const QColor chosen = QColorDialog::getColor(current, this);
            if (chosen.isValid())
                setCurrentColor(chosen);
        });
        // This is the row after the last colour row and it spans all columns: for 19 colours in 5
        // columns, (19 + 4) / 5 = 4.
        grid->addWidget(more, (offered.size() + cols - 1) / cols, 0, 1, cols);
    }
}

void ColorPicker::showPopup()
{
    buildPopup();
    popup->adjustSize();
    // The popup is placed just below the button's bottom-left corner, in global coordinates as a
    // popup needs.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}
