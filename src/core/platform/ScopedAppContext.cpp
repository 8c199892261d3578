// ScopedAppContext lives beside the folders it points into a temporary folder, so that the
// context itself needs nothing of the platform layer.
#include "core/AppContext.h"

#include "core/platform/Folders.h"

#include <QDir>
#include <QTemporaryDir>

namespace corv {

struct ScopedAppContext::TempDir {
    QTemporaryDir dir;
};

ScopedAppContext::ScopedAppContext(Folders folders)
    : previous_(&AppContext::current())
{
    AppContext::currentSlot() = &ctx_;
    if (folders == WithTempFolders) {
        temp_ = std::make_unique<TempDir>();
        const QString root = temp_->dir.path();
        QDir(root).mkpath("app");
        QDir(root).mkpath("windows/system");
        platform::Folders::setOverrides(root + "/app", root + "/windows", root + "/windows/system");
    }
}

ScopedAppContext::~ScopedAppContext()
{
    AppContext::currentSlot() = previous_;
}

QString ScopedAppContext::root() const
{
    return temp_ ? temp_->dir.path() : QString();
}

} // namespace corv
