#include "programs/catc/CatalogueSource.h"

#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "indicators/FunctionCodes.h"
#include "indicators/IndicatorObject.h"
#include "indicators/ParamTypes.h"
#include "indicators/ParamValidation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <memory>
#include <utility>

namespace corv::catc {

using namespace QORTEX1;

namespace {

constexpr int kMaxIndicators = 32767; // the largest 16-bit indicator number

struct Line {
    QString where; // "file:line"
    QStringList fields;
};

// The non-comment lines of a source file, split on tabs.
QList<Line> readLines(const QString& path, Diagnostics& diag)
{
    QList<Line> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        diag.errors << QStringLiteral("%1: cannot be read").arg(path);
        return out;
    }
    const QByteArray bytes = f.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray l = lines[i];
        if (l.endsWith('\r'))
            l.chop(1);
        const QString where = QStringLiteral("%1:%2").arg(QFileInfo(path).fileName()).arg(i + 1);
        for (char c : l)
            if (uchar(c) > 126 || (uchar(c) < 32 && c != '\t')) {
                diag.errors << where + QStringLiteral(": not plain ASCII");
                break;
            }
        if (l.trimmed().isEmpty() || l.trimmed().startsWith('#'))
            continue;
        out.append({where, QString::fromLatin1(l).split(QLatin1Char('\t'))});
    }
    return out;
}

bool toInt(const QString& s, int& v)
{
    bool ok = false;
    v = s.trimmed().toInt(&ok);
    return ok;
}

struct Role {
    int typenum = 0;
    int code = 0;
    QString kind; // S D N F A E T or Q<code>
};

struct Param {
    QString role;
    QString caption;
    bool hasDefault = false;
    float value = 0;
};

struct Row {
    QString where;
    int idx = 0, code = 0, type = 0, style = 0, same = 0, help = 0, category = 0;
    QString abbr, name;
    QList<Param> params;
};

class Compiler {
public:
    Compiler(const QString& dir, const ExportCheck& exported, Diagnostics& diag)
        : dir_(dir), exported_(exported), diag_(diag)
    {
    }

    Compiled run()
    {
        readRoles();
        readOperands();
        readCategories();
        readRows();
        checkRows();
        checkCategories();
        Compiled c;
        if (diag_.errors.isEmpty())
            build(c);
        return c;
    }

private:
    void error(const QString& where, const QString& what) { diag_.errors << where + QStringLiteral(": ") + what; }
    void warning(const QString& where, const QString& what) { diag_.warnings << where + QStringLiteral(": ") + what; }

    void readRoles()
    {
        for (const Line& l : readLines(dir_ + "/roles.tsv", diag_)) {
            Role r;
            if (l.fields.size() != 4 || !toInt(l.fields[1], r.typenum) || !toInt(l.fields[2], r.code)) {
                error(l.where, QStringLiteral("a role needs: role, typenum, code, kind"));
                continue;
            }
            r.kind = l.fields[3].trimmed();
            if (r.typenum < 1 || r.typenum > kParamTypeRows) {
                error(l.where, QStringLiteral("type row %1 is not 1 to 98").arg(r.typenum));
                continue;
            }
            const int rowCode = kParamTypes[size_t(r.typenum - 1)].code;
            const bool composite = rowCode >= 100 && rowCode < 9000 && seriesPart(r.code) == rowCode &&
                                   paramTypeRow(numericPart(r.code)) != 0;
            if (r.code != rowCode && !composite)
                error(l.where, QStringLiteral("code %1 does not belong to type row %2").arg(r.code).arg(r.typenum));
            if (numericPart(r.code) != 0 && r.code >= 100 && r.code < 9000 && paramTypeRow(numericPart(r.code)) == 0)
                error(l.where, QStringLiteral("numeric part of %1 is not a listed code").arg(r.code));
            const bool series = r.code >= 100;
            if (series != (r.kind == "S" || r.kind == "D" || r.kind.startsWith('Q')))
                error(l.where, QStringLiteral("kind %1 does not fit code %2").arg(r.kind).arg(r.code));
            roles_.insert(l.fields[0].trimmed(), r);
        }
    }

