// Bar completion checks and the time shift of server series, called by the real-time hub.
#include "data/FileObject.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "data/RealTimeTables.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include <cmath>

namespace corv {

namespace {

// The series' row of the hub's table of last values; null when it has none.
std::vector<double>* lastValues(int32_t RTfileuniqueid)
{
    auto& table = RealTime::tables().rtfiledata;
    if (RTfileuniqueid < 1 || size_t(RTfileuniqueid) >= table.size() || table[size_t(RTfileuniqueid)].empty())
        return nullptr;
    return &table[size_t(RTfileuniqueid)];
}

} // namespace

bool FileObject::zzz_CheckLastBarExpired(double barDate, double ServerTime)
{
    if (const auto& check = fileObjectServices().checkLastBarExpired)
        return check(*this, barDate, ServerTime);
    return ServerTime >= barDate - std::floor(barDate) + timeincrement;
}

void FileObject::CheckLastBar(double ServerTime)
{
    CORV_PROC("FileObject", "CheckLastBar");
    if (!(timeincrement > 0) || LastBarinProgress == 0 || QORTEX1::globals().RealTimeServer == 0 ||
        !fileObjectServices().rtServer->ServerConnected())
        return;
    std::vector<double>* cells = lastValues(RTfileuniqueid);
    const double barDate = cells ? (*cells)[0] : 0;
    if (!zzz_CheckLastBarExpired(barDate, ServerTime))
        return;
    LastBarinProgress = 0;
    if (barDate == 0)
        return;
    const int32_t CurrentBar = data_->NumberRows() + 1;
    data_->setNumberRows(CurrentBar);
    data_->IndexColumn()->setRow(CurrentBar, barDate);
    const int32_t n = data_->numberoutputs();
    for (int32_t i = 1; i <= n; ++i) {
        const double v = size_t(i) < cells->size() ? (*cells)[size_t(i)] : 0;
        data_->OutputColumn(rt::Variant::fromLong(i))->setRow(CurrentBar, float(v));
    }
    (*cells)[0] = 0;
    NeedToUpdate = true;
}

void FileObject::CheckLastBarUpdate(double ServerTime)
{
    CORV_PROC("FileObject", "CheckLastBarUpdate");
    err::TitleScope title(QStringLiteral("FileObj - CheckLastBarUpdate"));
    if (!NeedToUpdate)
        return;
    QORTEX1::DoEventsLog(QStringLiteral("CheckLastBarUpdate1"));
    Qortex2::ClearErrorFlag();
    auto lastDate = [&] {
        const int32_t rows = data_->NumberRows();
        return rows > 0 ? data_->IndexColumn()->row(rows) : 0.0;
    };
    if (frequency > 6)
        LastNewDataFlagLastDate = lastDate();
    for (int32_t k = 1; k <= GraphLinks.count(); ++k) {
        auto* link = dynamic_cast<GraphLink*>(GraphLinks.item(k).data());
        if (!link || !link->GraphLoaded())
            continue;
        link->UpdateFullBar(Symbol, lastDate(), ServerTime, false, 0);
        QORTEX1::DoEventsLog(QStringLiteral("CheckLastBarUpdate2"));
        Qortex2::ClearErrorFlag();
        NeedToUpdate = false;
    }
}

void FileObject::ShiftTimes(double Shift)
{
    CORV_PROC("FileObject", "ShiftTimes");
    if (Shift == 0 || !(frequency > 6))
        return;
    const int32_t rows = data_->NumberRows();
    if (rows > 0) {
        double* dates = data_->IndexColumn()->RowPointer(1);
        for (int32_t r = 0; r < rows; ++r)
            dates[r] += Shift;
    }
    if (std::vector<double>* cells = lastValues(RTfileuniqueid); cells && (*cells)[0] != 0)
        (*cells)[0] += Shift;
    if (rows == 0) {
        UserTimeZoneFlag = true;
        return;
    }
    LastNewDataFlagLastDate = data_->IndexColumn()->row(rows);
    for (int32_t k = 1; k <= GraphLinks.count(); ++k)
        if (auto* link = dynamic_cast<GraphLink*>(GraphLinks.item(k).data()))
            link->UpdateFullBar(Symbol, LastNewDataFlagLastDate, 0, false, 0);
    UserTimeZoneFlag = true;
}

} // namespace corv
