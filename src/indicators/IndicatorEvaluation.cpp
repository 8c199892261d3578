// The evaluation of an indicator node through TqrInd32: the rows split into passes, each pass
// registering the node's input columns, constants and output column in the library's parameter
// slots and running the computation of the node's function code; then the output cleaned and,
// for a one-bar look-ahead of an opening price, the last row taken from the real-time values.

#include "indicators/IndicatorObject.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/OutsideCall.h"
#include "core/startup/StartupState.h"
#include "core/helpers/PriceNames.h"
#include "core/rt/Convert.h"
#include "core/ui/MessageBox.h"
#include "indicators/FunctionCodes.h"
#include "indicators/LibraryExports.h"
#include "indicators/OutsideCalls.h"
#include "indicators/StrategyLayout.h"
#include "indicators/StrategyPasses.h"
#include "model/ChartPageStatistics.h"
#include "model/OutputObject.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"
#include "data/InstrumentObject.h"
#include "data/RealTimeTables.h"
#include "model/ObjAlias.h"

#include <tqrind32/tqrind32.h>
#include <tqrind32/trading.h>

#include <cfenv>
#include <cmath>

namespace corv {

namespace {

constexpr int32_t kDateOfBarCode = 9500;
constexpr int32_t kSmoothingCode = 50;
constexpr int32_t kPowerOfTwoCode = 2;
constexpr int16_t kLastLibraryCode = 9999;
constexpr int32_t kStrategyFeedCode = 20600;
constexpr int16_t kLeadCode = 3;

} // namespace

// One evaluation's working state.
struct IndicatorObject::EvaluationState {
    datacluster& dc;
    const rt::Variant* alias = nullptr; // the alias map of a circular refresh, or nothing
    int32_t numrows = 0;
    int32_t startpointer = 0;
    int32_t endpointer = 0;
    int32_t paramcount = 0;
    int32_t colcount = 0;
    bool strategyFed = false;
    StrategyPassEnds ends = {};
    std::vector<float> z = {};
    float x = 0;
    float y = 0;

