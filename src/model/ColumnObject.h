#pragma once
// One column of numbers: a 1-based run of 32-bit floats, one per row (bar) of a series, with a
// name, a unique name and a bar frequency. The rows are one contiguous block, so that the
// indicator library and the chart code work on them in place through row addresses.
//
// A row holding exactly kMissingFloat has no data. Row addresses stay valid until the next
// resize, the next restore or the end of the column.

#include "core/rt/Variant.h"
#include "core/rt/Missing.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace corv {

class ColumnObject : public rt::Object {
public:
    static constexpr int16_t kObjectType = 150;
    static constexpr int32_t kMarker = -123456789;

    ColumnObject();

    int32_t uniqueid = 0;
    QString name;
    QString uniquename;
    // Element-type code: 4 = 32-bit float, 5 = 64-bit float; only the saved form uses it.
    int16_t DataType = 0;
    double frequency = 0;
    // Nonzero: the values go into the saved form.
    int16_t SaveDataValues = 0;

    // First and last rows of StartRow..endrow that hold data (999999 and -1 when none); rows
    // outside the storage are skipped.
    void AsterixAnalysis(int32_t StartRow, int32_t endrow, int32_t& firstvalidrow, int32_t& lastvalidrow) const;

    int32_t NumberRows() const { return numrows_; }
    // Resize: kept rows keep their values, new rows hold 0.0; 0 frees the storage; a negative
    // count is recorded and leaves the storage alone.
    void setNumberRows(int32_t vNewValue);

    // Row i (1-based); error 9 outside the storage.
    float row(int32_t i) const;
    void setRow(int32_t i, float vNewValue);

    // Registers rows StartRow..endrow in the library's parameter slot ParamNum (the one-element
    // zero run when either bound is 0 or below); false when the column has no rows.
    bool set_parameter_pointers(int32_t ParamNum, int32_t StartRow, int32_t endrow, float& x, float& y);

    // Every row becomes val.
    void Fill(float val);

    // Address of row `row` (row 1 for 0); null with no rows; error 9 outside the storage.
    float* RowPointer(int32_t row);

    // The rows as one block (rows 1..NumberRows).
    std::span<float> values() { return {rowdata_.data(), rowdata_.size()}; }
    std::span<const float> values() const { return {rowdata_.data(), rowdata_.size()}; }

    // Saved form: indices 0 to 10, version 1.03.
    rt::Variant propertyarray() const;
    void setPropertyarray(const rt::Variant& a);

private:
    std::vector<float> rowdata_;
    int32_t numrows_ = 0;
    float dummyvalue_ = 0.0f;
};

} // namespace corv
