#pragma once
// Indicator nodes over the model's test sources: a node that counts its evaluations and a
// fixture with a small indicator catalogue.

#include "../model/ModelTestSupport.h"

#include "core/helpers/Globals.h"
#include "indicators/IndicatorObject.h"

#include <initializer_list>

namespace corv::test {

// An indicator that counts its evaluations in place of computing.
class CountingIndicator : public IndicatorObject {
public:
    void zzz_dll_process(bool CircularRefreshFlag, const rt::Variant&) override
    {
        ++evaluations;
        circularEvaluations += CircularRefreshFlag ? 1 : 0;
    }
    int evaluations = 0;
    int circularEvaluations = 0;
};

// Catalogue entries 1..n: entry i has function code codes[i - 1], category categories[i - 1]
// and the abbreviation "I<i>".
inline void catalogueEntries(std::vector<int16_t> codes, std::vector<int16_t> categories = {})
{
    auto& q = QORTEX1::globals();
    const size_t n = codes.size() + 1;
    codes.insert(codes.begin(), 0);
    categories.resize(n - 1);
    categories.insert(categories.begin(), 0);
    q.ind_dll_number = codes;
    q.ind_category = categories;
    q.number_indicators = int16_t(n - 1);
    q.indabbr.assign(n, QString());
    for (size_t i = 1; i < n; ++i)
        q.indabbr[i] = QStringLiteral("I%1").arg(i);
    q.number_param.assign(n, 0);
    q.param_code.assign(n, {});
}

class IndicatorNodeTest : public ModelTest {
protected:
    void catalogue(std::vector<int16_t> codes, std::vector<int16_t> categories = {})
    {
        catalogueEntries(std::move(codes), std::move(categories));
    }
    // Entry `entry` takes the parameter codes (its parameter count is their number).
    void parameters(int16_t entry, std::initializer_list<int16_t> codes)
    {
        auto& q = QORTEX1::globals();
        q.number_param[size_t(entry)] = int16_t(codes.size());
        size_t i = 1;
        for (int16_t c : codes)
            q.param_code[size_t(entry)][i++] = c;
    }
    // A node of catalogue entry 1, made the only entry, of function code `code`, with n parameters.
    std::shared_ptr<IndicatorObject> entryNode(int16_t code, int32_t n)
    {
        catalogue({code});
        auto ind = node<IndicatorObject>();
        ind->indicator = 1;
        ind->sizeParameters(n);
        return ind;
    }
    std::shared_ptr<SourceNode> prices(std::vector<float> values = {1, 2, 3})
    {
        std::vector<double> dates;
        for (size_t k = 0; k < values.size(); ++k)
            dates.push_back(40000.0 + double(k));
        return node<SourceNode>("IBM", dates, std::vector<std::vector<float>>{values});
    }
    static void feed(IndicatorObject& ind, const std::shared_ptr<ClusterNode>& src, int out = 1)
    {
        ind.data().AddInput(src->ref(out, src), QString(), 0, 0);
    }
    static int16_t refresh(IndicatorObject& ind, int32_t id, int16_t circular = 0)
    {
        return ind.Refresh(0, 0, id, circular, rt::Variant(), -1, -1);
    }
};

} // namespace corv::test
