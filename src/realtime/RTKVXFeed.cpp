#include "realtime/RTKVXFeed.h"

#include "core/AppContext.h"

namespace corv::FeedHub {

Registration& registration()
{
    return AppContext::current().state<Registration>();
}

void SetKVXhwnd(qint64 window, ProgressCallback callback)
{
    registration() = {window, callback};
}

} // namespace corv::FeedHub
