#include "indicators/CatalogueFiles.h"

#include "core/err/Error.h"
#include "core/rt/BinaryIO.h"

#include <QFile>
#include <QFileInfo>

namespace corv::QORTEX1 {

namespace {

// Error number of a damaged catalogue file (the run time's "Bad file format").
constexpr long kBadFile = 321;

// Fewest bytes a catalogue row takes in indlst.bin: two empty texts, seven Integers, and per
// position two Integers, an empty text and a Single.
constexpr qint64 kMinRowBytes = 2 * 2 + 7 * 2 + kParamPositions * (2 + 2 + 2 + 4);
// Fewest bytes a category row takes: five tagged values without payload.
constexpr qint64 kMinCategoryBytes = 5 * 2;

[[noreturn]] void damaged(const QString& fileName, const QString& why)
{
    err::raise(kBadFile, QStringLiteral("The indicator catalogue file \"%1\" is damaged: %2.").arg(fileName, why));
}

// Runs a read; a failure of the reader becomes the damaged-file error naming the file.
template <class F>
auto guardedRead(const QString& fileName, F&& read)
{
    try {
        return read();
    } catch (const err::RuntimeError& e) {
        if (e.number() == kBadFile)
            throw;
        damaged(fileName, e.description());
    }
}

// The leading count of a file, checked against the fewest bytes that many rows take.
template <class MinBytes>
int16_t readCount(rt::BinaryReader& r, const QString& fileName, const char* what, MinBytes minBytes)
{
    const int16_t n = r.readInteger();
    if (n < 0)
        damaged(fileName, QStringLiteral("the number of %1 is %2").arg(QLatin1String(what)).arg(n));
    if (r.remaining() < minBytes(qint64(n)))
        damaged(fileName, QStringLiteral("it is too short for %1 %2").arg(n).arg(QLatin1String(what)));
    return n;
}

template <class Col>
void readIntegers(rt::BinaryReader& r, Col& col)
{
    for (auto& v : col)
        v = r.readInteger();
}

template <class Col>
void readTexts(rt::BinaryReader& r, Col& col)
{
    for (auto& v : col)
        v = r.readText();
}

template <class Col, class F>
void forPositions(Col& col, F&& each)
{
    for (int p = 0; p < kParamPositions; ++p)
        for (auto& row : col)
            each(row[size_t(p)]);
}

bool isWholeNumber(const rt::Variant& v)
{
    using T = rt::VarType;
    return v.type() == T::Integer || v.type() == T::Long || v.type() == T::Single || v.type() == T::Double;
}

bool isFlag(const rt::Variant& v)
{
    return v.type() == rt::VarType::Boolean || isWholeNumber(v);
}

} // namespace

IndicatorTable readIndicatorFile(QByteArrayView bytes, const QString& fileName)
{
    return guardedRead(fileName, [&] {
        rt::BinaryReader r(bytes);
        const int16_t n = readCount(r, fileName, "indicators", [](qint64 n) { return kMinRowBytes * (n + 1); });
        IndicatorTable t;
        t.resize(n);
        readTexts(r, t.ind);
        readTexts(r, t.indabbr);
        for (auto* col : {&t.ind_help_number, &t.ind_dll_number, &t.ind_category, &t.ind_type, &t.ind_style,
                          &t.ind_samegraph, &t.number_param})
            readIntegers(r, *col);
        forPositions(t.param_typenum, [&](int16_t& v) { v = r.readInteger(); });
        forPositions(t.param_code, [&](int16_t& v) { v = r.readInteger(); });
        forPositions(t.param_text, [&](QString& v) { v = r.readText(); });
        forPositions(t.param_default, [&](float& v) { v = r.readSingle(); });
        for (int i = 1; i <= n; ++i)
            if (t.number_param[size_t(i)] < 0 || t.number_param[size_t(i)] > kMaxParams)
                damaged(fileName, QStringLiteral("indicator %1 has %2 parameters").arg(i).arg(t.number_param[size_t(i)]));
        return t;
    });
}

QByteArray writeIndicatorFile(const IndicatorTable& t)
{
    QByteArray out;
    rt::BinaryWriter w(out);
    w.writeInteger(t.number_indicators);
    for (const auto* col : {&t.ind, &t.indabbr})
        for (const QString& s : *col)
            w.writeText(s);
    for (const auto* col : {&t.ind_help_number, &t.ind_dll_number, &t.ind_category, &t.ind_type, &t.ind_style,
                            &t.ind_samegraph, &t.number_param})
        for (int16_t v : *col)
            w.writeInteger(v);
    for (const auto* col : {&t.param_typenum, &t.param_code})
        for (int p = 0; p < kParamPositions; ++p)
            for (const auto& row : *col)
                w.writeInteger(row[size_t(p)]);
    for (int p = 0; p < kParamPositions; ++p)
        for (const auto& row : t.param_text)
            w.writeText(row[size_t(p)]);
    for (int p = 0; p < kParamPositions; ++p)
        for (const auto& row : t.param_default)
            w.writeSingle(row[size_t(p)]);
    w.flush();
    return out;
}

CategoryTable readCategoryFile(QByteArrayView bytes, const QString& fileName)
{
    return guardedRead(fileName, [&] {
        rt::BinaryReader r(bytes);
        const int16_t m = readCount(r, fileName, "categories", [](qint64 m) { return kMinCategoryBytes * m; });
        CategoryTable t;
        t.resize(m);
        struct Column {
            std::vector<rt::Variant>* values;
            bool (*valid)(const rt::Variant&);
            const char* what;
        };
        const Column columns[] = {
            {&t.group2_index, isWholeNumber, "code"},
            {&t.group2_text, [](const rt::Variant& v) { return v.type() == rt::VarType::String; }, "name"},
            {&t.group2_visible, isFlag, "visibility"},
            {&t.group2_default_order, isWholeNumber, "default order"},
            {&t.group2_default_visible, isFlag, "default visibility"},
        };
        for (const Column& c : columns)
            for (int k = 1; k <= m; ++k) {
                rt::Variant v = r.readVariant();
                if (!c.valid(v))
                    damaged(fileName, QStringLiteral("the %1 of category %2 is not a value of its kind")
                                          .arg(QLatin1String(c.what))
                                          .arg(k));
                (*c.values)[size_t(k)] = std::move(v);
            }
        return t;
    });
}

QByteArray writeCategoryFile(const CategoryTable& t)
{
    for (const auto* col : {&t.group2_index, &t.group2_text, &t.group2_visible, &t.group2_default_order,
                            &t.group2_default_visible})
        if (t.number_categories > 0 && col->size() < size_t(t.number_categories) + 1)
            err::raise(9, QStringLiteral("Subscript out of range"));
    QByteArray out;
    rt::BinaryWriter w(out);
    w.writeInteger(t.number_categories);
    for (const auto* col : {&t.group2_index, &t.group2_text, &t.group2_visible, &t.group2_default_order,
                            &t.group2_default_visible})
        for (int k = 1; k <= t.number_categories; ++k)
            w.writeVariant((*col)[size_t(k)]);
    w.flush();
    return out;
}

QByteArray readCatalogueFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        err::raise(53, QStringLiteral("The indicator catalogue file \"%1\" cannot be read.").arg(QFileInfo(path).fileName()));
    return f.readAll();
}

} // namespace corv::QORTEX1
