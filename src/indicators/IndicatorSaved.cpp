// The indicator's saved form (class code 100, version 2.05; reads 1, 1.01 to 1.08 and 2 to 2.05).
//
// The array runs 0 to 30: cells 1 to 4 hold the marker, the class code, the version and a key of
// 0 to 99 drawn at every save; the fields 5 to 30 stand where PropIndex puts them for that key.
// The name and the library's file and routine names are scrambled with the key. Arrays below
// version 2 carry no key: field n stands at n - 1 and names are read with the key -1.
//
// The reader takes the name and the cluster first (the cluster reads the nodes upstream, one
// restore level deeper), then collects the description fields and changes the node only when
// they are all read, so that a damaged field leaves them as they were. A custom indicator's
// template record is then bound to the registered template it matches.

#include "indicators/IndicatorObject.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/rt/Missing.h"
#include "core/rt/VArray.h"
#include "indicators/PropIndex.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateCollections.h"
#include "model/NameScrambler.h"
#include "model/NodeDuplication.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "model/detail/SavedForm.h"

#include <optional>

namespace corv {

namespace {

constexpr double kVersion = 2.05;
constexpr int16_t kUpper = 30;

// Field numbers of the current layout.
enum Field : int16_t {
    kName = 5,
    kData,
    kIndicatorNumber,
    kParams,
    kFunctionCode,
    kCatalogueParamCount,
    kParamCols,
    kBooleanFlag,
    kDLLFileName,
    kDLLProcedureName,
    kDLLProcedureReturnType,
    kNumberOfParameters,
    kDLLParameterTypes,
    kDLLParameterUse,
    kDLLOutputParameterNumber,
    kDLLParameterName,
    kLocalParamCodes,
    kTemplateRecord,
    kIgnoreSetParamSpace,
    kExcelNewSheet,
    kExcelSaveFile,
    kExcelCols,
    kExcelRows,
    kExcelSingleCells,
    kCalculateBySingleDayFlag,
    kExtraColumn,
};

// ---- Writing arrays: element 0 of the node's arrays is stored as it is held ----------------

template <class T>
rt::Variant arrayOf(rt::VarType type, const std::vector<T>& values)
{
    if (values.empty())
        return rt::Variant::fromArray(rt::VArray(type));
    rt::VArray a = rt::VArray::vector(type, 0, int32_t(values.size()) - 1);
    for (size_t i = 0; i < values.size(); ++i) {
        if constexpr (std::is_same_v<T, bool>)
            a.at<int16_t>(int32_t(i)) = values[i] ? -1 : 0;
        else if constexpr (std::is_same_v<T, QString>)
            a.strings()[i] = values[i];
        else
            a.at<T>(int32_t(i)) = values[i];
    }
    return rt::Variant::fromArray(std::move(a));
}

// ---- The catalogue, checked --------------------------------------------------------------

size_t catalogueRow(int16_t indicator)
{
    const auto& q = QORTEX1::globals();
    if (indicator < 0 || size_t(indicator) >= q.number_param.size() || size_t(indicator) >= q.ind_dll_number.size())
        err::raise(9, QStringLiteral("The indicator catalogue has no entry %1").arg(indicator));
    return size_t(indicator);
}

int16_t catalogueParamCount(int16_t indicator) { return QORTEX1::globals().number_param[catalogueRow(indicator)]; }
int16_t catalogueFunction(int16_t indicator) { return QORTEX1::globals().ind_dll_number[catalogueRow(indicator)]; }

// The first catalogue entry (1 to number_indicators) that `matches`, or nothing.
template <class Pred>
std::optional<int16_t> findEntry(Pred matches)
{
    const auto& q = QORTEX1::globals();
    for (int16_t k = 1; k <= q.number_indicators; ++k) {
        catalogueRow(k);
        if (matches(size_t(k)))
            return k;
    }
    return std::nullopt;
}

// ---- Reading ------------------------------------------------------------------------------

// The fields of one accepted saved form, reached by field number.
class SavedIndicator {
public:
    explicit SavedIndicator(const rt::VArray& a)
        : a_(a), version(a.get(3).toDouble()), key(version >= 2 ? a.get(4).toInteger() : int16_t(-1))
    {
        if (a.ubound() > INT16_MAX)
            err::raise(6, QStringLiteral("The saved indicator has too many elements"));
    }
    const rt::Variant& field(int16_t n) const
    {
        return a_.item(QORTEX1::PropIndex(float(version), key, int16_t(a_.ubound()), n));
    }
    // An array field (one dimension); an unallocated array has no elements.
    const rt::VArray& array(int16_t n) const
    {
        const rt::Variant& v = field(n);
        if (!v.isArray() || (v.array().isAllocated() && v.array().dims() != 1))
            err::raise(13, QStringLiteral("Field %1 of the saved indicator holds no list").arg(n));
        return v.array();
    }
    // The upper bound of an array field whose elements 1 to the upper bound are read; -1 for an
    // unallocated one.
    int32_t upper(int16_t n) const
    {
        const rt::VArray& v = array(n);
        if (!v.isAllocated())
            return -1;
        if (v.ubound() < 0 || (v.ubound() >= 1 && v.lbound() > 1) || v.ubound() > INT16_MAX)
            err::raise(9, QStringLiteral("Field %1 of the saved indicator has the bounds %2 to %3")
                              .arg(n)
                              .arg(v.lbound())
                              .arg(v.ubound()));
        return v.ubound();
    }
    // Elements 1..count of an array field; the field must hold them.
    template <class Read>
    void elements(int16_t n, int32_t count, Read read) const
    {
        const rt::VArray& v = array(n);
        if (count > 0 && (!v.isAllocated() || v.lbound() > 1 || v.ubound() < count))
            err::raise(9, QStringLiteral("Field %1 of the saved indicator holds fewer than %2 values").arg(n).arg(count));
        for (int32_t i = 1; i <= count; ++i)
            read(i, v.get(i));
    }