    void registerConstant(float& value)
    {
        ++paramcount;
        Set_Parameter_Pointers2(&paramcount, &value, &value, &x, &y);
    }
    // Registers the next input column (or the date column for the date of each bar); false
    // when the column has no rows.
    bool registerColumn(int32_t code)
    {
        ++colcount;
        ++paramcount;
        if (code == kDateOfBarCode) {
            dc.IndexColumn()->set_parameter_pointers(paramcount, startpointer, endpointer, x, y);
            return true;
        }
        const auto col = dc.InputColumn(rt::Variant::fromLong(colcount));
        return col && col->set_parameter_pointers(paramcount, startpointer, endpointer, x, y);
    }
};

void IndicatorObject::zzz_dll_process(bool CircularRefreshFlag, const rt::Variant& alias)
{
    CORV_PROC("IndicatorObject", "zzz_dll_process");
    err::TitleScope title(QStringLiteral("IndObj - zzz_dll_process"));
    EvaluationState ev{data(), &alias};
    ev.numrows = ev.dc.NumberRows();
    if (ev.numrows == 0)
        return;
    const int16_t code = catalogueFunctionCode();
    if (code == QORTEX1::kExcelSheetCode) {
        // The worksheet computes the output; no pass, rounding or cleaning follows.
        RealTime::OutsideCallScope call;
        zzz_excel_process();
        return;
    }
    // User-library, network and model indicators find their file before the passes.
    if (code > kLastLibraryCode && !outsidecalls::locateFile(*this, code))
        return;
    prepareStrategyFeed(ev);
    ev.z.assign(size_t(std::max(NumberOfParameters, 1)) + 1, 0.0f);
    while (ev.endpointer != ev.numrows) {
        if (ev.strategyFed) {
            if (!chooseStrategyPass(ev))
                break;
            // A pass without rows (an out-of-sample date before the test-set date) is skipped.
            if (ev.endpointer < ev.startpointer) {
                ev.endpointer = ev.startpointer - 1 == ev.ends.rowend1 ? ev.ends.rowend2 : ev.ends.rowend3;
                continue;
            }
        } else {
            choosePassRows(ev.dc, ev.numrows, ev.startpointer, ev.endpointer);
        }
        ev.colcount = 0;
        ev.paramcount = 0;
        if (!registerLibraryParameters(ev))
            return;
        const auto out = ev.dc.OutputColumn(rt::Variant::fromLong(1));
        int32_t slot0 = 0;
        if (!out || !out->set_parameter_pointers(slot0, ev.startpointer, ev.endpointer, ev.x, ev.y))
            return;
        const int16_t er = dispatch(code);
        std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        if ((er & 0xFF) != 0) {
            ui::MsgBox(er == 1 ? "Invalid input parameters encountered while evaluating the indicator '" + name + "'"
                               : "There was an error evaluating the indicator '" + name + "'",
                       ui::vbOKOnly | ui::vbCritical, QORTEX1::startupGlobals().MSGBOXTITLE);
            break;
        }
    }
    if (!CircularRefreshFlag)
        ev.dc.Clean_OutputColumns();
    // Also after a failed pass; not after a registration without rows, which returned above.
    patchLeadLastRow(ev.dc, code);
}

// Steps 4, 5 and 7 for a node whose parameter 1 is fed by a trading strategy or a prediction:
// the feeding node (the copy a circular refresh works on, when the alias map replaces it), its
// trading parameters (for a library computation) and the rows at which the passes split.
void IndicatorObject::prepareStrategyFeed(EvaluationState& ev)
{
    if (LocalParamCodes.size() < 2 || LocalParamCodes[1] != kStrategyFeedCode || ev.dc.NumberInputs() < 1)
        return;
    ev.strategyFed = true;
    const auto in = ev.dc.InputSource(rt::Variant::fromLong(1));
    std::shared_ptr<Node> source = in ? in->Source : nullptr;
    if (const auto map = ObjAlias::of(*ev.alias); map && source && source->uniqueid == map->OldObjUniqueId)
        source = map->GetObjectAlias(source);
    const auto* feed = dynamic_cast<const StrategyFeedParts*>(source.get());
    double testSet = 0;
    double outOfSample = 0;
    if (feed) {
        if (catalogueFunctionCode() <= kLastLibraryCode) {
            const auto t = feed->tradingParameters();
            trdparams.assign(t.begin(), t.end());
        }
        feed->splitDates(testSet, outOfSample);
    }
    const auto dates = ev.dc.IndexColumn();
    ev.ends = strategyPassEnds(ev.numrows, testSet, outOfSample, [&](int32_t r) { return dates->row(r); });
}

bool IndicatorObject::chooseStrategyPass(EvaluationState& ev) const
{
    const StrategyPassEnds& e = ev.ends;
    if (ev.endpointer == 0) {
        ev.startpointer = 1;
        ev.endpointer = e.rowend1;
    } else if (ev.endpointer == e.rowend1) {
        ev.startpointer = e.rowend1 + 1;
        ev.endpointer = e.rowend2;
    } else if (ev.endpointer == e.rowend2) {
        ev.startpointer = e.rowend2 + 1;
        ev.endpointer = e.rowend3;
    } else {
        return false;
    }
    return true;
}

void IndicatorObject::choosePassRows(datacluster& dc, int32_t numrows, int32_t& startpointer, int32_t& endpointer) const
{
    // Intraday bars evaluated one calendar day at a time.
    if (dc.frequency > 6 && CalculateBySingleDayFlag) {
        const auto dates = dc.IndexColumn();
        startpointer = endpointer + 1;
        endpointer = startpointer;
        const double day = std::floor(dates->row(startpointer));
        while (endpointer <= numrows && std::floor(dates->row(endpointer)) == day)
            ++endpointer;
        --endpointer;
        return;
    }
    startpointer = 1;
    endpointer = numrows;
}

bool IndicatorObject::registerLibraryParameters(EvaluationState& ev)
{
    if (catalogueFunctionCode() > kLastLibraryCode)
        return outsidecalls::registerParameters(*this, ev.endpointer - ev.startpointer + 1, ev.z,
                                                {[&](int32_t c) { return ev.registerColumn(c); },
                                                 [&](float& v) { ev.registerConstant(v); }});
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        const int32_t code = LocalParamCodes[size_t(i)];
        if (params[size_t(i)] == kSeriesMarker) {
            for (int16_t k = 1; k <= paramcols[size_t(i)]; ++k)
                if (!ev.registerColumn(code))
                    return false;
            if (strategylayout::hasExtraInput(code))
                ++ev.colcount;
            continue;
        }
        ev.z[size_t(i)] = libraryConstant(i);
        ev.registerConstant(ev.z[size_t(i)]);
    }
    return true;
}

