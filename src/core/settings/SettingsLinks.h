#pragma once
// What the settings files ask of other parts of the program.
//
// The settings readers and writers live in the central module; a few of their steps call into
// subsystems that are linked into the main program only (the indicator catalogue's category
// file, the name scrambler, the real-time hub, the instrument catalogue, the main window's File
// menu). The main program installs an implementation with
// `AppContext::current().setService<QORTEX1::SettingsLinks>(...)`; without one every call does
// nothing (the scrambler answers its input unchanged) and the screen is the primary screen.

#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>

namespace corv::QORTEX1 {

// What the File menu's recent-file part shows.
struct RecentFileMenu {
    bool dashVisible = false;
    std::array<bool, 4> visible{};
    std::array<QString, 4> captions{};
    bool operator==(const RecentFileMenu&) const = default;
};

class SettingsLinks {
public:
    virtual ~SettingsLinks();

    // Indicator catalogue: rewrites the category options file.
    virtual void BinSave_Categories() {}
    // Name scrambler: the plain text of a settings text scrambled with `code`.
    virtual QString DeCryptoString(const QString& text, int32_t code);
    // Real-time hub: applies RealTime::RTUserTimeZone.
    virtual void SetupUserTimeZone() {}
    // Instrument catalogue: registers the Dial/Data download folder.
    virtual void SetDialDataDownloadDirectory(bool update) { (void)update; }
    // Instrument catalogue: loads the feed hub's symbols (result not used here).
    virtual void GetKVXFeedFiles(const QString& category) { (void)category; }
    // Main window: shows the recent-file part of the File menu.
    virtual void showRecentFileMenu(const RecentFileMenu& menu) { (void)menu; }
    // Size of the screen in twips (the primary screen's by default).
    virtual QSizeF screenTwips();
};

// The installed links, or ones that do nothing.
SettingsLinks& settingsLinks();

} // namespace corv::QORTEX1