    const rt::VArray& a_;
    const double version;
    const int16_t key;
};

// A count read from the saved form, checked before arrays of that size are made.
int32_t checkedCount(int32_t n)
{
    if (n < 0 || n > INT16_MAX)
        err::raise(9, QStringLiteral("The saved indicator has %1 parameters").arg(n));
    return n;
}

// The description fields, read apart from the node (fields 7 to 21, Excel and the day flag).
struct Description {
    int16_t indicator = 0;
    int32_t NumberOfParameters = 0;
    std::vector<float> params;
    std::vector<int16_t> paramcols;
    std::vector<int32_t> LocalParamCodes;
    bool BooleanFlag = false;
    QString DLLFileName;
    QString DLLProcedureName;
    int32_t DLLProcedureReturnType = 0;
    std::vector<int32_t> DLLParameterTypes;
    std::vector<int32_t> DLLParameterUse;
    std::vector<QString> DLLParameterName;
    int32_t DLLOutputParameterNumber = 0;
    bool ExcelNewSheet = false;
    bool ExcelSaveFile = false;
    std::vector<int32_t> ExcelCols;
    std::vector<int32_t> ExcelRows;
    std::vector<bool> ExcelSingleCells;
    bool CalculateBySingleDayFlag = false;
};

// Copies the description fields between the node and a Description (both name them alike).
template <class To, class From>
void copyDescription(To& to, const From& from)
{
    to.indicator = from.indicator;
    to.NumberOfParameters = from.NumberOfParameters;
    to.params = from.params;
    to.paramcols = from.paramcols;
    to.LocalParamCodes = from.LocalParamCodes;
    to.BooleanFlag = from.BooleanFlag;
    to.DLLFileName = from.DLLFileName;
    to.DLLProcedureName = from.DLLProcedureName;
    to.DLLProcedureReturnType = from.DLLProcedureReturnType;
    to.DLLParameterTypes = from.DLLParameterTypes;
    to.DLLParameterUse = from.DLLParameterUse;
    to.DLLParameterName = from.DLLParameterName;
    to.DLLOutputParameterNumber = from.DLLOutputParameterNumber;
    to.ExcelNewSheet = from.ExcelNewSheet;
    to.ExcelSaveFile = from.ExcelSaveFile;
    to.ExcelCols = from.ExcelCols;
    to.ExcelRows = from.ExcelRows;
    to.ExcelSingleCells = from.ExcelSingleCells;
    to.CalculateBySingleDayFlag = from.CalculateBySingleDayFlag;
}

// Steps 7 and 8: the catalogue number and the parameter values.
void readParameters(const SavedIndicator& f, Description& d)
{
    d.indicator = f.field(kIndicatorNumber).toInteger();
    const int32_t U = f.upper(kParams);
    d.params.assign(size_t(U + 1), 0.0f);
    for (int32_t i = 1; i <= U; ++i) {
        d.params[size_t(i)] = f.array(kParams).get(i).toSingle();
        // Layouts before 1.03 marked a series parameter with the positive marker.
        if (f.version < 1.03 && isMissing(d.params[size_t(i)]))
            d.params[size_t(i)] = kMissingFloatNegative;
    }
    d.NumberOfParameters = catalogueParamCount(d.indicator);
}

// Steps 10 and 11: the catalogue entry moved since the save is found again, by its name in the
// oldest layout, by its function code from 1.01 on.
void findCatalogueEntry(const SavedIndicator& f, Description& d, const QString& name)
{
    const auto& q = QORTEX1::globals();
    std::optional<int16_t> entry;
    if (f.version < 1.01) {
        if (f.upper(kParams) == d.NumberOfParameters)
            return;
        const QString upperName = name.toUpper();
        entry = findEntry([&](size_t k) { return k < q.ind.size() && upperName.startsWith(q.ind[k].toUpper()); });
    } else {
        const int16_t code = f.field(kFunctionCode).toInteger();
        if (code == catalogueFunction(d.indicator))
            return;
        entry = findEntry([&](size_t k) { return q.ind_dll_number[k] == code; });
    }
    if (entry) {
        d.indicator = *entry;
        d.NumberOfParameters = catalogueParamCount(*entry);
    }
}

// Steps 12 to 14.4: column counts, the Boolean flag, the parameter codes and the library routine.
void readLibraryDescription(const SavedIndicator& f, Description& d)
{
    if (f.version < 1.02) {
        d.paramcols.assign(d.params.size(), 1);
        if (!d.paramcols.empty())
            d.paramcols[0] = 0;
        return;
    }
    const int32_t U = f.upper(kParamCols);
    d.paramcols.assign(size_t(U + 1), 0);
    for (int32_t i = 1; i <= U; ++i)
        d.paramcols[size_t(i)] = f.array(kParamCols).get(i).toInteger();
    if (f.version >= 1.04)
        d.BooleanFlag = f.field(kBooleanFlag).toBool();
    if (f.version >= 1.05) {
        d.DLLFileName = QORTEX1::DeCrypto(f.field(kDLLFileName), f.key);
        d.NumberOfParameters = checkedCount(f.field(kNumberOfParameters).toLong());
    }
    if (d.NumberOfParameters == 0)
        d.NumberOfParameters = catalogueParamCount(d.indicator);
    const int32_t N = d.NumberOfParameters;
    d.LocalParamCodes.assign(size_t(N + 1), 0);
    if (f.version >= 2.01 || !d.DLLFileName.isEmpty()) {
        f.elements(kLocalParamCodes, N, [&](int32_t i, const rt::Variant& v) { d.LocalParamCodes[size_t(i)] = v.toLong(); });
    } else {
        const auto& row = QORTEX1::globals().param_code;
        if (N > QORTEX1::kMaxParams || size_t(d.indicator) >= row.size())
            err::raise(9, QStringLiteral("The catalogue entry %1 has no %2 parameters").arg(d.indicator).arg(N));
        for (int32_t i = 1; i <= N; ++i)
            d.LocalParamCodes[size_t(i)] = row[size_t(d.indicator)][size_t(i)];
    }
    if (f.version < 1.05 || d.DLLFileName.isEmpty())
        return;
    d.DLLParameterTypes.assign(size_t(N + 1), 0);
    d.DLLParameterUse.assign(size_t(N + 1), 0);
    d.DLLParameterName.assign(size_t(N + 1), QString());
    d.DLLProcedureName = QORTEX1::DeCrypto(f.field(kDLLProcedureName), f.key);
    d.DLLProcedureReturnType = f.field(kDLLProcedureReturnType).toLong();
    f.elements(kDLLParameterTypes, N, [&](int32_t i, const rt::Variant& v) { d.DLLParameterTypes[size_t(i)] = v.toLong(); });
    f.elements(kDLLParameterUse, N, [&](int32_t i, const rt::Variant& v) { d.DLLParameterUse[size_t(i)] = v.toLong(); });
    f.elements(kDLLParameterName, N, [&](int32_t i, const rt::Variant& v) { d.DLLParameterName[size_t(i)] = v.toString(); });
    d.DLLOutputParameterNumber = f.field(kDLLOutputParameterNumber).toLong();
}

// Steps 15 and 16: the worksheet's cells and the one-day flag.
void readWorksheet(const SavedIndicator& f, Description& d)
{
    if (f.version >= 2.02) {
        d.ExcelNewSheet = f.field(kExcelNewSheet).toBool();
        d.ExcelSaveFile = f.field(kExcelSaveFile).toBool();
        const rt::VArray& cols = f.array(kExcelCols);
        if (cols.isAllocated() && cols.lbound() <= 1 && cols.ubound() >= 1) {
            const int32_t n = checkedCount(d.NumberOfParameters + 1);
            d.ExcelCols.assign(size_t(n + 1), 0);
            d.ExcelRows.assign(size_t(n + 1), 0);
            d.ExcelSingleCells.assign(size_t(n + 1), false);
            f.elements(kExcelCols, n, [&](int32_t i, const rt::Variant& v) { d.ExcelCols[size_t(i)] = v.toLong(); });
            f.elements(kExcelRows, n, [&](int32_t i, const rt::Variant& v) { d.ExcelRows[size_t(i)] = v.toLong(); });
            f.elements(kExcelSingleCells, n, [&](int32_t i, const rt::Variant& v) { d.ExcelSingleCells[size_t(i)] = v.toBool(); });
        }
    }
    if (f.version >= 2.03)
        d.CalculateBySingleDayFlag = f.field(kCalculateBySingleDayFlag).toBool();
}

// The template record's name element, or nothing when the record counts as absent.
std::optional<QString> templateName(const rt::Variant& T)
{
    if (!T.isArray())
        return std::nullopt;
    const rt::VArray& t = T.array();
    const double version = t.get(3).toDouble();
    const int16_t key = version >= 2 ? t.get(4).toInteger() : int16_t(-1);
    if (t.ubound() > INT16_MAX)
        err::raise(6, QStringLiteral("The saved template record has too many elements"));
    const rt::Variant& name = t.item(QORTEX1::PropIndex(float(version), key, int16_t(t.ubound()), 5));
    if (name.isString()) {
        if (name.toString().isEmpty())
            return std::nullopt;
    } else if (!name.isArray() || !name.array().isAllocated() || name.array().dims() != 1 ||
               name.array().lbound() > 0 || name.array().ubound() < 0 || name.array().get(0).toDouble() == 0) {
        return std::nullopt;
    }
    return QORTEX1::DeCrypto(name, key);
}

// The registered template record under `name`, or null.
std::shared_ptr<SaveObject> registeredRecord(const QString& name)
{
    const auto* r = ObjectModule::templates().SaveObjs.find(name);
    return r ? *r : nullptr;
}

} // namespace

namespace ObjectModule {

void RegisterIndicatorClass()
{
    ObjectClass cls;
    cls.create = [] { return std::make_shared<IndicatorObject>(); };
    RegisterObjectClass(ObjType::kIndicator, cls);
}

} // namespace ObjectModule

// ---- Writing ------------------------------------------------------------------------------

rt::Variant IndicatorObject::propertyarray()
{
    CORV_PROC("IndicatorObject", "propertyarray[Get]");
    rt::VArray a = rt::VArray::propertyArray(kUpper);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(ObjType::kIndicator);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(4) = rt::Variant::fromSingle(float(SaveObject::drawKey()));
    const int32_t key = a.item(4).toLong();
    const auto at = [&](int16_t n) -> rt::Variant& {
        return a.item(QORTEX1::PropIndex(a.item(3).toSingle(), a.item(4).toInteger(), kUpper, n));
    };
    at(kName) = QORTEX1::Crypto(name, key);
    at(kData) = data().propertyarray();
    at(kIndicatorNumber) = rt::Variant::fromInteger(indicator);
    at(kParams) = arrayOf(rt::VarType::Single, params);
    at(kFunctionCode) = rt::Variant::fromInteger(catalogueFunction(indicator));
    at(kCatalogueParamCount) = rt::Variant::fromInteger(catalogueParamCount(indicator));
    at(kParamCols) = arrayOf(rt::VarType::Integer, paramcols);
    at(kBooleanFlag) = rt::Variant::fromBoolean(BooleanFlag);
    at(kDLLFileName) = QORTEX1::Crypto(DLLFileName, key);
    at(kDLLProcedureName) = QORTEX1::Crypto(DLLProcedureName, key);
    at(kDLLProcedureReturnType) = rt::Variant::fromLong(DLLProcedureReturnType);
    at(kNumberOfParameters) = rt::Variant::fromLong(NumberOfParameters);
    at(kDLLParameterTypes) = arrayOf(rt::VarType::Long, DLLParameterTypes);
    at(kDLLParameterUse) = arrayOf(rt::VarType::Long, DLLParameterUse);
    at(kDLLOutputParameterNumber) = rt::Variant::fromLong(DLLOutputParameterNumber);
    at(kDLLParameterName) = arrayOf(rt::VarType::String, DLLParameterName);
    at(kLocalParamCodes) = arrayOf(rt::VarType::Long, LocalParamCodes);
    if (SaveObjFlag) {
        if (!SaveObj)
            err::raise(91, QStringLiteral("The custom indicator %1 has no template record").arg(name));
        at(kTemplateRecord) = SaveObj->propertyarray();
    }
    at(kIgnoreSetParamSpace) = rt::Variant::fromBoolean(IgnoreSetParamSpace);
    at(kExcelNewSheet) = rt::Variant::fromBoolean(ExcelNewSheet);
    at(kExcelSaveFile) = rt::Variant::fromBoolean(ExcelSaveFile);
    at(kExcelCols) = arrayOf(rt::VarType::Long, ExcelCols);
    at(kExcelRows) = arrayOf(rt::VarType::Long, ExcelRows);
    at(kExcelSingleCells) = arrayOf(rt::VarType::Boolean, ExcelSingleCells);
    at(kCalculateBySingleDayFlag) = rt::Variant::fromBoolean(CalculateBySingleDayFlag);
    if (indextracol && !indextracol->name().isEmpty()) {
        // A template keeps the extra column's name only: the live reference is cut loose.
        if (QORTEX1::globals().IndicatorObjectSaveAsTemplateFlag) {
            indextracol->col = nullptr;
            indextracol->ColFlag = false;
            indextracol->Source = nullptr;
            indextracol->SourceFlag = false;
        }
        ObjectModule::ObjectArchive(indextracol, at(kExtraColumn));
    }
    registerSavedTemplate();
    return rt::Variant::fromArray(std::move(a));
}

// While a chart is saved, the custom indicators it writes name the templates the chart carries:
// the registered prototype of the template, or this node cut loose from the chart when the
// registered prototype has no name. A template without a registered prototype is carried only
// inside the node's own record.
void IndicatorObject::registerSavedTemplate()
{
    auto& g = QORTEX1::globals();
    if (!g.GlobalSaveIndFlag || !SaveObjFlag || !SaveObj)
        return;
    if (!g.GlobalSaveInd)
        g.GlobalSaveInd = std::make_shared<rt::Collection>();
    const QString key = SaveObj->name;
    if (key.isEmpty() || g.GlobalSaveInd->contains(key))
        return;
    const auto* prototype = ObjectModule::templates().SaveInds.find(key);
    if (!prototype || !*prototype)
        return;
    if ((*prototype)->name.isEmpty()) {
        SetSourceToNothing();
        g.GlobalSaveInd->add(rt::Variant::fromObject(shared_from_this()), key);
    } else {
        g.GlobalSaveInd->add(rt::Variant::fromObject(*prototype), key);
    }
}

// ---- Reading ------------------------------------------------------------------------------

void IndicatorObject::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("IndicatorObject", "propertyarray[Let]");
    if (!modeldetail::acceptSavedForm(saved, ObjType::kIndicator,
                                      {1, 1.01, 1.02, 1.03, 1.04, 1.05, 1.06, 1.07, 1.08, 2, 2.01, 2.02, 2.03, 2.04, 2.05},
                                      QStringLiteral("indicator setup")))
        return;
    const SavedIndicator f(saved.array());
    name = QORTEX1::DeCrypto(f.field(kName), f.key);
    readCluster(f.field(kData));
    auto& g = QORTEX1::globals();
    if (g.GlobalCantRestore || ObjectModule::globals().MakeFile_Abort_Flag)
        return;

