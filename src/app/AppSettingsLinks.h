#pragma once
// What the settings files ask of the main program's other parts.

#include "core/settings/SettingsLinks.h"

#include <functional>

namespace corv {

class Mainform;

class AppSettingsLinks : public QORTEX1::SettingsLinks {
public:
    // The main window, once it exists.
    explicit AppSettingsLinks(std::function<Mainform*()> mainform) : mainform_(std::move(mainform)) {}
    void BinSave_Categories() override;
    void showRecentFileMenu(const QORTEX1::RecentFileMenu& menu) override;
    QString DeCryptoString(const QString& text, int32_t code) override;
    void SetDialDataDownloadDirectory(bool update) override;
    void GetKVXFeedFiles(const QString& category) override;

private:
    std::function<Mainform*()> mainform_;
};

} // namespace corv
