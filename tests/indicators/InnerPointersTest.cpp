#include "IndicatorTestSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/ui/MessageBox.h"
#include "indicators/IndicatorObject.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateCollections.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;

namespace {

// The tables as text: per group "node:column:parameter@depth" cells, "Me" for the indicator itself.
QString tables(IndicatorObject& c)
{
    QStringList groups;
    for (size_t m = 0; m < c.SaveIndPtr.size(); ++m) {
        QStringList cells;
        for (size_t j = 0; j < c.SaveIndPtr[m].size(); ++j) {
            const auto& p = c.SaveIndPtr[m][j];
            QString cell = QStringLiteral("%1:%2:%3").arg(p ? p->name : QStringLiteral("Me")).arg(c.SaveColNum[m][j]).arg(c.SaveParamNum[m][j]);
            const auto& levels = c.SaveObj->SaveIndLevel;
            if (m < levels.size() && j < levels[m].size())
                cell += QStringLiteral("@%1").arg(levels[m][j].toLong());
            cells << cell;
        }
        groups << QLatin1Char('[') + cells.join(QLatin1Char(' ')) + QLatin1Char(']');
    }
    return groups.join(QString());
}

std::shared_ptr<SaveObject> record(const QString& name, std::initializer_list<int16_t> mapped)
{
    auto r = std::make_shared<SaveObject>();
    r->name = name;
    r->Setup(int16_t(mapped.size()));
    int16_t row = 1;
    for (int16_t m : mapped) {
        r->SetParams(row, m, QStringLiteral("P%1").arg(row), 20, rt::Variant::fromDouble(1), QString());
        ++row;
    }
    return r;
}

class InnerPointers : public IndicatorTest {
protected:
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    // Makes `ind` a custom indicator with the template record and registers it as the template.
    void makeCustom(const std::shared_ptr<IndicatorObject>& ind, const std::shared_ptr<SaveObject>& r, bool known = true)
    {
        ind->SaveObjFlag = true;
        ind->SaveObj = r;
        if (known) {
            ObjectModule::templates().SaveObjs.add(r, r->name);
            ObjectModule::templates().SaveInds.add(ind, r->name);
        }
        ind->SetCustomPtrs3();
    }
};

} // namespace

TEST_F(InnerPointers, RootAloneAndMappings)
{
    auto c = indicator("C", {20, 20}, {n(1), n(2)});
    makeCustom(c, record("T", {1, 2}));
    EXPECT_EQ(tables(*c), "[Me:0:1@1][Me:0:2@1]");

    auto shared = indicator("C2", {20, 20, 20, 20}, {n(1), n(2), n(3), n(4)});
    makeCustom(shared, record("T2", {1, 0, 1, 3}));
    // Rows 1 and 3 share number 1; row 2 is hidden; number 2 has an empty group.
    EXPECT_EQ(tables(*shared), "[Me:0:1@1 Me:0:3@1][][Me:0:4@1]");
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(InnerPointers, WalkThroughInputs)
{
    auto a = indicator("A", {100, 20}, {item(refTo(prices)), n(5)});
    auto c = indicator("C", {100, 42}, {item(refTo(a)), n(0.5)});
    makeCustom(c, record("T", {1, 2, 3}));
    EXPECT_EQ(tables(*c), "[A:1:1@2][A:0:2@2][Me:0:2@1]");

    // Template missing from the catalogue: inputs are descended into, no depths recorded.
    auto c2 = indicator("C2", {100, 42}, {item(refTo(a)), n(0.5)});
    makeCustom(c2, record("Unknown", {1, 2, 3}), false);
    EXPECT_EQ(tables(*c2), "[A:1:1][A:0:2][Me:0:2]");

    // The user fed the template's plain input from an indicator of the chart: the levels of the
    // template mark a leaf there, so the walk does not descend.
    auto plain = indicator("P", {100, 42}, {item(refTo(prices)), n(1)});
    makeCustom(plain, record("Plain", {1, 2}));
    auto onChart = indicator("P", {100, 42}, {item(refTo(a)), n(1)});
    onChart->SaveObjFlag = true;
    onChart->SaveObj = record("Plain", {1, 2});
    onChart->SetCustomPtrs3();
    EXPECT_EQ(tables(*onChart), "[Me:1:1@1][Me:0:2@1]");
}

TEST_F(InnerPointers, StrategyColumnsLibraryUseAndShortTables)
{
    auto c = indicator("C", {20400, 100}, {strategyOutputs(makeStrategy()), item(refTo(prices))});
    makeCustom(c, record("T", {1, 2}));
    EXPECT_EQ(tables(*c), "[Me:1:1@1][Me:8:2@1]");

    auto lib = indicator("L", {20, 20, 20}, {n(1), n(3)});
    lib->DLLFileName = "user.so";
    lib->DLLParameterUse = {0, 0, 1, 0};
    makeCustom(lib, record("Lib", {1, 2}));
    EXPECT_EQ(tables(*lib), "[Me:0:1@1][Me:0:3@1]");

    // A table shorter than the walk: warned once, the surplus leaves get no cells.
    auto longer = indicator("X", {20, 20, 20}, {n(1), n(2), n(3)});
    makeCustom(longer, record("Short", {1}));
    EXPECT_EQ(tables(*longer), "[Me:0:1@1]");
    EXPECT_EQ(boxes->calls.size(), 1u);
}

TEST_F(InnerPointers, NestedCustomIndicator)
{
    // Inner template N: its root reads A (depth 2 in N) and holds a value; rows A.1, A.2, N.2.
    auto a = indicator("A", {100, 20}, {item(refTo(prices)), n(5)});
    auto inner = indicator("N", {100, 42}, {item(refTo(a)), n(0.5)});
    makeCustom(inner, record("Inner", {1, 1, 2}));
    ASSERT_EQ(tables(*inner), "[A:1:1@2 A:0:2@2][Me:0:2@1]");
    // Outer custom indicator O reads N: N's two groups are two rows of O's table.
    auto outer = indicator("O", {100, 20}, {item(refTo(inner)), n(9)});
    makeCustom(outer, record("Outer", {2, 1, 3}));
    // Group 1 of N (two cells, both leaves) goes under O's row 1 (number 2); N's group 2 under
    // row 2 (number 1); O's own value under row 3.
    EXPECT_EQ(tables(*outer), "[N:0:2@2][A:1:1@3 A:0:2@3][Me:0:2@1]");
}
