#pragma once
// One charted series of a chart: a line, price bars or candlesticks, points, bars, an area, or
// the signals of a trading strategy.
//
// A series holds no values. It names the input columns of the chart page's data cluster that it
// shows, by their unique input names (main, high, low, open and, for a strategy, extra columns),
// records how and where they are drawn and which subsets of the graph control it occupies, and
// works on the graph control through its chart (GraphSeriesHost):
//   - set-up, column bookkeeping, name refresh and saved form (class 170);
//   - drawing: columns into subsets, looks, missing-data notes, hiding and showing;
//   - the value range over rows in view, with the room a strategy's trade marks need;
//   - selection marks, appended behind the chart's own graph annotations;
//   - copying, renaming and the links to the chart pages' data clusters;
//   - the trade marks of a strategy series.
//
// Flags held as 16-bit integers are -1 for true and 0 for false. Colours are 32-bit values with
// red in the low byte.

#include "chart/GraphSeriesHost.h"
#include "core/rt/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

class ColumnObject;

// The trend and range colouring fields (IncreasingDecreasingColors ... UpperLowerGradientBars) come
// from SeriesColouring.
class GraphSeriesObject : public SeriesColouring {
public:
    static constexpr int16_t kObjectType = 170;
    static constexpr double kVersion = 1.04;

    GraphSeriesObject();
    ~GraphSeriesObject();

    // ---- Public fields ---------------------------------------------------------------------
    // The chart that owns the series (not owned here).
    GraphSeriesHost* graph = nullptr;
    int16_t Subgraph = 0;
    int16_t Rank = 0;
    int16_t PESubgraph = 0;
    int16_t pesubset = 0;
    // Layout on the graph control (-1 while not placed): the plotting method to apply again, the
    // position among the visible series' legend entries, the subset filled with missing values.
    int16_t PEPlotMethod = 0;
    int16_t PELegendPosition = 0;
    int16_t NullSubset = 0;
    QString LineName;
    int16_t DesiredLineType = 0;
    int16_t ActualLineType = 0;
    int16_t LineWidth = 0;
    int32_t LineColor = 0;
    int32_t LineColor2 = 0;
    int32_t LineColor3 = 0;
    int32_t SelectedPointIndex = 0;
    QString name;
    QString highname;
    QString lowname;
    QString openname;
    QString uniquename;
    QString HighUniqueName;
    QString LowUniqueName;
    QString OpenUniqueName;
    int32_t ExtraColumnCount = 0;
    bool ReannotateFlag = false;

    // ---- Set-up, columns and saved form ----------------------------------------------------
    // SeriesName / SeriesUniqueName: entry 1 the main column, 2 high, 3 low, 4 open, 5 on the
    // extra columns (index 0 here is entry 1).
    void Setup(GraphSeriesHost* g, int16_t i, int16_t style, int32_t color, const QStringList& SeriesName,
               const QStringList& SeriesUniqueName);
    void zzz_SetupExtraCols(const QStringList& SeriesName, const QStringList& SeriesUniqueName);
    // Number of subsets the drawn line type takes.
    int16_t gridcount() const;
    // Number of inputs the series uses in each chart page's data cluster.
    int16_t dataclustercount() const;
    // Unique name of extra column i (1-based); empty outside 1..ExtraColumnCount.
    QString GetExtraColUniqueName(int32_t i) const;
    void RefreshName(const QString& oldname, const QString& NewName, const QString& olduniquename,
                     const QString& newuniquename);
    rt::Variant propertyarray() const;
    void setPropertyarray(const rt::Variant& a);
    // The extra columns' names as held (entry k at index k - 1).
    const QStringList& ExtraColName() const { return ExtraColName_; }
    const QStringList& ExtraColUniqueName() const { return ExtraColUniqueName_; }

