#pragma once
// Putting the real deliverables and test files into a throw-away application
// directory for end-to-end tests of the bridge blocks.

#include <QFile>
#include <QTest>

#include "apprun.h"

inline const QString appDir = QStringLiteral(VOREL_APP_DIR "/");
inline const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");

// Copies from (an absolute path) to the application directory's relative path to.
inline void copyInto(const TempAppDir &app, const QString &from, const QString &to)
{
    QVERIFY2(QFile::copy(from, app.filePath(to)), qPrintable(from));
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}
