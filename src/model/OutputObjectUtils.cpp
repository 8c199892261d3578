#include "model/OutputObjectUtils.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/PriceNames.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

namespace corv::OutputObjMod {

namespace {

std::shared_ptr<datacluster> clusterOf(const std::shared_ptr<Node>& node)
{
    if (!node)
        err::raise(91);
    auto dc = node->data();
    if (!dc)
        err::raise(91, QStringLiteral("The node has no data cluster"));
    return dc;
}

// The copy of one reference of a catalogue entry (steps A and B of the entry copy). Records in
// passesOpen whether an indicator copy left the archiving passes open.
std::shared_ptr<OutputObject> copyEntryReference(const std::shared_ptr<OutputObject>& r, int16_t Dependency_Flag,
                                                 const QString& name, int16_t IndicatorCopyFlag, double frequency,
                                                 bool NotLastChartPageFlag, bool& passesOpen)
{
    if (!r)
        err::raise(91);
    std::shared_ptr<OutputObject> c;
    if (r->Source && r->Source->Object_Type == ObjType::kIndicator && IndicatorCopyFlag != 0) {
        const auto copy = ObjectModule::GetFullIndicatorCopy(r->Source, NotLastChartPageFlag);
        passesOpen = NotLastChartPageFlag;
        OutputList outputs = GetOutputObjects(copy, r->GeneralNameFlag, Dependency_Flag, frequency);
        c = outputs.item(1);
    } else {
        c = DuplicateOutputObject(r, Dependency_Flag);
    }
    if (!name.isEmpty() && name != c->NullColumnName)
        c->ColumnName = name;
    else if (r->ColumnName != r->NullColumnName)
        c->ColumnName = r->ColumnName;
    return c;
}

// The count of an entry: a collection's number of elements, 0 for a single reference.
int32_t entryCount(const rt::Variant& v)
{
    if (!v.isObject())
        return 0;
    const auto c = v.objectAs<CollectionObject>();
    return c ? c->count() : 0;
}

std::shared_ptr<OutputObject> referenceOf(const rt::Variant& v)
{
    auto r = v.isObject() ? v.objectAs<OutputObject>() : nullptr;
    if (!r)
        err::raise(13);
    return r;
}

} // namespace

OutputList GetOutputObjects(const std::shared_ptr<Node>& Source, int16_t GeneralNameFlag, int16_t Dependency_Flag,
                            double frequency)
{
    CORV_PROC("OutputObjMod", "GetOutputObjects");
    OutputList list;
    const auto C = clusterOf(Source);
    // The cluster makes its columns at a coarser frequency on demand when it has none there.
    if (C->NumberOutputsFreq(frequency) == 0)
        C->Make_Column_Compression(frequency);
    const int16_t count = int16_t(C->NumberOutputsFreq(frequency));
    if (count > 0) {
        const auto dates = C->IndexColumnFreq(frequency);
        for (int16_t i = 1; i <= count; ++i) {
            auto o = std::make_shared<OutputObject>();
            o->Setup(Source, C->OutputColumnFreq(frequency, rt::Variant::fromLong(i)), dates, GeneralNameFlag,
                     Dependency_Flag);
            list.add(o);
        }
    }
    return list;
}

std::shared_ptr<OutputObject> DuplicateOutputObject(const std::shared_ptr<OutputObject>& outobj,
                                                    int16_t Dependency_Flag)
{
    CORV_PROC("OutputObjMod", "DuplicateOutputObject");
    if (!outobj)
        err::raise(91);
    auto o = std::make_shared<OutputObject>();
    o->setPropertyarray(outobj->propertyarray());
    const bool hasName = o->SourceFlag && o->Source;
    if (o->dependency_flag != Dependency_Flag) {
        if (Dependency_Flag == -1 && hasName) {
            ++o->Source->Dependency_Count;
            if (o->dependency_flag == 0)
                --o->Source->Graph_Count;
        } else if (Dependency_Flag == 0 && hasName) {
            ++o->Source->Graph_Count;
            if (o->dependency_flag == -1)
                --o->Source->Dependency_Count;
        }
        o->dependency_flag = Dependency_Flag;
    }
    return o;
}

OutputList GetInputObjects(const std::shared_ptr<Node>& Source, int16_t)
{
    CORV_PROC("OutputObjMod", "GetInputObjects");
    OutputList list;
    if (!Source)
        err::raise(91);
    CustomIndicatorParts* custom = nullptr;
    int16_t flag = 0;
    if (Source->Object_Type == ObjType::kIndicator) {
        custom = dynamic_cast<CustomIndicatorParts*>(Source.get());
        if (custom)
            flag = custom->customFlag();
    }
    if (flag != -1) {
        const auto C = clusterOf(Source);
        for (int16_t i = 1; i <= C->NumberInputs(); ++i)
            list.add(C->InputSource(rt::Variant::fromLong(i)));
        return list;
    }
    for (int32_t i = 1; i <= custom->SaveIndPtrCount(); ++i) {
        const int32_t k = custom->customColNum(i, 1);
        if (k == 0)
            continue;
        const auto inner = clusterOf(custom->customInnerNode(i, 1));
        list.add(inner->InputSource(rt::Variant::fromLong(k)));
    }
    return list;
}

int16_t GetOutputObjPosition(const OutputObject& outobj, double frequency)
{
    CORV_PROC("OutputObjMod", "GetOutputObjPosition");
    if (!outobj.Source)
        return 0;
    return clusterOf(outobj.Source)->GetOutObjPosition(outobj, frequency);
}

std::shared_ptr<OutputObject> GetDateOutputObj(const std::shared_ptr<Node>& Source, int16_t GeneralNameFlag,
                                               int16_t Dependency_Flag, double frequency)
{
    CORV_PROC("OutputObjMod", "GetDateOutputObj");
    const auto C = clusterOf(Source);
    int16_t objindex = 1;
    for (int16_t j = 1; j <= C->NumberInputs(); ++j) {
        const auto in = C->InputColumn(rt::Variant::fromLong(j));
        if (in && QORTEX1::IsClose(in->name)) {
            objindex = j;
            break;
        }
    }
    if (C->NumberOutputsFreq(frequency) == 0)
        C->Make_Column_Compression(frequency);
    const auto dates = C->IndexColumnFreq(frequency);
    const auto column = C->OutputColumnFreq(frequency, rt::Variant::fromLong(objindex));
    auto o = std::make_shared<OutputObject>();
    o->Setup(Source, column, dates, GeneralNameFlag, Dependency_Flag);
    o->ColumnName = QStringLiteral("Date");
    return o;
}

rt::Variant DuplicateGDCOutputObject(const rt::Variant& obj, int16_t Dependency_Flag, const QString& name,
                                     int16_t IndicatorCopyFlag, double frequency)
{
    CORV_PROC("OutputObjMod", "DuplicateGDCOutputObject");
    bool passesOpen = false;
    const int32_t count = entryCount(obj);
    if (count == 0 && !(obj.isObject() && obj.objectAs<CollectionObject>())) {
        return rt::Variant::fromObject(copyEntryReference(referenceOf(obj), Dependency_Flag, name, IndicatorCopyFlag,
                                                          frequency, false, passesOpen));
    }
    auto R = std::make_shared<CollectionObject>();
    for (int32_t i = 1; i <= count; ++i) {
        const rt::Variant& element = obj.objectAs<CollectionObject>()->items.item(i);
        const int32_t count2 = entryCount(element);
        if (count2 == 0 && !(element.isObject() && element.objectAs<CollectionObject>())) {
            R->items.add(rt::Variant::fromObject(copyEntryReference(referenceOf(element), Dependency_Flag, name,
                                                                    IndicatorCopyFlag, frequency, i < count,
                                                                    passesOpen)));
            continue;
        }
        auto S = std::make_shared<CollectionObject>();
        for (int32_t j = 1; j <= count2; ++j) {
            const rt::Variant& inner = element.objectAs<CollectionObject>()->items.item(j);
            S->items.add(rt::Variant::fromObject(copyEntryReference(referenceOf(inner), Dependency_Flag, name,
                                                                    IndicatorCopyFlag, frequency, false,
                                                                    passesOpen)));
        }
        R->items.add(rt::Variant::fromObject(S));
    }
    // An entry whose last element was not copied as an indicator leaves no pass open behind it.
    if (passesOpen) {
        ObjectModule::EndObject_Archiving(false);
        ObjectModule::EndObject_UnArchiving(false);
    }
    return rt::Variant::fromObject(R);
}

} // namespace corv::OutputObjMod
