#pragma once
// The indicator node.
//
// The node of a chart's computing graph that turns input columns and parameter values into an
// output column (class code 100). It owns one data cluster (inputs, date-matched input copies,
// date column, outputs) and the description of its computation: the catalogue number, the
// parameter values and codes, a user-library routine's call description, the cell placement of
// a worksheet indicator and a custom indicator's links to its template and inner indicators.
//
// The walks of the node protocol (IndicatorNode.cpp) pull: a refresh refreshes the cluster, which
// refreshes the inputs' sources and re-matches the inputs by date; the node evaluates only when
// that reports a change or ForceRefresh is set. Every walk but RefreshCircular,
// OBJ_PropagateNameChange and OBJ_FreeMemory answers a repeated pass from its memo.
//
// The saved form (IndicatorSaved.cpp) nests the cluster, the template record of a custom
// indicator and the extra-column reference; a custom indicator of a chart being opened is
// settled against the registered templates by ResolveRestoration (IndicatorResolve.cpp).
//
// Parameter arrays are 1-based (element 0 unused). The series marker -3.4E38 in `params` marks
// a parameter fed by input columns of the data cluster; -3.3E38 one set from an empty text.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"
#include "model/Node.h"
#include "model/NodeDuplication.h"
#include "model/OutputObjectUtils.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace corv {

class OutputObject;
class ParamValueList;
struct CustomPtrWalk;
class SaveObject;
class datacluster;

inline constexpr float kSeriesMarker = std::bit_cast<float>(0xFF7FC99Eu);  // -3.4E38
inline constexpr float kNoValueMarker = std::bit_cast<float>(0xFF7843B0u); // -3.3E38

