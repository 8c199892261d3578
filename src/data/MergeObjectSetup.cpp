// Merged instrument: set-up from the data files of a symbol, the placeholder set-up and the
// getters of the file list.

#include "data/MergeObject.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/platform/Folders.h"
#include "data/CorrectionIndex.h"
#include "data/DataFileLinks.h"
#include "model/ColumnObject.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"

#include <algorithm>
#include <cmath>

namespace corv {

namespace {

const FileObject& fileOf(const std::shared_ptr<Node>& n)
{
    const FileObject* f = dataFileOf(n.get());
    if (!f)
        err::raise(438);
    return *f;
}

// Element i (1-based) of a list; error 9 outside it.
template <class T>
const T& element(const std::vector<T>& v, int32_t i)
{
    if (i < 1 || i > int32_t(v.size()))
        err::raise(9);
    return v[size_t(i - 1)];
}

} // namespace

void MergeObject::Setup(std::vector<std::shared_ptr<Node>>& sourceobjs, int16_t cat, const double& desiredfreq)
{
    CORV_PROC("MergeObject", "Setup");
    dropDuplicates(sourceobjs);
    if (sourceobjs.size() > 1)
        serverSeriesFirst(sourceobjs);

    paths.clear();
    filenames.clear();
    filetypes.clear();
    filefrequencies.clear();
    fileAfterHoursFlags.clear();
    double freq = 0;
    for (const auto& n : sourceobjs) {
        const FileObject& f = fileOf(n);
        addMember(f);
        if (f.frequency > freq)
            freq = f.frequency;
    }
    if (freq == 0)
        freq = 6.0;
    if (freq == 27.0 && desiredfreq != 0 && desiredfreq != 27.0)
        freq = desiredfreq;

    if (!sourceobjs.empty()) {
        Symbol = fileOf(sourceobjs.front()).Symbol;
        name = sourceobjs.front()->name;
    }
    Category = cat;

    dc_->Setup(-1, freq, -1, 0);
    dc_->mergeobjectflag = -1;
    for (const auto& n : sourceobjs)
        addInputsOf(n, freq);
    inputmap.clear();
    if (dc_->NumberInputs() > 0)
        mapInputs(1);
    nameCorrectionFiles(sourceobjs);
}

void MergeObject::addMember(const FileObject& f)
{
    paths.push_back(f.Path);
    filenames.push_back(f.FileName);
    filetypes.push_back(f.FileType);
    filefrequencies.push_back(f.frequency);
    fileAfterHoursFlags.push_back(f.AfterHoursFlag ? -1 : 0);
}

void MergeObject::addInputsOf(const std::shared_ptr<Node>& src, double freq)
{
    const OutputList refs = OutputObjMod::GetOutputObjects(src, -1, -1, freq);
    for (const auto& ref : refs)
        dc_->AddInput(ref, ref->name(), 0, 0);
}

void MergeObject::mapInputs(int32_t firstNew)
{
    const int32_t numinputs = dc_->NumberInputs();
    inputmap.resize(size_t(numinputs), 0);
    for (int32_t i = firstNew; i <= numinputs; ++i) {
        const QString InputName = dc_->InputColumn(rt::Variant::fromLong(i))->name;
        int16_t found = 0;
        for (int32_t j = 1; j <= dc_->numberoutputs() && found == 0; ++j) {
            const QString OutputName = dc_->OutputColumn(rt::Variant::fromLong(j))->name;
            if (InputName.compare(OutputName, Qt::CaseInsensitive) == 0 || samePriceKind(InputName, OutputName, true))
                found = int16_t(j);
        }
        if (found == 0) {
            dc_->AddOutput(InputName);
            found = dc_->numberoutputs();
        }
        inputmap[size_t(i - 1)] = found;
    }
}

// Two files of one name (ignoring case) and one type are one file unless their last updates lie
// 11 days or more apart; the one kept is the later in the list when its directory lies under the
// program folder, else the earlier.
void MergeObject::dropDuplicates(std::vector<std::shared_ptr<Node>>& sourceobjs)
{
    const QString appPath = platform::Folders::AppPath();
    for (int32_t i = int32_t(sourceobjs.size()); i >= 1; --i) {
        if (i > int32_t(sourceobjs.size()))
            continue;
        for (int32_t j = i - 1; j >= 1; --j) {
            const FileObject& a = fileOf(sourceobjs[size_t(i - 1)]);
            const FileObject& b = fileOf(sourceobjs[size_t(j - 1)]);
            if (a.FileName.compare(b.FileName, Qt::CaseInsensitive) != 0 || a.FileType != b.FileType)
                continue;
            const double d1 = FileModule::GetFileDate(a.Path, a.Symbol, a.FileName, a.FileType, a.frequency);
            const double d2 = FileModule::GetFileDate(b.Path, b.Symbol, b.FileName, b.FileType, b.frequency);
            if (d1 != 0 && d2 != 0 && std::abs(d1 - d2) >= 11)
                continue;
            if (a.Path.startsWith(appPath, Qt::CaseInsensitive))
                sourceobjs.erase(sourceobjs.begin() + (j - 1));
            else
                sourceobjs.erase(sourceobjs.begin() + (i - 1));
            break;
        }
    }
}

// Each server series met from the second element on moves to the front, so the last of several
// ends up first.
void MergeObject::serverSeriesFirst(std::vector<std::shared_ptr<Node>>& sourceobjs)
{
    for (size_t i = 1; i < sourceobjs.size(); ++i) {
        if (isServerFileType(fileOf(sourceobjs[i]).FileType)) {
            auto n = sourceobjs[i];
            sourceobjs.erase(sourceobjs.begin() + ptrdiff_t(i));
            sourceobjs.insert(sourceobjs.begin(), n);
        }
    }
}

void MergeObject::nameCorrectionFiles(const std::vector<std::shared_ptr<Node>>& sourceobjs)
{
    if (sourceobjs.empty())
        return;
    const QString CorrectSymbol = Corrections::CorrectSymbol(fileOf(sourceobjs.front()).Symbol);
    MaxCorrectFile = 0;
    const auto lines = Corrections::ReadIndex(fileOf(sourceobjs.front()).Symbol);
    if (!lines)
        return;
    int32_t k = 0;
    for (const QString& line : *lines) {
        ++k;
        MaxCorrectFile = int16_t(k);
        for (size_t i = 0; i < sourceobjs.size(); ++i) {
            if (lineMatches(line, i)) {
                auto* f = dataFileOf(sourceobjs[i].get());
                const QString file = Corrections::CorrectionFileName(CorrectSymbol, k);
                if (!file.isEmpty())
                    f->CorrectionFile = file;
                break;
            }
        }
    }
}

bool MergeObject::lineMatches(const QString& line, size_t i) const
{
    const QString full = paths[i] + filenames[i];
    const int star = line.indexOf(QLatin1Char('*'));
    if (star < 0)
        return line.compare(full, Qt::CaseInsensitive) == 0;
    if (line.left(star).compare(full, Qt::CaseInsensitive) != 0)
        return false;
    const QString marker = Corrections::ServerMarker(filetypes[i]);
    const QString rest = line.mid(star + 1);
    if (marker.isEmpty() || !rest.contains(marker))
        return false;
    const int dash = line.lastIndexOf(QLatin1Char('-'));
    if (dash <= star)
        return false;
    const auto FreqType = Corrections::FrequencyOfText(line.mid(star + 1, dash - star - 1));
    return FreqType && QORTEX1::FrequencyNew_EquivalentFrequencyCheck(*FreqType, filefrequencies[i]);
}

void MergeObject::SetupNull(const QString& ticker, int16_t cat, const QString& fullname,
                            const rt::KeyedList<QString>& pths, const rt::KeyedList<QString>& names,
                            const rt::KeyedList<int16_t>& types, const rt::KeyedList<QString>& ColumnNames,
                            double chartFrequency)
{
    CORV_PROC("MergeObject", "SetupNull");
    Symbol = ticker;
    Category = cat;
    name = fullname;
    const double freq = chartFrequency == 0 ? 6.0 : chartFrequency;
    paths.clear();
    filenames.clear();
    filetypes.clear();
    filefrequencies.clear();
    fileAfterHoursFlags.clear();
    for (int32_t i = 1; i <= pths.count(); ++i) {
        paths.push_back(pths.item(i));
        filenames.push_back(i <= names.count() ? names.item(i) : QString());
        filetypes.push_back(i <= types.count() ? types.item(i) : int16_t(0));
        filefrequencies.push_back(freq);
        fileAfterHoursFlags.push_back(0);
    }
    // A placeholder keeps whatever values it is given; they cannot be read again.
    SaveDataValues = -1;
    dc_ = std::make_shared<datacluster>();
    dc_->Setup(-1, freq, -1, 0);
    dc_->mergeobjectflag = -1;
    if (ColumnNames.isEmpty()) {
        dc_->AddOutput(QStringLiteral("Close"));
    } else {
        for (const QString& c : ColumnNames)
            dc_->AddOutput(c);
    }
    NullFileObjectFlag = -1;
}

int16_t MergeObject::GetInputMap(int32_t i) const { return element(inputmap, i); }
QString MergeObject::GetPath(int32_t i) const { return element(paths, i); }
QString MergeObject::getfilename(int32_t i) const { return element(filenames, i); }
QString MergeObject::GetFileType(int32_t i) { return QString::number(element(filetypes, i)); }

} // namespace corv
