#include "model/DateColumnObject.h"

#include "core/err/Error.h"
#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "model/ObjectModule.h"
#include "model/detail/Neighbours.h"

#include <algorithm>

namespace corv {

namespace {
constexpr int32_t kMarker = -123456789;
constexpr double kVersion = 1.02;

void restoreMessage(const QString& text)
{
    ui::MsgBox(text, ui::vbCritical | ui::vbOKOnly, modeldetail::msgBoxTitle());
}
} // namespace

DateColumnObject::DateColumnObject() : uniqueid(ObjectModule::NewUniqueId()) {}

void DateColumnObject::setNumberRows(int32_t n)
{
    if (n > 0)
        rows_.resize(size_t(n), 0.0);
    else if (n == 0)
        std::vector<double>().swap(rows_);
}

double DateColumnObject::row(int32_t i) const
{
    if (i < 1 || i > NumberRows())
        err::raise(9);
    return rows_[size_t(i - 1)];
}

void DateColumnObject::setRow(int32_t i, double v)
{
    if (i < 1 || i > NumberRows())
        err::raise(9);
    rows_[size_t(i - 1)] = v;
}

double* DateColumnObject::RowPointer(int32_t row)
{
    if (rows_.empty())
        return nullptr;
    if (row == 0)
        return rows_.data();
    if (row < 1 || row > NumberRows())
        err::raise(9);
    return rows_.data() + (row - 1);
}

rt::Variant DateColumnObject::propertyarray() const
{
    rt::VArray a = rt::VArray::propertyArray(9);
    a.item(1) = rt::Variant::fromLong(kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(4) = rt::Variant::fromString(name);
    a.item(5) = rt::Variant::fromString(uniquename);
    a.item(6) = rt::Variant::fromInteger(DataType);
    a.item(7) = rt::Variant::fromDouble(frequency);
    a.item(8) = rt::Variant::fromInteger(SaveDataValues);
    if (SaveDataValues != 0 && !rows_.empty()) {
        rt::VArray values = rt::VArray::vector(rt::VarType::Double, 1, NumberRows());
        std::copy(rows_.begin(), rows_.end(), values.data<double>());
        a.item(9) = rt::Variant::fromArray(std::move(values));
    }
    return rt::Variant::fromArray(std::move(a));
}

void DateColumnObject::setPropertyarray(const rt::Variant& saved)
{
    auto& om = ObjectModule::globals();
    if (om.MakeFile_Abort_Flag)
        return;
    const rt::VArray& a = saved.array();
    if (a.get(1).toLong() != kMarker || a.get(2).toDouble() != kObjectType) {
        restoreMessage("Error - Invalid array in column setup");
        om.MakeFile_Abort_Flag = true;
        return;
    }
    const double version = a.get(3).toDouble();
    if (version != 1 && version != 1.01 && version != 1.02) {
        if (!om.MakeFile_OldVersion_Message.isEmpty()) {
            restoreMessage(om.MakeFile_OldVersion_Message);
            om.MakeFile_Abort_Flag = true;
        } else {
            restoreMessage("Error - Invalid version (" + a.get(3).toString() + " in column setup");
        }
        return;
    }
    const QString newName = a.get(4).toString();
    const QString newUnique = a.get(5).toString();
    const int16_t newType = a.get(6).toInteger();
    double newFrequency = frequency;
    if (version >= 1.01) {
        newFrequency = modeldetail::convertOldFrequency(a.get(7).toDouble());
        if (modeldetail::newIndicatorFrequency() != 0)
            newFrequency = modeldetail::newIndicatorFrequency();
    }
    int16_t newSave = SaveDataValues;
    bool replaceRows = false;
    std::vector<double> newRows;
    if (version >= 1.02) {
        newSave = a.get(8).toInteger();
        if (newSave != 0) {
            replaceRows = true;
            const rt::Variant& v = a.item(9);
            if (v.isArray() && v.array().isAllocated() && v.array().dims() == 1 && v.array().size() > 0) {
                const rt::VArray& values = v.array();
                if (values.lbound() > 1)
                    err::raise(9, "Invalid value block in column setup");
                const int32_t count = values.ubound();
                for (int32_t i = 1; i <= count; ++i)
                    newRows.push_back(values.get(i).toDouble());
            }
        }
    }
    name = newName;
    uniquename = newUnique;
    DataType = newType;
    frequency = newFrequency;
    SaveDataValues = newSave;
    if (replaceRows)
        rows_ = std::move(newRows);
}

} // namespace corv
