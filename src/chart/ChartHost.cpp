#include "chart/ChartHost.h"

#include "core/AppContext.h"
#include "dialogs/FileDialog.h"

namespace corv {

QString ChartHost::FileSaveAsAPI(const QString& FileName, const QString& defaultExt, const QString& filter,
                                 int16_t filterindex, const QString& initdir, QWidget* ParentForm,
                                 int32_t HelpTopic, bool& SaveDataInChart, bool ShowDataSavedFlag)
{
    return FileDialog::FileSaveAsAPI(FileName, defaultExt, filter, filterindex, initdir, ParentForm, HelpTopic,
                                     SaveDataInChart, ShowDataSavedFlag);
}

ChartHost& chartHost()
{
    return AppContext::current().serviceOr<ChartHost>([] { return std::make_shared<ChartHost>(); });
}

} // namespace corv