class IndicatorObject : public Node,
                        public IndicatorMatchParts,
                        public CustomIndicatorParts,
                        public std::enable_shared_from_this<IndicatorObject> {
public:
    IndicatorObject();
    ~IndicatorObject() override;

    // --- Fields ---
    int16_t indicator = 0; // catalogue number
    int32_t NumberOfParameters = 0;
    std::vector<float> params;
    std::vector<int16_t> paramcols;
    std::vector<int32_t> LocalParamCodes;
    QString DLLFileName;
    QString DLLProcedureName;
    int32_t DLLProcedureReturnType = 0;
    int32_t DLLOutputParameterNumber = 0;
    bool ExcelNewSheet = false;
    bool ExcelSaveFile = false;
    // Evaluate intraday data one calendar day at a time; cleared by Refresh for the calendar,
    // chart-page and statistics categories (181, 250, 260, 270, 280).
    bool CalculateBySingleDayFlag = false;
    std::vector<int32_t> ExcelCols;     // 1..N+1, element N+1 the output
    std::vector<int32_t> ExcelRows;     // 1..N+1
    std::vector<bool> ExcelSingleCells; // 1..N+1
    std::vector<float> trdparams;       // trading parameters taken from a feeding strategy
    std::vector<int32_t> DLLParameterTypes;
    std::vector<int32_t> DLLParameterUse;
    std::vector<QString> DLLParameterName;
    bool ForceRefresh = false;
    bool IgnoreSetParamSpace = false;
    bool BooleanFlag = false; // the output is a true/false value
    bool Unusable = false;
    std::shared_ptr<OutputObject> indextracol;
    bool ExtraColsSet = false;
    bool SaveObjFlag = false;
    std::shared_ptr<SaveObject> SaveObj;
    // Pointer tables of a custom indicator: group m (0-based m - 1) of the user parameter with
    // mapped number m, cell j one inner parameter. A null indicator cell stands for "Me".
    std::vector<std::vector<std::shared_ptr<IndicatorObject>>> SaveIndPtr;
    std::vector<std::vector<int16_t>> SaveColNum;
    std::vector<std::vector<int16_t>> SaveParamNum;

    // Sizes the parameter arrays to 1..n (values 0, codes 0) and sets NumberOfParameters.
    void sizeParameters(int32_t n);
    // The data cluster, created on first use.
    datacluster& data();
    std::shared_ptr<datacluster> cluster() const override;
    void setIgnoreSetParamSpace(int16_t value) override { IgnoreSetParamSpace = value != 0; }

    // Whether parameter i is set, described and walked: every parameter, but in a user-library
    // indicator only those used as an input (0) or as the date (3).
    bool isSettable(int32_t i) const;

    // --- Node protocol (IndicatorNode.cpp) ---
    int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                    const rt::Variant& alias, double FirstDateParam, double LastDateParam) override;
    void RefreshCircular(double& startdate, double EndDate, int32_t sourceuniqueid, const rt::Variant& alias) override;
    void OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId) override;
    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias) override;
    void OBJ_RefreshNames(int32_t refreshnameid) override;
    void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                 int32_t PropagateNameChangeId) override;
    void OBJ_FileCollect(int32_t LocalFileCollectIDCount) override;
    void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId) override;
    int16_t OBJ_TimeZoneChange(double UserTimeZoneDiff, int32_t UserTimeZoneIdCount) override;

    // Computes output column 1 through TqrInd32 (IndicatorEvaluation.cpp): one pass over all rows,
    // one per calendar day of intraday bars with CalculateBySingleDayFlag, or up to three split at
    // the test-set and out-of-sample dates of a strategy feeding parameter 1; a pass whose
    // status is not 0 ends the evaluation with a message. A worksheet indicator
    // is handed to zzz_excel_process before any slot; user-library, network and model indicators
    // go through the outside calls (OutsideCalls.h), statistics across chart pages through the
    // chart-page cluster, and the node's own date and time functions through IndicatorCalendar.cpp.
    virtual void zzz_dll_process(bool CircularRefreshFlag, const rt::Variant& alias = rt::Variant());
    // Sets `name` from the abbreviation, the inputs and the parameter values (IndicatorName.cpp).
    virtual void zzz_setname();
    // The function code of the node's catalogue entry (`ind_dll_number` at `indicator`); 0 when
    // the catalogue has no such entry.
    int16_t catalogueFunctionCode() const;

    // --- Date and time functions of the node (IndicatorCalendar.cpp) ---
    // Each writes output column 1 row by row from the cluster's date column; a row whose date is
    // missing gets the missing value. Weekdays run from 1 (Sunday) to 7 (Saturday).
    void zzzz_days_until_third_friday(); // whole days to the third Friday of the month ahead
    void zzzz_day_of_week();
    void zzzz_day_is_equal_to(int16_t& daynumber); // 1 on that weekday, else 0
    void zzzz_day_of_month();
    void zzzz_month_number();
    void zzzz_month_is_equal_to(int16_t& monthnumber); // 1 in that month, else 0
    void zzzz_time_of_day();                          // fraction of the day
    void zzzz_hour_of_day();
    void zzzz_minute_of_hour();

    // --- What the comparison of two indicators and the gathering of inputs read ---
    int16_t matchIndicatorNumber() const override { return indicator; }
    int32_t matchParameterCount() const override { return NumberOfParameters; }
    float matchParam(int32_t i) const override;
    int32_t matchOutputParameterNumber() const override { return DLLOutputParameterNumber; }
    QString matchProcedureName() const override { return DLLProcedureName; }
    int32_t matchProcedureReturnType() const override { return DLLProcedureReturnType; }
    int16_t matchExcelNewSheet() const override { return ExcelNewSheet ? -1 : 0; }
    int16_t matchExcelSaveFile() const override { return ExcelSaveFile ? -1 : 0; }
    QString matchFileName() const override { return DLLFileName; }
    int16_t customFlag() const override { return SaveObjFlag ? -1 : 0; }
    int32_t SaveIndPtrCount() const override { return int32_t(SaveIndPtr.size()); }
    int32_t customColNum(int32_t i, int32_t j) const override;
    std::shared_ptr<Node> customInnerNode(int32_t i, int32_t j) override;

    // --- Set-up (IndicatorSetup.cpp) ---
    // Sets the node up for catalogue entry IndNum: its parameter arrays from the catalogue (or,
    // for a library routine, from SetupDLL), its cluster's inputs in parameter order (item i of
    // ParamValues a value, a series reference or a strategy's output collection; paramtext
    // 1-based names), a dummy input when asked or without series, and output 1 named after it.
    // chartpagecluster is read only for the statistics across chart pages.
    void Setup(int16_t IndNum, const rt::Collection& ParamValues, const std::vector<QString>& paramtext,
               double frequency, int16_t dummycolflag, const std::shared_ptr<OutputObject>& extracol,
               const std::shared_ptr<datacluster>& chartpagecluster);
    // Records a library routine's description (arrays 1-based); Setup follows.
    void SetupDLL(const QString& DLLName, const QString& ProcedureName, int16_t ProcReturnType,
                  int16_t IndOutParamNum, int16_t NumParams, const std::vector<int16_t>& ParamTypes,
                  const std::vector<int16_t>& ParamUse, const std::vector<QString>& ParamNames,
                  const std::vector<int32_t>& ParamValueTypes);
    // Cuts the inner indicators linked to the chart page's extra column loose; false (and
    // stops) at a linked inner indicator that is another custom indicator.
    bool SetCustomSourceToNothing();

    // --- Worksheet indicators (IndicatorExcel.cpp) ---
    // Records the cell layout after SetupDLL: element i (1..N) of the 1-based arrays places
    // parameter i, element N+1 the output; columns are letters ("A" .. "IV").
    void SetupExcel(const std::vector<QString>& cols, const std::vector<int32_t>& Rows,
                    const std::vector<bool>& SingleCells, bool NewSheet, bool SaveFile);
    // The placement of parameter PNum (N+1: the output), the column as letters.
    void GetExcelInfo(QString& col, int32_t& row, bool& SingleCell, int16_t PNum) const;
    // Column letters to number ("A" 1 .. "IZ" 260; 260 for any other text) and back.
    static int32_t zzz_excel_col_num(const QString& col);
    static QString zzz_excel_col_string(int32_t col);

    // --- Operations of the node used here ---
    int32_t GetLocalParamCode(int16_t i) const;
    rt::Variant GetParam(int16_t i) const;
    // The indicator of cell (m, j) of SaveIndPtr (1-based), the node itself for "Me".
    std::shared_ptr<IndicatorObject> GetSaveIndPtr(int16_t m, int16_t j);
    void CheckInputFrequency();

    // --- Parameter values ---
    void SetParamSpace(rt::Collection& paramvals, const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag = false);
    void SetParam(int16_t i, int16_t& numcolumns, rt::Collection& paramvals, const std::shared_ptr<OutputObject>& extracol,
                  bool WizIndFlag);
    int16_t GetNumberOfSetableParameters();
    void zzz_param_verify();
    int16_t GetDLLParameterTypes(int16_t i) const;
    int16_t GetDLLParameterUse(int16_t i) const;
    QString GetDLLParameterName(int16_t i) const;
    // --- Parameter descriptions: the formula text and, per parameter in value-list order, its
    // caption, type code and value (a Single), search-space text (paramspaceflag non-zero),
    // input reference, or collection of a strategy's output references.
    void GetParamSpace2(QString& IndicatorText, rt::Collection& paramcaption, rt::Collection& ParamCodes,
                        rt::Collection& paramvals, int16_t paramspaceflag, bool WizIndFlag = false);
    void GetCustomSpace(QString& IndicatorText, rt::Collection& paramcaption, rt::Collection& ParamCodes,
                        rt::Collection& paramvals, int16_t paramspaceflag);

    // --- Inner pointers of a custom indicator ---
    // Rebuilds SaveIndPtr, SaveColNum, SaveParamNum and the template record's SaveIndLevel.
    void SetCustomPtrs3();
    void SetCustomPtrs4(int16_t& offset, CustomPtrWalk& walk, int16_t CurrentLevel);
    void SetCustomPtrs5(int16_t& offset, CustomPtrWalk& walk, int16_t CurrentLevel);
    // Appends the depths of this indicator's leaves, walking its indicator inputs.
    void GetCustomLevels(std::deque<int16_t>& levels, int16_t CurrentLevel);

    // --- Saved form ---
    rt::Variant propertyarray() override;
    void setPropertyarray(const rt::Variant& a) override;
    // Clears NeedsResaving, creates the template folder when missing and writes the template
    // file <AppPath>/Template/<SaveObj.name>.tpl (replaced only by a completely written file).
    void SaveAsTemplate();
    // Binds a custom indicator of a chart being opened (or a template the chart carries) to a
    // registered template, or adds its template; returns its line of the chart's report.
    QString ResolveRestoration(const rt::Variant& a, bool TryToRestoreFromChart);

    // --- Detaching from the chart ---
    // Cuts every input reference that leads out of the indicator tree; true when one of them
    // still had a source.
    bool SetSourceToNothing();
    // Hands the extra column down to the inner indicators that need one, or cuts it off.
    void SetCustomExtraCols(std::shared_ptr<OutputObject>& extracol, bool SetToNothing);

