// Data cluster: creation, counts, look-ups of inputs and outputs, per-frequency collections.

#include "model/datacluster.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"

namespace corv {

using modeldetail::frequencyText;

datacluster::datacluster() : uniqueid(ObjectModule::NewUniqueId()) {}

datacluster::~datacluster() = default;

int16_t datacluster::NumberInputs() const { return int16_t(InputColumnObjs.count()); }

int16_t datacluster::numberoutputs()
{
    if (OutputFrequency.isEmpty())
        return 0;
    // No outputs of the cluster frequency among the output collections counts as none.
    const auto cols = OutputColumns();
    return cols ? int16_t(cols->count()) : int16_t(0);
}

int32_t datacluster::NumberRows() { return NumberRowsFreq(frequency); }

void datacluster::setNumberRows(int32_t n) { setNumberRowsFreq(frequency, n); }

QString datacluster::InputName(int16_t inputnum) const
{
    if (inputnum < 1)
        err::raise(9);
    if (inputnum > InputColumnObjs.count())
        return {};
    return InputColumnObjs.item(inputnum)->name;
}

QString datacluster::InputUniqueName(int16_t inputnum) const
{
    return InputColumnObjs.item(inputnum)->uniquename;
}

int32_t datacluster::scanInputs(const QString& name, bool ignoreCase) const
{
    const auto cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int32_t i = 1; i <= InputColumnObjs.count(); ++i) {
        if (InputColumnObjs.item(i)->uniquename.compare(name, cs) == 0)
            return i;
    }
    return 0;
}

std::shared_ptr<ColumnObject> datacluster::InputColumn(const rt::Variant& i) const
{
    if (i.isString()) {
        if (i.toString().isEmpty())
            return nullptr;
        return InputColumnObjs.item(i.toString());
    }
    return InputColumnObjs.item(i.toLong());
}

std::shared_ptr<OutputObject> datacluster::InputSources(const rt::Variant& index) const
{
    if (index.isString())
        return InputSourceOutObjs.item(index.toString());
    return InputSourceOutObjs.item(index.toLong());
}

std::shared_ptr<OutputObject> datacluster::InputSource(const rt::Variant& InputColumnIndex) const
{
    if (InputColumnIndex.isString()) {
        const int32_t i = scanInputs(InputColumnIndex.toString(), true);
        if (i == 0 || i > InputSourceOutObjs.count())
            return nullptr;
        return InputSourceOutObjs.item(i);
    }
    const int32_t i = InputColumnIndex.toLong();
    if (i < 1)
        err::raise(9);
    if (i > InputSourceOutObjs.count())
        return nullptr;
    return InputSourceOutObjs.item(i);
}

rt::Variant datacluster::InputSourceType(const rt::Variant& InputColumnIndex) const
{
    int32_t i;
    if (InputColumnIndex.isString()) {
        i = scanInputs(InputColumnIndex.toString(), false);
        if (i == 0)
            return {};
    } else {
        i = InputColumnIndex.toLong();
    }
    const auto& ref = InputSourceOutObjs.item(i);
    if (!ref->Source)
        err::raise(91);
    return rt::Variant::fromInteger(ref->Source->Object_Type);
}

int16_t datacluster::IsInputColumnNull(const rt::Variant& InputColumnIndex) const
{
    int32_t i;
    if (InputColumnIndex.isString()) {
        i = scanInputs(InputColumnIndex.toString(), false);
        if (i == 0)
            return 0;
    } else {
        i = InputColumnIndex.toLong();
    }
    return InputSourceOutObjs.item(i)->IsNull();
}

const Node* datacluster::sourceOfNamedInput(const rt::Variant& uniquename) const
{
    if (!uniquename.isString())
        return nullptr;
    const int32_t i = scanInputs(uniquename.toString(), false);
    if (i == 0)
        return nullptr;
    const auto& ref = InputSourceOutObjs.item(i);
    if (!ref->Source)
        err::raise(91);
    return ref->Source.get();
}

rt::Variant datacluster::InputDependencyCount(const rt::Variant& uniquename) const
{
    const Node* source = sourceOfNamedInput(uniquename);
    return source ? rt::Variant::fromLong(source->Dependency_Count) : rt::Variant();
}

rt::Variant datacluster::GraphDependencyCount(const rt::Variant& uniquename) const
{
    const Node* source = sourceOfNamedInput(uniquename);
    return source ? rt::Variant::fromLong(source->Graph_Count) : rt::Variant();
}

std::shared_ptr<ColumnObject> datacluster::OutputColumn(const rt::Variant& i)
{
    // Every failure of this look-up answers none.
    std::shared_ptr<ColumnObject> found;
    err::tryRun([&] {
        const auto cols = OutputColumns();
        if (!cols)
            return;
        if (i.isString()) {
            if (const auto* c = cols->find(i.toString()))
                found = *c;
        } else {
            const int32_t k = i.toLong();
            if (k >= 1 && k <= cols->count())
                found = cols->item(k);
        }
    });
    return found;
}

// ---- Per-frequency collections ----------------------------------------------------------

const QString& datacluster::frequencyKey(double freq) const
{
    if (!(freq == keyFreq_) || keyText_.isEmpty()) {
        keyText_ = frequencyText(freq);
        keyFreq_ = freq;
    }
    return keyText_;
}

bool datacluster::ownOrFiner(double freq) const
{
    if (freq == fineFreq_ && frequency == fineOwn_)
        return fineAnswer_;
    const bool answer = modeldetail::frequencyAtLeastAsFine(freq, frequency);
    fineFreq_ = freq;
    fineOwn_ = frequency;
    fineAnswer_ = answer;
    return answer;
}

std::shared_ptr<ColumnList> datacluster::outputsOf(double freq)
{
    SetupFrequency(freq);
    return OutputColumnObjs.item(frequencyText(freq));
}

} // namespace corv
