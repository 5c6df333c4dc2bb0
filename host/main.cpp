#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QSplashScreen>
#include <QTranslator>

#include "mainwindow.h"
#include "qttranslation.h"

static QPixmap splashPicture()
{
    QPixmap picture(QStringLiteral(":/new/prefix/splash.png"));
    if (picture.isNull()) {
        picture = QPixmap(480, 220);
        picture.fill(QColor(32, 48, 72));
    }
    return picture;
}

int main(int argc, char *argv[])
{
    // The form keeps the slot name on_schemesCombo_currentIndexChanged(QString),
    // which Qt 6's combo box has no signal for; it is connected by hand.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qmetaobject.connectslotsbyname=false"));
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(host);
    QLocale::setDefault(QLocale::c());
    QTranslator translator;
    if (loadQtTranslation(translator))
        app.installTranslator(&translator);

    QSplashScreen splash(splashPicture());
    splash.show();
    app.processEvents();

    auto *window = new MainWindow(&app, &splash);
    // In user mode the window is never shown: waiting for it would only keep the
    // splash up for a second.
    if (window->isUserMode())
        splash.close();
    else
        splash.finish(window);
    if (!window->startupFinished()) {
        const int code = window->startupExitCode();
        delete window;
        return code;
    }
    // The program may have ended already while the splash waited for the window.
    const int code = window->hasEnded() ? 0 : app.exec();
    delete window;
    return code;
}
