#pragma once
// The template record of a custom indicator: identity, lock, help reference, parameter table and
// the level structure through which the custom indicator finds its inner indicators.
//
// The five parameter arrays are run-time arrays sized together: 1..n by Setup, 0..n (element 0
// left empty) by the reader of the saved form; only rows 1..n carry meaning. The saved form
// (class code 260, version 2.04) scrambles the texts with a key drawn at every save and places
// every field through PropIndex.

#include "core/rt/VArray.h"
#include "core/rt/Variant.h"
#include "model/NodeDuplication.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

// Where the keys of new saved forms of indicators and template records come from. Without an
// installed source a key is drawn from a generator reseeded from the clock; tests install one
// that answers known keys.
class SavedFormKeys {
public:
    virtual ~SavedFormKeys() = default;
    // A whole number from 0 to 99.
    virtual int32_t nextKey() = 0;
};

class SaveObject : public rt::Object, public SaveObjectParts {
public:
    static constexpr int16_t kClassCode = 260;
    static constexpr int32_t kMarker = -123456789;
    static constexpr double kVersion = 2.04;

    // Public fields.
    QString name;
    QString Category;
    QString Password; // the user's lock on modifying the template; empty: none
    QString HelpFile;
    int16_t helpid = 0;
    bool BooleanFlag = false;
    int16_t NumberOfParams = 0;
    bool NeedsResaving = false;
    // One group per mapped parameter number, each the depths of the inner indicators of that
    // group (whole numbers as stored).
    std::vector<std::vector<rt::Variant>> SaveIndLevel;

    // Row queries (rows 1..NumberOfParams; error 9 outside, reported as "SaveObject" failures).
    int16_t GetMapNum(int16_t i);
    QString GetMappedParamSpace(int16_t i) const;
    int32_t GetNumberOfParamsAfterMapping() const;
    rt::Variant GetParamCode(int16_t PNum) const;
    QString GetParamName(int16_t i) const;
    QString GetParamSpace(int16_t i) const;
    QString GetParamValue(int16_t i) const;
    void OBJ_TimeZoneChange(double UserTimeZoneDiff, int16_t inddllnum);
    void Setup(int16_t NumParams);
    void SetParams(int16_t PNum, int16_t MappedParamNum, const QString& ParamName, int16_t code,
                   const rt::Variant& Value, const QString& PSpace);
    void GetParam(int16_t PNum, int16_t& MappedParamNum, QString& ParamName, int16_t& code, rt::Variant& Value) const;
    std::shared_ptr<SaveObject> GetCopyOfSaveObject() const;

    // The saved form (get) and its restore (let).
    rt::Variant propertyarray() const;
    void setPropertyarray(const rt::Variant& stored);

    // The key of a new saved form of a record or of an indicator: the installed SavedFormKeys'
    // answer, else the whole part of 100 times a uniform number of [0, 1) from a generator
    // reseeded from the clock at every draw (a count of the draws keeps two saves within one
    // tick apart).
    static int32_t drawKey();

    // What the comparison of two templates reads (ObjectModule::MatchSaveObjects).
    bool matchBooleanFlag() const override { return BooleanFlag; }
    int16_t matchParamCount() const override { return NumberOfParams; }
    void matchParam(int16_t PNum, int16_t& MappedParamNum, QString& ParamName, int16_t& code,
                    rt::Variant& Value) const override
    {
        GetParam(PNum, MappedParamNum, ParamName, code, Value);
    }

    // A stored value as a number: numbers unchanged; a text by its regional reading unless its
    // leading number (full stop as decimal separator) is a fraction or beyond 32 bits.
    static double zzz_ConvertToNumber(const rt::Variant& param);
    // Whether SetParams and GetParamValue take the value as a number.
    static bool readsAsNumber(const rt::Variant& value);

    // The arrays (for the saved form and tests).
    const rt::VArray& paramNumArray() const { return ParamNum_; }
    const rt::VArray& paramValuesArray() const { return ParamValues_; }

private:
    void checkRow(int16_t i, const char* procedure) const;
    void sizeArrays(int32_t lower, int32_t n);
    int16_t firstRowMapped(int16_t i) const;
    void shiftTimeRow(int16_t k, double diff);
    void readParameters(const class SavedFields& f, double version);
    void readLevels(const class SavedFields& f, int16_t countField);

    rt::VArray ParamNum_{rt::VarType::Integer};
    rt::VArray ParamNames_{rt::VarType::String};
    rt::VArray ParamCodes_{rt::VarType::Integer};
    rt::VArray ParamValues_{rt::VarType::Variant};
    rt::VArray ParamSpace_{rt::VarType::String};
};

} // namespace corv
