#include "core/helpers/Globals.h"

#include "core/AppContext.h"
#include "core/rt/Convert.h"
#include "core/rt/Regional.h"

namespace corv::QORTEX1 {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

const std::vector<WindowStateKey>& windowStateKeys()
{
    static const std::vector<WindowStateKey> keys = {
        {"DirList", &Globals::DirList},
        {"DownloadForm", &Globals::DownloadForm},
        {"HideDataForm", &Globals::HideDataForm},
        {"WizardInterFaceOptionsForm", &Globals::ConfigureForm},
        {"ParameterForm1", &Globals::ParameterForm1},
        {"ParameterForm2", &Globals::ParameterForm2},
        {"ParameterForm3", &Globals::ParameterForm3},
        {"ParameterForm4", &Globals::ParameterForm4},
        {"PredStatsForm", &Globals::PredStatsForm},
        {"TradingStatsForm", &Globals::TradingStatsForm},
        {"WizChart", &Globals::WizChart},
        {"WizData", &Globals::WizData},
        {"WizDwnld", &Globals::WizDwnld},
        {"WizExport", &Globals::WizExport},
        {"WizInd", &Globals::WizInd},
        {"WizPred", &Globals::WizPred},
        {"WizTrd", &Globals::WizTrd},
        {"ModifyData", &Globals::ModifyData},
        {"DataWindow", &Globals::DataWindow},
        {"WizAlert", &Globals::WizAlert},
        {"WizTemplate", &Globals::WizTemp},
        {"Tutor", &Globals::Tutor},
        {"AlertWindow", &Globals::AlertWindow},
    };
    return keys;
}

QString positionText(const DialogPosition& pos)
{
    // The reader takes "." as the decimal point whatever the locale, so write it that way.
    const QString sep = rt::Regional::get().decimal;
    auto text = [&sep](float v) {
        QString s = rt::CStrSingle(v);
        if (sep != QLatin1String("."))
            s.replace(sep, QLatin1String("."));
        return s;
    };
    return text(pos.left) + QLatin1Char(';') + text(pos.top) + QLatin1Char(';') + text(pos.width) +
           QLatin1Char(';') + text(pos.height);
}

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

} // namespace corv::Qortex2
