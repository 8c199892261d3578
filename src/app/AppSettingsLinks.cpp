#include "AppSettingsLinks.h"

#include "data/FileModule.h"
#include "data/GetFiles.h"
#include "indicators/IndicatorCatalogue.h"
#include "mainwindow/Mainform.h"
#include "model/NameScrambler.h"

#include <QAction>

namespace corv {

void AppSettingsLinks::BinSave_Categories()
{
    QORTEX1::BinSave_Categories();
}

void AppSettingsLinks::SetDialDataDownloadDirectory(bool update)
{
    FileModule::SetDialDataDownloadDirectory(update);
}

// The reader of the data-directory list lets the feed hub register its categories as entries.
void AppSettingsLinks::GetKVXFeedFiles(const QString& category)
{
    QString request = category;
    GetFiles::GetKVXFeedFiles(request);
}

void AppSettingsLinks::showRecentFileMenu(const QORTEX1::RecentFileMenu& menu)
{
    Mainform* m = mainform_ ? mainform_() : nullptr;
    if (!m)
        return;
    m->File_RecentFile_Dash->setVisible(menu.dashVisible);
    for (size_t i = 0; i < 4; ++i) {
        m->File_RecentFile_MenuItem[i]->setVisible(menu.visible[i]);
        m->File_RecentFile_MenuItem[i]->setText(menu.captions[i]);
    }
}

QString AppSettingsLinks::DeCryptoString(const QString& text, int32_t code)
{
    return QORTEX1::DeCryptoString(text, code);
}

} // namespace corv