    void readOperands()
    {
        for (const Line& l : readLines(dir_ + "/operands.tsv", diag_)) {
            if (l.fields.size() != 2) {
                error(l.where, QStringLiteral("an operand list needs: export, kinds"));
                continue;
            }
            operands_.insert(l.fields[0].trimmed(), l.fields[1].simplified().split(QLatin1Char(' ')));
        }
    }

    void readCategories()
    {
        QSet<int> codes;
        QSet<QString> names;
        static const QSet<QString> reserved = {"Move Category Buttons", "Different Colors for Indicators",
                                               "Save/Modify Custom Indicators", "(All Indicators)"};
        for (const Line& l : readLines(dir_ + "/categories.tsv", diag_)) {
            int code = 0, order = 0, visible = 0;
            if (l.fields.size() != 4 || !toInt(l.fields[0], code) || !toInt(l.fields[1], order) ||
                !toInt(l.fields[2], visible)) {
                error(l.where, QStringLiteral("a category needs: code, order, visible, name"));
                continue;
            }
            const QString name = l.fields[3].trimmed();
            if (code <= 0 || code >= 1000)
                error(l.where, QStringLiteral("category code %1 is not 1 to 999").arg(code));
            if (codes.contains(code))
                error(l.where, QStringLiteral("category code %1 is used twice").arg(code));
            if (name.isEmpty() || names.contains(name) || reserved.contains(name))
                error(l.where, QStringLiteral("category name \"%1\" is empty, used twice or reserved").arg(name));
            codes.insert(code);
            names.insert(name);
            categories_.push_back({code, order, visible != 0, name});
        }
        for (int required : {180, 181, 250, 260, 270, 280, 500})
            if (!codes.contains(required))
                error(QStringLiteral("categories.tsv"), QStringLiteral("category %1 is missing").arg(required));
    }

    void readRows()
    {
        const QDir d(dir_ + "/indicators");
        for (const QString& file : d.entryList({"*.tsv"}, QDir::Files, QDir::Name)) {
            int category = 0;
            if (!toInt(file.section(QLatin1Char('-'), 0, 0), category)) {
                error(file, QStringLiteral("the file name does not start with a category code"));
                continue;
            }
            for (const Line& l : readLines(d.filePath(file), diag_))
                readRow(l, category);
        }
    }

    void readRow(const Line& l, int category)
    {
        Row r;
        r.where = l.where;
        r.category = category;
        const QStringList& f = l.fields;
        if (f.size() < 9 || f.size() > 10 || !toInt(f[0], r.idx) || !toInt(f[1], r.code) || !toInt(f[2], r.type) ||
            !toInt(f[3], r.style) || !toInt(f[4], r.same) || (f[5] != "=" && !toInt(f[5], r.help))) {
            error(l.where, QStringLiteral("a row needs: idx, code, type, style, same, help, abbr, name, params"));
            return;
        }
        if (f[5] == "=")
            r.help = r.code;
        r.abbr = f[6];
        r.name = f[7];
        if (f[8].trimmed() != "-")
            for (const QString& text : f[8].split(QStringLiteral(" ; "))) {
                Param p;
                QString rest = text.trimmed();
                const int eq = rest.indexOf(QLatin1Char('='));
                if (eq >= 0) {
                    bool ok = false;
                    p.value = rest.mid(eq + 1).toFloat(&ok);
                    p.hasDefault = true;
                    if (!ok)
                        error(l.where, QStringLiteral("default \"%1\" is not a number").arg(rest.mid(eq + 1)));
                    rest = rest.left(eq);
                }
                p.role = rest.section(QLatin1Char('|'), 0, 0);
                p.caption = rest.section(QLatin1Char('|'), 1);
                r.params.append(p);
            }
        rows_.append(r);
    }