float IndicatorObject::libraryConstant(int32_t i)
{
    const float v = params[size_t(i)];
    switch (LocalParamCodes[size_t(i)]) {
    case kSmoothingCode: {
        // A smoothing given as a period or as a fraction: the library takes the fraction, the
        // node keeps the period.
        const double r = std::nearbyint(double(v));
        if (r < 1) {
            if (v <= 0)
                err::raise(5, QStringLiteral("The smoothing of '%1' must be above 0").arg(name));
            params[size_t(i)] = float(std::nearbyint(2.0 / double(v) - 1.0));
            return v;
        }
        return float(2.0 / (r + 1.0));
    }
    case kPowerOfTwoCode:
        return float(std::pow(2.0, double(v)));
    default:
        return v;
    }
}

// The dispatch step: the computation the function code selects, over the registered pass. A
// code that selects nothing runs nothing; only library rows and the trading statistics give a
// status other than 0.
int16_t IndicatorObject::dispatch(int16_t code)
{
    QORTEX1::FunctionCodeRow row{};
    if (!QORTEX1::lookupFunctionCode(code, row))
        return 0;
    switch (row.kind) {
    case QORTEX1::FunctionKind::Library: {
        const auto f = QORTEX1::libraryComputation(row.computation);
        if (!f)
            err::raise(453, QStringLiteral("TqrInd32 has no computation %1").arg(QString::fromLatin1(row.computation)));
        QORTEX1::clearUpperVectorState();
        return f();
    }
    case QORTEX1::FunctionKind::NodeFunction:
        runNodeFunction(row.computation, row.argument);
        return 0;
    case QORTEX1::FunctionKind::TradingStats: {
        // Filled only for a node fed by a trading strategy or a prediction.
        if (trdparams.size() < 16)
            err::raise(9);
        const float* t = trdparams.data();
        QORTEX1::clearUpperVectorState();
        return trading_stats_indicator(code, t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11],
                                       t[12], t[13], t[14], t[15]);
    }
    case QORTEX1::FunctionKind::Outside:
        return outsidecalls::callStep(*this, code, row.argument);
    case QORTEX1::FunctionKind::ChartPage:
        // A statistic across chart pages: one run writes the outputs of all pages; it reports
        // its own failures and no status.
        if (const auto statistic = ChartPageStatistics::ofFunctionCode(code))
            ChartPageStatistics::run(*statistic, {name, uniqueid, LastNormalRefreshId, &data()});
        return 0;
    default:
        // A code without a computation of its own (no row in the table) runs nothing.
        return 0;
    }
}

// Step 16: a one-bar look-ahead of a merged instrument's opening price (or of any of its prices
// during a manual recalculation) ends on the instrument's last real-time value, when there is one.
void IndicatorObject::patchLeadLastRow(datacluster& dc, int16_t code)
{
    if (code != kLeadCode || NumberOfParameters < 2 || params.size() < 3 || params[2] != 1.0f ||
        dc.NumberInputs() < 1)
        return;
    const auto in1 = rt::Variant::fromLong(1);
    if (dc.InputSourceType(in1).toLong() != ObjType::kMergedInstrument)
        return;
    const auto col = dc.InputColumn(in1);
    auto& g = QORTEX1::globals();
    if (!col || !(QORTEX1::IsOpen(col->name) || g.ManualRecalcFlag))
        return;
    g.IndicatorLeadofOpenFlag = true;
    auto* instrument = dynamic_cast<InstrumentObject*>(dc.InputSource(in1)->Source.get());
    if (!instrument)
        return;
    const int32_t file = instrument->GetRealTimeFileObjUniqueId();
    const int32_t price = instrument->GetRealTimeFileObjRTPriceIndex(col->name).toLong();
    const auto& table = RealTime::tables().rtfiledata;
    if (file <= 0 || price <= 0 || size_t(file) >= table.size())
        return;
    const std::vector<double>& values = table[size_t(file)];
    if (values.empty() || values[0] == 0 || size_t(price) >= values.size())
        return;
    dc.OutputColumn(in1)->setRow(dc.NumberRows(), float(values[size_t(price)]));
}

} // namespace corv
