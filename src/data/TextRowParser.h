#pragma once
// The row level of the plain text price file reader (module ASCII): cleaning a line, cutting it
// into fields, and turning a data line into one bar of a date column and value columns.
//
// Positions and field numbers count from 1 as the rules state them; the columns the parser fills
// are plain vectors indexed from 0 (row r is element r - 1).

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace corv::ASCII {

// The rows a text reader fills: one date column (days since 1899-12-30) and the value columns
// (32-bit floats, the missing marker where a row has no value), all of `rows()` rows.
struct TextColumns {
    double frequency = 6; // the series' frequency value; above 6 the time field is read
    std::vector<double> dates;
    std::vector<std::vector<float>> outputs;

    std::int32_t numberoutputs() const { return std::int32_t(outputs.size()); }
    std::int32_t rows() const { return std::int32_t(dates.size()); }
    // Sets the row count of every column (new rows hold 0).
    void setRows(std::int32_t rows);
};

// Normalises one line (blanks, doubled quotes, trailing separators, blanks beside separators);
// the result is also left in `rowtext`.
QString zzz_ASCII_RowText_Clean(QString& rowtext);

// Cuts `text` into at most `max_number` fields: Label_Array is re-filled with max_number
// entries (entry n - 1 holds field n, "" where a field is empty). Answers the number of fields
// read, -1 for an empty text.
std::int32_t zzz_ASCII_Row_Parse_Text(QStringView text, std::vector<QString>& Label_Array, std::int32_t max_number,
                                      QStringView delimeter);

// Field number `column_number` of `text` without its quotes; "" when empty or past the end.
QString zzz_ASCII_Column_Parse(std::int32_t column_number, QStringView text, QStringView delimeter);

// One data line into row `row` (from 1) of `data`: the date (and time for bars shorter than a
// day) into the date column, value fields into outputs 1..numoutputs, the missing marker in the
// outputs the line does not reach, and the opening price filled in from the close. True when
// the line gave a bar. Rows past the columns' row count raise error 9.
bool ASCII_Row_Parse_Cols(TextColumns& data, std::int32_t numoutputs, QStringView text, std::int32_t row,
                          QStringView delimeter, std::int32_t date_column, std::int32_t time_column,
                          std::int32_t ForceUSNumberFormat, std::int32_t CloseCol, std::int32_t opencol,
                          std::int32_t highcol, std::int32_t lowcol, bool YYMMDDflag);

// Field cutting shared by the parsers and the delimiter counting: calls f(fieldNumber, field)
// for each field of `text` (field with its quotes, as cut) until f answers false or the line ends.
template <class F>
void forEachField(QStringView text, QStringView delimeter, F&& f);

// A field without one leading and one trailing double quote.
QStringView unquoted(QStringView field);

// ---- template definition ----

template <class F>
void forEachField(QStringView text, QStringView delimeter, F&& f)
{
    // 0-based: s is the index of the field's first character (the rules' p + 1).
    const qsizetype len = text.size();
    if (len == 0 || delimeter.isEmpty())
        return;
    qsizetype s = 0;
    std::int32_t number = 1;
    const bool single = delimeter.size() == 1;
    for (;;) {
        qsizetype d = single ? text.indexOf(delimeter[0], s) : text.indexOf(delimeter, s);
        if (text[s] == QLatin1Char('"')) {
            const qsizetype c = text.indexOf(QLatin1Char('"'), s + 1);
            if (c >= 0 && (d < 0 || d < c))
                d = c + 1; // the character after the closing quote ends the field
        }
        if (d < 0)
            d = len;
        if (!f(number, text.mid(s, d - s)))
            return;
        ++number;
        // A delimiter as the last character opens no further field.
        if (d + 1 >= len)
            return;
        s = d + 1;
    }
}

} // namespace corv::ASCII
