// The trade marks of a strategy series: solid triangles at entries, hollow triangles at exits,
// small crosses at entry and exit prices and at fills, and short level lines for trailing stops
// and for the stop and limit prices of orders, as graph annotations of the chart's control.
//
// The extra columns of a strategy series are the strategy's outputs 5 to 22: 1 long entry
// signal, 2 long entry price, 3 long trailing stop, 4 long exit signal, 5 long exit price, 6 to
// 10 the same for the short side, 11 to 18 the long entry stop and limit, long exit stop and
// limit, and the same four for the short side.

#include "chart/GraphSeriesObject.h"

#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"

#include <tqrind32/tqrind32.h>

#include <array>
#include <cmath>

namespace corv {

namespace {

using namespace graph;

constexpr double kLevelOffset = 0.25;   // X shift of level segments
constexpr double kSignalOffset = 0.25;  // X shift of signal marks
constexpr int kAnnotationTextSize = 100;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kOrange = 0xFF8000;

int32_t longColour(int32_t background)
{
    if (background == kBlue)
        return kWhite;
    if (background == 0 || background == 0x404040 || background == 0x808080)
        return kOrange;
    return kBlue;
}

int32_t shortColour(int32_t background) { return background == kRed ? kWhite : kRed; }

enum class Kind { SignalBelow, SignalAbove, Price, Stop, Limit };
// When a candidate row adds nothing: another column at the row is exactly 1, equals this
// column, is anything but exactly 0, or holds a value.
enum class Skip { None, OtherIsOne, OtherEqualsOwn, OtherNotZero, OtherNotMissing };

struct Block {
    int column;  // extra column
    Kind kind;
    bool longSide;
    int type;    // mark type; the start type of level segments
    Skip skip = Skip::None;
    int other = 0;  // the extra column the skip rule reads
};

// The eighteen blocks in drawing order; the last eight only for a series with 18 extra columns.
constexpr std::array<Block, 18> kBlocks{{
    {1, Kind::SignalBelow, true, PEGAT_SMALL_UPTRIANGLESOLID},
    {2, Kind::Price, true, PEGAT_SMALL_CROSS},
    {3, Kind::Stop, true, PEGAT_THIN_SOLIDLINE},
    {6, Kind::SignalAbove, false, PEGAT_SMALL_DOWNTRIANGLESOLID},
    {7, Kind::Price, false, PEGAT_SMALL_CROSS},
    {8, Kind::Stop, false, PEGAT_THIN_SOLIDLINE},
    {4, Kind::SignalAbove, true, PEGAT_SMALL_DOWNTRIANGLE, Skip::OtherIsOne, 6},
    {5, Kind::Price, true, PEGAT_SMALL_CROSS, Skip::OtherEqualsOwn, 7},
    {9, Kind::SignalBelow, false, PEGAT_SMALL_UPTRIANGLE, Skip::OtherNotZero, 1},
    {10, Kind::Price, false, PEGAT_SMALL_CROSS, Skip::OtherEqualsOwn, 2},
    {11, Kind::Stop, true, PEGAT_THIN_SOLIDLINE},
    {12, Kind::Limit, true, PEGAT_DOT_LINE},
    {13, Kind::Stop, true, PEGAT_THIN_SOLIDLINE, Skip::OtherNotMissing, 15},
    {14, Kind::Limit, true, PEGAT_DOT_LINE, Skip::OtherNotMissing, 16},
    {15, Kind::Stop, false, PEGAT_THIN_SOLIDLINE},
    {16, Kind::Limit, false, PEGAT_DOT_LINE},
    {17, Kind::Stop, false, PEGAT_THIN_SOLIDLINE, Skip::OtherNotMissing, 11},
    {18, Kind::Limit, false, PEGAT_DOT_LINE, Skip::OtherNotMissing, 12},
}};

bool isSignal(Kind k) { return k == Kind::SignalBelow || k == Kind::SignalAbove; }
bool isLevel(Kind k) { return k == Kind::Stop || k == Kind::Limit; }

// Y of a signal mark d away from the bar value val (below or above it).
double signalY(float val, float offset, float multiplier, bool below)
{
    const bool offsetWins = float(std::fabs(val) * multiplier) >= offset;
    const double v = val, m = multiplier;
    if (below)
        return offsetWins ? v - offset : v >= 0 ? (1 - m) * v : (1 + m) * v;
    return offsetWins ? v + offset : v >= 0 ? (1 + m) * v : (1 - m) * v;
}

} // namespace

void GraphSeriesObject::zzz_trading_annotate(bool LastBarinProgress)
{
    CORV_PROC("GraphSeriesObject", "zzz_trading_annotate");
    if (ExtraColumnCount == 0)
        return;
    GraphSurface& pe = *graph->pesgraph1;
    datacluster& dc = *graph->data;

    const int32_t numrows = dc.NumberRows();
    int32_t StartRow = 1, endrow = numrows, NumBars = numrows;
    const int32_t toGraph = graph->GetPEPointsToGraph();
    if (toGraph > 0 && pe.ZoomMode()) {
        StartRow = std::max(pe.HorzScrollPos(), 1);
        NumBars = toGraph;
        endrow = pe.HorzScrollPos() + NumBars - 1;
        if (endrow > numrows) {
            endrow = numrows;
            NumBars = endrow - StartRow + 1;
        }
    }
    // The rows of a column from its row 1; null when the series lacks the column or the column
    // does not reach the rows in view (its block is then left out).
    const auto rowsOf = [&](const QString& unique) -> const float* {
        const auto col = unique.isEmpty() ? nullptr : pageColumn(unique);
        return col && col->NumberRows() >= endrow && col->NumberRows() > 0 ? col->RowPointer(0) : nullptr;
    };
    std::array<const float*, 19> colptr{};
    for (int32_t i = 1; i <= ExtraColumnCount && i <= 18; ++i)
        colptr[size_t(i)] = rowsOf(GetExtraColUniqueName(i));
    const float* lowcolptr = rowsOf(LowUniqueName);
    const float* highcolptr = rowsOf(HighUniqueName);

    const qint32 longcolor = longColour(graph->background_color);
    const qint32 shortcolor = shortColour(graph->background_color);
    const qint32 annotationaxis = PESubgraph - 1;
    int32_t num = graph->NumberGraphAnnotations;

    // About one mark of a kind per two pixels of chart width.
    const int widthPixels = pe.Width() / kTwipsPerPixel;
    int32_t RowSkip = widthPixels > 0 ? rt::CLng(double(NumBars) / widthPixels / 2) : 1;
    RowSkip = std::max(RowSkip, int32_t(1));
    pe.setGraphAnnotationTextSize(kAnnotationTextSize);

    int32_t lastnum = 0;
    const size_t blocks = ExtraColumnCount == 18 ? 18 : 10;
    for (size_t b = 0; b < blocks; ++b) {
        const Block& blk = kBlocks[b];
        const float* col = colptr[size_t(blk.column)];
        const float* other = blk.skip == Skip::None ? nullptr : colptr[size_t(blk.other)];
        const float* bar = blk.kind == Kind::SignalBelow ? lowcolptr : blk.kind == Kind::SignalAbove ? highcolptr : nullptr;
        if (!col || (blk.skip != Skip::None && !other) || (isSignal(blk.kind) && !bar))
            continue;
        const auto search = [&](int32_t from) {
            return isSignal(blk.kind) ? RowFirstEqualX_Single(col, from, endrow, 1.0f)
                                      : RowFirstNotAsterix_Single(col, from, endrow);
        };
        int32_t row = search(StartRow);
        if (row == 0)
            continue;
        const int32_t startnum = num;
        xvals.clear();
        yvals.clear();
        typevals.clear();
        float lastval = -kMissingFloat;
        for (; row != 0; row = search(row + RowSkip)) {
            const float own = col[row - 1];
            if (other) {
                const float o = other[row - 1];
                const bool skip = blk.skip == Skip::OtherIsOne        ? o == 1.0f
                                  : blk.skip == Skip::OtherEqualsOwn ? o == own
                                  : blk.skip == Skip::OtherNotZero   ? o != 0.0f
                                                                     : !isMissing(o);
                if (skip)
                    continue;
            }
            if (isSignal(blk.kind)) {
                int32_t row2 = row;
                float val = bar[row2 - 1];
                while (isMissing(val) && row2 > 1)
                    val = bar[--row2 - 1];
                ++num;
                xvals.push_back(row + kSignalOffset);
                yvals.push_back(signalY(val, annotationoffset_, annotationmultiplier_, blk.kind == Kind::SignalBelow));
            } else if (blk.kind == Kind::Price) {
                ++num;
                xvals.push_back(row);
                yvals.push_back(own);
            } else if (num == lastnum && own == lastval && !xvals.empty()) {
                xvals.back() = row + 1 + kLevelOffset;
            } else {
                num += 2;
                xvals.insert(xvals.end(), {row + kLevelOffset, row + 1 + kLevelOffset});
                yvals.insert(yvals.end(), {double(own), double(own)});
                typevals.insert(typevals.end(), {qint32(blk.type), qint32(PEGAT_LINECONTINUE)});
                lastval = own;
                lastnum = num;
            }
        }
        writeAnnotationRun(startnum + 1, num - startnum, xvals.data(), yvals.data(), annotationaxis,
                           blk.longSide ? longcolor : shortcolor, isLevel(blk.kind) ? typevals.data() : nullptr,
                           blk.type);
    }

    pe.setGraphAnnotationText(-1, QStringLiteral("0"));
    xvals.assign(1, 0);
    yvals.assign(1, 0);
    typevals.assign(1, 0);
    graph->NumberGraphAnnotations = num;
    if (const auto ref = dc.InputSource(rt::Variant::fromString(uniquename))) {
        if (auto* strategy = dynamic_cast<TradeObject*>(ref->Source.get())) {
            strategy->LastBar_Entry_Annotated = false;
            strategy->LastBar_Exit_Annotated = false;
        }
    }
    if (LastBarinProgress)
        graph->zzz_Update_Graph_LastPrice_NewTickFill(uniquename, true);
}

void GraphSeriesObject::zzz_trading_annotate_fillpoint(int32_t xval, float yval, bool longflag, bool)
{
    CORV_PROC("GraphSeriesObject", "zzz_trading_annotate_fillpoint");
    const int32_t num = graph->NumberGraphAnnotations + 1;
    const qint32 color = longflag ? longColour(graph->background_color) : shortColour(graph->background_color);
    const double x = xval, y = yval;
    writeAnnotationRun(num, 1, &x, &y, PESubgraph - 1, color, nullptr, PEGAT_SMALL_CROSS);
    graph->NumberGraphAnnotations = num;
}

} // namespace corv