    Description d;
    copyDescription(d, *this);
    readParameters(f, d);
    findCatalogueEntry(f, d, name);
    const bool described = f.version >= 1.01;
    if (described)
        readLibraryDescription(f, d);
    // The worksheet fields are read with the rest, so that a damaged one changes nothing; they
    // are taken only when the template record lets the read go on.
    Description rest = d;
    readWorksheet(f, rest);
    copyDescription(*this, d);

    if (described && f.version >= 1.06) {
        readTemplateRecord(f.field(kTemplateRecord), saved);
        if (ObjectModule::globals().MakeFile_Abort_Flag || !matchNestedTemplate(f.version))
            return;
        if (f.version >= 1.08)
            IgnoreSetParamSpace = f.field(kIgnoreSetParamSpace).toBool();
    }
    ExcelNewSheet = rest.ExcelNewSheet;
    ExcelSaveFile = rest.ExcelSaveFile;
    ExcelCols = std::move(rest.ExcelCols);
    ExcelRows = std::move(rest.ExcelRows);
    ExcelSingleCells = std::move(rest.ExcelSingleCells);
    CalculateBySingleDayFlag = rest.CalculateBySingleDayFlag;
    if (f.version >= 2.05 && !f.field(kExtraColumn).isEmpty()) {
        indextracol = ObjectModule::UnArchiveAs<OutputObject>(f.field(kExtraColumn), false);
        if (g.NewIndicatorfrequency != 0)
            CheckInputFrequency();
    }
}

