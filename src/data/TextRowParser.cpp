#include "data/TextRowParser.h"

#include "data/TextDateConvert.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"
#include "core/rt/Missing.h"

namespace corv::ASCII {

namespace {

// Replaces every occurrence of `pair` by `keep` until none is left.
void foldPair(QString& s, const char (&pair)[3], QChar keep)
{
    const QLatin1String p(pair, 2);
    while (s.contains(p))
        s.replace(p, QString(keep));
}

bool isTrailingSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('\t') || c == QLatin1Char(';');
}

} // namespace

void TextColumns::setRows(std::int32_t rows)
{
    dates.resize(std::size_t(rows));
    for (auto& col : outputs)
        col.resize(std::size_t(rows));
}

QStringView unquoted(QStringView field)
{
    if (field.startsWith(QLatin1Char('"')))
        field = field.mid(1);
    if (field.endsWith(QLatin1Char('"')))
        field.chop(1);
    return field;
}

QString zzz_ASCII_RowText_Clean(QString& rowtext)
{
    CORV_PROC("ASCII", "zzz_ASCII_RowText_Clean");
    // Most lines need nothing: no blank, Tab or double quote, and no trailing separator.
    bool blanksOrTabs = false, quotes = false;
    for (QChar c : rowtext) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            blanksOrTabs = true;
        else if (c == QLatin1Char('"'))
            quotes = true;
    }
    if (!blanksOrTabs && !quotes && (rowtext.isEmpty() || !isTrailingSeparator(rowtext.back())))
        return rowtext;
    QString s = rowtext;
    // 1. Blanks at both ends (a Tab stays).
    if (blanksOrTabs) {
        qsizetype b = 0, e = s.size();
        while (b < e && s.at(b) == QLatin1Char(' '))
            ++b;
        while (e > b && s.at(e - 1) == QLatin1Char(' '))
            --e;
        if (b > 0 || e < s.size())
            s = s.mid(b, e - b);
    }
    // 2. Adjacent pairs of double quotes go, both characters, until none is left.
    if (quotes)
        while (s.contains(QLatin1String("\"\"")))
            s.replace(QLatin1String("\"\""), QString());
    // 3. Runs of blanks become one blank, longest runs first.
    if (blanksOrTabs) {
        for (int run = 32; run >= 2; run /= 2) {
            const QString blanks(run, QLatin1Char(' '));
            while (s.contains(blanks))
                s.replace(blanks, QStringLiteral(" "));
        }
    }
    // 4. A line written as one quoted text loses its outer quotes.
    if (quotes && s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))
        && s.count(QLatin1Char('"')) == 2)
        s = s.mid(1, s.size() - 2);
    // 5. Trailing blanks, commas, Tabs and semicolons.
    qsizetype e = s.size();
    while (e > 0 && isTrailingSeparator(s.at(e - 1)))
        --e;
    if (e < s.size())
        s.truncate(e);
    // 6. Blanks and Tabs beside separators, each rule until its pair no longer occurs.
    if (s.contains(QLatin1Char(' ')) || s.contains(QLatin1Char('\t'))) {
        foldPair(s, " ,", QLatin1Char(','));
        foldPair(s, ", ", QLatin1Char(','));
        foldPair(s, "\t,", QLatin1Char(','));
        foldPair(s, ",\t", QLatin1Char(','));
        foldPair(s, "\t ", QLatin1Char('\t'));
        foldPair(s, " \t", QLatin1Char('\t'));
        foldPair(s, " ;", QLatin1Char(';'));
        foldPair(s, "; ", QLatin1Char(';'));
        foldPair(s, "\t;", QLatin1Char(';'));
        foldPair(s, ";\t", QLatin1Char(';'));
    }
    rowtext = s;
    return s;
}

std::int32_t zzz_ASCII_Row_Parse_Text(QStringView text, std::vector<QString>& Label_Array, std::int32_t max_number,
                                      QStringView delimeter)
{
    CORV_PROC("ASCII", "zzz_ASCII_Row_Parse_Text");
    Label_Array.assign(std::size_t(std::max(max_number, 0)), QString());
    if (text.isEmpty())
        return -1;
    std::int32_t last = 0;
    forEachField(text, delimeter, [&](std::int32_t n, QStringView field) {
        if (n > max_number)
            return false;
        last = n;
        Label_Array[std::size_t(n - 1)] = unquoted(field).toString();
        return true;
    });
    return last;
}

QString zzz_ASCII_Column_Parse(std::int32_t column_number, QStringView text, QStringView delimeter)
{
    CORV_PROC("ASCII", "zzz_ASCII_Column_Parse");
    QString result;
    forEachField(text, delimeter, [&](std::int32_t n, QStringView field) {
        if (n < column_number)
            return true;
        if (n == column_number)
            result = unquoted(field).toString();
        return false;
    });
    return result;
}

