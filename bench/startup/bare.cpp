// The yardstick: a bare Qt widget program that builds a main window and ends
// as soon as its event loop runs.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QTimer::singleShot(0, [] { std::_Exit(0); });
    return app.exec();
}
