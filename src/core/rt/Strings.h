#pragma once
// Text functions of the run time with the rules the program relies on: 1-based positions, error 5
// ("Invalid procedure call or argument") for a negative length or a start below 1, Trim that
// removes blanks only (not tabs), Asc/Chr in Windows-1252.

#include <QString>
#include <QStringList>

namespace corv::rt {

enum class Compare { Binary = 0, Text = 1 };

QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
// Mid(s, start) and Mid(s, start, length); start beyond the end gives "".
QString Mid(const QString& s, int start, int length = -1);
// The Mid statement: overwrites characters of `target` from `start` with those of
// `replacement` (at most `length`, never past the end); the length of target stays.
void MidAssign(QString& target, int start, const QString& replacement, int length = -1);

// Position (1-based) of `find` in `s` at or after `start`; 0 when absent or s is empty;
// `start` when find is empty (and start lies within s).
int InStr(int start, const QString& s, const QString& find, Compare compare = Compare::Binary);
inline int InStr(const QString& s, const QString& find, Compare compare = Compare::Binary)
{
    return InStr(1, s, find, compare);
}
// Last position of `find` ending at or before `start` (-1: the whole text).
int InStrRev(const QString& s, const QString& find, int start = -1, Compare compare = Compare::Binary);

// Blanks (U+0020) only.
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Trim(const QString& s);

QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(int count);
// String(count, character).
QString StringOf(int count, QChar ch);
QString StrReverse(const QString& s);
// -1, 0 or 1.
int StrComp(const QString& a, const QString& b, Compare compare = Compare::Binary);

// Replace returns the text from `start` on with up to `count` replacements (-1: all).
QString Replace(const QString& expression, const QString& find, const QString& replacement,
                int start = 1, int count = -1, Compare compare = Compare::Binary);
// Split of "" is the empty list; an empty delimiter gives the whole text as one element.
QStringList Split(const QString& expression, const QString& delimiter = QStringLiteral(" "),
                  int limit = -1, Compare compare = Compare::Binary);
QString Join(const QStringList& list, const QString& delimiter = QStringLiteral(" "));

// Windows-1252 code of the first character (error 5 for ""); Chr of 0..255 (else error 5).
int Asc(const QString& s);
int AscW(const QString& s);
QString Chr(int code);
QString ChrW(int code);

} // namespace corv::rt
