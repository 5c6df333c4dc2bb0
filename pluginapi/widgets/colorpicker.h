#pragma once
// A push button showing a colour; it opens a popup grid of colours with a button
// for the full colour dialog.

#include <QColor>
#include <QList>
#include <QPushButton>

class QFrame;

class ColorPicker : public QPushButton {
    Q_OBJECT

public:
    // columns -1: the grid gets about as many columns as rows.
    explicit ColorPicker(QWidget *parent = nullptr, int columns = -1, bool enableColorDialog = true);

    // index -1 appends; the first colour inserted becomes the current one.
    void insertColor(const QColor &color, const QString &text = QString(), int index = -1);
    QColor currentColor() const { return current; }
    int colorCount() const { return colors.size(); }
    QColor color(int index) const { return colors.value(index).color; }

public slots:
    // Shows the colour, offering it in the popup as "Custom" when it is not
    // there yet; an invalid colour is ignored.
    void setCurrentColor(const QColor &color);

signals:
    void colorChanged(const QColor &color);

private slots:
    void showPopup();

private:
    struct NamedColor {
        QColor color;
        QString text;
    };
    void showCurrent();
    void buildPopup();

    QList<NamedColor> colors;
    QColor current;
    int columns;
    bool colorDialogEnabled;
    QFrame *popup = nullptr;
};