    void checkRows()
    {
        std::map<int, const Row*> byIdx;
        QHash<int, const Row*> byCode;
        QSet<QString> names;
        QHash<QString, QString> abbrs; // category + abbr -> where
        for (const Row& r : rows_) {
            if (byIdx.count(r.idx))
                error(r.where, QStringLiteral("index %1 is used twice").arg(r.idx));
            byIdx[r.idx] = &r;
            if (byCode.contains(r.code))
                error(r.where, QStringLiteral("function code %1 is used twice").arg(r.code));
            byCode.insert(r.code, &r);
            if (names.contains(r.name))
                error(r.where, QStringLiteral("name \"%1\" is used twice").arg(r.name));
            names.insert(r.name);
            const QString key = QString::number(r.category) + '/' + r.abbr;
            if (abbrs.contains(key))
                warning(r.where, QStringLiteral("short name \"%1\" is used twice in its category").arg(r.abbr));
            abbrs.insert(key, r.where);
            checkRow(r);
        }
        int expected = 1;
        for (const auto& [idx, r] : byIdx) {
            if (idx != expected) {
                error(r->where, QStringLiteral("index %1 breaks the sequence 1..N (expected %2)").arg(idx).arg(expected));
                break;
            }
            ++expected;
        }
        // The program numbers catalogue indicators 1..N and the user's custom indicators N + 1,
        // N + 2, ... in one 16-bit range, so N may be at most 32767 less the custom indicators.
        // Which custom indicators a user will save is not known here: the compiler holds N to the
        // bound with none, and whatever room stays above N is the room for custom indicators.
        if (byIdx.size() > size_t(kMaxIndicators))
            error(QStringLiteral("indicators"),
                  QStringLiteral("%1 indicators (at most %2)").arg(byIdx.size()).arg(kMaxIndicators));
        const auto excel = byIdx.find(791);
        if (excel != byIdx.end() && excel->second->code != kExcelSheetCode)
            error(excel->second->where, QStringLiteral("index 791 must be the worksheet row (code 10004)"));
        QStringList unused;
        for (int16_t code : allFunctionCodes())
            if (!byCode.contains(code))
                unused << QString::number(code);
        if (!unused.isEmpty())
            warning(QStringLiteral("indicators"), QStringLiteral("%1 function codes have no row: %2")
                                                      .arg(unused.size())
                                                      .arg(unused.mid(0, 20).join(' ') + (unused.size() > 20 ? " ..." : "")));
    }

    void checkRow(const Row& r)
    {
        FunctionCodeRow fc{};
        if (!lookupFunctionCode(r.code, fc)) {
            error(r.where, QStringLiteral("function code %1 selects no computation").arg(r.code));
            return;
        }
        if (r.params.size() > kMaxParams)
            error(r.where, QStringLiteral("%1 parameters (at most 13)").arg(r.params.size()));
        if (r.type < 0 || r.type > 2)
            error(r.where, QStringLiteral("type %1 is not 0, 1 or 2").arg(r.type));
        if (r.style < 1 || r.style > 7 || r.style == 6)
            error(r.where, QStringLiteral("style %1 is not 1 to 5 or 7").arg(r.style));
        for (const QString* t : {&r.abbr, &r.name})
            if (t->trimmed().isEmpty())
                error(r.where, QStringLiteral("empty name or short name"));
        if (!categoryCodes().contains(r.category))
            error(r.where, QStringLiteral("category %1 is not in categories.tsv").arg(r.category));

        QStringList kinds;
        int firstValue = -1, lastSeries = -1;
        for (int i = 0; i < r.params.size(); ++i) {
            const Param& p = r.params[i];
            const auto role = roles_.constFind(p.role);
            if (role == roles_.cend()) {
                error(r.where, QStringLiteral("role \"%1\" is not in roles.tsv").arg(p.role));
                continue;
            }
            for (QChar c : p.caption)
                if (c == ';' || c == '|')
                    error(r.where, QStringLiteral("caption \"%1\" holds ';' or '|'").arg(p.caption));
            kinds << role->kind;
            if (role->code >= 100)
                lastSeries = i;
            else if (firstValue < 0)
                firstValue = i;
            checkDefault(r, i, *role);
        }

        if (firstValue >= 0 && lastSeries > firstValue)
            warning(r.where, QStringLiteral("value parameter %1 comes before a series").arg(firstValue + 1));
        switch (fc.kind) {
        case FunctionKind::Library:
        case FunctionKind::TradingStats: checkOperands(r, fc, kinds); break;
        case FunctionKind::NodeFunction:
        case FunctionKind::ChartPage:
            if (kinds != QStringList{"S"})
                error(r.where, QStringLiteral("a node or chart-page function takes exactly one series"));
            break;
        case FunctionKind::Outside:
        case FunctionKind::ExcelSheet:
            if (!r.params.isEmpty())
                error(r.where, QStringLiteral("rows from 10000 on take no parameters"));
            break;
        }
        checkPositions(r);
        checkLinkedDefaults(r);
    }

