#pragma once
// Small node graph for the data cluster tests: data sources with a date column and output
// columns, and computing nodes whose output is the sum of their inputs.

#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "core/rt/VArray.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "core/rt/Missing.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "core/helpers/Globals.h"
#include "model/detail/Neighbours.h"

#include <gtest/gtest.h>

#include "../support/TestSupport.h"

#include <memory>
#include <vector>


namespace corv::test {

// A fresh program state per test, with a scripted message box.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() : boxes(ui::ScriptedMessageBox::install()) {}
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<ui::ScriptedMessageBox> boxes;

    QStringList prompts() const { return boxes->prompts(); }
};

// A node that owns a data cluster.
class ClusterNode : public Node {
public:
    explicit ClusterNode(const QString& nodeName, int16_t type = 100)
    {
        name = nodeName;
        Object_Type = type;
        dc = std::make_shared<datacluster>();
        dc->Setup(0, 6.0, 0);
    }
    std::shared_ptr<datacluster> cluster() const override { return dc; }

    std::shared_ptr<ColumnObject> output(int i) const { return dc->OutputColumn(rt::Variant::fromLong(i)); }

    // A reference to output i of this node.
    std::shared_ptr<OutputObject> ref(int i, const std::shared_ptr<Node>& self) const
    {
        auto r = std::make_shared<OutputObject>();
        r->Setup(self, output(i), dc->IndexColumn(), true);
        return r;
    }

    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias) override
    {
        if (SearchMode == 1 && TargetUniqueId == uniqueid)
            return -1;
        if (SearchMode == 3 && answerMode3)
            return uniqueid;
        return dc->OBJ_FamilyTreeSearch(SearchMode, TargetUniqueId, FamilyTreeSearchId, alias);
    }
    void OBJ_RefreshNames(int32_t id) override { dc->OBJ_RefreshNames(id, 0); }
    void OBJ_FreeMemory(int16_t, int16_t, int32_t) override { ++freeMemoryCalls; }
    void OBJ_FileCollect(int32_t) override { ++fileCollects; }
    void OBJ_Unsetup_RefreshCircular(int32_t id) override { dc->OBJ_Unsetup_RefreshCircular(id); }
    void OBJ_PropagateNameChange(const QString& n, const QString& o, int32_t s, int32_t id) override
    {
        dc->OBJ_PropagateNameChange(n, o, s, id);
    }

    // A minimal saved form (marker, class code, version, name), so that references onto the
    // node can be saved.
    rt::Variant propertyarray() override
    {
        rt::VArray a = rt::VArray::propertyArray(4);
        a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
        a.item(2) = rt::Variant::fromInteger(Object_Type);
        a.item(3) = rt::Variant::fromDouble(1);
        a.item(4) = rt::Variant::fromString(name);
        return rt::Variant::fromArray(std::move(a));
    }

    std::shared_ptr<datacluster> dc;
    bool answerMode3 = false;
    int freeMemoryCalls = 0;
    int fileCollects = 0;
};

// A data source: fixed dates and output columns; answers "changed" once per pass while `changed`.
class SourceNode : public ClusterNode {
public:
    SourceNode(const QString& nodeName, const std::vector<double>& dates,
               const std::vector<std::vector<float>>& columns, const QStringList& names = {"Close"})
        : ClusterNode(nodeName, 140)
    {
        for (const auto& n : names)
            dc->AddOutput(n);
        dc->setNumberRows(int32_t(dates.size()));
        std::copy(dates.begin(), dates.end(), dc->IndexColumn()->values().begin());
        for (size_t j = 0; j < columns.size(); ++j) {
            auto v = output(int(j + 1))->values();
            std::copy(columns[j].begin(), columns[j].end(), v.begin());
        }
    }
    int16_t Refresh(int32_t, int32_t, int32_t refreshid, int16_t circ, const rt::Variant&, double, double) override
    {
        if (refreshid == lastId && circ == lastCirc)
            return lastAnswer;
        lastId = refreshid;
        lastCirc = circ;
        ++refreshes;
        lastAnswer = changed ? -1 : 0;
        return lastAnswer;
    }
    void RefreshCircular(double&, double, int32_t, const rt::Variant&) override { ++circularCalls; }

    bool changed = true;
    int refreshes = 0;
    int circularCalls = 0;
    int32_t lastId = 0;
    int16_t lastCirc = 0;
    int16_t lastAnswer = 0;
};

// A computing node: output 1 is the sum of its inputs (missing when any input is missing).
class SumNode : public ClusterNode {
public:
    explicit SumNode(const QString& nodeName, int16_t type = 100) : ClusterNode(nodeName, type)
    {
        dc->ORModeFlag = -1;
        dc->AddOutput(nodeName);
    }
    int16_t Refresh(int32_t g, int32_t c, int32_t refreshid, int16_t circ, const rt::Variant& alias, double f,
                    double l) override
    {
        if (circ == 0 && dc->LastNormalRefreshId == refreshid)
            return dc->LastNormalRefreshResult;
        if (circ != 0 && dc->LastCircularRefreshId == refreshid)
            return dc->LastCircularRefreshResult;
        const int16_t r = dc->Refresh(g, c, refreshid, 0, circ, alias, f, l, 0);
        if (r != 0)
            compute();
        return r;
    }
    void RefreshCircular(double& b, double e, int32_t source, const rt::Variant& alias) override
    {
        if (source == uniqueid)
            return;
        dc->RefreshCircular(b, e, source, alias);
        compute();
    }
    void compute()
    {
        ++computes;
        const int32_t n = dc->NumberRows();
        auto out = output(1);
        out->setNumberRows(n);
        for (int32_t r = 1; r <= n; ++r) {
            float s = 0;
            for (int32_t i = 1; i <= dc->NumberInputs(); ++i) {
                const float v = dc->InputColumnObjs.item(i)->row(r);
                s = isMissing(v) || isMissing(s) ? kMissingFloat : s + v;
            }
            out->setRow(r, s);
        }
    }
    int computes = 0;
};

template <class T, class... A>
std::shared_ptr<T> node(A&&... args)
{
    return std::make_shared<T>(std::forward<A>(args)...);
}

// Connects output `out` of `source` as a new input of `consumer`.
inline QString connect(const std::shared_ptr<ClusterNode>& consumer, const std::shared_ptr<ClusterNode>& source,
                       int out = 1, const QString& colname = {})
{
    return consumer->dc->AddInput(source->ref(out, source), colname, 0, 0);
}

inline rt::Variant V(int i) { return rt::Variant::fromLong(i); }
inline rt::Variant V(const char* s) { return rt::Variant::fromString(QString::fromUtf8(s)); }

inline std::vector<float> valuesOf(const ColumnObject& c) { return {c.values().begin(), c.values().end()}; }

} // namespace corv::test
