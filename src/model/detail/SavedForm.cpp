#include "model/detail/SavedForm.h"

#include "core/rt/VArray.h"
#include "core/ui/MessageBox.h"
#include "model/ObjectModule.h"
#include "model/detail/Neighbours.h"

#include <algorithm>

namespace corv::modeldetail {

namespace {

// An element as the message shows it: numbers and texts as they stand, anything else as nothing.
QString elementText(const rt::Variant& v)
{
    return v.isNumeric() || v.isString() ? v.toString() : QString();
}

} // namespace

void errorMessage(const QString& text) { ui::MsgBox(text, ui::vbCritical | ui::vbOKOnly, msgBoxTitle()); }

bool acceptSavedForm(const rt::Variant& saved, int16_t classCode, std::initializer_list<double> versions,
                     const QString& where)
{
    auto& om = ObjectModule::globals();
    if (om.MakeFile_Abort_Flag)
        return false;
    const bool shaped = saved.isArray() && saved.array().isAllocated() && saved.array().dims() == 1 &&
                        saved.array().elementType() == rt::VarType::Variant && saved.array().lbound() <= 1 &&
                        saved.array().ubound() >= 3;
    if (!shaped || ObjectModule::numericOr(saved.array().get(1)) != ObjectModule::kMarker) {
        errorMessage("Error - Invalid array in " + where);
        om.MakeFile_Abort_Flag = true;
        return false;
    }
    const rt::VArray& a = saved.array();
    if (ObjectModule::numericOr(a.get(2)) != classCode) {
        errorMessage("Error - Invalid object (" + elementText(a.get(2)) + " in " + where);
        om.MakeFile_Abort_Flag = true;
        return false;
    }
    const double version = ObjectModule::numericOr(a.get(3));
    if (std::find(versions.begin(), versions.end(), version) == versions.end()) {
        if (!om.MakeFile_OldVersion_Message.isEmpty()) {
            errorMessage(om.MakeFile_OldVersion_Message);
            om.MakeFile_Abort_Flag = true;
        } else {
            errorMessage("Error - Invalid version (" + elementText(a.get(3)) + " in " + where);
        }
        return false;
    }
    return true;
}

SavedKey savedKey(const rt::Variant& saved, double firstKeyedVersion)
{
    const rt::VArray& a = saved.array();
    if (a.get(3).toDouble() < firstKeyedVersion)
        return {};
    return {a.get(4).toInteger(), 1};
}

} // namespace corv::modeldetail
