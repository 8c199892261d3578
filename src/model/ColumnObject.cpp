#include "model/ColumnObject.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/VArray.h"
#include "model/NameScrambler.h"
#include "model/ObjectModule.h"
#include "model/detail/ColumnStorage.h"
#include "model/detail/Neighbours.h"
#include "model/detail/SavedForm.h"

#include <tqrind32/tqrind32.h>

#include <algorithm>
#include <new>

namespace corv {

namespace {

constexpr double kVersion = 1.03;

} // namespace

ColumnObject::ColumnObject() : uniqueid(ObjectModule::NewUniqueId()) {}

void ColumnObject::AsterixAnalysis(int32_t StartRow, int32_t endrow, int32_t& firstvalidrow,
                                   int32_t& lastvalidrow) const
{
    firstvalidrow = 999999;
    lastvalidrow = -1;
    // Rows outside the storage are skipped: clamp the range to 1..numrows.
    const int32_t lo = std::max<int32_t>(StartRow, 1);
    const int32_t hi = std::min<int32_t>(endrow, int32_t(rowdata_.size()));
    for (int32_t r = lo; r <= hi; ++r) {
        if (!isMissing(rowdata_[size_t(r - 1)])) {
            firstvalidrow = r;
            break;
        }
    }
    for (int32_t r = hi; r >= lo; --r) {
        if (!isMissing(rowdata_[size_t(r - 1)])) {
            lastvalidrow = r;
            break;
        }
    }
}

void ColumnObject::setNumberRows(int32_t n)
{
    CORV_PROC("ColumnObject", "NumberRows");
    err::TitleScope title("cNumRow " + rt::CStr(n));
    // A failed allocation is reported here; the column is left without rows.
    const auto allocationFailed = [&] {
        title.set("cNumRowerr " + rt::CStr(n));
        modeldetail::showAllocationFailure();
        title.set("cNumRow err1");
        std::vector<float>().swap(rowdata_);
        numrows_ = 0;
    };
    try {
        if (n > 0) {
            // New rows hold 0.0; kept rows keep their values.
            rowdata_.resize(size_t(n), 0.0f);
        } else if (n == 0 && !rowdata_.empty()) {
            std::vector<float>().swap(rowdata_);
        }
        numrows_ = n;
    } catch (const std::bad_alloc&) {
        allocationFailed();
    } catch (const std::length_error&) {
        allocationFailed();
    }
}

float ColumnObject::row(int32_t i) const
{
    if (i < 1 || i > int32_t(rowdata_.size()))
        err::raise(9);
    return rowdata_[size_t(i - 1)];
}

void ColumnObject::setRow(int32_t i, float vNewValue)
{
    if (i < 1 || i > int32_t(rowdata_.size()))
        err::raise(9);
    rowdata_[size_t(i - 1)] = vNewValue;
}

bool ColumnObject::set_parameter_pointers(int32_t ParamNum, int32_t StartRow, int32_t endrow, float& x, float& y)
{
    CORV_PROC("ColumnObject", "set_parameter_pointers");
    if (StartRow <= 0 || endrow <= 0) {
        err::TitleScope title("TQRIND32 SetParamPnt4 id=" + rt::CStr(uniqueid));
        Set_Parameter_Pointers2(&ParamNum, &dummyvalue_, &dummyvalue_, &x, &y);
        return true;
    }
    if (numrows_ == 0 || rowdata_.empty())
        return false;
    err::TitleScope title("TQRIND32 SetParamPnt3 id=" + rt::CStr(uniqueid));
    const int32_t size = int32_t(rowdata_.size());
    if (StartRow > size || endrow > size)
        err::raise(9);
    Set_Parameter_Pointers2(&ParamNum, &rowdata_[size_t(StartRow - 1)], &rowdata_[size_t(endrow - 1)], &x, &y);
    return true;
}

void ColumnObject::Fill(float val)
{
    if (numrows_ > 0 && !rowdata_.empty())
        RowFill_Single(rowdata_.data(), int32_t(rowdata_.size()), val);
}

float* ColumnObject::RowPointer(int32_t row)
{
    if (rowdata_.empty())
        return nullptr;
    if (row == 0)
        return rowdata_.data();
    if (row < 1 || row > int32_t(rowdata_.size()))
        err::raise(9);
    return rowdata_.data() + (row - 1);
}

rt::Variant ColumnObject::propertyarray() const
{
    CORV_PROC("ColumnObject", "propertyarray");
    rt::VArray a = rt::VArray::propertyArray(10);
    a.item(1) = rt::Variant::fromLong(kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    const int32_t key = QORTEX1::CryptoRnd();
    a.item(4) = rt::Variant::fromLong(key);
    a.item(5) = QORTEX1::Crypto(name, a.item(4).toLong());
    a.item(6) = QORTEX1::Crypto(uniquename, a.item(4).toLong());
    a.item(7) = rt::Variant::fromInteger(DataType);
    a.item(8) = rt::Variant::fromDouble(frequency);
    a.item(9) = rt::Variant::fromInteger(SaveDataValues);
    if (SaveDataValues != 0) {
        // A copy of the rows; with no rows, an array of 32-bit floats without elements.
        rt::VArray values(rt::VarType::Single);
        if (!rowdata_.empty()) {
            values = rt::VArray::vector(rt::VarType::Single, 1, int32_t(rowdata_.size()));
            std::copy(rowdata_.begin(), rowdata_.end(), values.data<float>());
        }
        a.item(10) = rt::Variant::fromArray(std::move(values));
    }
    return rt::Variant::fromArray(std::move(a));
}

void ColumnObject::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("ColumnObject", "propertyarray");
    if (!modeldetail::acceptSavedForm(saved, kObjectType, {1, 1.01, 1.02, 1.03}, QStringLiteral("column setup")))
        return;
    const rt::VArray& a = saved.array();
    const double version = a.get(3).toDouble();

    // Everything is read into locals first, so that a damaged element leaves the column as it was.
    const auto [key, shift] = modeldetail::savedKey(saved, 1.03);
    const QString newName = QORTEX1::DeCrypto(a.get(4 + shift), key);
    const QString newUnique = QORTEX1::DeCrypto(a.get(5 + shift), key);
    const int16_t newType = a.get(6 + shift).toInteger();
    double newFrequency = frequency;
    if (version >= 1.01) {
        newFrequency = modeldetail::convertOldFrequency(a.get(7 + shift).toDouble());
        if (modeldetail::newIndicatorFrequency() != 0)
            newFrequency = modeldetail::newIndicatorFrequency();
    }
    int16_t newSave = SaveDataValues;
    bool replaceRows = false;
    std::vector<float> newRows;
    if (version >= 1.02) {
        newSave = a.get(8 + shift).toInteger();
        if (newSave != 0) {
            replaceRows = true;
            const rt::Variant& v = a.item(9 + shift);
            if (v.isArray() && v.array().isAllocated() && v.array().dims() == 1 && v.array().size() > 0) {
                const rt::VArray& values = v.array();
                const int32_t lo = values.lbound();
                const int32_t count = values.ubound();
                // The writer stores rows 1..n; a block that does not start at 0 or 1 is damaged.
                if (lo > 1)
                    err::raise(9, "Invalid value block in column setup");
                if (count > 0) {
                    newRows.assign(size_t(count), 0.0f);
                    if (values.elementType() == rt::VarType::Single) {
                        const float* src = values.data<float>() + (1 - lo);
                        std::copy(src, src + count, newRows.begin());
                    } else {
                        for (int32_t i = 1; i <= count; ++i)
                            newRows[size_t(i - 1)] = values.get(i).toSingle();
                    }
                }
            }
        }
    }

    name = newName;
    uniquename = newUnique;
    DataType = newType;
    frequency = newFrequency;
    SaveDataValues = newSave;
    if (replaceRows) {
        rowdata_ = std::move(newRows);
        numrows_ = int32_t(rowdata_.size());
    }
}

} // namespace corv
