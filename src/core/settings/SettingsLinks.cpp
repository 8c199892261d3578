#include "core/settings/SettingsLinks.h"

#include "core/AppContext.h"
#include "core/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace corv::QORTEX1 {

SettingsLinks::~SettingsLinks() = default;

QString SettingsLinks::DeCryptoString(const QString& text, int32_t code)
{
    (void)code;
    return text;
}

QSizeF SettingsLinks::screenTwips()
{
    QSize px(1024, 768);
    if (QGuiApplication::instance() != nullptr) {
        if (QScreen* s = QGuiApplication::primaryScreen())
            px = s->geometry().size();
    }
    return QSizeF(px.width() * ui::twipsPerPixelX(), px.height() * ui::twipsPerPixelY());
}

SettingsLinks& settingsLinks()
{
    return AppContext::current().serviceOr<SettingsLinks>(
        [] { return std::make_shared<SettingsLinks>(); });
}

} // namespace corv::QORTEX1
