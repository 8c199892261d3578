#include "model/detail/ColumnStorage.h"

#include "core/err/Error.h"
#include "core/ui/MessageBox.h"
#include "model/detail/Neighbours.h"

namespace corv::modeldetail {

void showAllocationFailure()
{
    ui::MsgBox(err::standardDescription(7) +
                   " error occurred while allocating memory.  Try reducing the amount of historical data, "
                   "indicators, or chart pages in the current chart.",
               ui::vbOKOnly, msgBoxTitle());
}

} // namespace corv::modeldetail
