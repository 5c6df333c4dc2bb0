#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QSplashScreen>
#include <QTranslator>

#include "mainwindow.h"

static QPixmap splashPicture()
{
    QPixmap picture(QStringLiteral(":/new/prefix/splash.png"));
    if (!picture.isNull())
        return picture;
    picture = QPixmap(420, 180);
    picture.fill(QColor(32, 48, 72));
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("VOREL15"));
    return picture;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(host);
    QLocale::setDefault(QLocale::c());
    QTranslator translator;
    if (translator.load(QStringLiteral("qt_") + QLocale::system().name()))
        app.installTranslator(&translator);

    QSplashScreen splash(splashPicture());
    splash.show();
    app.processEvents();

    auto *window = new MainWindow(&app, &splash);
    splash.finish(window);
    if (!window->startupFinished()) {
        const int code = window->startupExitCode();
        delete window;
        return code;
    }
    const int code = app.exec();
    delete window;
    return code;
}
