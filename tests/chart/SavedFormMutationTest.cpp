// Damaged saved forms of the series, subgraph and zoom entry: thousands of mutated copies (fixed
// seeds), changed as tagged values or as the bytes of the chart file, are each read into a new
// object. Every one is either read (and then writes itself back readably) or refused with one
// message, leaving the object as it was; none crashes or raises. Also run with AddressSanitizer
// and UBSan among the reproducers.

#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"
#include "core/AppContext.h"
#include "core/rt/BinaryIO.h"
#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "model/ObjectModule.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

using namespace corv;

namespace {

rt::Variant seriesForm()
{
    GraphSeriesObject s;
    QStringList names{"S", "S High", "S Low", "S Open"};
    for (int k = 1; k <= 18; ++k)
        names << QString("S x%1").arg(k);
    s.Setup(nullptr, 2, 3, 0x123456, names, names);
    s.IncreasingDecreasingColors = true;
    s.UpperRangeValue = 70;
    return s.propertyarray();
}

rt::Variant subgraphForm()
{
    GraphSubgraphObject g;
    g.ManualMaxYFlag = -1;
    g.ManualMaxYValue = 10;
    g.Proportion = 0.3f;
    return g.propertyarray();
}

rt::Variant zoomForm()
{
    GraphZoomObject z;
    z.MaxX = 40100;
    z.MinX = 40000;
    z.MaxXRow = 100;
    z.MinXRow = 1;
    return z.propertyarray();
}

rt::Variant randomValue(std::mt19937& rng)
{
    switch (rng() % 11) {
    case 0: return {};
    case 1: return rt::Variant::fromInteger(int16_t(int(rng() % 40) - 5));
    case 2: return rt::Variant::fromLong(int32_t(rng()));
    case 3: return rt::Variant::fromDouble(std::vector<double>{1, 1.01, 1.02, 1.03, 1.04, 1.1, 1.2, 1.05, 1e300, -0.5}[rng() % 10]);
    case 4: return rt::Variant::fromString(std::vector<QString>{"garbage", "", "12", "1e40"}[rng() % 4]);
    case 5: return rt::Variant::fromInteger(std::vector<int16_t>{170, 190, 195, 130}[rng() % 4]);
    case 6: return rt::Variant::fromLong(-123456789);
    case 7: return rt::Variant::fromBoolean(rng() % 2 == 0);
    case 8: {
        rt::VArray a = rt::VArray::vector(rt::VarType::String, int32_t(rng() % 3) - 1, int32_t(rng() % 30));
        return rt::Variant::fromArray(std::move(a));
    }
    case 9: return rt::Variant::fromArray(rt::VArray::vector(rt::VarType::Double, 0, int32_t(rng() % 4)));
    default: return rt::Variant::null();
    }
}

// One change to the tagged values of a form (or of its names arrays).
void mutateValues(rt::Variant& form, std::mt19937& rng)
{
    rt::VArray& a = form.arrayMut();
    const int32_t n = a.ubound() - a.lbound() + 1;
    const int32_t i = a.lbound() + int32_t(rng() % uint32_t(n));
    switch (rng() % 5) {
    case 0:
    case 1: a.item(i) = randomValue(rng); break;
    case 2: a.redimPreserve({{a.lbound(), a.lbound() + int32_t(rng() % uint32_t(n))}}); break;
    case 3: std::swap(a.item(i), a.item(a.lbound() + int32_t(rng() % uint32_t(n)))); break;
    default:
        // The names arrays of a series: shorter, or an element of another kind.
        if (a.ubound() >= 20) {
            rt::Variant& v = a.item(19 + int32_t(rng() % 2));
            if (v.isArray() && v.array().isAllocated() && v.array().dims() == 1 &&
                v.arrayElementType() == rt::VarType::String && v.array().ubound() > v.array().lbound()) {
                rt::VArray& names = v.arrayMut();
                names.redimPreserve({{names.lbound(), names.ubound() - int32_t(rng() % 3)}});
            }
        }
        break;
    }
}

// Changes to the bytes of the form as the chart file holds it; nullopt when the bytes no longer
// read as a tagged value.
std::optional<rt::Variant> mutateBytes(const rt::Variant& form, std::mt19937& rng)
{
    QByteArray bytes;
    {
        rt::BinaryWriter w(bytes);
        w.writeVariant(form);
    }
    const int changes = 1 + int(rng() % 4);
    for (int c = 0; c < changes; ++c) {
        if (bytes.isEmpty())
            break;
        if (rng() % 6 == 0)
            bytes.truncate(int(rng() % uint32_t(bytes.size())));
        else
            bytes[int(rng() % uint32_t(bytes.size()))] = char(rng());
    }
    try {
        rt::BinaryReader r(bytes);
        return r.readVariant();
    } catch (const err::RuntimeError&) {
        return std::nullopt;
    }
}

} // namespace

TEST(ChartSavedFormMutation, DamagedFormsAreReadOrRefusedWithoutLoss)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    auto boxes = ui::ScriptedMessageBox::install();
    auto& loader = ObjectModule::globals();
    const std::vector<rt::Variant> forms{seriesForm(), subgraphForm(), zoomForm()};
    int read = 0, refused = 0, unreadable = 0;
    for (uint32_t seed = 1; seed <= 4000; ++seed) {
        std::mt19937 rng(seed);
        const size_t which = rng() % forms.size();
        rt::Variant form = forms[which];
        if (rng() % 3 == 0) {
            const auto fromBytes = mutateBytes(form, rng);
            if (!fromBytes) {
                ++unreadable;
                continue;
            }
            form = *fromBytes;
        } else {
            const int count = 1 + int(rng() % 3);
            for (int m = 0; m < count; ++m)
                mutateValues(form, rng);
        }
        loader.MakeFile_Abort_Flag = false;
        loader.MakeFile_OldVersion_Message = rng() % 4 == 0 ? QString("Newer") : QString();
        boxes->calls.clear();

        const auto check = [&](auto& obj, auto& fresh) {
            const rt::Variant before = obj.propertyarray();
            ASSERT_NO_THROW(obj.setPropertyarray(form)) << "seed " << seed;
            if (boxes->calls.empty()) {
                ++read;
                ASSERT_FALSE(loader.MakeFile_Abort_Flag) << "seed " << seed;
                // What was read writes itself back as a form that reads without a message, and
                // from there on reads to the same object (a zoom entry without rows takes them
                // from its X values once).
                fresh.setPropertyarray(obj.propertyarray());
                ASSERT_TRUE(boxes->calls.empty()) << "seed " << seed;
                const rt::Variant again = fresh.propertyarray();
                fresh.setPropertyarray(again);
                ASSERT_EQ(fresh.propertyarray(), again) << "seed " << seed;
            } else {
                ++refused;
                ASSERT_EQ(boxes->calls.size(), 1u) << "seed " << seed;
                ASSERT_EQ(obj.propertyarray(), before) << "seed " << seed;
            }
        };
        if (which == 0) {
            GraphSeriesObject s, fresh;
            check(s, fresh);
            for (int32_t k = 0; k <= s.ExtraColumnCount + 1; ++k)
                s.GetExtraColUniqueName(k);
            s.dataclustercount();
        } else if (which == 1) {
            GraphSubgraphObject g, fresh;
            check(g, fresh);
        } else {
            GraphZoomObject z, fresh;
            check(z, fresh);
        }
    }
    loader.MakeFile_Abort_Flag = false;
    loader.MakeFile_OldVersion_Message.clear();
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
    RecordProperty("read", read);
    RecordProperty("refused", refused);
    RecordProperty("unreadable", unreadable);
}