    // ---- Drawing ---------------------------------------------------------------------------
    void RefreshData();
    void RefreshFormat(bool LastBarinProgress, int16_t DataClippedFlag);
    void RefreshFormatAppend(bool LastBarinProgress, bool morerowsflag, bool Reannotate_Flag);
    void RefreshLineType();
    int16_t IsVisible() const { return Visible_; }
    void setIsVisible(int16_t vNewValue);

    // ---- Value range -----------------------------------------------------------------------
    // Smallest and largest value drawn over rows MinRow..MaxRow (3.4E38 and -3.4E38 when none);
    // with ResetAnnotationsFlag the chart's graph annotations are cleared first (and the flag
    // comes back false).
    void GetMinMax(int32_t MinRow, int32_t MaxRow, float& MinY, float& MaxY, bool& ResetAnnotationsFlag,
                   bool LastBarinProgress);
    float annotationoffset() const { return annotationoffset_; }
    float annotationmultiplier() const { return annotationmultiplier_; }

    // ---- Selection marks -------------------------------------------------------------------
    int16_t Selected() const { return SelectedFlag_; }
    void setSelected(int16_t vNewValue);
    void reselect();
    void zzz_select(int16_t redrawflag, int16_t SelectRescaleFlag);

    // ---- Copying, renaming and data-cluster links -----------------------------------------
    std::vector<std::shared_ptr<OutputObject>> GetOutObjsFromDataCluster(const std::shared_ptr<datacluster>& data) const;
    void removefromdatacluster(const std::shared_ptr<datacluster>& data) const;
    void Rename(const QString& NewName, int32_t uniqueid);
    void CopyTo(GraphSeriesHost& destgraph, float destsubgraph, int16_t formatflag) const;

    // ---- Trade marks of a strategy series -------------------------------------------------
    void zzz_trading_annotate(bool LastBarinProgress);
    void zzz_trading_annotate_fillpoint(int32_t xval, float yval, bool longflag, bool IntegratedTradingFill = false);

private:
    // Drawing.
    void zzz_addsubtitle(QString text);
    void replaceBackgroundColour();
    // Value range.
    void zzz_GetColumnMinMax(const QString& ColumnName, int32_t MinRow, int32_t MaxRow, float& Min, float& max);
    void zzz_GetTradeSignalMinMax(const QString& ColumnName, const QString& PriceName, float multiplier,
                                  int32_t MinRow, int32_t MaxRow, float& Min, float& max);
    void setTradeMarkDistance(float MinY, float MaxY);
    void clearGraphAnnotations();
    // Selection marks.
    void zzz_unselect();
    void zzz_drawbox(double x, double y);
    double zzz_PixelHeight(double x, double y);
    // The input column of the shown page under a unique name (the data cluster's look-up).
    std::shared_ptr<ColumnObject> pageColumn(const QString& unique) const;
    // The rows the series loaded into subset pesubset + k at its last RefreshData, for the value
    // range to read from the control's range summaries while they still hold that column.
    struct LoadedSubset {
        const ColumnObject* column = nullptr;
        const float* rows = nullptr;
        int32_t numrows = 0;
        int subset = -1;
        qint32 control = 0;
    };
    bool rangeFromControl(const ColumnObject& col, int32_t MinRow, int32_t MaxRow, float& Min, float& max) const;
    // Graph annotations first..first + count - 1 in six run writes: X and Y from the arrays, one
    // axis, colour and empty text for all, the types from `types` or else the one `type`.
    void writeAnnotationRun(int32_t first, int32_t count, const double* x, const double* y, qint32 axis,
                            qint32 color, const qint32* types, qint32 type) const;

    int16_t Visible_ = 0;
    int16_t SelectedFlag_ = 0;
    QStringList ExtraColName_;
    QStringList ExtraColUniqueName_;
    float annotationoffset_ = 0;
    float annotationmultiplier_ = 0;
    std::vector<double> xvals;
    std::vector<double> yvals;
    std::vector<qint32> typevals;
    std::vector<LoadedSubset> loaded_;
};

} // namespace corv
