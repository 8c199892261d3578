#include "model/NodeDuplication.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/NameSuffix.h"
#include "core/rt/Convert.h"
#include "core/ui/MessageBox.h"
#include "core/rt/Missing.h"
#include "model/Node.h"
#include "model/ObjAlias.h"
#include "model/ColumnObject.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "model/detail/Neighbours.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace corv::ObjectModule {

namespace {

[[noreturn]] void noClassInstalled(int16_t code)
{
    err::raise(429, QStringLiteral("No class is installed for object type ") + rt::CStr(code));
}

// The new, empty node of a class code, made by the class registered with archiving.
std::shared_ptr<Node> newNode(int16_t code)
{
    const ObjectClass cls = RegisteredObjectClass(code);
    if (!cls.create)
        noClassInstalled(code);
    auto n = std::dynamic_pointer_cast<Node>(cls.create());
    if (!n)
        err::raise(91);
    return n;
}

// Clears the transposition state however the copy ends.
struct TransposeScope {
    explicit TransposeScope(const std::shared_ptr<Node>& source, const std::shared_ptr<Node>& dest)
    {
        auto& g = globals();
        g.ObjTransposeFlag = true;
        g.ObjTransposeSource = source;
        g.ObjTransposeDest = dest;
    }
    ~TransposeScope()
    {
        auto& g = globals();
        g.ObjTransposeFlag = false;
        g.ObjTransposeSource.reset();
        g.ObjTransposeDest.reset();
    }
    TransposeScope(const TransposeScope&) = delete;
    TransposeScope& operator=(const TransposeScope&) = delete;
};

// A prediction or trading strategy copied into `dest` with a pass restricted to indicators.
void copyRestricted(const std::shared_ptr<Node>& obj, std::shared_ptr<Node>& dest, bool NotLastChartPageFlag)
{
    rt::Variant a;
    {
        ArchiveCopyMode mode(ObjType::kIndicator); // the saving half copies indicators only
        a = GetFullPropertyArray(obj, NotLastChartPageFlag, false);
    }
    SetFullPropertyArray(dest, a, NotLastChartPageFlag, false);
}

// The copied rules reach the copy's outputs through references written while the copy still had
// the outputs of its first pass; a reference onto the copy whose column is no longer one of the
// copy's is attached again to the copy's output of the same unique name (and its date column).
void reattachOwnOutputs(const std::shared_ptr<Node>& copy)
{
    const auto own = copy->data();
    if (!own)
        return;
    std::vector<int32_t> visited;
    std::vector<std::shared_ptr<datacluster>> pending{own};
    while (!pending.empty()) {
        const auto dc = pending.back();
        pending.pop_back();
        for (int32_t i = 1; i <= dc->InputSourceOutObjs.count(); ++i) {
            const auto& ref = dc->InputSourceOutObjs.item(i);
            if (!ref || !ref->Source)
                continue;
            if (ref->Source == copy) {
                if (!ref->col)
                    continue;
                const auto col = own->OutputColumnFreq(ref->NullColumnfrequency,
                                                       rt::Variant::fromString(ref->col->uniquename));
                if (col && col != ref->col) {
                    ref->col = col;
                    ref->IndexCol = own->IndexColumnFreq(ref->NullColumnfrequency);
                }
                continue;
            }
            const auto& src = ref->Source;
            if (src->Object_Type != ObjType::kIndicator ||
                std::find(visited.begin(), visited.end(), src->uniqueid) != visited.end())
                continue;
            visited.push_back(src->uniqueid);
            if (auto inner = src->data())
                pending.push_back(inner);
        }
    }
}

std::shared_ptr<Node> duplicateStrategy(const std::shared_ptr<Node>& obj, const std::shared_ptr<datacluster>& graph,
                                        bool NotLastChartPageFlag)
{
    // 1. Circular when an input depends on the strategy itself.
    bool circularflag = false;
    if (const auto dc = obj->data()) {
        for (int32_t k = 1; k <= dc->InputSourceOutObjs.count(); ++k) {
            const int32_t id = NewFamilyTreeSearchId();
            const auto& ref = dc->InputSourceOutObjs.item(k);
            if (ref && ref->OBJ_FamilyTreeSearch(1, obj->uniqueid, id, rt::Variant()) != 0)
                circularflag = true;
        }
    }
    // 2. The copy with its own outputs; its rules still refer to the outputs of obj.
    std::shared_ptr<Node> copy = newNode(ObjType::kTradingStrategy);
    copyRestricted(obj, copy, NotLastChartPageFlag);
    // 3. A circular strategy is copied again as a transposition onto itself.
    if (circularflag) {
        TransposeScope transpose(obj, copy);
        copyRestricted(obj, copy, NotLastChartPageFlag);
        copy->DependencyCountWithCircular = obj->DependencyCountWithCircular;
        reattachOwnOutputs(copy);
    }
    // 4., 5. A name not yet used by a strategy of the chart, and outputs named after it.
    if (!graph)
        err::raise(91);
    QString rootName = obj->name;
    copy->name = QORTEX1::GetTradingStrategyUniqueName(rootName, [&graph](int32_t type, const QString& n) {
        return int32_t(graph->GetUniqueObjectNumber(int16_t(type), n));
    });
    if (auto* parts = dynamic_cast<TradingStrategyParts*>(copy.get()))
        parts->RenameOutputs();
    // 6. Its inputs take the new column names.
    if (circularflag) {
        if (const auto dc = copy->data())
            dc->OBJ_RefreshNames(NewRefreshNameId(), -1);
    }
    return copy;
}

} // namespace