// Step 5: the cluster, read one restore level deeper.
void IndicatorObject::readCluster(const rt::Variant& saved)
{
    auto& g = QORTEX1::globals();
    struct Level {
        int32_t& level;
        explicit Level(int32_t& l) : level(l) { ++level; }
        ~Level() { --level; }
    } deeper(g.GlobalIndicatorRestoreLevel);
    data().setPropertyarray(saved);
}

// The record read from the saved form, or the registered record of the same template that this
// node shares.
void IndicatorObject::readTemplateRecord(const rt::Variant& T, const rt::Variant& saved)
{
    const std::optional<QString> templateName = corv::templateName(T);
    if (!templateName) {
        SaveObj = nullptr;
        SaveObjFlag = false;
        return;
    }
    auto& t = ObjectModule::templates();
    if (ObjectModule::globals().OpeningFile) {
        // An old chart: the registered record, or the chart's own to be resolved after the open.
        const auto registered = registeredRecord(*templateName);
        if (registered && !registered->name.isEmpty()) {
            SaveObj = registered;
            SaveObjFlag = true;
        } else {
            takeRecordFrom(T);
            t.AddCopyToSaveInds.add(shared_from_this());
            t.AddCopyToSaveIndsArray.add(saved);
        }
        return;
    }
    const auto record = takeRecordFrom(T);
    if (ObjectModule::globals().MakeFile_Abort_Flag)
        return;
    const auto* prototype = t.SaveInds.find(*templateName);
    const auto registered = registeredRecord(*templateName);
    if (prototype && registered && ObjectModule::MatchIndicators(shared_from_this(), *prototype) &&
        ObjectModule::MatchSaveObjects(*record, *registered)) {
        SaveObj = registered;
    } else if ((!prototype || (*prototype)->name.isEmpty()) && registered && !registered->name.isEmpty()) {
        SaveObj = registered;
    } else if (const auto matching = matchingTemplateRecord(*record)) {
        SaveObj = matching;
    }
}

