#include "core/settings/LayoutSettings.h"

#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsText.h"

namespace corv::QORTEX1 {

namespace {

using namespace settings;

const QString kSection = QString::fromLatin1(kProgramSection);
const QString kWindowStates = QStringLiteral("WindowStates");

struct GeometryKey {
    const char* key;
    int32_t Globals::*member;
};
const GeometryKey kGeometry[] = {
    {"WindowLeft", &Globals::WindowLeft},
    {"WindowTop", &Globals::WindowTop},
    {"WindowHeight", &Globals::WindowHeight},
    {"WindowWidth", &Globals::WindowWidth},
};

struct ComplexityKey {
    const char* key;
    int16_t Qortex2::Globals::*member;
};
const ComplexityKey kComplexities[] = {
    {"TradingWizardDefaultComplexity", &Qortex2::Globals::TradingWizardDefaultComplexity},
    {"PredictionWizardDefaultComplexity", &Qortex2::Globals::PredictionWizardDefaultComplexity},
    {"IndicatorWizardDefaultComplexity", &Qortex2::Globals::IndicatorWizardDefaultComplexity},
};

} // namespace

const std::vector<ColumnListKey>& columnListKeys()
{
    static const std::vector<ColumnListKey> keys = {
        {"NumPredColumnWidths", "PredColumnWidths", &Globals::WizPredNumColumns, &Globals::WizPredColumnWidths, true},
        {"NumTrdColumnWidths", "TrdColumnWidths", &Globals::WizTrdNumColumns, &Globals::WizTrdColumnWidths, true},
        {"AlertListNumColumns", "AlertListColumnWidths", &Globals::AlertListNumColumns,
         &Globals::AlertListColumnWidths, false},
        {"PositionsListNumColumns", "PositionsListColumnWidths", &Globals::PositionsListNumColumns,
         &Globals::PositionsListColumnWidths, false},
        {"OpenOrdersListNumColumns", "OpenOrdersListColumnWidths", &Globals::OpenOrdersListNumColumns,
         &Globals::OpenOrdersListColumnWidths, false},
        {"FilledOrdersListNumColumns", "FilledOrdersListColumnWidths", &Globals::FilledOrdersListNumColumns,
         &Globals::FilledOrdersListColumnWidths, false},
        {"CanceledOrdersListNumColumns", "CanceledOrdersListColumnWidths", &Globals::CanceledOrdersListNumColumns,
         &Globals::CanceledOrdersListColumnWidths, false},
        {"AllOrdersListNumColumns", "AllOrdersListColumnWidths", &Globals::AllOrdersListNumColumns,
         &Globals::AllOrdersListColumnWidths, false},
    };
    return keys;
}

std::vector<int32_t> parseColumnWidths(const QString& text, int32_t count)
{
    std::vector<int32_t> widths(size_t(count) + 1, 0);
    int32_t next = 1;
    int start = 0;
    for (;;) {
        const int semi = int(text.indexOf(QLatin1Char(';'), start));
        if (semi < 0)
            break; // text after the last ";" gives nothing
        if (next <= count)
            widths[size_t(next)] = rt::CLng(leadingNumber(text.mid(start, semi - start)));
        ++next; // values beyond the count are not kept
        start = semi + 1;
    }
    return widths;
}

QString columnWidthsText(const std::vector<int32_t>& widths, int32_t count)
{
    QString t;
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t w = size_t(i) < widths.size() ? widths[size_t(i)] : 0;
        t += strNumber(double(w)) + QLatin1Char(';');
    }
    return t;
}

namespace settings {

void readMainWindowKeys(const QString& file)
{
    Globals& g = globals();
    if (g.InterActiveTutor == -1)
        return;
    for (const GeometryKey& k : kGeometry) {
        int32_t& v = g.*(k.member);
        takeWhole32ViaSingle(readKey(kSection, QString::fromLatin1(k.key), QString::number(v), file), v);
    }
    takeWhole16(readKey(kSection, QStringLiteral("WindowState"), QString::number(g.WindowMinMaxState), file),
                g.WindowMinMaxState);
}

void writeMainWindowKeys(const QString& file)
{
    const Globals& g = globals();
    for (const GeometryKey& k : kGeometry)
        writeKey(kSection, QString::fromLatin1(k.key), QString::number(g.*(k.member)), file);
    writeKey(kSection, QStringLiteral("WindowState"), QString::number(g.WindowMinMaxState), file);
}

void readWindowStates(const QString& file)
{
    Globals& g = globals();
    for (const WindowStateKey& k : windowStateKeys()) {
        DialogPosition& p = g.*(k.member);
        zzz_PositionParse(p.left, p.top, p.width, p.height,
                          readKey(kWindowStates, QString::fromLatin1(k.key), QStringLiteral("0"), file));
    }
    for (const ColumnListKey& k : columnListKeys()) {
        int32_t& count = g.*(k.count);
        const QString countText = readKey(kWindowStates, QString::fromLatin1(k.countKey), QStringLiteral("0"), file);
        if (!takeWhole32(countText, count))
            count = 0;
        if (count > kMaxSavedColumns)
            count = 0; // no list has that many columns: take it as no saved widths
        if (count <= 0)
            continue;
        std::vector<int32_t>& widths = g.*(k.widths);
        widths = parseColumnWidths(readKey(kWindowStates, QString::fromLatin1(k.listKey), QStringLiteral("0"), file),
                                   count);
        if (k.dropShortList && widths[size_t(count)] == 0)
            count = 0;
    }
    Qortex2::Globals& q = Qortex2::globals();
    for (const ComplexityKey& k : kComplexities) {
        int16_t& v = q.*(k.member);
        const QString t = readKey(kWindowStates, QString::fromLatin1(k.key), QString::number(v), file);
        int32_t whole = 0;
        if (takeWhole32(t, whole))
            v = rt::CInt(double(whole));
    }
}

void writeWindowStates(const QString& file)
{
    const Globals& g = globals();
    for (const WindowStateKey& k : windowStateKeys()) {
        const DialogPosition& p = g.*(k.member);
        writeKey(kWindowStates, QString::fromLatin1(k.key), singleListText(p.left, p.top, p.width, p.height), file);
    }
    for (const ColumnListKey& k : columnListKeys()) {
        const int32_t count = g.*(k.count);
        writeKey(kWindowStates, QString::fromLatin1(k.countKey), QString::number(count), file);
        if (count > 0)
            writeKey(kWindowStates, QString::fromLatin1(k.listKey), columnWidthsText(g.*(k.widths), count), file);
    }
    const Qortex2::Globals& q = Qortex2::globals();
    for (const ComplexityKey& k : kComplexities)
        writeKey(kWindowStates, QString::fromLatin1(k.key), QString::number(q.*(k.member)), file);
}

} // namespace settings

} // namespace corv::QORTEX1
