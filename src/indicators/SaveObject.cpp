#include "indicators/SaveObject.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/KeyedList.h"
#include "core/rt/Regional.h"
#include "core/rt/Strings.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "indicators/PropIndex.h"
#include "model/NameScrambler.h"
#include "model/ObjectModule.h"

#include <cmath>
#include <limits>
#include <random>

namespace corv {

// The fields of one stored array, reached by field number through PropIndex.
class SavedFields {
public:
    SavedFields(const rt::VArray& a, float version, int16_t key) : a_(a), version_(version), key_(key)
    {
        const int32_t ub = a.ubound();
        if (ub > 32767)
            err::raise(6, QStringLiteral("The saved template record has too many elements"));
        ub_ = int16_t(ub);
    }
    int16_t ub() const { return ub_; }
    const rt::Variant& field(int32_t k) const
    {
        // Below version 2 field k stands at k - 1, so the last field is one beyond the upper bound.
        const int16_t at = k >= 5 && k <= INT16_MAX ? QORTEX1::PropIndex(version_, key_, ub_, int16_t(k)) : int16_t(0);
        if (at < 4 || at > ub_)
            err::raise(9, QStringLiteral("The saved template record ends before field %1").arg(k));
        return a_.item(at);
    }
    // Element i of an array field.
    rt::Variant element(int32_t k, int32_t i) const
    {
        const rt::Variant& f = field(k);
        if (!f.isArray())
            err::raise(13, QStringLiteral("Field %1 of the saved template record is no array").arg(k));
        return f.array().get(i);
    }

private:
    const rt::VArray& a_;
    float version_;
    int16_t key_;
    int16_t ub_ = 0;
};

namespace {

constexpr int kNameField = 5;
constexpr int kNumberField = 11;
constexpr int kParamNumField = 12;
constexpr int kParamNamesField = 13;
constexpr int kParamCodesField = 14;
constexpr int kParamValuesField = 15;
constexpr int kParamSpaceField = 16;
constexpr int kLevelCountField = 17;

bool isNumberKind(const rt::Variant& v)
{
    switch (v.type()) {
    case rt::VarType::Integer:
    case rt::VarType::Long:
    case rt::VarType::Single:
    case rt::VarType::Double: return true;
    default: return false;
    }
}

// The regional number test: numeric kinds, Empty, and texts that read as numbers.
bool regionalNumeric(const rt::Variant& v)
{
    if (v.isEmpty() || v.isNumeric())
        return true;
    if (v.isArray() || v.isObject() || v.isNull())
        return false;
    return rt::IsNumeric(v.toString());
}

QString textOf(const rt::Variant& v)
{
    return (v.isArray() || v.isObject() || v.isNull()) ? QString() : v.toString();
}

void showCritical(const QString& text)
{
    ui::MsgBox(text, ui::vbCritical | ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
}

// The number of keys drawn in the context.
struct KeyDraws {
    uint32_t count = 0;
};

bool acceptedVersion(double v)
{
    for (double accepted : {1.0, 1.01, 2.0, 2.01, 2.02, 2.03, 2.04})
        if (v == accepted)
            return true;
    return false;
}

} // namespace

int32_t SaveObject::drawKey()
{
    if (const auto keys = AppContext::current().service<SavedFormKeys>()) {
        const int32_t key = keys->nextKey();
        if (key < 0 || key > 99)
            err::raise(6, QStringLiteral("A saved form's key must lie from 0 to 99"));
        return key;
    }
    const uint32_t draw = ++AppContext::current().state<KeyDraws>().count;
    std::mt19937 engine(uint32_t(rt::Clock::current().timer() * 1000.0) + 7919u * draw);
    return int32_t(double(engine()) / 4294967296.0 * 100.0);
}

double SaveObject::zzz_ConvertToNumber(const rt::Variant& param)
{
    if (isNumberKind(param))
        return param.toDouble();
    double num1 = 0;
    if (regionalNumeric(param) && !param.isEmpty())
        num1 = param.isNumeric() ? param.toDouble() : rt::CDbl(param.toString());
    const double num2 = rt::Val(textOf(param));
    const double rounded = rt::roundHalfEven(num2);
    if (num2 != rounded || rounded < double(std::numeric_limits<int32_t>::min()) ||
        rounded > double(std::numeric_limits<int32_t>::max()))
        return num2;
    return num1;
}

bool SaveObject::readsAsNumber(const rt::Variant& value)
{
    return regionalNumeric(value) || rt::Val(textOf(value)) != 0.0;
}

void SaveObject::checkRow(int16_t i, const char* procedure) const
{
    if (i < 1 || i > NumberOfParams || !ParamNum_.isAllocated() || i > ParamNum_.ubound())
        err::raise(9, QStringLiteral("Parameter %1 of the template record is out of range (%2)").arg(i).arg(QLatin1String(procedure)));
}

void SaveObject::sizeArrays(int32_t lower, int32_t n)
{
    for (rt::VArray* a : {&ParamNum_, &ParamNames_, &ParamCodes_, &ParamValues_, &ParamSpace_})
        a->redim({rt::Bounds{lower, n}});
}

int16_t SaveObject::GetMapNum(int16_t i)
{
    CORV_PROC("SaveObject", "GetMapNum");
    if (NumberOfParams <= 0)
        return 0;
    if (i <= NumberOfParams) {
        checkRow(i, "GetMapNum");
        return ParamNum_.get(i).toInteger();
    }
    // The custom indicator asks for a row its record lacks: warn once per template name.
    err::ignoreErrors([&] {
        auto& notSave = QORTEX1::globals().GlobalNotSave;
        if (!notSave)
            notSave = std::make_shared<rt::Collection>();
        notSave->add(rt::Variant::fromString(name), name);
        ui::MsgBox(QStringLiteral("The Custom Indicator ") + name +
                       QStringLiteral(" could not be restored properly.  Please restore the orginal ") + name +
                       QStringLiteral(".TPL to your <C:\\Corvane Trader>\\Template\\ directory to resolve this problem."),
                   ui::vbOKOnly, QStringLiteral("Corvane Trader"));
    });
    err::ignoreErrors([] { QORTEX1::DoEventsLog(QStringLiteral("GetMapNum")); });
    return 0;
}

int16_t SaveObject::firstRowMapped(int16_t i) const
{
    for (int16_t j = 1; j <= NumberOfParams; ++j) {
        checkRow(j, "GetMappedParamSpace");
        if (ParamNum_.get(j).toInteger() == i)
            return j;
    }
    return 0;
}

QString SaveObject::GetMappedParamSpace(int16_t i) const
{
    CORV_PROC("SaveObject", "GetMappedParamSpace");
    const int16_t j = firstRowMapped(i);
    return j > 0 ? ParamSpace_.get(j).toString() : QString();
}

int32_t SaveObject::GetNumberOfParamsAfterMapping() const
{
    CORV_PROC("SaveObject", "GetNumberOfParamsAfterMapping");
    std::vector<int16_t> TempCollection;
    for (int16_t j = 1; j <= NumberOfParams; ++j) {
        checkRow(j, "GetNumberOfParamsAfterMapping");
        const int16_t k = ParamNum_.get(j).toInteger();
        if (k != 0 && std::find(TempCollection.begin(), TempCollection.end(), k) == TempCollection.end())
            TempCollection.push_back(k);
    }
    return int32_t(TempCollection.size());
}

rt::Variant SaveObject::GetParamCode(int16_t PNum) const
{
    CORV_PROC("SaveObject", "GetParamCode");
    checkRow(PNum, "GetParamCode");
    return rt::Variant::fromInteger(ParamCodes_.get(PNum).toInteger());
}

QString SaveObject::GetParamName(int16_t i) const
{
    CORV_PROC("SaveObject", "GetParamName");
    checkRow(i, "GetParamName");
    return ParamNames_.get(i).toString();
}

QString SaveObject::GetParamSpace(int16_t i) const
{
    CORV_PROC("SaveObject", "GetParamSpace");
    checkRow(i, "GetParamSpace");
    return ParamSpace_.get(i).toString();
}

QString SaveObject::GetParamValue(int16_t i) const
{
    CORV_PROC("SaveObject", "GetParamValue");
    const int16_t j = firstRowMapped(i);
    if (j == 0)
        return {};
    const rt::Variant& v = ParamValues_.item(j);
    if (readsAsNumber(v))
        return rt::Trim(rt::CStr(zzz_ConvertToNumber(v)));
    return textOf(v);
}

void SaveObject::Setup(int16_t NumParams)
{
    CORV_PROC("SaveObject", "Setup");
    NumberOfParams = NumParams;
    if (NumParams > 0)
        sizeArrays(1, NumParams);
}

void SaveObject::SetParams(int16_t PNum, int16_t MappedParamNum, const QString& ParamName, int16_t code,
                           const rt::Variant& Value, const QString& PSpace)
{
    CORV_PROC("SaveObject", "SetParams");
    checkRow(PNum, "SetParams");
    ParamNum_.set(PNum, rt::Variant::fromInteger(MappedParamNum));
    ParamNames_.set(PNum, rt::Variant::fromString(ParamName));
    ParamCodes_.set(PNum, rt::Variant::fromInteger(code));
    if (Value.isString() && readsAsNumber(Value))
        ParamValues_.item(PNum) = rt::Variant::fromDouble(zzz_ConvertToNumber(Value));
    else
        ParamValues_.item(PNum) = Value;
    ParamSpace_.set(PNum, rt::Variant::fromString(PSpace));
}

void SaveObject::GetParam(int16_t PNum, int16_t& MappedParamNum, QString& ParamName, int16_t& code,
                          rt::Variant& Value) const
{
    CORV_PROC("SaveObject", "GetParam");
    checkRow(PNum, "GetParam");
    MappedParamNum = ParamNum_.get(PNum).toInteger();
    ParamName = ParamNames_.get(PNum).toString();
    code = ParamCodes_.get(PNum).toInteger();
    Value = ParamValues_.item(PNum);
}

std::shared_ptr<SaveObject> SaveObject::GetCopyOfSaveObject() const
{
    CORV_PROC("SaveObject", "GetCopyOfSaveObject");
    auto NewObject = std::make_shared<SaveObject>();
    NewObject->name = name;
    NewObject->Category = Category;
    NewObject->Password = Password;
    NewObject->HelpFile = HelpFile;
    NewObject->helpid = helpid;
    NewObject->BooleanFlag = BooleanFlag;
    // A record whose arrays were never sized gives a copy without rows.
    const auto m = int16_t(ParamNum_.isAllocated() ? ParamNum_.ubound() : 0);
    NewObject->Setup(m);
    for (int16_t j = 1; j <= m; ++j)
        NewObject->SetParams(j, ParamNum_.get(j).toInteger(), ParamNames_.get(j).toString(),
                             ParamCodes_.get(j).toInteger(), ParamValues_.item(j), ParamSpace_.get(j).toString());
    NewObject->SaveIndLevel = SaveIndLevel;
    return NewObject;
}

void SaveObject::shiftTimeRow(int16_t k, double diff)
{
    double v = ParamValues_.item(k).isString() ? rt::CDbl(ParamValues_.item(k).toString()) : ParamValues_.item(k).toDouble();
    v += diff;
    if (v < 0)
        v += 1;
    if (v >= 1)
        v -= 1;
    ParamValues_.item(k) = rt::Variant::fromDouble(v);

    // A range that is not two times stays as it is.
    const QString space = ParamSpace_.get(k).toString();
    const QString to = QStringLiteral(" to ");
    const qsizetype at = space.indexOf(to);
    double t1 = 0;
    double t2 = 0;
    if (at < 0 || !rt::tryParseDate(space.left(at), t1) || !rt::tryParseDate(space.mid(at + to.size()), t2))
        return;
    const auto shifted = [&](double t) {
        t += diff;
        if (t < 0)
            t += 1;
        else if (t >= 1)
            t -= 1;
        return rt::formatWindowsTime(t, rt::Regional::get().timeFormat);
    };
    ParamSpace_.set(k, rt::Variant::fromString(shifted(t1) + to + shifted(t2)));
}

void SaveObject::OBJ_TimeZoneChange(double UserTimeZoneDiff, int16_t inddllnum)
{
    CORV_PROC("SaveObject", "OBJ_TimeZoneChange");
    checkRow(2, "OBJ_TimeZoneChange");
    shiftTimeRow(2, UserTimeZoneDiff);
    if (inddllnum == 5903) {
        checkRow(3, "OBJ_TimeZoneChange");
        shiftTimeRow(3, UserTimeZoneDiff);
    }
}

rt::Variant SaveObject::propertyarray() const
{
    CORV_PROC("SaveObject", "propertyarray");
    int32_t ub = kLevelCountField;
    for (const auto& level : SaveIndLevel)
        ub += 1 + int32_t(level.size());
    if (ub > 32767)
        err::raise(6);
    rt::VArray a = rt::VArray::propertyArray(ub);
    a.item(1) = rt::Variant::fromLong(kMarker);
    a.item(2) = rt::Variant::fromInteger(kClassCode);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    const int32_t key = drawKey();
    a.item(4) = rt::Variant::fromSingle(float(key));
    const auto field = [&](int32_t k) -> rt::Variant& {
        return a.item(QORTEX1::PropIndex(float(kVersion), int16_t(key), int16_t(ub), int16_t(k)));
    };
    field(5) = QORTEX1::Crypto(name, key);
    field(6) = QORTEX1::Crypto(Category, key);
    field(7) = QORTEX1::Crypto(Password, key);
    field(8) = QORTEX1::Crypto(HelpFile, key);
    field(9) = rt::Variant::fromInteger(helpid);
    field(10) = rt::Variant::fromBoolean(BooleanFlag);
    field(kNumberField) = rt::Variant::fromInteger(NumberOfParams);
    if (NumberOfParams >= 1) {
        field(kParamNumField) = rt::Variant::fromArray(ParamNum_);
        field(kParamNamesField) = rt::Variant::fromArray(ParamNames_);
        field(kParamCodesField) = rt::Variant::fromArray(ParamCodes_);
        field(kParamValuesField) = rt::Variant::fromArray(ParamValues_);
        field(kParamSpaceField) = rt::Variant::fromArray(ParamSpace_);
        field(kLevelCountField) = rt::Variant::fromLong(int32_t(SaveIndLevel.size()));
    }
    int32_t k = kLevelCountField;
    for (const auto& level : SaveIndLevel) {
        field(++k) = rt::Variant::fromLong(int32_t(level.size()));
        for (const rt::Variant& item : level)
            field(++k) = item;
    }
    return rt::Variant::fromArray(std::move(a));
}

void SaveObject::readParameters(const SavedFields& f, double version)
{
    sizeArrays(0, NumberOfParams);
    for (int16_t i = 1; i <= NumberOfParams; ++i) {
        ParamNum_.set(i, rt::Variant::fromInteger(f.element(kParamNumField, i).toInteger()));
        ParamNames_.set(i, rt::Variant::fromString(f.element(kParamNamesField, i).toString()));
        ParamCodes_.set(i, rt::Variant::fromInteger(f.element(kParamCodesField, i).toInteger()));
        rt::Variant value = f.element(kParamValuesField, i);
        // Older layouts kept numbers as they came; they are Doubles now.
        if (version < 2.04 && !value.isEmpty() && regionalNumeric(value) && !value.isArray()) {
            value = rt::Variant::fromDouble(zzz_ConvertToNumber(value));
            NeedsResaving = true;
        }
        ParamValues_.item(i) = value;
        ParamSpace_.set(i, rt::Variant::fromString(version >= 2.03 ? f.element(kParamSpaceField, i).toString() : QString()));
        if (version >= 1.01 && version < 2.01) {
            // Per-parameter levels: each row's level joins the group of its mapped number.
            const int16_t group = ParamNum_.get(i).toInteger();
            if (group < 0)
                err::raise(9, QStringLiteral("A saved template parameter has the mapped number %1").arg(group));
            while (int32_t(SaveIndLevel.size()) < group)
                SaveIndLevel.emplace_back();
            const int16_t level = f.element(kParamSpaceField, i).toInteger();
            if (group != 0)
                SaveIndLevel[size_t(group - 1)].push_back(rt::Variant::fromInteger(level));
        }
    }
}

void SaveObject::readLevels(const SavedFields& f, int16_t countField)
{
    const rt::Variant& countValue = f.field(countField);
    const int32_t L = countValue.isEmpty() ? 0 : countValue.toLong();
    int32_t k = countField;
    if (L < 0 || L > f.ub() - k)
        err::raise(9, QStringLiteral("The saved template record holds %1 level groups in %2 elements").arg(L).arg(f.ub() - k));
    for (int32_t i = 1; i <= L; ++i) {
        std::vector<rt::Variant>& group = SaveIndLevel.emplace_back();
        const int32_t n = f.field(++k).toLong();
        if (n < 0 || n > f.ub() - k)
            err::raise(9, QStringLiteral("A saved level group holds %1 items in %2 elements").arg(n).arg(f.ub() - k));
        group.reserve(size_t(n));
        for (int32_t j = 0; j < n; ++j)
            group.push_back(f.field(++k));
    }
}

void SaveObject::setPropertyarray(const rt::Variant& stored)
{
    CORV_PROC("SaveObject", "propertyarray");
    SaveIndLevel.clear();
    auto& om = ObjectModule::globals();
    if (om.MakeFile_Abort_Flag)
        return;
    NeedsResaving = false;
    if (!stored.isArray() || stored.array().elementType() != rt::VarType::Variant || stored.array().dims() != 1)
        err::raise(13, QStringLiteral("The saved template record is no array of values"));
    const rt::VArray& a = stored.array();
    if (a.lbound() > 1 || a.ubound() < 4)
        err::raise(9, QStringLiteral("The saved template record is too short"));

    const rt::Variant& marker = a.item(1);
    if (!marker.isNumeric() || marker.toDouble() != double(kMarker)) {
        showCritical(QStringLiteral("Error - Invalid array in indicator setup"));
        om.MakeFile_Abort_Flag = true;
        return;
    }
    const rt::Variant& classCode = a.item(2);
    if (!classCode.isNumeric() || classCode.toDouble() != double(kClassCode)) {
        showCritical(QStringLiteral("Error - Invalid object (") + textOf(classCode) + QStringLiteral(" in indicator setup"));
        om.MakeFile_Abort_Flag = true;
        return;
    }
    const rt::Variant& versionValue = a.item(3);
    const double version = versionValue.isNumeric() ? versionValue.toDouble() : -1.0;
    if (!acceptedVersion(version)) {
        if (!om.MakeFile_OldVersion_Message.isEmpty()) {
            showCritical(om.MakeFile_OldVersion_Message);
            om.MakeFile_Abort_Flag = true;
        } else {
            showCritical(QStringLiteral("Error - Invalid version (") + textOf(versionValue) + QStringLiteral(" in indicator setup"));
        }
        return;
    }
    const int16_t key = version >= 2.0 ? a.item(4).toInteger() : int16_t(-1);
    const SavedFields f(a, float(version), key);

    name = QORTEX1::DeCrypto(f.field(kNameField), key);
    Category = QORTEX1::DeCrypto(f.field(6), key);
    Password = QORTEX1::DeCrypto(f.field(7), key);
    HelpFile = QORTEX1::DeCrypto(f.field(8), key);
    helpid = f.field(9).toInteger();
    BooleanFlag = f.field(10).toBool();
    NumberOfParams = f.field(kNumberField).toInteger();
    if (NumberOfParams > 0)
        readParameters(f, version);
    if (version >= 2.01) {
        if (version < 2.02)
            NeedsResaving = true;
        readLevels(f, version >= 2.03 ? kLevelCountField : kParamSpaceField);
    } else {
        NeedsResaving = true;
    }
}

} // namespace corv
