#pragma once
// The indicator node.
//
// LEAST FORM: the fields and operations of the indicator node that parameter setting and the
// template record rely on (parameters, type codes, the data cluster, the custom indicator's
// template record and pointer tables, the input-frequency check). Evaluation, the saved form,
// the time-zone pass and the rest of the node come with the indicator node itself.
//
// Parameter arrays are 1-based (element 0 unused). The series marker -3.4E38 in `params` marks
// a parameter fed by input columns of the data cluster; -3.3E38 one set from an empty text.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"
#include "model/Node.h"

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

class IndicatorObject : public Node, public std::enable_shared_from_this<IndicatorObject> {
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

    // --- Template file ---
    // LEAST FORM of the indicator's saved form as a template file holds it: class code 100,
    // version, key, the scrambled name (field 5) and the template record's saved form (field 22).
    rt::Variant templateForm() const;
    // Clears NeedsResaving, creates the template folder when missing and writes the template
    // file <AppPath>/Template/<SaveObj.name>.tpl (replaced only by a completely written file).
    void SaveAsTemplate();
    // LEAST FORM of the restore from that saved form: the name, and the template record given
    // (the one registered for the template). Raises on an array of another class.
    void restoreTemplateForm(const rt::Variant& stored, const std::shared_ptr<SaveObject>& record);

    // --- Detaching from the chart ---
    // Cuts every input reference that leads out of the indicator tree; true when one of them
    // still had a source.
    bool SetSourceToNothing();
    // Hands the extra column down to the inner indicators that need one, or cuts it off.
    void SetCustomExtraCols(std::shared_ptr<OutputObject>& extracol, bool SetToNothing);

private:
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
};

// Number of input positions that a time-series parameter of the type code occupies.
int16_t seriesColumnsOf(int32_t code);

} // namespace corv