    void checkOperands(const Row& r, const FunctionCodeRow& fc, const QStringList& kinds)
    {
        const QString exportName = QString::fromLatin1(fc.computation);
        if (!exported_(exportName))
            error(r.where, QStringLiteral("the library does not export %1").arg(exportName));
        if (fc.kind == FunctionKind::TradingStats) {
            if (r.params.isEmpty() || roles_.value(r.params[0].role).code != 20600)
                error(r.where, QStringLiteral("a trading statistic takes the strategy (20600) first"));
            return;
        }
        const auto ops = operands_.constFind(exportName);
        if (ops == operands_.cend()) {
            error(r.where, QStringLiteral("no operand list for %1 in operands.tsv").arg(exportName));
            return;
        }
        if (*ops != kinds)
            error(r.where, QStringLiteral("parameters (%1) do not match the operands of %2 (%3)")
                               .arg(kinds.join(' '), exportName, ops->join(' ')));
    }

    // A default must be a value the user could type: the program's own test of a typed value runs
    // on the text the program makes of the stored Single (a time of day as a time text).
    void checkDefault(const Row& r, int i, const Role& role)
    {
        const Param& p = r.params[i];
        if (role.code >= 100 || !p.hasDefault)
            return;
        const bool time = role.code == 1;
        const QString text = time ? rt::CStrDate(double(p.value)) : rt::CStr(p.value);
        bool ok = valid_param_value(text, int16_t(role.code), false);
        if (time) // a time of day carries no date part
            ok = ok && p.value >= 0 && p.value < 1;
        if (!ok)
            error(r.where, QStringLiteral("default %1 of parameter %2 is not valid for code %3")
                               .arg(double(p.value))
                               .arg(i + 1)
                               .arg(role.code));
    }

    // Rows 5000 to 5999: the indicator node adjusts parameters that depend on each other before it
    // computes; the defaults must come through that adjustment unchanged.
    void checkLinkedDefaults(const Row& r)
    {
        if (r.code < 5000 || r.code > 5999 || r.params.size() > kMaxParams)
            return;
        auto node = std::make_shared<IndicatorObject>();
        node->indicator = 1;
        node->params.assign(size_t(kParamPositions), 0.0f);
        for (int i = 0; i < r.params.size(); ++i)
            node->params[size_t(i + 1)] = roles_.value(r.params[i].role).code >= 100 ? kSeriesMarker : r.params[i].value;
        const std::vector<float> before = node->params;
        // The node finds its function code through the catalogue column of its index.
        std::vector<int16_t>& codes = globals().ind_dll_number;
        const std::vector<int16_t> saved = std::exchange(codes, {0, int16_t(r.code)});
        node->zzz_param_verify();
        codes = saved;
        for (int i = 0; i < r.params.size(); ++i)
            if (node->params[size_t(i + 1)] != before[size_t(i + 1)])
                error(r.where, QStringLiteral("default %1 of parameter %2 does not suit the other defaults of code %3 "
                                              "(the parameter check makes it %4)")
                                   .arg(double(before[size_t(i + 1)]))
                                   .arg(i + 1)
                                   .arg(r.code)
                                   .arg(double(node->params[size_t(i + 1)])));
    }

