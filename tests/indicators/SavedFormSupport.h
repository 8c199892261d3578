#pragma once
// Saved forms of indicators for the tests: a small catalogue, known keys, and writing and reading
// nodes inside archiving passes as chart files, copies and template files do.

#include "IndicatorTestSupport.h"
#include "../model/ModelTestSupport.h"

#include "core/helpers/Globals.h"
#include "core/rt/BinaryIO.h"
#include "core/rt/VArray.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "indicators/IndicatorObject.h"
#include "indicators/PropIndex.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateCollections.h"
#include "model/ObjectModule.h"

#include <deque>
#include <map>

namespace corv::test {

// Keys of new saved forms: the listed ones in turn, the last one again when they are used up.
class KnownKeys : public SavedFormKeys {
public:
    explicit KnownKeys(std::deque<int32_t> keys) : keys_(std::move(keys)) {}
    int32_t nextKey() override
    {
        const int32_t k = keys_.front();
        if (keys_.size() > 1)
            keys_.pop_front();
        return k;
    }

private:
    std::deque<int32_t> keys_;
};

inline void installKeys(std::deque<int32_t> keys)
{
    AppContext::current().setService<SavedFormKeys>(std::make_shared<KnownKeys>(std::move(keys)));
}

// The catalogue of the saved-form tests:
//   1 "Exponential Moving Average" (EMA), code 60: one period (34)
//   2 "Relative Strength Index" (RSI), code 70: a series (100) and a period (34)
//   3 "User Library" (DLL), code 10000: no catalogue parameters
//   4 "Exponential Smoothing" (EXS), code 61: two parameters (34, 2)
inline void savedFormTestCatalogue()
{
    savedFormCatalogue(4);
    auto& q = QORTEX1::globals();
    const struct {
        const char* full;
        const char* abbr;
        int16_t code;
        std::vector<int16_t> params;
    } rows[] = {{"Exponential Moving Average", "EMA", 60, {34}},
                {"Relative Strength Index", "RSI", 70, {100, 34}},
                {"User Library", "DLL", 10000, {}},
                {"Exponential Smoothing", "EXS", 61, {34, 2}}};
    for (size_t k = 1; k <= 4; ++k) {
        const auto& r = rows[k - 1];
        q.ind[k] = QString::fromUtf8(r.full);
        q.indabbr[k] = QString::fromUtf8(r.abbr);
        q.ind_dll_number[k] = r.code;
        q.number_param[k] = int16_t(r.params.size());
        for (size_t i = 0; i < r.params.size(); ++i)
            q.param_code[k][i + 1] = r.params[i];
    }
}

// A node of catalogue entry `entry` with parameter values and codes as given (element 0 unused).
inline std::shared_ptr<IndicatorObject> catalogueNode(const QString& name, int16_t entry, std::vector<float> values,
                                                      std::vector<int32_t> codes, int outputs = 1)
{
    auto ind = makeIndicator(name, {}, outputs);
    ind->indicator = entry;
    ind->sizeParameters(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        ind->params[i + 1] = values[i];
        ind->LocalParamCodes[i + 1] = codes[i];
        ind->paramcols[i + 1] = values[i] == kSeriesMarker ? 1 : 0;
    }
    return ind;
}

// The saved form of a node, written in a saving pass of its own.
inline rt::Variant savedForm(IndicatorObject& ind)
{
    ObjectModule::ArchivingPass pass;
    return ind.propertyarray();
}

inline QByteArray bytesOf(const rt::Variant& v)
{
    QByteArray bytes;
    rt::BinaryWriter w(bytes);
    w.writeVariant(v);
    return bytes;
}

// The bytes of a chart file holding the node and the graph behind it.
inline QByteArray chartBytes(const std::shared_ptr<IndicatorObject>& ind)
{
    ObjectModule::ArchivingPass pass;
    rt::Variant chart;
    ObjectModule::ObjectArchive(ind, chart);
    return bytesOf(chart);
}

inline rt::Variant variantOf(const QByteArray& bytes)
{
    rt::BinaryReader r(bytes);
    return r.readVariant();
}

// A new node read from a saved form in a loading pass of its own.
inline std::shared_ptr<IndicatorObject> readNode(const rt::Variant& saved)
{
    ObjectModule::UnArchivingPass pass;
    auto ind = std::make_shared<IndicatorObject>();
    ind->setPropertyarray(saved);
    return ind;
}

// The element that holds field n of a stored indicator array.
inline const rt::Variant& fieldOf(const rt::Variant& saved, int16_t n)
{
    const rt::VArray& a = saved.array();
    const double version = a.get(3).toDouble();
    const int16_t key = version >= 2 ? a.get(4).toInteger() : int16_t(-1);
    return a.item(QORTEX1::PropIndex(float(version), key, int16_t(a.ubound()), n));
}

// A template record named `name` with one row per mapped number (type 34, value 14).
inline std::shared_ptr<SaveObject> templateRecord(const QString& name, std::initializer_list<int16_t> mapped,
                                                  const QString& category = QStringLiteral("Mine"))
{
    auto r = std::make_shared<SaveObject>();
    r->name = name;
    r->Category = category;
    r->Setup(int16_t(mapped.size()));
    int16_t row = 1;
    for (int16_t m : mapped) {
        r->SetParams(row, m, QStringLiteral("Period %1").arg(row), 34, rt::Variant::fromDouble(14), QStringLiteral("2 to 30"));
        ++row;
    }
    return r;
}

// A reference to output 1 of a price node: an indicator standing in for prices, or a data source.
inline std::shared_ptr<OutputObject> priceRef(const std::shared_ptr<Node>& prices)
{
    if (const auto source = std::dynamic_pointer_cast<ClusterNode>(prices))
        return source->ref(1, source);
    return refTo(std::dynamic_pointer_cast<IndicatorObject>(prices));
}

// Data sources (class 140) that the loading passes find again by name, as charts find their
// instruments' data: registered for the life of the object.
class PriceSources {
public:
    PriceSources()
    {
        ObjectModule::ObjectClass cls;
        cls.recreate = [this](const rt::Variant& saved, bool) -> std::shared_ptr<Node> {
            const QString name = saved.array().get(4).toString();
            return sources_.count(name) ? sources_.at(name) : nullptr;
        };
        ObjectModule::RegisterObjectClass(ObjType::kDataFile, cls);
    }
    ~PriceSources() { ObjectModule::UnregisterObjectClass(ObjType::kDataFile); }
    PriceSources(const PriceSources&) = delete;
    PriceSources& operator=(const PriceSources&) = delete;

