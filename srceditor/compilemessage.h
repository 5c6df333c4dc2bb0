#pragma once
// The compiler's texts as the editor reads them: a compile error at a line and
// column of a file, a system error of the engine, the success notice, or
// the engine's refusal while it is busy, or anything else (progress notices).

#include <QString>

struct CompileMessage {
    enum Kind { Other, CompileError, SystemError, Ready, Busy };
    Kind kind = Other;
    unsigned line = 0;
    QString file;
    unsigned code = 0;
    int column = -1;
    QString name;        // compile error: the name at the caret in the source line
    int errorNumber = 0; // C library error number of a system error
    QString rest;        // system error: the file name and the final line break
};

CompileMessage readCompileMessage(const QString &text);
