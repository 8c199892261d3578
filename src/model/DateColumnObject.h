#pragma once
// The date column of a data cluster: one date per bar row, 64-bit floats in the date-value form
// (days since 1899-12-30, time of day as the fraction), rows 1..NumberRows in one contiguous run,
// plus the dates of up to two real-time bars that a chart shows after the last stored row.
//
// Storage: row i is rowdata(i) for i = 1..n. An empty column holds instead one spare element at
// index -1 (value 0), so that the storage's upper bound is the row count n, -1 meaning no rows.
// Row addresses stay valid until the column is next resized or restored.

#include "core/rt/Variant.h"
#include "core/rt/Missing.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace corv {

class DateColumnObject : public rt::Object {
public:
    static constexpr int16_t kObjectType = 240;
    static constexpr double kVersion = 1.02;
    // The date RowRT answers beyond the real-time rows.
    static constexpr double kMissingDate = corv::kMissingDate;

    // Takes the next identity from ObjectModule::UniqueIdCount.
    DateColumnObject();

    int32_t uniqueid = 0;
    QString name;
    QString uniquename;
    // Code of the column's kind, set by its owner; stored and saved, not interpreted here.
    int16_t DataType = 0;
    double frequency = 0;
    // Non-zero: the saved form carries the rows.
    int16_t SaveDataValues = 0;
    // Dates of the first and second real-time bars after the last stored row.
    double RTLastDate1 = 0;
    double RTLastDate2 = 0;

    // Address of row `row` (row 1 for 0); null for an empty column; error 9 outside the storage.
    double* RowPointer(int32_t row);
    int32_t NumberRows() const { return int32_t(rowdata_.size()); }
    // Registers rows StartRow..endrow with the indicator library's parameter slot ParamNum, or the
    // spare value when those rows cannot be registered.
    void set_parameter_pointers(int32_t& ParamNum, int32_t& StartRow, int32_t& endrow, float& x, float& y);
    // Resize: kept rows keep their values, added rows are 0; 0 empties the column; a negative
    // count changes nothing. Running out of memory tells the user and empties the column.
    void setNumberRows(int32_t vNewValue);

    rt::Variant propertyarray() const;
    // Restores from a saved form of class 240 or 150, versions 1, 1.01 and 1.02.
    void setPropertyarray(const rt::Variant& a);

    // Row i; error 9 outside the storage.
    double row(int32_t i) const;
    // Row i for i <= n, RTLastDate1 for n + 1, RTLastDate2 for n + 2, kMissingDate beyond.
    double RowRT(int32_t i) const;
    void setRow(int32_t i, double vNewValue);

    // The rows as one block (rows 1..NumberRows).
    std::span<double> values() { return rowdata_; }
    std::span<const double> values() const { return rowdata_; }

private:
    // Upper bound of the storage: n, or -1 for the empty state.
    int32_t upperBound() const { return rowdata_.empty() ? -1 : NumberRows(); }
    double& at(int32_t i);
    const double& at(int32_t i) const;

    std::vector<double> rowdata_;
    // The empty state's element at index -1.
    double spare_ = 0;
    double dummydata = 0;
};

} // namespace corv
