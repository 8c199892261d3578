#pragma once
// Indicator nodes for the parameter tests: plain indicators with outputs, references to them
// and a price source for the extra column.

#include "core/helpers/Globals.h"
#include "core/rt/KeyedList.h"
#include "indicators/IndicatorObject.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"

#include "core/AppContext.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

namespace corv::test {

// A catalogue of n entries (rows 0..n) without parameters, function codes 1..n, and the
// indicator class known to the loading passes: enough for saved forms to be written and read.
inline void savedFormCatalogue(int16_t n = 1)
{
    auto& q = QORTEX1::globals();
    static_cast<QORTEX1::IndicatorTable&>(q).resize(n);
    q.number_indicators = n;
    for (int16_t k = 1; k <= n; ++k)
        q.ind_dll_number[size_t(k)] = k;
    ObjectModule::RegisterIndicatorClass();
}

// An indicator with the given parameter type codes (all values 0) and `outputs` outputs.
inline std::shared_ptr<IndicatorObject> makeIndicator(const QString& name, std::initializer_list<int32_t> codes,
                                                      int outputs = 1)
{
    auto ind = std::make_shared<IndicatorObject>();
    ind->name = name;
    ind->sizeParameters(int32_t(codes.size()));
    size_t i = 1;
    for (int32_t c : codes)
        ind->LocalParamCodes[i++] = c;
    for (int k = 1; k <= outputs; ++k)
        ind->data().AddOutput(k == 1 ? name : name + QString::number(k));
    return ind;
}

// A reference to output `out` of the node.
inline std::shared_ptr<OutputObject> refTo(const std::shared_ptr<IndicatorObject>& src, int out = 1)
{
    auto r = std::make_shared<OutputObject>();
    r->Setup(src, src->data().OutputColumn(rt::Variant::fromLong(out)), src->data().IndexColumn(), int16_t(0), int16_t(-1));
    return r;
}

inline rt::Variant item(const std::shared_ptr<OutputObject>& r) { return rt::Variant::fromObject(r); }

inline rt::Collection valueList(std::initializer_list<rt::Variant> items)
{
    rt::Collection c;
    for (const rt::Variant& v : items)
        c.add(v);
    return c;
}

// A price source that is not an indicator (its references make the extra column).
inline std::shared_ptr<IndicatorObject> makePrices()
{
    auto p = makeIndicator(QStringLiteral("Prices"), {}, 1);
    p->Object_Type = ObjType::kMergedInstrument;
    return p;
}

// An indicator whose parameters were set from `values` (series items wire its inputs).
inline std::shared_ptr<IndicatorObject> wiredIndicator(const QString& name, std::initializer_list<int32_t> codes,
                                                       std::initializer_list<rt::Variant> values,
                                                       const std::shared_ptr<OutputObject>& extracol)
{
    auto ind = makeIndicator(name, codes);
    auto list = valueList(values);
    ind->SetParamSpace(list, extracol);
    return ind;
}

// A trading strategy with its 22 outputs, and the collection of references to them.
inline std::shared_ptr<IndicatorObject> makeStrategy()
{
    auto s = makeIndicator(QStringLiteral("S"), {}, 22);
    s->Object_Type = ObjType::kTradingStrategy;
    return s;
}
inline rt::Variant strategyOutputs(const std::shared_ptr<IndicatorObject>& strategy)
{
    auto outputs = std::make_shared<CollectionObject>();
    for (int k = 1; k <= 22; ++k)
        outputs->items.add(item(refTo(strategy, k)));
    return rt::Variant::fromObject(outputs);
}

// Which inputs still have a source: "1" attached, "0" cut.
inline QString attachedInputs(IndicatorObject& ind)
{
    QString out;
    for (int16_t k = 1; k <= ind.data().NumberInputs(); ++k)
        out += ind.data().InputSource(rt::Variant::fromInteger(k))->SourceFlag ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The bytes damaged by seed: every fourth seed a truncation, else one to four changed bytes.
inline QByteArray damaged(const QByteArray& original, uint32_t seed)
{
    std::mt19937 rng(seed);
    QByteArray out = original;
    if (seed % 4 == 0) {
        out.truncate(qsizetype(rng() % uint32_t(original.size())));
    } else {
        for (int c = 1 + int(rng() % 4); c > 0; --c)
            out[qsizetype(rng() % uint32_t(out.size()))] = char(rng() & 0xFF);
    }
    return out;
}

// A fresh context with a price source whose reference is the extra column.
class IndicatorTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<IndicatorObject> prices = makePrices();
    std::shared_ptr<OutputObject> extracol = refTo(prices);

    std::shared_ptr<IndicatorObject> indicator(const QString& name, std::initializer_list<int32_t> codes,
                                               std::initializer_list<rt::Variant> values)
    {
        return wiredIndicator(name, codes, values, extracol);
    }
    static rt::Variant n(double v) { return rt::Variant::fromDouble(v); }
};

} // namespace corv::test
