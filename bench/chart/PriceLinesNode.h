#pragma once
// A data-source node for the chart benchmarks: prices (Close, High, Low, Open) and `lines`
// indicator-like columns ("Line 1" ...) over `rows` daily rows, from a fixed seed. Line k is
// missing on every row r with r % 500 == k.

#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

#include <algorithm>
#include <memory>
#include <random>
#include <span>
#include <vector>

namespace corv::bench {

class PriceLinesNode : public Node {
public:
    PriceLinesNode(int lines, int rows) : dc(std::make_shared<datacluster>())
    {
        Object_Type = ObjType::kDataFile;
        name = "X";
        dc->Setup(0, 6.0, 0);
        for (const char* n : {"Close", "High", "Low", "Open"})
            dc->AddOutput(n);
        for (int k = 1; k <= lines; ++k)
            dc->AddOutput(QString("Line %1").arg(k));
        dc->setNumberRows(rows);
        auto dates = dc->IndexColumn()->values();
        for (int r = 0; r < rows; ++r)
            dates[size_t(r)] = 30000 + r;
        std::mt19937 rng(11);
        std::normal_distribution<float> step(0, 1);
        float p = 100;
        std::vector<std::span<float>> out;
        for (int j = 1; j <= dc->numberoutputs(); ++j)
            out.push_back(dc->OutputColumn(rt::Variant::fromLong(j))->values());
        for (int r = 0; r < rows; ++r) {
            p = std::max(1.0f, p + step(rng));
            out[0][size_t(r)] = p;
            out[1][size_t(r)] = p + 1;
            out[2][size_t(r)] = p - 1;
            out[3][size_t(r)] = p + step(rng) * 0.3f;
            for (int k = 0; k < lines; ++k)
                out[size_t(4 + k)][size_t(r)] = r % 500 == k ? kMissingFloat : p * (1 + 0.01f * k) + step(rng);
        }
    }
    std::shared_ptr<datacluster> cluster() const override { return dc; }
    int16_t Refresh(int32_t, int32_t, int32_t, int16_t, const rt::Variant&, double, double) override { return -1; }
    std::shared_ptr<datacluster> dc;
};

// Makes every output of the source an input of the chart page and aligns the page; the inputs'
// unique names in output order.
inline QStringList addInputs(const std::shared_ptr<PriceLinesNode>& source, const std::shared_ptr<datacluster>& page)
{
    QStringList uniques;
    for (int j = 1; j <= source->dc->numberoutputs(); ++j) {
        auto ref = std::make_shared<OutputObject>();
        ref->Setup(source, source->dc->OutputColumn(rt::Variant::fromLong(j)), source->dc->IndexColumn(), int16_t(0),
                   int16_t(0));
        uniques << page->AddInput(ref, {}, 0, 0);
    }
    page->Refresh(0, 0, ObjectModule::NewRefreshId(), -1, 0, {}, -1, -1, 0);
    return uniques;
}

} // namespace corv::bench
