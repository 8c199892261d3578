#include "indicators/IndicatorExcelWorkbook.h"

#include "core/AppContext.h"
#include "core/err/Error.h"

namespace corv::excel {

std::shared_ptr<Application> UnavailableSpreadsheet::createApplication(const QString&)
{
    err::raise(kCannotCreateObject, QString());
}

Spreadsheet& spreadsheet()
{
    return AppContext::current().serviceOr<Spreadsheet>([] { return std::make_shared<UnavailableSpreadsheet>(); });
}

void installSpreadsheet(std::shared_ptr<Spreadsheet> service)
{
    AppContext::current().setService<Spreadsheet>(std::move(service));
}

} // namespace corv::excel
