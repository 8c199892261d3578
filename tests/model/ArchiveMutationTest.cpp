// Damaged saved forms: thousands of mutated copies of a saved node graph (fixed seeds) are each
// restored or refused with a message or a run-time error; none crashes, and every node restored
// from them is freed again.

#include "GraphTestSupport.h"

#include "core/rt/VArray.h"

#include <random>

using namespace corv;
using namespace corv::test;

namespace {

class ArchiveMutationTest : public GraphTest {
protected:
    // Pointers to every Variant that holds a Variant array, root first; each is made unique so
    // that changes stay in this copy.
    static void collect(rt::Variant& v, std::vector<rt::Variant*>& out)
    {
        if (!v.isArray() || v.arrayElementType() != rt::VarType::Variant)
            return;
        rt::VArray& a = v.arrayMut();
        if (!a.isAllocated() || a.dims() != 1)
            return;
        out.push_back(&v);
        for (int32_t i = a.lbound(); i <= a.ubound(); ++i)
            collect(a.item(i), out);
    }

    // A copy that shares no array with the original, so that no array can come to hold itself.
    static rt::Variant deepCopy(const rt::Variant& v)
    {
        if (!v.isArray() || v.arrayElementType() != rt::VarType::Variant || !v.array().isAllocated())
            return v;
        rt::Variant c = v;
        rt::VArray& a = c.arrayMut();
        for (int64_t k = 0; k < a.size(); ++k) {
            rt::Variant& e = a.variants()[size_t(k)];
            e = deepCopy(e);
        }
        return c;
    }

    static rt::Variant randomValue(std::mt19937& rng, const std::vector<rt::Variant*>& arrays)
    {
        switch (rng() % 12) {
        case 0: return {};
        case 1: return rt::Variant::fromInteger(int16_t(int(rng() % 24) - 3)); // positions, flags
        case 2: return rt::Variant::fromLong(int32_t(rng()));
        case 3: return rt::Variant::fromDouble(std::vector<double>{1, 1.02, 1.03, 1.04, 1.05, 1e300, -0.5}[rng() % 7]);
        case 4: return rt::Variant::fromString("garbage");
        case 5: return rt::Variant::fromInteger(std::vector<int16_t>{100, 110, 130, 140, 160, 180, 230, 240, 999}[rng() % 9]);
        case 6: return rt::Variant::fromLong(-123456789);
        case 7: return rt::Variant::fromBoolean(true);
        case 8: return deepCopy(*arrays[rng() % arrays.size()]); // another saved object
        case 9: return rt::Variant::fromArray(rt::VArray::vector(rt::VarType::Double, -1, int32_t(rng() % 4)));
        case 10: return rt::Variant::fromLong(int32_t(rng() % 40));
        default: return rt::Variant::null();
        }
    }

    static void mutate(rt::Variant& root, std::mt19937& rng)
    {
        std::vector<rt::Variant*> arrays;
        collect(root, arrays);
        if (arrays.empty())
            return;
        rt::Variant& target = *arrays[rng() % arrays.size()];
        rt::VArray& a = target.arrayMut();
        const int32_t n = a.ubound() - a.lbound() + 1;
        switch (rng() % 5) {
        case 4: { // a plausible value of the element's own kind
            rt::Variant& e = a.item(a.lbound() + int32_t(rng() % uint32_t(n)));
            if (e.isString())
                e = rt::Variant::fromString(std::vector<QString>{"", "Close", "@#$Date@#$", "x #2"}[rng() % 4]);
            else if (e.type() == rt::VarType::Integer)
                e = rt::Variant::fromInteger(int16_t(int(rng() % 5) - 2));
            else if (e.type() == rt::VarType::Long)
                e = rt::Variant::fromLong(int32_t(rng() % 5));
            else if (e.type() == rt::VarType::Double)
                e = rt::Variant::fromDouble(std::vector<double>{0, 1, 4, 5, 6}[rng() % 5]);
            break;
        }
        case 0:
        case 1: {
            const rt::Variant value = randomValue(rng, arrays);
            a.item(a.lbound() + int32_t(rng() % uint32_t(n))) = value;
            break;
        }
        case 2: // cut the array short
            if (n > 1)
                a.redimPreserve({{a.lbound(), a.lbound() + int32_t(rng() % uint32_t(n - 1))}});
            break;
        default: { // swap two elements
            const int32_t i = a.lbound() + int32_t(rng() % uint32_t(n));
            const int32_t j = a.lbound() + int32_t(rng() % uint32_t(n));
            std::swap(a.item(i), a.item(j));
            break;
        }
        }
    }
};

} // namespace

