#pragma once
// The synthetic instrument (class 270): a price series computed bar by bar from the merged series
// of the tickers of a ticker expression such as [2*AAA/BBB]. The instrument catalogue makes one
// per bracketed catalogue entry, bar frequency and after-hours setting, and charts share it.
//
// Every output column of every term's merged series is an input of its cluster (AND mode: the
// dates all terms have); its outputs are Open, High, Low, Close, Volume and the further bid, ask
// and tick columns the inputs carry. The k-th input feeding an output takes term k's multiplier
// and division flag; volumes are summed.
//
// To the merged series it is a chart: it links itself to their real-time data files, recomputes
// its last bar from their last values on every tick, writes it into its own row of the
// real-time table and passes ticks and completed bars on to the charts linked to it.

#include "data/HedgeExpression.h"
#include "data/InstrumentObject.h"
#include "model/datacluster.h"
#include "data/DataFileLinks.h"

#include <QPointer>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace corv {

// One input of a synthetic output with the values of the term it takes.
struct HedgeStep {
    int32_t input = 0; // 0-based
    float mult = 1.0f;
    bool division = false;
};

class HedgeObject : public InstrumentObject {
public:
    static constexpr int16_t kObjectType = 270;
    static constexpr double kVersion = 1.2;

    HedgeObject();
    ~HedgeObject() override;

    // Own row in the real-time table; 0 while no input is fed by a server.
    int32_t RTfileuniqueid = 0;
    int32_t Category = 0;

    // Per term.
    std::vector<float> multiplier;
    std::vector<int16_t> divisionflag;
    // The charts linked to the instrument, once per link (QObjects that are RealTimeListeners).
    std::vector<QPointer<QObject>> GraphLinks;
    // Per input: the output it feeds (0 none), its source's real-time row and column.
    std::vector<int32_t> inputmap;
    std::vector<int32_t> DataInputRTFileUniqueID;
    std::vector<int32_t> DataInputRTPriceIndex;
    int16_t numoutputs = 0;
    int16_t numinputs = 0;
    // The working row: the inputs of the last computed bar and its outputs.
    std::vector<float> outputvals;
    std::vector<float> inputvals;

    std::shared_ptr<datacluster> cluster() const override { return dc_; }

    // ---- Set-up ------------------------------------------------------------------------------
    // Reads the expression into terms, makes every output of every term's merged series an
    // input, adds the outputs, maps the inputs and records the real-time inputs. An expression
    // without a term, or with an empty ticker ("") or a bracketed one, shows "Error - Invalid
    // composite ticker (" + expression + ")" and leaves the instrument without inputs.
    void Setup(int32_t instarray_index, const QString& HedgeTicker, const QString& HedgeDescription, double freq,
               int32_t cat);
    // The merged series of a ticker, through the data-source re-creation of a saved form without
    // files (its frequency is the opening chart's).
    std::shared_ptr<InstrumentObject> zzz_GetMergeObject(const QString& ticker, double freq);
    void zzz_createinputmap();
    void zzz_SetupRealTime();

    // ---- Values ------------------------------------------------------------------------------
    int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                    const rt::Variant& alias, double FirstDateParam, double LastDateParam) override;
    void zzz_refresh_hedge_values();
    // outputvals from inputvals.
    void zzz_compute_hedge_values();

    // ---- Real-time relay (the chart members the data files call, through relay()) -----------
    bool GraphLoaded() const { return true; }
    void zzz_Graph_UpdateLastPrice(int32_t FileObjRTfileuniqueid);
    void UpdateFullBar(const QString& ticker, double dateval, double ServerTime = 0, bool RecalcFlag = false,
                       int32_t NewDataFlag = 0);
    // What the instrument registers on its merged series: a QObject that answers as a chart and
    // passes every call to the instrument.
    QObject* relay() const { return relay_.get(); }

    // ---- Instrument members ------------------------------------------------------------------
    int32_t GetNumberFiles() override;
    QString GetFileType(int32_t filenum) override;
    int32_t GetRealTimeFileObjUniqueId() override { return RTfileuniqueid; }
    rt::Variant GetRealTimeFileObjRTPriceIndex(const QString& ColumnName) override;
    void ReSetRealTimeFileObj_DontReadMeEverFlag() override;
    void AddGraphLink(QObject* graph) override;
    void RemoveGraphLink(QObject* graph) override;
    // Added catalogue entries change nothing.
    void SetupAdd(const std::shared_ptr<Node>&) override {}
    bool savedDataValues() const override;

    // ---- Walks -------------------------------------------------------------------------------
    void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId) override;
    void OBJ_FileCollect(int32_t LocalFileCollectIDCount) override;
    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias) override;
    void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                 int32_t PropagateNameChangeId) override;
    void OBJ_RefreshNames(int32_t refreshnameid) override;
    void OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId) override;

    // ---- Saved form: marker, 270, 1.2, ticker, name, category; no values, no inputs ----------
    rt::Variant propertyarray() override;

private:
    // Visits the instrument behind each input, skipping an input whose instrument is the one
    // visited just before; stops when `visit` answers true.
    template <class F>
    void forEachSource(F&& visit) const;
    using Step = HedgeStep;
    void buildPlan();
    // Computes `rows` rows from input rows in[j][r] into out[m][r].
    void computeRows(const float* const* in, float* const* out, int32_t rows) const;

    // Per output (0-based): its inputs in order with the term values they take.
    std::vector<std::vector<Step>> plan_;
    std::shared_ptr<datacluster> dc_;
    std::unique_ptr<QObject> relay_;
};

} // namespace corv
