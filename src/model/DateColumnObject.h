#pragma once
// One column of dates: 64-bit floats counting days since 1899-12-30 (time of day as fraction),
// rows 1..NumberRows in ascending order.
//
// LEAST FORM: the operations the data cluster uses (rows, row address, resize, saved form with
// class code 240, version 1.02, indices 0 to 9, no key).

#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace corv {

class DateColumnObject : public rt::Object {
public:
    static constexpr int16_t kObjectType = 240;

    DateColumnObject();

    int32_t uniqueid = 0;
    QString name;
    QString uniquename;
    int16_t DataType = 0;
    double frequency = 0;
    int16_t SaveDataValues = 0;

    int32_t NumberRows() const { return int32_t(rows_.size()); }
    void setNumberRows(int32_t n);
    double row(int32_t i) const;
    void setRow(int32_t i, double v);
    // Address of row `row` (row 1 for 0); null with no rows; error 9 outside the rows.
    double* RowPointer(int32_t row);
    std::span<double> values() { return rows_; }
    std::span<const double> values() const { return rows_; }

    rt::Variant propertyarray() const;
    void setPropertyarray(const rt::Variant& a);

private:
    std::vector<double> rows_;
};

} // namespace corv