TEST_F(ArchiveMutationTest, DamagedFormsAreRestoredOrRefusedWithoutCrashOrLeak)
{
    // A chart's worth of graph: a data source shared by two indicators, an indicator of an
    // indicator, a strategy and an alert; one saving pass over the chart's references.
    std::vector<rt::Variant> saved;
    {
        auto prices = gnode(ObjType::kMergedInstrument, "IBM");
        prices->output(1);
        prices->dc->AddOutput("Volume");
        auto avg = gnode(ObjType::kIndicator, "Average");
        auto dev = gnode(ObjType::kIndicator, "Deviation");
        auto band = gnode(ObjType::kIndicator, "Band");
        auto strategy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
        auto alert = gnode(ObjType::kAlert, "Alert");
        feed(avg, prices);
        feed(dev, prices, 2);
        feed(band, avg);
        feed(band, dev);
        feed(strategy, band);
        feed(strategy, prices);
        feed(alert, strategy);
        std::vector<std::shared_ptr<OutputObject>> chart{refTo(prices, 1, -1, 0), refTo(prices, 0, -1, 0),
                                                         refTo(strategy, 1, 0, 0), refTo(alert, 1, 0, 0)};
        ObjectModule::StartObject_Archiving();
        saved.resize(chart.size());
        for (size_t i = 0; i < chart.size(); ++i)
            ObjectModule::ObjectArchive(chart[i], saved[i]);
        ObjectModule::EndObject_Archiving();
    }
    ASSERT_EQ(GraphNode::live, 0);

    auto& om = ObjectModule::globals();
    {
        // The undamaged forms restore cleanly.
        ObjectModule::StartObject_UnArchiving();
        std::vector<std::shared_ptr<OutputObject>> back;
        for (const auto& f : saved)
            back.push_back(ObjectModule::UnArchiveAs<OutputObject>(f));
        ObjectModule::EndObject_UnArchiving();
        EXPECT_TRUE(prompts().isEmpty());
        EXPECT_EQ(GraphNode::live, 6);
    }
    int restored = 0, refused = 0, errors = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        std::vector<rt::Variant> forms = saved;
        const int count = 1 + int(rng() % 3);
        for (int m = 0; m < count; ++m)
            mutate(forms[rng() % forms.size()], rng);

        om.MakeFile_Abort_Flag = false;
        boxes->calls.clear();
        std::vector<std::shared_ptr<OutputObject>> back;
        bool failed = false;
        ObjectModule::StartObject_UnArchiving();
        try {
            // The roots are restored as they were saved: each takes its position in the pass.
            for (const auto& f : forms)
                back.push_back(ObjectModule::UnArchiveAs<OutputObject>(f));
        } catch (const err::RuntimeError&) {
            failed = true;
        }
        ObjectModule::EndObject_UnArchiving();
        if (failed)
            ++errors;
        else if (!boxes->calls.empty() || om.MakeFile_Abort_Flag)
            ++refused;
        else
            ++restored;

        // A restored graph walks and names itself without failing beyond run-time errors.
        if (!failed) {
            try {
                for (const auto& r : back) {
                    r->Refresh(0, 0, ObjectModule::NewRefreshId(), 0, {}, -1, -1);
                    r->OBJ_RefreshNames(ObjectModule::NewRefreshNameId());
                    r->name();
                    r->IsNull();
                }
            } catch (const err::RuntimeError&) {
            }
        }
        back.clear();
        ASSERT_EQ(GraphNode::live, 0) << "seed " << seed;
        ASSERT_FALSE(om.Input_UnArchivingFlag);
    }
    om.MakeFile_Abort_Flag = false;
    // Every kind of outcome occurs.
    EXPECT_GT(restored, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(errors, 0);
    RecordProperty("restored", restored);
    RecordProperty("refused", refused);
    RecordProperty("errors", errors);
}