private:
    // Parts of the saved form (IndicatorSaved.cpp).
    void registerSavedTemplate();
    void readCluster(const rt::Variant& saved);
    void readTemplateRecord(const rt::Variant& T, const rt::Variant& saved);
    // A new template record read from the saved form T, made the node's own.
    std::shared_ptr<SaveObject> takeRecordFrom(const rt::Variant& T);
    std::shared_ptr<SaveObject> matchingTemplateRecord(const SaveObject& record);
    bool matchNestedTemplate(double version);
    // The same operations on the value list being consumed (see ParamValueList).
    void setParamSpace(ParamValueList& paramvals, const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag);
    void setParam(int16_t i, int16_t& numcolumns, ParamValueList& paramvals, const std::shared_ptr<OutputObject>& extracol,
                  bool WizIndFlag);
    void setPlainParamSpace(ParamValueList& paramvals, const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag);
    void setCustomParamSpace(ParamValueList& paramvals, const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag);
    void keepColumnTable(int16_t i, int16_t j, const IndicatorObject& P, int16_t n, int16_t t);
    void setSeriesParam(int16_t i, int16_t& numcolumns, ParamValueList& paramvals,
                        const std::shared_ptr<OutputObject>& extracol, bool WizIndFlag);
    void setValueParam(int16_t i, int16_t& numcolumns, ParamValueList& paramvals);
    enum class DescribeMode { Plain, Wizard, Custom };
    void describeCustom(QString& IndicatorText, rt::Collection& paramcaption, rt::Collection& ParamCodes,
                        rt::Collection& paramvals, int16_t paramspaceflag, bool WizIndFlag);
    void describePlain(QString& IndicatorText, rt::Collection& paramcaption, rt::Collection& ParamCodes,
                       rt::Collection& paramvals, int16_t paramspaceflag, DescribeMode mode);
    // The feeding indicator of input `position` whose own parameters take the value list, or null.
    std::shared_ptr<IndicatorObject> feedingIndicator(int32_t position) const;

    mutable std::shared_ptr<datacluster> data_;
    int16_t refreshStep(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                        const rt::Variant& alias, double FirstDateParam, double LastDateParam);
    void leaveChartPageCluster();
    struct EvaluationState;
    void choosePassRows(datacluster& dc, int32_t numrows, int32_t& startpointer, int32_t& endpointer) const;
    void patchLeadLastRow(datacluster& dc, int16_t code);
    // Runs the date or time function of that member name (IndicatorCalendar.cpp).
    void runNodeFunction(const char* member, int16_t argument);
    bool registerLibraryParameters(EvaluationState& ev);
    void prepareStrategyFeed(EvaluationState& ev);
    bool chooseStrategyPass(EvaluationState& ev) const;
    float libraryConstant(int32_t i);
    int16_t dispatch(int16_t code);
    // Computes output column 1 in the node's worksheet (IndicatorExcel.cpp).
    void zzz_excel_process();
    bool setupCatalogueParameters(int16_t IndNum, int16_t code);
    int16_t addParameterInputs(const rt::Collection& ParamValues, const std::vector<QString>& paramtext);
    QString catalogueName(int16_t code);
    QString libraryName();
    QString customName();
};

// Number of input positions that a time-series parameter of the type code occupies.
int16_t seriesColumnsOf(int32_t code);

namespace ObjectModule {
// Lets the loading passes create indicator nodes (class code 100).
void RegisterIndicatorClass();
} // namespace ObjectModule

} // namespace corv