std::shared_ptr<SaveObject> IndicatorObject::takeRecordFrom(const rt::Variant& T)
{
    auto record = std::make_shared<SaveObject>();
    record->setPropertyarray(T);
    SaveObj = record;
    SaveObjFlag = true;
    return record;
}

std::shared_ptr<SaveObject> IndicatorObject::matchingTemplateRecord(const SaveObject& record)
{
    const auto& t = ObjectModule::templates();
    const auto self = shared_from_this();
    for (int32_t k = 1; k <= t.SaveInds.count(); ++k) {
        const auto& P = t.SaveInds.item(k);
        if (!P || !P->SaveObj || !ObjectModule::MatchIndicators(self, P))
            continue;
        // A prototype whose record is not registered counts as no match.
        const auto registered = registeredRecord(P->SaveObj->name);
        if (registered && ObjectModule::MatchSaveObjects(record, *registered))
            return registered;
    }
    return nullptr;
}

// Template step 6: a custom indicator read inside another's cluster must be a registered
// template; true when the read goes on.
bool IndicatorObject::matchNestedTemplate(double version)
{
    if (version < 1.07 || !SaveObjFlag || !SaveObj)
        return true;
    auto& g = QORTEX1::globals();
    if (g.GlobalIndicatorRestoreLevel > 1 && !matchingTemplateRecord(*SaveObj)) {
        g.GlobalIndicatorRestoreMsgTxt2 = SaveObj->name;
        g.GlobalCantRestore = true;
        return false;
    }
    SetCustomPtrs3();
    return true;
}

} // namespace corv