    void checkPositions(const Row& r)
    {
        auto codeAt = [&](int position) {
            return position <= r.params.size() ? roles_.value(r.params[position - 1].role).code : -1;
        };
        static const QSet<int> seriesAndPeriod = {3, 7, 201, 6008, 6009, 6010, 6011};
        static const QSet<int> quick = {3021, 3022, 3025, 3026, 3027, 3028, 3031, 3032, 3033, 3034, 3037, 3038, 3039, 3040};
        if (seriesAndPeriod.contains(r.code) && !(r.params.size() == 2 && codeAt(1) >= 100 && codeAt(2) < 100))
            error(r.where, QStringLiteral("code %1 takes exactly a series and a number").arg(r.code));
        if (quick.contains(r.code) && !(codeAt(2) >= 0 && codeAt(2) < 100))
            error(r.where, QStringLiteral("code %1 takes its number as parameter 2").arg(r.code));
        if (r.code >= 5900 && r.code <= 5903 && (codeAt(2) != 1 || (r.code == 5903 && codeAt(3) != 1)))
            error(r.where, QStringLiteral("code %1 takes times of day from parameter 2").arg(r.code));
    }

    QSet<int> categoryCodes() const
    {
        QSet<int> s;
        for (const auto& c : categories_)
            s.insert(c.code);
        return s;
    }

    void checkCategories()
    {
        auto holds = [&](int category, auto pred) {
            for (const Row& r : rows_)
                if (r.category == category && pred(r))
                    return true;
            return false;
        };
        auto present = [&](int category) { return holds(category, [](const Row&) { return true; }); };
        if (present(260) && !holds(260, [](const Row& r) { return r.type != 1; }))
            error(QStringLiteral("categories"), QStringLiteral("category 260 holds no value indicator"));
        if (present(270) && !holds(270, [](const Row& r) { return r.type != 0; }))
            error(QStringLiteral("categories"), QStringLiteral("category 270 holds no true/false indicator"));
        for (const Row& r : rows_) {
            const QString cat = categoryName(r.category);
            if (r.code == 5302 && cat != "Relational")
                error(r.where, QStringLiteral("\"A > B\" belongs to the category \"Relational\""));
            if (r.code >= 6100 && r.code <= 6109 && cat != "Chart Page Calculations")
                error(r.where, QStringLiteral("chart-page rows belong to \"Chart Page Calculations\""));
        }
    }

    QString categoryName(int code) const
    {
        for (const auto& c : categories_)
            if (c.code == code)
                return c.name;
        return {};
    }

    void build(Compiled& c)
    {
        std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) { return a.idx < b.idx; });
        IndicatorTable& t = c.indicators;
        t.resize(int16_t(rows_.size()));
        for (const Row& r : rows_) {
            const size_t i = size_t(r.idx);
            t.ind[i] = r.name;
            t.indabbr[i] = r.abbr;
            t.ind_help_number[i] = int16_t(r.help);
            t.ind_dll_number[i] = int16_t(r.code);
            t.ind_category[i] = int16_t(r.category);
            t.ind_type[i] = int16_t(r.type);
            t.ind_style[i] = int16_t(r.style);
            t.ind_samegraph[i] = int16_t(r.same);
            t.number_param[i] = int16_t(r.params.size());
            for (int p = 0; p < r.params.size(); ++p) {
                const Role role = roles_.value(r.params[p].role);
                t.param_typenum[i][size_t(p + 1)] = int16_t(role.typenum);
                t.param_code[i][size_t(p + 1)] = int16_t(role.code);
                t.param_text[i][size_t(p + 1)] = r.params[p].caption;
                t.param_default[i][size_t(p + 1)] = role.code >= 100 ? 0.0f : r.params[p].value;
            }
        }
        auto cats = categories_;
        std::stable_sort(cats.begin(), cats.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
        c.categories.resize(0);
        for (const auto& k : cats)
            c.categories.append(k.code, k.name, k.visible, int16_t(k.order), k.visible);
    }

    struct Category {
        int code;
        int order;
        bool visible;
        QString name;
    };

    QString dir_;
    const ExportCheck& exported_;
    Diagnostics& diag_;
    QHash<QString, Role> roles_;
    QHash<QString, QStringList> operands_;
    std::vector<Category> categories_;
    QList<Row> rows_;
};

} // namespace

Compiled compileCatalogue(const QString& sourceDir, const ExportCheck& exported, Diagnostics& diag)
{
    return Compiler(sourceDir, exported, diag).run();
}

} // namespace corv::catc
