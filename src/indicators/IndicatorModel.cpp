// Model indicators through the model run-time.

#include "indicators/IndicatorModel.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <algorithm>
#include <span>

namespace corv::Tarnwick {

namespace {

// This platform's stand-in: the model run-time is not installed here.
class NoModelRuntime : public ModelRuntimeProvider {
public:
    std::shared_ptr<ModelRuntime> CreateObject(const QString&) override { return nullptr; }
};

// The rows 1..n of a column as a span of its first n values; error 9 when it has fewer.
template <class Column>
auto firstRows(Column& col, int32_t n)
{
    auto values = col.values();
    if (values.size() < size_t(n))
        err::raise(9, QStringLiteral("A column of the model indicator has %1 rows, not %2").arg(values.size()).arg(n));
    return values.first(size_t(n));
}

std::shared_ptr<ColumnObject> inputColumn(datacluster& data, int32_t i)
{
    if (i < 1 || i > data.NumberInputs())
        err::raise(9, QStringLiteral("The model reads input %1 of an indicator with %2 inputs").arg(i).arg(data.NumberInputs()));
    auto col = data.InputColumn(rt::Variant::fromLong(i));
    if (!col)
        err::raise(91, QStringLiteral("Input %1 of the model indicator has no column").arg(i));
    return col;
}

// inar: input i of row r, or the model's missing value for every input of a row whose date is
// missing. Input values go as they stand (a missing input arrives as 3.4E38).
ModelArray inputArray(datacluster& data, int32_t n, int32_t m, double missing, std::span<const double> dates)
{
    if (m <= 0)
        return ModelArray(1, 1);
    ModelArray inar(n, m);
    for (int32_t i = 1; i <= m; ++i) {
        const auto col = inputColumn(data, i);
        const auto rows = firstRows(*col, n);
        for (int32_t r = 1; r <= n; ++r)
            inar(r, i) = dates[size_t(r - 1)] == kMissingDate ? missing : double(rows[size_t(r - 1)]);
    }
    return inar;
}

} // namespace

ModelRuntimeProvider& modelRuntimes()
{
    return AppContext::current().serviceOr<ModelRuntimeProvider>([] { return std::make_shared<NoModelRuntime>(); });
}

void TarnwickCalc(const QString& modelfilename, int32_t outputnumber, datacluster& data)
{
    CORV_PROC("Tarnwick", "TarnwickCalc");
    err::TitleScope title(QStringLiteral("TarnwickCalc"));
    outputnumber = std::clamp(outputnumber, 1, 3);
    const auto model = modelRuntimes().CreateObject(QString::fromLatin1(kRuntimeClass));
    if (!model)
        return;
    QString path = modelfilename;
    if (model->OpenModel(path) != 0)
        return;
    const double missing = model->MissingValue();
    const int32_t m = model->numinputs();
    int32_t n = data.NumberRows();
    if (n <= 0)
        return;

    ModelArray outar(n, 3);
    const auto dateColumn = data.IndexColumn();
    const auto outColumn = data.OutputColumn(rt::Variant::fromLong(1));
    if (!dateColumn || !outColumn)
        err::raise(91, QStringLiteral("The model indicator has no date or output column"));
    const auto dates = firstRows(*dateColumn, n);
    ModelArray inar = inputArray(data, n, m, missing, dates);

    int32_t use = 1;
    ModelArray price(1, 1);
    if (model->IsTradingStrategy()) {
        const auto last = firstRows(*inputColumn(data, data.NumberInputs()), n);
        price = ModelArray(n, 1);
        for (int32_t r = 1; r <= n; ++r)
            price(r, 1) = double(last[size_t(r - 1)]);
        use = outputnumber;
    }

    title.set(QStringLiteral("TarnwickCalc Model.Predict"));
    model->Predict(n, inar, outar, price);
    title.set(QStringLiteral("TarnwickCalc"));

    const auto out = firstRows(*outColumn, outar.rows());
    for (int32_t r = 1; r <= outar.rows(); ++r) {
        const double v = outar(r, use);
        out[size_t(r - 1)] = v == missing ? kMissingFloat : float(v);
    }
}

} // namespace corv::Tarnwick
