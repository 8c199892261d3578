#include "model/DateColumnObject.h"

#include "model/detail/ColumnStorage.h"

#include "core/err/Error.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "model/ObjectModule.h"
#include "model/detail/Neighbours.h"
#include "model/detail/SavedForm.h"

#include <tqrind32/tqrind32.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace corv {

namespace {

constexpr int16_t kValueColumnType = 150;

// Largest row count a saved form may carry: the rows of one array the run time can hold.
constexpr int64_t kMaxSavedRows = 50'000'000;

} // namespace

DateColumnObject::DateColumnObject()
{
    CORV_PROC("DateColumnObject", "Class_Initialize");
    uniqueid = ObjectModule::NewUniqueId();
}

double& DateColumnObject::at(int32_t i)
{
    if (rowdata_.empty()) {
        if (i != -1)
            err::raise(9);
        return spare_;
    }
    if (i < 1 || i > NumberRows())
        err::raise(9);
    return rowdata_[size_t(i - 1)];
}

const double& DateColumnObject::at(int32_t i) const { return const_cast<DateColumnObject*>(this)->at(i); }

double* DateColumnObject::RowPointer(int32_t row)
{
    CORV_PROC("DateColumnObject", "RowPointer[Get]");
    if (rowdata_.empty())
        return nullptr;
    return &at(row == 0 ? 1 : row);
}

void DateColumnObject::set_parameter_pointers(int32_t& ParamNum, int32_t& StartRow, int32_t& endrow, float& x,
                                              float& y)
{
    CORV_PROC("DateColumnObject", "set_parameter_pointers");
    const int32_t n = upperBound();
    if (StartRow > 0 && endrow > 0 && StartRow <= n && endrow <= n) {
        err::TitleScope title("TQRIND32 SetParamPnt id=" + rt::CStr(double(uniqueid)));
        Set_Parameter_Pointers2(&ParamNum, &rowdata_[size_t(StartRow - 1)], &rowdata_[size_t(endrow - 1)], &x, &y);
    } else {
        err::TitleScope title("TQRIND32 SetParamPnt2 id=" + rt::CStr(double(uniqueid)));
        Set_Parameter_Pointers2(&ParamNum, &dummydata, &dummydata, &x, &y);
    }
}

void DateColumnObject::setNumberRows(int32_t vNewValue)
{
    CORV_PROC("DateColumnObject", "NumberRows[Let]");
    err::TitleScope title("dNumRow " + rt::CStr(double(vNewValue)));
    const int32_t m = vNewValue;
    const auto allocationFailed = [this] {
        modeldetail::showAllocationFailure();
        std::vector<double>().swap(rowdata_);
        spare_ = 0;
    };
    try {
        if (m > 0) {
            rowdata_.resize(size_t(m), 0.0);
        } else if (m == 0 && !rowdata_.empty()) {
            std::vector<double>().swap(rowdata_);
            spare_ = 0;
        }
    } catch (const std::bad_alloc&) {
        allocationFailed();
    } catch (const std::length_error&) {
        allocationFailed(); // a size the storage cannot take at all
    }
}

double DateColumnObject::row(int32_t i) const
{
    CORV_PROC("DateColumnObject", "row[Get]");
    return at(i);
}

double DateColumnObject::RowRT(int32_t i) const
{
    CORV_PROC("DateColumnObject", "RowRT[Get]");
    const int32_t n = upperBound();
    if (i <= n)
        return at(i);
    if (i == n + 1)
        return RTLastDate1;
    if (i == n + 2)
        return RTLastDate2;
    return kMissingDate;
}

void DateColumnObject::setRow(int32_t i, double vNewValue)
{
    CORV_PROC("DateColumnObject", "row[Let]");
    at(i) = vNewValue;
}

rt::Variant DateColumnObject::propertyarray() const
{
    CORV_PROC("DateColumnObject", "propertyarray[Get]");
    rt::VArray a = rt::VArray::propertyArray(9);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(4) = rt::Variant::fromString(name);
    a.item(5) = rt::Variant::fromString(uniquename);
    a.item(6) = rt::Variant::fromInteger(DataType);
    a.item(7) = rt::Variant::fromDouble(frequency);
    a.item(8) = rt::Variant::fromInteger(SaveDataValues);
    if (SaveDataValues != 0) {
        if (rowdata_.empty()) {
            rt::VArray spare = rt::VArray::vector(rt::VarType::Double, -1, -1);
            spare.set(-1, rt::Variant::fromDouble(spare_));
            a.item(9) = rt::Variant::fromArray(std::move(spare));
        } else {
            rt::VArray values = rt::VArray::vector(rt::VarType::Double, 1, NumberRows());
            std::copy(rowdata_.begin(), rowdata_.end(), values.data<double>());
            a.item(9) = rt::Variant::fromArray(std::move(values));
        }
    }
    return rt::Variant::fromArray(std::move(a));
}

void DateColumnObject::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("DateColumnObject", "propertyarray[Let]");
    // A value column's saved form (class 150) has the same layout and is read the same way.
    int16_t code = kObjectType;
    if (saved.isArray() && saved.array().isAllocated() && saved.array().dims() == 1 &&
        saved.array().lbound() <= 2 && saved.array().ubound() >= 2 &&
        ObjectModule::numericOr(saved.array().get(2)) == kValueColumnType)
        code = kValueColumnType;
    if (!modeldetail::acceptSavedForm(saved, code, {1, 1.01, 1.02}, "column setup"))
        return;
    const rt::VArray& a = saved.array();
    const double version = ObjectModule::numericOr(a.get(3));
    const int32_t last = version >= 1.02 ? 9 : version >= 1.01 ? 7 : 6;
    if (a.ubound() < last) {
        modeldetail::errorMessage("Error - Invalid array in column setup");
        ObjectModule::globals().MakeFile_Abort_Flag = true;
        return;
    }

    // Everything is read before anything changes, so that a damaged element leaves the column
    // as it was.
    const QString newName = a.get(4).toString();
    const QString newUnique = a.get(5).toString();
    const int16_t newType = a.get(6).toInteger();
    double newFrequency = frequency;
    if (version >= 1.01) {
        newFrequency = modeldetail::convertOldFrequency(a.get(7).toDouble());
        if (const double forced = modeldetail::newIndicatorFrequency(); forced != 0)
            newFrequency = forced;
    }
    int16_t newSave = SaveDataValues;
    bool replaceRows = false;
    std::vector<double> newRows;
    if (version >= 1.02) {
        newSave = a.get(8).toInteger();
        if (newSave != 0) {
            const rt::Variant& v = a.item(9);
            if (v.isArray() && v.array().isAllocated()) {
                const rt::VArray& values = v.array();
                if (values.dims() != 1)
                    err::raise(13, "Invalid date block in column setup");
                const int32_t k = values.ubound();
                if (k > 0) {
                    if (values.lbound() > 1 || k > kMaxSavedRows)
                        err::raise(9, "Invalid date block in column setup");
                    newRows.reserve(size_t(k));
                    for (int32_t i = 1; i <= k; ++i)
                        newRows.push_back(values.get(i).toDouble());
                    replaceRows = true;
                }
            }
        }
    }
    name = newName;
    uniquename = newUnique;
    DataType = newType;
    frequency = newFrequency;
    SaveDataValues = newSave;
    if (replaceRows)
        rowdata_ = std::move(newRows);
}

} // namespace corv
