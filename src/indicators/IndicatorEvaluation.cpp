// The evaluation of an indicator node through TqrInd32: the rows split into passes, each pass
// registering the node's input columns, constants and output column in the library's parameter
// slots and running the computation of the node's function code.

#include "indicators/IndicatorObject.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/OutsideCall.h"
#include "core/startup/StartupState.h"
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

} // namespace

// One evaluation's working state.
struct IndicatorObject::EvaluationState {
    datacluster& dc;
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

void IndicatorObject::zzz_dll_process(bool CircularRefreshFlag, const rt::Variant&)
{
    CORV_PROC("IndicatorObject", "zzz_dll_process");
    err::TitleScope title(QStringLiteral("IndObj - zzz_dll_process"));
    EvaluationState ev{data()};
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
}

void IndicatorObject::prepareStrategyFeed(EvaluationState& ev)
{
    if (LocalParamCodes.size() < 2 || LocalParamCodes[1] != 20600 || ev.dc.NumberInputs() < 1)
        return;
    ev.strategyFed = true;
    const auto in = ev.dc.InputSource(rt::Variant::fromLong(1));
    const auto* feed = in ? dynamic_cast<const StrategyFeedParts*>(in->Source.get()) : nullptr;
    double testSet = 0;
    double outOfSample = 0;
    if (feed) {
        const auto t = feed->tradingParameters();
        trdparams.assign(t.begin(), t.end());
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

int16_t IndicatorObject::dispatch(int16_t code)
{
    QORTEX1::FunctionCodeRow row{};
    if (!QORTEX1::lookupFunctionCode(code, row))
        err::raise(5, QStringLiteral("The indicator '%1' has the unknown function code %2").arg(name).arg(code));
    switch (row.kind) {
    case QORTEX1::FunctionKind::Library: {
        const auto f = QORTEX1::libraryComputation(row.computation);
        if (!f)
            err::raise(453, QStringLiteral("TqrInd32 has no computation %1").arg(QString::fromLatin1(row.computation)));
        return f();
    }
    case QORTEX1::FunctionKind::TradingStats: {
        trdparams.resize(16, 0.0f);
        const float* t = trdparams.data();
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
        // Date and time functions of the node come with their own computations.
        return 0;
    }
}

} // namespace corv
