#include "data/FileObject.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/PriceNames.h"
#include "core/helpers/Progress.h"
#include "core/rt/VArray.h"
#include "data/InstType.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/ObjectModule.h"

namespace corv {

FileObjectServices& fileObjectServices()
{
    return AppContext::current().state<FileObjectServices>();
}

FileObject::FileObject()
{
    Object_Type = kObjectType;
    data_ = std::make_shared<datacluster>();
}

FileObject::~FileObject()
{
    // Destruction runs outside any guard: a failure while saving must not escape it.
    try {
        if (data_->NumberRows() > 0) {
            writeCorrections();
            const bool localHistory = FileType == FileTypes::kQuoteCom || FileType == FileTypes::kEsignal ||
                                      (FileType == FileTypes::kKVXFeed &&
                                       QORTEX1::globals().RealTimeServerName != QLatin1String("Dexarch"));
            if (localHistory)
                WriteDataFile();
        }
    } catch (...) {
    }
}

void FileObject::writeCorrections()
{
    if (const auto& write = fileObjectServices().writeCorrections)
        write(*this);
}

void FileObject::resetCorrectionTables()
{
    for (auto* table : {&CorrectionDate, &CorrectionOldValue, &CorrectionNewValue, &CorrectionRow}) {
        table->clear();
        table->push_back(std::make_shared<rt::Collection>());
    }
    CorrectionFileRead = false;
}

void FileObject::OBJ_FreeMemory(int16_t fileflag, int16_t, int32_t)
{
    CORV_PROC("FileObject", "OBJ_FreeMemory");
    if (!fileflag || Refresh_Count != 0 || FileTypes::isServer(FileType))
        return;
    if (data_->NumberRows() > 0)
        writeCorrections();
    LastDateTime = 0;
    data_->setNumberRows(0);
    resetCorrectionTables();
}

int32_t FileObject::OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t, const rt::Variant&)
{
    return SearchMode == 1 && uniqueid == TargetUniqueId ? -1 : 0;
}

void FileObject::OBJ_RefreshNames(int32_t) {}

void FileObject::OBJ_PropagateNameChange(const QString&, const QString&, int32_t, int32_t) {}

rt::Variant FileObject::propertyarray()
{
    CORV_PROC("FileObject", "propertyarray");
    rt::VArray a = rt::VArray::propertyArray(9);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(4) = rt::Variant::fromString(Symbol);
    a.item(5) = rt::Variant::fromInteger(Category);
    a.item(6) = rt::Variant::fromString(name);
    a.item(7) = rt::Variant::fromString(Path);
    a.item(8) = rt::Variant::fromString(FileName);
    a.item(9) = rt::Variant::fromInteger(FileType);
    return rt::Variant::fromArray(std::move(a));
}

void FileObject::setPropertyarray(const rt::Variant&)
{
    err::raise(438);
}

rt::Variant FileObject::make_newinstrument_from_file()
{
    rt::VArray a = rt::VArray::vector(rt::VarType::Variant, 1, 5);
    a.item(1) = rt::Variant::fromString(Symbol);
    a.item(2) = rt::Variant::fromString(name);
    a.item(3) = rt::Variant::fromString(FileName);
    a.item(4) = rt::Variant::fromInteger(0);
    a.item(5) = rt::Variant::fromDouble(frequency);
    return rt::Variant::fromArray(std::move(a));
}

void FileObject::setFrequency(double freq)
{
    frequency = freq;
    frequencybarsize = QORTEX1::FrequencyNew_GetBarSize(frequency);
    frequencybase = QORTEX1::FrequencyNew_GetBaseFrequency(frequency);
}

void FileObject::setupCluster()
{
    data_->Setup(-1, frequency, 0, 0);
}

void FileObject::SetupNull(const QString& sym, int16_t cat, const QString& name_, const QString& path_,
                           const QString& file_name, int16_t file_type)
{
    CORV_PROC("FileObject", "SetupNull");
    Symbol = sym;
    Category = cat;
    if (!name_.isEmpty()) {
        name = name_;
        if (!path_.isEmpty()) {
            Path = path_;
            FileName = file_name;
            FileType = file_type;
        }
    }
    setFrequency(6.0);
    setupCluster();
    NullFileObjectFlag = -1;
}

QString FileObject::filePath() const
{
    // A data directory's path ends with its separator; a folder without one is joined by "/".
    if (Path.isEmpty() || Path.endsWith(QLatin1Char('/')) || Path.endsWith(QLatin1Char('\\')))
        return Path + FileName;
    return Path + QLatin1Char('/') + FileName;
}

void FileObject::setReadPercent(int percent)
{
    int16_t p = int16_t(std::clamp(percent, 0, 100));
    programProgress().UpdatePercent(p);
}

