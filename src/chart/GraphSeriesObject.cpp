// The series' set-up, column bookkeeping, name refresh and saved form.

#include "chart/GraphSeriesObject.h"

#include "chart/ChartSavedForm.h"
#include "core/err/ProcFrame.h"
#include "core/rt/VArray.h"
#include "model/ObjectModule.h"

namespace corv {

namespace {

const QString kWhere = QStringLiteral("graph series setup");

constexpr int32_t kBlack = 0;
constexpr int32_t kDarkGrey = 0x404040;
constexpr int32_t kGrey = 0x808080;
// Period colours of prediction and strategy series on dark and on light backgrounds.
constexpr int32_t kDarkColor2 = 33023;      // RGB 255, 128, 0
constexpr int32_t kDarkColor3 = 13421772;   // RGB 204, 204, 204
constexpr int32_t kLightColor2 = 24768;     // RGB 192, 96, 0
constexpr int32_t kLightColor3 = 0x808080;  // RGB 128, 128, 128
// Gradients of forms older than their fields.
constexpr int32_t kDefaultGradientBars = 14;

// A text array as the saved form holds it: unallocated when the list is empty, else 1..n.
rt::Variant textArray(const QStringList& list)
{
    if (list.isEmpty())
        return rt::Variant::fromArray(rt::VArray(rt::VarType::String));
    rt::VArray a = rt::VArray::vector(rt::VarType::String, 1, int32_t(list.size()));
    for (int k = 0; k < list.size(); ++k)
        a.strings()[size_t(k)] = list[k];
    return rt::Variant::fromArray(std::move(a));
}

// Entries 1..count of a saved text array (error 9 when it holds fewer).
QStringList textEntries(const rt::Variant& v, int32_t count)
{
    const rt::VArray& a = v.array();
    if (a.dims() != 1 || a.lbound() > 1 || a.ubound() < count)
        err::raise(9);
    QStringList out;
    out.reserve(count);
    for (int32_t k = 1; k <= count; ++k)
        out << a.get(k).toString();
    return out;
}

} // namespace

GraphSeriesObject::GraphSeriesObject() = default;
GraphSeriesObject::~GraphSeriesObject() = default;

void GraphSeriesObject::Setup(GraphSeriesHost* g, int16_t i, int16_t style, int32_t color,
                              const QStringList& SeriesName, const QStringList& SeriesUniqueName)
{
    CORV_PROC("GraphSeriesObject", "Setup");
    Subgraph = i;
    graph = g;
    Visible_ = -1;
    if (style == 9) {
        LineWidth = 2;
        DesiredLineType = 4;
    } else if (style == 10) {
        LineWidth = 1;
        DesiredLineType = 4;
    } else {
        LineWidth = 0;
        DesiredLineType = style;
    }
    LineName = SeriesName.value(0);
    LineColor = color;
    const int32_t back = g ? g->background_color : 0;
    const bool dark = back == kBlack || back == kDarkGrey || back == kGrey;
    LineColor2 = dark ? kDarkColor2 : kLightColor2;
    LineColor3 = dark ? kDarkColor3 : kLightColor3;
    name = SeriesName.value(0);
    uniquename = SeriesUniqueName.value(0);
    highname.clear();
    lowname.clear();
    openname.clear();
    const auto n = SeriesName.size();
    if ((DesiredLineType == 1 && n < 3) || ((DesiredLineType == 2 || DesiredLineType == 3) && n < 4))
        DesiredLineType = 4;
    zzz_SetupExtraCols(SeriesName, SeriesUniqueName);
}

void GraphSeriesObject::zzz_SetupExtraCols(const QStringList& SeriesName, const QStringList& SeriesUniqueName)
{
    CORV_PROC("GraphSeriesObject", "zzz_SetupExtraCols");
    ExtraColumnCount = 0;
    const auto n = SeriesName.size();
    if (n >= 4) {
        highname = SeriesName[1];
        lowname = SeriesName[2];
        openname = SeriesName[3];
        HighUniqueName = SeriesUniqueName.value(1);
        LowUniqueName = SeriesUniqueName.value(2);
        OpenUniqueName = SeriesUniqueName.value(3);
        if (n > 4) {
            ExtraColumnCount = int32_t(n - 4);
            ExtraColName_ = SeriesName.mid(4);
            ExtraColUniqueName_.clear();
            for (qsizetype k = 4; k < n; ++k)
                ExtraColUniqueName_ << SeriesUniqueName.value(k);
        }
    } else if (n == 3) {
        highname = SeriesName[1];
        lowname = SeriesName[2];
        HighUniqueName = SeriesUniqueName.value(1);
        LowUniqueName = SeriesUniqueName.value(2);
    }
}

int16_t GraphSeriesObject::gridcount() const
{
    switch (ActualLineType) {
    case 2:
    case 3: return 4;
    case 1: return 3;
    default: return 1;
    }
}

int16_t GraphSeriesObject::dataclustercount() const
{
    return int16_t(1 + (highname.isEmpty() ? 0 : 1) + (lowname.isEmpty() ? 0 : 1) + (openname.isEmpty() ? 0 : 1) +
                   ExtraColumnCount);
}

QString GraphSeriesObject::GetExtraColUniqueName(int32_t i) const
{
    if (i < 1 || i > ExtraColumnCount || i > ExtraColUniqueName_.size())
        return {};
    return ExtraColUniqueName_[i - 1];
}

void GraphSeriesObject::RefreshName(const QString& oldname, const QString& NewName, const QString& olduniquename,
                                    const QString& newuniquename)
{
    CORV_PROC("GraphSeriesObject", "RefreshName");
    if (uniquename == olduniquename) {
        uniquename = newuniquename;
        if (LineName == oldname)
            LineName = NewName;
        if (name == oldname)
            name = NewName;
    }
    const auto follow = [&](QString& unique, QString& display) {
        if (unique != olduniquename)
            return;
        unique = newuniquename;
        if (display == oldname)
            display = NewName;
    };
    follow(HighUniqueName, highname);
    follow(LowUniqueName, lowname);
    follow(OpenUniqueName, openname);
    for (int32_t k = 0; k < ExtraColumnCount && k < ExtraColUniqueName_.size() && k < ExtraColName_.size(); ++k)
        follow(ExtraColUniqueName_[k], ExtraColName_[k]);
}

rt::Variant GraphSeriesObject::propertyarray() const
{
    CORV_PROC("GraphSeriesObject", "propertyarray[Get]");
    rt::VArray a = rt::VArray::propertyArray(34);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(kObjectType);
    a.item(3) = rt::Variant::fromDouble(kVersion);
    a.item(4) = rt::Variant::fromInteger(Subgraph);
    a.item(5) = rt::Variant::fromInteger(Visible_);
    a.item(6) = rt::Variant::fromString(LineName);
    a.item(7) = rt::Variant::fromInteger(DesiredLineType);
    a.item(8) = rt::Variant::fromInteger(LineWidth);
    a.item(9) = rt::Variant::fromLong(LineColor);
    a.item(10) = rt::Variant::fromString(name);
    a.item(11) = rt::Variant::fromString(highname);
    a.item(12) = rt::Variant::fromString(lowname);
    a.item(13) = rt::Variant::fromString(openname);
    a.item(14) = rt::Variant::fromString(uniquename);
    a.item(15) = rt::Variant::fromString(HighUniqueName);
    a.item(16) = rt::Variant::fromString(LowUniqueName);
    a.item(17) = rt::Variant::fromString(OpenUniqueName);
    a.item(18) = rt::Variant::fromLong(ExtraColumnCount);
    a.item(19) = textArray(ExtraColName_);
    a.item(20) = textArray(ExtraColUniqueName_);
    a.item(21) = rt::Variant::fromBoolean(IncreasingDecreasingColors);
    a.item(22) = rt::Variant::fromLong(IncreasingColor);
    a.item(23) = rt::Variant::fromLong(DecreasingColor);
    a.item(24) = rt::Variant::fromBoolean(UpperLowerRangeColors);
    a.item(25) = rt::Variant::fromLong(UpperRangeColor);
    a.item(26) = rt::Variant::fromLong(LowerRangeColor);
    a.item(27) = rt::Variant::fromSingle(UpperRangeValue);
    a.item(28) = rt::Variant::fromSingle(LowerRangevalue);
    a.item(29) = rt::Variant::fromLong(LineColor2);
    a.item(30) = rt::Variant::fromLong(LineColor3);
    a.item(31) = rt::Variant::fromBoolean(IncreaseDecreaseGradientFlag);
    a.item(32) = rt::Variant::fromLong(IncreaseDecreaseGradientBars);
    a.item(33) = rt::Variant::fromBoolean(UpperLowerGradientFlag);
    a.item(34) = rt::Variant::fromLong(UpperLowerGradientBars);
    return rt::Variant::fromArray(std::move(a));
}

void GraphSeriesObject::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("GraphSeriesObject", "propertyarray[Let]");
    if (!chartdetail::acceptChartForm(saved, kObjectType, {1, 1.01, 1.02, 1.03, 1.04}, kWhere))
        return;
    const double version = chartdetail::formVersion(saved);
    const int32_t last = version >= 1.04 ? 34 : version >= 1.03 ? 30 : version >= 1.02 ? 28 : version >= 1.01 ? 20 : 17;
    // The fields are read into a copy, so that a damaged form leaves the series as it was.
    GraphSeriesObject r = *this;
    if (!chartdetail::readChartForm(saved, last, kWhere, [&](const rt::VArray& a) {
            r.Subgraph = a.get(4).toInteger();
            r.Visible_ = a.get(5).toInteger();
            r.LineName = a.get(6).toString();
            r.DesiredLineType = a.get(7).toInteger();
            r.LineWidth = a.get(8).toInteger();
            r.LineColor = a.get(9).toLong();
            r.name = a.get(10).toString();
            r.highname = a.get(11).toString();
            r.lowname = a.get(12).toString();
            r.openname = a.get(13).toString();
            r.uniquename = a.get(14).toString();
            r.HighUniqueName = a.get(15).toString();
            r.LowUniqueName = a.get(16).toString();
            r.OpenUniqueName = a.get(17).toString();
            r.SelectedFlag_ = 0;
            r.ExtraColumnCount = version >= 1.01 ? a.get(18).toLong() : 0;
            if (r.ExtraColumnCount < 0)
                err::raise(9);
            if (r.ExtraColumnCount > 0) {
                r.ExtraColName_ = textEntries(a.item(19), r.ExtraColumnCount);
                r.ExtraColUniqueName_ = textEntries(a.item(20), r.ExtraColumnCount);
            }
            if (version >= 1.02) {
                r.IncreasingDecreasingColors = a.get(21).toBool();
                r.IncreasingColor = a.get(22).toLong();
                r.DecreasingColor = a.get(23).toLong();
                r.UpperLowerRangeColors = a.get(24).toBool();
                r.UpperRangeColor = a.get(25).toLong();
                r.LowerRangeColor = a.get(26).toLong();
                r.UpperRangeValue = a.get(27).toSingle();
                r.LowerRangevalue = a.get(28).toSingle();
            }
            r.LineColor2 = version >= 1.03 ? a.get(29).toLong() : kDarkColor2;
            r.LineColor3 = version >= 1.03 ? a.get(30).toLong() : kDarkColor3;
            r.IncreaseDecreaseGradientFlag = version >= 1.04 ? a.get(31).toBool() : true;
            r.IncreaseDecreaseGradientBars = version >= 1.04 ? a.get(32).toLong() : kDefaultGradientBars;
            r.UpperLowerGradientFlag = version >= 1.04 ? a.get(33).toBool() : true;
            r.UpperLowerGradientBars = version >= 1.04 ? a.get(34).toLong() : kDefaultGradientBars;
        }))
        return;
    *this = std::move(r);
}

} // namespace corv
