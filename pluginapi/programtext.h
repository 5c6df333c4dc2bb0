#pragma once
// Texts of Ry programs. Ry sources are windows-1251, so every text literal,
// variable name and help text of a program is windows-1251 bytes.

#include <QByteArray>
#include <QString>

class QTextCodec;
struct SEGINTERFACES;

// windows-1251, the encoding of Ry sources.
QTextCodec *sourceTextCodec();
// Program text the user typed, as the bytes of a Ry source.
QByteArray sourceBytes(const QString &text);

// The distinct characters of the text that windows-1251 cannot hold (line and
// paragraph separators aside, which stand for line breaks).
QString unencodableCharacters(const QString &text);

// The one codec every text crosses a program's edge with, both ways (inputs
// and outputs, control-block requests and answers, box texts, console and
// debugger output): the national 8-bit codec when it is a single-byte codec,
// else windows-1251 (UTF-8, another multi-byte codec, no codec or an unknown name).
QTextCodec *programTextCodec(const QByteArray &nationalCodec);
// The same for the national codec of the block that owns a tool plug-in.
QTextCodec *programTextCodecOf(const SEGINTERFACES *owner);

// A text from a program or the engine shown on the screen: plain ASCII passes
// through the translation function (engine words may have translations), any
// other text is program bytes decoded with the codec (windows-1251 by default).
QString programWord(const char *context, const char *bytes, QTextCodec *codec = nullptr);