int16_t FileObject::priceColumnBits() const
{
    int16_t bits = 0x001;
    if (time_column > 0)
        bits |= 0x002;
    const std::pair<int32_t, int16_t> cols[] = {{opencol, 0x004}, {highcol, 0x008},   {lowcol, 0x010},
                                                {CloseCol, 0x020}, {VolumeCol, 0x040}, {OpenIntCol, 0x080}};
    for (const auto& [col, bit] : cols)
        if (col > 0)
            bits |= bit;
    return bits;
}

QString FileObject::readingCaption() const
{
    return QStringLiteral("Reading ") + name + QStringLiteral(" into memory");
}

// ---- Column selection -------------------------------------------------------------------------

namespace {

struct BitColumn {
    int bits;
    const char* name;
    int32_t FileObject::*index;
};

// The outputs in their fixed order; the last two set no index member.
const BitColumn kBitColumns[] = {
    {0x004, "Open", &FileObject::opencol},
    {0x008, "High", &FileObject::highcol},
    {0x010, "Low", &FileObject::lowcol},
    {0x020 | 0x200, "Close", &FileObject::CloseCol},
    {0x040, "Volume", &FileObject::VolumeCol},
    {0x080, "OpenInt", &FileObject::OpenIntCol},
    {0x100, "Adjusted Close", nullptr},
    {0x400, "Distribution", nullptr},
};

} // namespace

void FileObject::zzz_processcolumnbits(int16_t& columnbits)
{
    CORV_PROC("FileObject", "zzz_processcolumnbits");
    if (columnbits == 0)
        columnbits = 61;
    date_column = 1;
    if (columnbits & 0x002) {
        time_column = 2;
        number_columns = 2;
    } else {
        number_columns = 1;
    }
    for (const BitColumn& c : kBitColumns) {
        if (!(columnbits & c.bits))
            continue;
        data_->AddOutput(QString::fromLatin1(c.name));
        if (c.index)
            this->*c.index = data_->numberoutputs();
    }
    number_columns += data_->numberoutputs();
}

QString FileObject::zzz_get_column_names(int32_t maxnumber)
{
    const int32_t outputs = data_->numberoutputs();
    const int32_t n = maxnumber > 0 && maxnumber < outputs ? maxnumber : outputs;
    QString text = QStringLiteral("Date/Time");
    for (int32_t i = 1; i <= n; ++i)
        text += QLatin1Char(',') + data_->OutputColumn(rt::Variant::fromLong(i))->name;
    return text;
}

void FileObject::zzz_processcolumnnames(const rt::KeyedList<QString>& ColumnNames)
{
    CORV_PROC("FileObject", "zzz_processcolumnnames");
    for (const QString& n : ColumnNames) {
        if (QORTEX1::IsDateColumn(n) || QORTEX1::IsTimeColumn(n))
            ++number_columns;
        else
            data_->AddOutput(n);
    }
    number_columns += data_->numberoutputs();
}

void FileObject::setupDailyColumns(int16_t& columnbits)
{
    setFrequency(6.0);
    setupCluster();
    zzz_processcolumnbits(columnbits);
}

void FileObject::storeSeries(const std::vector<double>& dates, const std::vector<std::vector<float>>& outputs)
{
    const int32_t rows = int32_t(dates.size());
    data_->setNumberRows(rows);
    if (rows == 0)
        return;
    std::copy(dates.begin(), dates.end(), data_->IndexColumn()->RowPointer(1));
    const int32_t n = std::min<int32_t>(data_->numberoutputs(), int32_t(outputs.size()));
    for (int32_t i = 1; i <= n; ++i) {
        const auto& v = outputs[size_t(i - 1)];
        std::copy(v.begin(), v.begin() + std::min<size_t>(v.size(), size_t(rows)),
                  data_->OutputColumn(rt::Variant::fromLong(i))->RowPointer(1));
    }
}

void FileObject::priceColumnsFromNames()
{
    CloseCol = opencol = highcol = lowcol = 0;
    const int32_t n = data_->numberoutputs();
    for (int32_t i = 1; i <= n; ++i) {
        const QString& label = data_->OutputColumn(rt::Variant::fromLong(i))->name;
        if (QORTEX1::IsClose(label))
            CloseCol = i;
        else if (QORTEX1::IsOpen(label))
            opencol = i;
        else if (QORTEX1::IsHigh(label))
            highcol = i;
        else if (QORTEX1::IsLow(label))
            lowcol = i;
    }
}

// ---- Readers of other subsystems ----------------------------------------------------------------


// ---- Registration ------------------------------------------------------------------------------

void InstallFileObjectFactory()
{
    InstType::nodeFactory().make = [](int32_t index, double freq, bool AfterHoursFlag, double startdate) {
        return InstType::zzz_getfileobj(index, freq, AfterHoursFlag, {}, startdate);
    };
}

} // namespace corv
