#pragma once
// Windows-1252 ("ANSI") text at the file and library boundary.
//
// The program keeps texts as QString; bytes in files and on library calls are Windows-1252.
// The table is our own so that the result never depends on the host's codecs. The five code points
// that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081, U+008D, ...
// both ways, as the Windows conversion functions do. A character with no byte in the table is
// written as '?'.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace corv::rt::ansi {

QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

// One character each way; encodeChar answers '?' for characters outside the table.
char16_t decodeByte(unsigned char byte);
char encodeChar(char16_t ch);

// Writes the encoding of `text` to `out`, which must hold text.size() bytes (one byte per UTF-16
// unit; a surrogate pair gives two '?').
void encodeInto(QStringView text, char* out);
// Decodes `size` bytes into `out`, which must hold `size` UTF-16 units.
void decodeInto(const char* bytes, qsizetype size, char16_t* out);

} // namespace corv::rt::ansi