std::shared_ptr<Archivable> ObjectDuplicate(const std::shared_ptr<Archivable>& obj,
                                            const std::shared_ptr<datacluster>& graph, bool NotLastChartPageFlag)
{
    CORV_PROC("ObjectModule", "ObjectDuplicate");
    if (!obj)
        err::raise(91);
    const int16_t code = classCode(obj.get());
    const auto node = std::dynamic_pointer_cast<Node>(obj);
    switch (code) {
    case ObjType::kDataFile:
    case ObjType::kMergedInstrument:
    case ObjType::kSyntheticInstrument: {
        // Data sources are found again from their saved form by the catalogue's registration.
        const ObjectClass cls = RegisteredObjectClass(code);
        if (!cls.recreate)
            noClassInstalled(code);
        return cls.recreate(obj->propertyarray(), false);
    }
    case ObjType::kIndicator:
        return GetFullIndicatorCopy(node, NotLastChartPageFlag);
    case ObjType::kPrediction: {
        std::shared_ptr<Node> copy = newNode(ObjType::kPrediction);
        copyRestricted(node, copy, NotLastChartPageFlag);
        return copy;
    }
    case ObjType::kOutputReference: {
        auto copy = std::make_shared<OutputObject>();
        copy->setPropertyarray(obj->propertyarray());
        return copy;
    }
    case ObjType::kTradingStrategy:
        return duplicateStrategy(node, graph, NotLastChartPageFlag);
    case ObjType::kAlert: {
        auto copy = newNode(ObjType::kAlert);
        copy->setPropertyarray(obj->propertyarray());
        return copy;
    }
    default:
        break;
    }
    // An unknown type abandons the open copy through the error handler rather than ending the
    // program, so that nothing the user holds elsewhere is lost.
    const QString text = QStringLiteral("ObjectDuplicate - Invalid object type (") + rt::CStr(code) + QLatin1Char(')');
    ui::MsgBox(text, ui::vbCritical, modeldetail::msgBoxTitle());
    err::raise(5, text);
}

void GetFileTranspose(const std::shared_ptr<Archivable>& srcobj, const std::shared_ptr<Archivable>& destobj,
                      const std::shared_ptr<Node>& srcfile, const std::shared_ptr<Node>& destfile)
{
    CORV_PROC("ObjectModule", "GetFileTranspose");
    if (!srcobj || !destobj)
        err::raise(91);
    // A failed transposition leaves no pass open behind it. The loading pass is declared first so
    // that it closes last, after the transposition state is cleared.
    std::optional<UnArchivingPass> loading;
    ArchivingPass saving;
    TransposeScope transpose(srcfile, destfile);
    rt::Variant a;
    const bool strategy = classCode(srcobj.get()) == ObjType::kTradingStrategy;
    if (strategy)
        ObjectArchive(srcobj, a);
    else
        a = srcobj->propertyarray();
    saving.end();
    loading.emplace();
    if (strategy)
        ObjectUnArchive(a, false, destobj);
    else
        destobj->setPropertyarray(a);
}

