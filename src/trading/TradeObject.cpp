#include "trading/TradeObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "core/startup/StartupState.h"
#include "model/ObjectModule.h"
#include "model/datacluster.h"

namespace corv {

const QStringList& TradeObject::OutputNames()
{
    static const QStringList names{
        "High", "Low", "Open",
        "Long Entry Signal", "Long Entry Price", "Long Trailing Stop", "Long Exit Signal", "Long Exit Price",
        "Short Entry Signal", "Short Entry Price", "Short Trailing Stop", "Short Exit Signal", "Short Exit Price",
        "Long Entry Stop Price", "Long Entry Limit Price", "Long Exit Stop Price", "Long Exit Limit Price",
        "Short Entry Stop Price", "Short Entry Limit Price", "Short Exit Stop Price", "Short Exit Limit Price"};
    return names;
}

TradeObject::TradeObject() : dc_(std::make_shared<datacluster>())
{
    Object_Type = ObjType::kTradingStrategy;
    dc_->Setup(0, 6.0, 0);
}

TradeObject::~TradeObject() = default;

void TradeObject::Setup(const QString& strategyName, int outputs)
{
    CORV_PROC("TradeObject", "Setup");
    name = strategyName;
    if (dc_->numberoutputs() == 0) {
        dc_->AddOutput(strategyName);
        for (int k = 2; k <= outputs && k <= kOutputCount; ++k)
            dc_->AddOutput(OutputNames()[k - 2]);
    } else {
        dc_->ChangeOutput(1, strategyName);
    }
}

void TradeObject::zzz_SetupLimitStopOutputs()
{
    CORV_PROC("TradeObject", "zzz_SetupLimitStopOutputs");
    if (dc_->numberoutputs() > 14)
        return;
    for (int k = dc_->numberoutputs() + 1; k <= kOutputCount; ++k)
        dc_->AddOutput(OutputNames()[k - 2]);
}


// ---- Saved form ----------------------------------------------------------------------------

namespace {

constexpr int32_t kSavedElements = 8;

void refuse(const QString& text)
{
    ui::MsgBox(text, ui::vbCritical, QORTEX1::startupGlobals().MSGBOXTITLE);
    ObjectModule::globals().MakeFile_Abort_Flag = true;
}

} // namespace

rt::Variant TradeObject::propertyarray()
{
    CORV_PROC("TradeObject", "propertyarray[Get]");
    rt::VArray a = rt::VArray::propertyArray(kSavedElements);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kTradeMarker);
    a.item(2) = rt::Variant::fromInteger(ObjType::kTradingStrategy);
    a.item(3) = rt::Variant::fromDouble(1);
    a.item(4) = rt::Variant::fromString(name);
    a.item(5) = rt::Variant::fromBoolean(PointValueFlag);
    a.item(6) = rt::Variant::fromSingle(PointValue);
    if (!IntegratedTradingModes.empty()) {
        rt::VArray modes = rt::VArray::vector(rt::VarType::Integer, 1, int32_t(IntegratedTradingModes.size()));
        for (size_t k = 0; k < IntegratedTradingModes.size(); ++k)
            modes.at<int16_t>(int32_t(k) + 1) = IntegratedTradingModes[k];
        a.item(7) = rt::Variant::fromArray(std::move(modes));
    }
    ObjectModule::ObjectArchive(dc_, a.item(8));
    return rt::Variant::fromArray(std::move(a));
}

void TradeObject::setPropertyarray(const rt::Variant& saved)
{
    CORV_PROC("TradeObject", "propertyarray[Let]");
    auto& om = ObjectModule::globals();
    if (om.MakeFile_Abort_Flag)
        return;
    const bool shaped = saved.isArray() && saved.array().isAllocated() && saved.array().dims() == 1 &&
                        saved.array().elementType() == rt::VarType::Variant && saved.array().ubound() >= 3;
    if (!shaped || ObjectModule::numericOr(saved.array().get(1)) != ObjectModule::kTradeMarker) {
        refuse(QStringLiteral("Error - Invalid array in trade setup"));
        return;
    }
    const rt::VArray& a = saved.array();
    if (ObjectModule::numericOr(a.get(2)) != ObjType::kTradingStrategy) {
        refuse(QStringLiteral("Error - Invalid object (") + a.get(2).toString() + QStringLiteral(" in trade setup"));
        return;
    }
    if (ObjectModule::numericOr(a.get(3)) != 1 || a.ubound() < kSavedElements) {
        refuse(om.MakeFile_OldVersion_Message.isEmpty()
                   ? QStringLiteral("Error - Invalid version (") + a.get(3).toString() + QStringLiteral(" in trade setup")
                   : om.MakeFile_OldVersion_Message);
        return;
    }
    // Everything is read before anything of the strategy changes.
    QString newName = a.get(4).toString();
    const bool newFlag = a.get(5).toBool();
    const float newPointValue = a.get(6).toSingle();
    std::vector<int16_t> newModes;
    if (const rt::Variant& m = a.item(7); !m.isEmpty()) {
        if (!m.isArray() || m.array().dims() != 1)
            err::raise(13);
        for (int32_t k = m.array().lbound(); k <= m.array().ubound(); ++k)
            newModes.push_back(m.array().get(k).toInteger());
    }
    auto cluster = ObjectModule::UnArchiveAs<datacluster>(a.item(8));
    name = std::move(newName);
    PointValueFlag = newFlag;
    PointValue = newPointValue;
    IntegratedTradingModes = std::move(newModes);
    if (cluster)
        dc_ = std::move(cluster);
    if (PointValueFlag)
        QORTEX1::globals().GlobalOldPointValue = PointValue;
}

namespace ObjectModule {

void RegisterTradeClass()
{
    ObjectClass cls;
    cls.create = [] { return std::make_shared<TradeObject>(); };
    RegisterObjectClass(ObjType::kTradingStrategy, cls);
}

} // namespace ObjectModule

void TradeObject::IntegratedTrades_Clear()
{
    ActiveTradingFlag = false;
    IntegratedTradingModes.clear();
}

void TradeObject::OBJ_FileCollect(int32_t LocalFileCollectIDCount)
{
    CORV_PROC("TradeObject", "OBJ_FileCollect");
    if (ObjectModule::RepeatVisit(LastFileCollectIDCount, LocalFileCollectIDCount, ObjectModule::MemoRule::NotGreater))
        return;
    if (dc_)
        dc_->OBJ_FileCollect(LocalFileCollectIDCount);
}

} // namespace corv
