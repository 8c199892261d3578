// User-library, network and model indicators: finding their file before the passes, their
// parameter slots and their call in each pass.

#include "indicators/OutsideCalls.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/helpers/OutsideCall.h"
#include "core/helpers/Globals.h"
#include "core/platform/Ansi.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/program/CrashGuard.h"
#include "core/rt/Missing.h"
#include "core/ui/MessageBox.h"
#include "indicators/IndicatorModel.h"
#include "indicators/IndicatorObject.h"
#include "indicators/UserLibraryTrust.h"
#include "model/ColumnObject.h"
#include "model/datacluster.h"

#include <tqrind32/netmodels.h>
#include <tqrind32/userlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace corv {

namespace outsidecalls {

namespace {

using platform::FileSys;
using platform::Folders;

const QString kEvaluationTitle = QStringLiteral("IndObj - zzz_dll_process");

// Use codes of a user-library parameter.
constexpr int32_t kUseInput = 0;
constexpr int32_t kUseOutput = 1;
constexpr int32_t kUseCount = 2;
constexpr int32_t kUseDate = 3;
constexpr int32_t kUseIgnore = 4;
constexpr int32_t kOutputKindOffset = 100;

bool isUserLibrary(int16_t code)
{
    return code == kArrayForm || code == kValueForm;
}

// The real path of an ordinary, visible file of that name (letter case aside); empty when
// there is none.
QString existingFile(const QString& path)
{
    const QString real = FileSys::findCaseInsensitive(path);
    if (real.isEmpty())
        return {};
    const QFileInfo fi(real);
    return fi.isFile() && !fi.isHidden() ? real : QString();
}

// The search in order: template folder, program folder, the stored path itself, system folder,
// then the confirmed folders. Empty when the file is in none of them.
QString searchFile(const QString& stored)
{
    const QString name = TempFileName(stored);
    const QString app = Folders::AppPath();
    for (const QString& folder : {app + QStringLiteral("/Template"), app}) {
        if (const QString p = existingFile(folder + QLatin1Char('/') + name); !p.isEmpty())
            return p;
    }
    // A stored path that is not absolute says nothing about where the file lies.
    const QString internal = FileSys::toInternal(stored);
    if (QDir::isAbsolutePath(internal)) {
        if (const QString p = existingFile(internal); !p.isEmpty())
            return p;
    }
    QStringList others{Folders::winsys()};
    others << userlibtrust::confirmedFolders();
    for (const QString& folder : others) {
        if (const QString p = existingFile(folder + QLatin1Char('/') + name); !p.isEmpty())
            return p;
    }
    return {};
}

QString notFoundText(const QString& stored)
{
    const QString CR = QStringLiteral("\r");
    const QString TAB = QStringLiteral("\t");
    const QString name = TempFileName(stored);
    const QString app = Folders::AppPath();
    QString text = QStringLiteral("Corvane Trader was unable to find ") + name
        + QStringLiteral(".  Please contact the solution provider of this Custom Indicator for help.") + CR + CR
        + QStringLiteral("Corvane Trader searched:") + CR + TAB + stored.left(stored.size() - name.size()) + CR + TAB
        + Folders::winsys() + QStringLiteral("/") + CR + TAB + app + QStringLiteral("/") + CR + TAB + app
        + QStringLiteral("/Template/");
    for (const QString& folder : userlibtrust::confirmedFolders())
        text += CR + TAB + folder + QStringLiteral("/");
    return text;
}

rt::Collection& cantLoadList()
{
    auto& list = QORTEX1::globals().GlobalDLLCantLoadList;
    if (!list)
        list = std::make_shared<rt::Collection>();
    return *list;
}

// Reports a file that cannot be used, once per path until the list of reported paths is
// emptied (a chart file opened, a template restored).
void reportNotFound(const IndicatorObject& ind)
{
    rt::Collection& list = cantLoadList();
    if (list.contains(ind.DLLFileName))
        return;
    list.add(rt::Variant::fromString(ind.DLLFileName), ind.DLLFileName);
    ui::MsgBox(notFoundText(ind.DLLFileName), ui::vbOKOnly, QStringLiteral("Corvane Trader - ") + ind.name);
}

// Whether the user lets the library load: trusted folders load without asking; a path already
// reported (refused or not found since the list was emptied) is not asked about again.
bool mayLoad(const IndicatorObject& ind)
{
    if (userlibtrust::isTrusted(ind.DLLFileName))
        return true;
    if (cantLoadList().contains(ind.DLLFileName))
        return false;
    return userlibtrust::askToTrust(ind.DLLFileName, ind.name);
}

void fillOutputMissing(IndicatorObject& ind)
{
    if (auto out = ind.data().OutputColumn(rt::Variant::fromLong(1)))
        std::ranges::fill(out->values(), kMissingFloat);
}

// Runs one call into outside code with RTDLLCall set and the fault guard armed; a fault inside
// becomes error 65535.
void guardedCall(const IndicatorObject& ind, const std::function<void()>& call)
{
    RealTime::OutsideCallScope flag;
    ExceptionMod::SetIndicatorExceptionHandler(ind.name, ind.DLLProcedureName, ind.DLLFileName);
    struct Disarm {
        ~Disarm() { ExceptionMod::ReSetExceptionHandler(); }
    } disarm;
    err::callGuarded(call);
}

// The per-parameter arrays handed to the bridge from element 1.
void checkDescription(const IndicatorObject& ind)
{
    const size_t need = size_t(std::max(ind.NumberOfParameters, 0)) + 1;
    if (ind.DLLParameterTypes.size() < need || ind.LocalParamCodes.size() < need)
        err::raise(9, QStringLiteral("The routine %1 has no description of all its %2 parameters")
                          .arg(ind.DLLProcedureName)
                          .arg(ind.NumberOfParameters));
}

void callUserLibrary(IndicatorObject& ind, bool arrayForm)
{
    ErrorMod::ErrorTitleSet(ind.DLLProcedureName + QStringLiteral(" - ") + TempFileName(ind.DLLFileName));
    checkDescription(ind);
    const QByteArray file = QFile::encodeName(ind.DLLFileName);
    const QByteArray routine = rt::ansi::encode(ind.DLLProcedureName);
    const auto bridge = arrayForm ? &CallDLLArray : &CallDLLValue;
    const bool ran = err::tryRun([&] {
        guardedCall(ind, [&] {
            bridge(file.constData(), routine.constData(), ind.DLLProcedureReturnType, ind.NumberOfParameters,
                   ind.DLLParameterTypes.data() + 1, ind.DLLOutputParameterNumber, ind.LocalParamCodes.data() + 1,
                   QORTEX1::globals().GlobalUnloadCustomDLLs != 0 ? -1 : 0);
        });
    });
    // The call layer passes the arguments the way the platform's one calling convention wants
    // them, so a routine cannot leave the stack unbalanced; what fails is a fault inside it.
    if (!ran)
        ui::MsgBox(QStringLiteral("An unexpected error has occured while trying to make a call to ") + ind.DLLFileName
                       + QStringLiteral("(") + ind.DLLProcedureName + QStringLiteral(")."),
                   ui::vbOKOnly);
    ErrorMod::ErrorTitleSet(kEvaluationTitle);
}

void callNetwork(IndicatorObject& ind, int16_t code)
{
    const bool cv2 = code == kCV2Network;
    ErrorMod::ErrorTitleSet(ind.DLLFileName + (cv2 ? QStringLiteral(" - CV2 Net") : QStringLiteral(" - CV Pred Net")));
    const QByteArray file = QFile::encodeName(ind.DLLFileName);
    const int32_t output = ind.DLLOutputParameterNumber - 1;
    guardedCall(ind, [&] {
        if (cv2)
            CallCV2Net(file.constData(), output, ind.NumberOfParameters);
        else
            CallCVPredNet(file.constData(), output, ind.NumberOfParameters);
    });
    ErrorMod::ErrorTitleSet(kEvaluationTitle);
}

template <class T>
T elementOr(const std::vector<T>& v, int32_t i, T fallback)
{
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : fallback;
}

} // namespace

QString TempFileName(const QString& DLLFileName)
{
    return FileSys::fileName(DLLFileName);
}

bool locateFile(IndicatorObject& ind, int16_t code)
{
    const QString found = searchFile(ind.DLLFileName);
    if (found.isEmpty()) {
        reportNotFound(ind);
        return false;
    }
    ind.DLLFileName = found;
    if (isUserLibrary(code) && !mayLoad(ind)) {
        fillOutputMissing(ind);
        reportNotFound(ind);
        return false;
    }
    return true;
}

bool registerParameters(IndicatorObject& ind, int32_t passRows, std::vector<float>& z, const SlotSink& sink)
{
    const int32_t n = ind.NumberOfParameters;
    if (z.size() < size_t(std::max(n, 1)) + 1 || ind.params.size() < size_t(std::max(n, 0)) + 1)
        err::raise(9, QStringLiteral("The parameters of '%1' are not set up").arg(ind.name));
    for (int32_t i = 1; i <= n; ++i) {
        const size_t k = size_t(i);
        switch (elementOr(ind.DLLParameterUse, i, kUseInput)) {
        case kUseInput:
        case kUseDate:
            if (ind.params[k] == kSeriesMarker) {
                for (int16_t c = 1; c <= elementOr<int16_t>(ind.paramcols, i, 0); ++c)
                    if (!sink.column(elementOr(ind.LocalParamCodes, i, 0)))
                        return false;
            } else {
                z[k] = ind.params[k];
                sink.constant(z[k]);
            }
            break;
        case kUseOutput:
        case kUseIgnore:
            if (k < ind.DLLParameterTypes.size() && ind.DLLParameterTypes[k] < kOutputKindOffset)
                ind.DLLParameterTypes[k] += kOutputKindOffset;
            z[k] = 0;
            sink.constant(z[k]);
            break;
        case kUseCount:
            z[k] = float(passRows);
            sink.constant(z[k]);
            break;
        default:
            break;
        }
    }
    return true;
}

int16_t callStep(IndicatorObject& ind, int16_t code, int16_t modelOutput)
{
    if (isUserLibrary(code))
        callUserLibrary(ind, code == kArrayForm);
    else if (code == kCV2Network || code == kCVPredNetwork)
        callNetwork(ind, code);
    else if (code >= kFirstModelCode && code <= kLastModelCode)
        Tarnwick::TarnwickCalc(ind.DLLFileName, modelOutput, ind.data());
    return 0;
}

} // namespace outsidecalls
} // namespace corv