    std::shared_ptr<SourceNode> make(const QString& name)
    {
        auto s = node<SourceNode>(name, std::vector<double>{40000, 40001}, std::vector<std::vector<float>>{{1, 2}});
        sources_[name] = s;
        return s;
    }

private:
    std::map<QString, std::shared_ptr<SourceNode>> sources_;
};

// A custom indicator of template `name`: an RSI of an EMA of `prices`, the EMA's period mapped.
inline std::shared_ptr<IndicatorObject> customIndicator(const QString& name, const std::shared_ptr<Node>& prices,
                                                        float period = 14)
{
    auto ema = catalogueNode(QStringLiteral("EMA"), 1, {period}, {34});
    ema->data().AddInput(priceRef(prices), QString(), 0, 0);
    auto rsi = catalogueNode(name, 2, {kSeriesMarker, 9}, {100, 34});
    rsi->data().AddInput(refTo(ema), QString(), 0, 0);
    rsi->SaveObj = templateRecord(name, {1, 0});
    rsi->SaveObjFlag = true;
    rsi->SetCustomPtrs3();
    return rsi;
}

// Registers a custom indicator as the known template of its record's name.
inline void registerTemplate(const std::shared_ptr<IndicatorObject>& ind)
{
    ObjectModule::templates().SaveObjs.add(ind->SaveObj, ind->SaveObj->name);
    ObjectModule::templates().SaveInds.add(ind, ind->SaveObj->name);
}

// Makes a custom indicator of customIndicator() a template of its own: its hidden row's value.
inline std::shared_ptr<IndicatorObject> distinct(const std::shared_ptr<IndicatorObject>& ind, double hidden)
{
    ind->SaveObj->SetParams(2, 0, QStringLiteral("Period 2"), 34, rt::Variant::fromDouble(hidden), QStringLiteral("2 to 30"));
    return ind;
}

// A custom indicator that holds another: "outer", an RSI of the custom indicator "inner", whose
// own series parameter is fed by `prices` and mapped. The inner template is registered.
inline std::shared_ptr<IndicatorObject> nestedCustom(const QString& outer, const QString& inner,
                                                     const std::shared_ptr<Node>& prices)
{
    auto in = catalogueNode(inner, 2, {kSeriesMarker, 5}, {100, 34});
    in->data().AddInput(priceRef(prices), QString(), 0, 0);
    in->SaveObj = templateRecord(inner, {1, 2});
    in->SaveObjFlag = true;
    // The outer template takes the levels of the inner one from the registered inner template.
    registerTemplate(in);
    in->SetCustomPtrs3();
    auto out = catalogueNode(outer, 2, {kSeriesMarker, 9}, {100, 34});
    out->data().AddInput(refTo(in), QString(), 0, 0);
    out->SaveObj = templateRecord(outer, {1, 2, 3});
    out->SaveObjFlag = true;
    out->SetCustomPtrs3();
    return out;
}

} // namespace corv::test
