#pragma once
// Layout detection of plain text price files (module ASCII): from the first lines of a file, the
// delimiter, the columns, the title rows, the label row, the date and time columns, the number
// form, the order of six-digit dates and the bar frequency.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace corv::ASCII {

// The layout values that detection finds and the row reader takes.
struct TextLayout {
    std::vector<QString> column_labels; // labels of columns 1.. (element 0 is column 1)
    QString delimeter;
    std::int32_t number_columns = 0;
    QString Symbol;
    QString name;
    std::int32_t label_row = 0;
    std::int32_t first_data_row = 0;
    std::int32_t date_column = 0;
    std::int32_t time_column = 0;
    double frequency = 0;
    std::int32_t ForceUSNumberFormat = 0; // -1 true, 0 false
    float startdate = 0;
    bool YYMMDDflag = false;
};

// Most rows a caller hands to detection, and the most labels kept.
inline constexpr std::int32_t kLayoutMaxRows = 55;
inline constexpr std::int32_t kLayoutMaxLabels = 2048;

// Finds the layout from the cleaned rows (file_row[0] is the file's first line; at most 55 are
// looked at) of the file named FileName (without folder). `listSeparator` is the regional list
// separator (QORTEX1.ListSeparator). True when the file can be read; values found before a
// refusal stay in `layout`.
bool ASCII_Setup(TextLayout& layout, const QStringList& file_row, const QString& FileName,
                 const QString& listSeparator);

// Delimiters in `text` outside quoted fields, a delimiter as the last character not counted; 0
// for an empty text or one longer than 100000 characters.
std::int32_t zzz_ASCII_Delimeter_Occurences(const QString& text, const QString& delimeter);

// The bar frequency from the spacing of num_rows samples: date_array[i] and time_array[i] for
// sample i + 1, NaN where a date or time is missing or absent. 0 when none is found.
double zzz_determine_column_frequency(std::int32_t num_rows, const std::vector<double>& date_array,
                                      const std::vector<double>& time_array);

} // namespace corv::ASCII