bool MatchIndicators(const std::shared_ptr<Node>& Ind1, const std::shared_ptr<Node>& Ind2)
{
    CORV_PROC("ObjectModule", "MatchIndicators");
    const auto* a = dynamic_cast<const IndicatorMatchParts*>(Ind1.get());
    const auto* b = dynamic_cast<const IndicatorMatchParts*>(Ind2.get());
    if (!a || !b)
        err::raise(438);
    if (a->matchIndicatorNumber() != b->matchIndicatorNumber())
        return false;
    if (a->matchParameterCount() != b->matchParameterCount())
        return false;

    const auto& dll = QORTEX1::globals().ind_dll_number;
    const int16_t number = a->matchIndicatorNumber();
    if (number < 0 || size_t(number) >= dll.size())
        err::raise(9);
    if (dll[size_t(number)] >= 10000) {
        auto bareName = [](const QString& path) {
            const int slash = path.lastIndexOf(QLatin1Char('\\'));
            return slash < 0 ? path : path.mid(slash + 1);
        };
        if (a->matchOutputParameterNumber() != b->matchOutputParameterNumber() ||
            a->matchProcedureName() != b->matchProcedureName() ||
            a->matchProcedureReturnType() != b->matchProcedureReturnType() || a->matchExcelNewSheet() != b->matchExcelNewSheet() ||
            a->matchExcelSaveFile() != b->matchExcelSaveFile() ||
            bareName(a->matchFileName()).compare(bareName(b->matchFileName()), Qt::CaseInsensitive) != 0)
            return false;
    }

    // The k-th input of an indicator's cluster is the reference of its k-th column parameter.
    auto inputIsIndicator = [](const std::shared_ptr<Node>& ind, int32_t k, std::shared_ptr<Node>& source) {
        bool flag = false;
        err::ignoreErrors([&] {
            const auto ref = ind->data()->InputSource(rt::Variant::fromLong(k));
            if (ref && ref->Source && ref->Source->Object_Type == ObjType::kIndicator) {
                source = ref->Source;
                flag = true;
            }
        });
        return flag;
    };
    const float column = kMissingFloatNegative;
    int32_t numcolumns1 = 0;
    int32_t numcolumns2 = 0;
    for (int32_t i = 1; i <= a->matchParameterCount(); ++i) {
        const float p1 = a->matchParam(i);
        const float p2 = b->matchParam(i);
        if (p1 == column && p2 == column) {
            ++numcolumns1;
            ++numcolumns2;
            std::shared_ptr<Node> s1;
            std::shared_ptr<Node> s2;
            const bool indflag1 = inputIsIndicator(Ind1, numcolumns1, s1);
            const bool indflag2 = inputIsIndicator(Ind2, numcolumns2, s2);
            if (indflag1 && indflag2) {
                if (!MatchIndicators(s1, s2))
                    return false;
            } else if (indflag2) {
                return false;
            }
        } else if (p2 == column) {
            ++numcolumns2;
            std::shared_ptr<Node> s2;
            if (inputIsIndicator(Ind2, numcolumns2, s2))
                return false;
        } else if (p1 == column) {
            ++numcolumns1;
        }
    }
    return true;
}

bool MatchSaveObjects(const SaveObjectParts& Save1, const SaveObjectParts& Save2)
{
    CORV_PROC("ObjectModule", "MatchSaveObjects");
    if (Save1.matchBooleanFlag() != Save2.matchBooleanFlag())
        return false;
    if (Save1.matchParamCount() != Save2.matchParamCount())
        return false;
    for (int16_t i = 1; i <= Save1.matchParamCount(); ++i) {
        int16_t mapped1 = 0;
        int16_t mapped2 = 0;
        int16_t code1 = 0;
        int16_t code2 = 0;
        QString name1;
        QString name2;
        rt::Variant value1;
        rt::Variant value2;
        Save1.matchParam(i, mapped1, name1, code1, value1);
        Save2.matchParam(i, mapped2, name2, code2, value2);
        if (mapped1 != mapped2 || code1 != code2)
            return false;
        if (mapped1 == 0 && value1.toString() != value2.toString())
            return false;
    }
    return true;
}

} // namespace corv::ObjectModule
