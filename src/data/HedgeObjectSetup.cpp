// Synthetic instrument: the ticker expression, the inputs, the outputs and the real-time inputs.

#include "data/HedgeObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/PriceNames.h"
#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "data/DataSourceRecreate.h"
#include "data/RealTimeTables.h"
#include "model/ColumnObject.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/detail/Neighbours.h"

#include <array>

namespace corv {

namespace {

const QString kPrefix = QStringLiteral("Ticker #");

// The further outputs, in the order they are added.
const std::array<QString, 11> kExtraOutputs{
    QStringLiteral("Ticks"),           QStringLiteral("Bid"),
    QStringLiteral("Ask"),             QStringLiteral("Bid Size"),
    QStringLiteral("Ask Size"),        QStringLiteral("# Bid Trades"),
    QStringLiteral("# Ask Trades"),    QStringLiteral("Bid Trade Volume"),
    QStringLiteral("Ask Trade Volume"), QStringLiteral("Avg Bid Trade Volume"),
    QStringLiteral("Avg Ask Trade Volume")};

bool isBasicPrice(const QString& n)
{
    using namespace QORTEX1;
    return IsOpen(n) || IsHigh(n) || IsLow(n) || IsClose(n) || IsVolume(n);
}

// The further output a column asks for (0-based in kExtraOutputs); -1 for none.
int extraOutputOf(const QString& column)
{
    if (isBasicPrice(column))
        return -1;
    if (column.contains(QStringLiteral("Ticks")))
        return 0;
    for (size_t e = 1; e < kExtraOutputs.size(); ++e) {
        if (column == kExtraOutputs[e])
            return int(e);
    }
    return -1;
}

// A ticker that is itself written as an expression would set up its own kind again (and might
// name the instrument being set up).
bool isExpression(const QString& ticker)
{
    return ticker.startsWith(QLatin1Char('[')) && ticker.endsWith(QLatin1Char(']'));
}

} // namespace

void HedgeObject::Setup(int32_t instarray_index, const QString& HedgeTicker, const QString& HedgeDescription,
                        double freq, int32_t cat)
{
    CORV_PROC("HedgeObject", "Setup");
    Symbol = HedgeTicker;
    name = HedgeDescription;
    Category = cat;
    instarrayindex = instarray_index;

    // 1. and 2. The terms.
    const std::vector<HedgeTerm> terms = ParseTickerExpression(HedgeTicker);
    const bool usable = !terms.empty() && std::none_of(terms.begin(), terms.end(), [](const HedgeTerm& t) {
        return t.ticker.isEmpty() || isExpression(t.ticker);
    });
    multiplier.clear();
    divisionflag.clear();
    dc_->Setup(0, freq, 0, 0);
    if (!usable) {
        ui::MsgBox(QStringLiteral("Error - Invalid composite ticker (") + HedgeTicker + QStringLiteral(")"),
                   ui::vbOKOnly, modeldetail::msgBoxTitle());
    } else {
        for (const auto& t : terms) {
            multiplier.push_back(t.multiplier);
            divisionflag.push_back(t.division ? -1 : 0);
        }
        // 3. Every output of every term's merged series becomes an input.
        std::array<bool, kExtraOutputs.size()> marked{};
        for (size_t k = 0; k < terms.size(); ++k) {
            const auto merged = zzz_GetMergeObject(terms[k].ticker, freq);
            if (!merged)
                continue;
            const OutputList refs = OutputObjMod::GetOutputObjects(merged, -1, -1, freq);
            for (const auto& ref : refs) {
                const QString column = ref->name();
                ref->ColumnName = kPrefix + QString::number(k + 1) + QLatin1Char(' ') + column;
                dc_->AddInput(ref, ref->name(), -1, 0);
                if (const int e = extraOutputOf(column); e >= 0)
                    marked[size_t(e)] = true;
            }
        }
        // 4. The outputs.
        if (dc_->NumberInputs() > 0) {
            for (const char* n : {"Open", "High", "Low", "Close", "Volume"})
                dc_->AddOutput(QString::fromLatin1(n));
            for (size_t e = 0; e < kExtraOutputs.size(); ++e) {
                if (marked[e])
                    dc_->AddOutput(kExtraOutputs[e]);
            }
        }
    }
    // 5. to 7.
    zzz_createinputmap();
    zzz_SetupRealTime();
    numinputs = dc_->NumberInputs();
    numoutputs = dc_->numberoutputs();
    inputvals.assign(size_t(numinputs), 0.0f);
    outputvals.assign(size_t(numoutputs), 0.0f);
    buildPlan();
}

std::shared_ptr<InstrumentObject> HedgeObject::zzz_GetMergeObject(const QString& ticker, double)
{
    CORV_PROC("HedgeObject", "zzz_GetMergeObject");
    rt::VArray a = rt::VArray::propertyArray(15);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(230);
    a.item(3) = rt::Variant::fromDouble(1.04);
    a.item(4) = rt::Variant::fromString(ticker);
    a.item(5) = rt::Variant::fromInteger(-2);
    a.item(6) = rt::Variant::fromString(ticker);
    a.item(7) = rt::Variant::fromInteger(0);
    a.item(8) = rt::Variant::fromInteger(5);
    a.item(9) = rt::Variant::fromString(QStringLiteral("Open"));
    a.item(10) = rt::Variant::fromString(QStringLiteral("High"));
    a.item(11) = rt::Variant::fromString(QStringLiteral("Low"));
    a.item(12) = rt::Variant::fromString(QStringLiteral("Close"));
    a.item(13) = rt::Variant::fromString(QStringLiteral("Volume"));
    a.item(14) = rt::Variant::fromBoolean(false);
    return std::dynamic_pointer_cast<InstrumentObject>(
        ObjectModule::MakeFile2(rt::Variant::fromArray(std::move(a)), false));
}

void HedgeObject::zzz_createinputmap()
{
    CORV_PROC("HedgeObject", "zzz_createinputmap");
    const int32_t n = dc_->NumberInputs();
    inputmap.assign(size_t(n), 0);
    using namespace QORTEX1;
    for (int32_t i = 1; i <= dc_->numberoutputs(); ++i) {
        const QString out = dc_->OutputColumn(rt::Variant::fromLong(i))->name;
        for (int32_t j = 1; j <= n; ++j) {
            const auto ref = dc_->InputSource(rt::Variant::fromLong(j));
            QString in = ref ? ref->name() : QString();
            if (in.startsWith(kPrefix))
                in = in.mid(10).trimmed();
            const bool same = (IsOpen(out) && IsOpen(in)) || (IsHigh(out) && IsHigh(in)) || (IsLow(out) && IsLow(in)) ||
                              (IsClose(out) && IsClose(in)) || (IsVolume(out) && IsVolume(in)) ||
                              (in == out && std::find(kExtraOutputs.begin(), kExtraOutputs.end(), out) !=
                                                kExtraOutputs.end());
            if (same)
                inputmap[size_t(j - 1)] = i;
        }
    }
}

void HedgeObject::zzz_SetupRealTime()
{
    CORV_PROC("HedgeObject", "zzz_SetupRealTime");
    const int32_t n = dc_->NumberInputs();
    DataInputRTFileUniqueID.assign(size_t(n), 0);
    DataInputRTPriceIndex.assign(size_t(n), 0);
    for (int32_t i = 1; i <= n; ++i) {
        const auto ref = dc_->InputSource(rt::Variant::fromLong(i));
        auto* src = ref ? dynamic_cast<InstrumentObject*>(ref->Source.get()) : nullptr;
        if (!src)
            continue;
        const int32_t rtFile = src->GetRealTimeFileObjUniqueId();
        if (rtFile == 0)
            continue;
        if (RTfileuniqueid == 0) {
            // The instrument's own row holds the time stamp and one value per output.
            auto& t = RealTime::tables();
            ++t.RTFileUniqueIdCount;
            RTfileuniqueid = t.RTFileUniqueIdCount;
            t.RTMaxCols = std::max<int32_t>(t.RTMaxCols, dc_->numberoutputs() + 1);
            RealTime::RTRedimRTFileData();
        }
        DataInputRTFileUniqueID[size_t(i - 1)] = rtFile;
        DataInputRTPriceIndex[size_t(i - 1)] = src->GetRealTimeFileObjRTPriceIndex(ref->NullColumnName).toLong();
    }
}

} // namespace corv