namespace {

// A value field: the nearest float, the missing marker for an empty or unreadable field, 0 for
// a written zero.
float valueOf(QStringView field, std::int32_t ForceUSNumberFormat, const rt::RegionalSettings& regional)
{
    if (field.isEmpty())
        return kMissingFloat;
    double number = 0;
    // The plainest numbers first: they hold no "%" or "&" to replace.
    if (plainNumber(field, ForceUSNumberFormat, regional, number))
        return number != 0 ? rt::CSng(number) : (field.startsWith(QLatin1Char('0')) ? 0.0f : kMissingFloat);
    const qsizetype pct = field.indexOf(QLatin1Char('%'));
    const qsizetype amp = field.indexOf(QLatin1Char('&'));
    QString changed;
    if (pct >= 0 || amp >= 0) {
        changed = field.toString();
        if (pct >= 0)
            changed[pct] = QLatin1Char(' ');
        const qsizetype a = changed.indexOf(QLatin1Char('&'));
        if (a >= 0)
            changed[a] = QLatin1Char(' ');
        field = changed;
    }
    if (ForceUSNumberFormat)
        number = usNumber(field);
    else if (!regionalNumber(field, number, regional))
        number = 0;
    if (number != 0)
        return rt::CSng(number);
    return field.startsWith(QLatin1Char('0')) ? 0.0f : kMissingFloat;
}

} // namespace

bool ASCII_Row_Parse_Cols(TextColumns& data, std::int32_t numoutputs, QStringView text, std::int32_t row,
                          QStringView delimeter, std::int32_t date_column, std::int32_t time_column,
                          std::int32_t ForceUSNumberFormat, std::int32_t CloseCol, std::int32_t opencol,
                          std::int32_t highcol, std::int32_t lowcol, bool YYMMDDflag)
{
    CORV_PROC("ASCII", "ASCII_Row_Parse_Cols");
    if (text.isEmpty())
        return false;
    if (row < 1 || row > data.rows())
        err::raise(9, QStringLiteral("Row %1 lies outside the %2 rows of the text columns").arg(row).arg(data.rows()));
    numoutputs = std::min(numoutputs, data.numberoutputs());
    const std::size_t r = std::size_t(row - 1);
    double& date = data.dates[r];
    const rt::RegionalSettings& regional = rt::Regional::get();
    std::int32_t col = 1;
    bool rejected = false;
    forEachField(text, delimeter, [&](std::int32_t count, QStringView field) {
        if (!(col <= numoutputs || count <= date_column))
            return false;
        const QStringView item = unquoted(field);
        if (count == date_column) {
            if (item.isEmpty()) {
                rejected = true;
                return false;
            }
            // A plain date reads as it stands (the date conversion's own first step).
            double quick = 0;
            std::optional<double> v;
            if (rt::tryParseDateQuick(item, quick, regional) == 1) {
                v = quick;
            } else {
                QString t = item.toString();
                v = zzz_vrn_cvdate(t, ForceUSNumberFormat, YYMMDDflag);
            }
            if (!v || *v == 0) {
                rejected = true;
                return false;
            }
            date = *v;
        } else if (count == time_column) {
            if (data.frequency > 6) {
                if (item.isEmpty()) {
                    rejected = true;
                    return false;
                }
                QString t = item.toString();
                double v = 0;
                std::optional<double> time;
                if (readsAsDate(t, v))
                    time = v;
                else
                    time = zzz_vrn_cvtime(t, ForceUSNumberFormat);
                if (!time) {
                    rejected = true;
                    return false;
                }
                date += *time;
            }
        } else {
            data.outputs[std::size_t(col - 1)][r] = valueOf(item, ForceUSNumberFormat, regional);
            ++col;
        }
        return true;
    });
    if (rejected)
        return false;
    for (std::int32_t c = col; c <= data.numberoutputs(); ++c)
        data.outputs[std::size_t(c - 1)][r] = kMissingFloat;

    // Opening price filled in from the previous close (this row's close on row 1), within the bar.
    if (opencol > 0 && CloseCol > 0 && opencol <= numoutputs && CloseCol <= numoutputs) {
        float& open = data.outputs[std::size_t(opencol - 1)][r];
        const float close = data.outputs[std::size_t(CloseCol - 1)][r];
        if (open == 0 || (open == kMissingFloat && close != 0 && close != kMissingFloat)) {
            float fill = row > 1 ? data.outputs[std::size_t(CloseCol - 1)][r - 1] : close;
            if (highcol > 0 && lowcol > 0 && highcol <= numoutputs && lowcol <= numoutputs) {
                const float high = data.outputs[std::size_t(highcol - 1)][r];
                const float low = data.outputs[std::size_t(lowcol - 1)][r];
                if (fill > high)
                    fill = high;
                if (fill < low)
                    fill = low;
            }
            open = fill;
        }
    }
    for (std::int32_t c = 1; c <= numoutputs; ++c)
        if (data.outputs[std::size_t(c - 1)][r] != kMissingFloat)
            return true;
    return false;
}

} // namespace corv::ASCII
