#include "core/settings/ProgramSection.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Profile.h"
#include "core/platform/SecretStore.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/settings/SettingsLinks.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsText.h"
#include "core/settings/OrderSettings.h"

#include <cmath>

namespace corv::QORTEX1 {

namespace {

using namespace settings;

const QString kSection = QString::fromLatin1(kProgramSection);

// First loaded / first displayed: days before today, by frequency code.
void firstDateDays(int code, int& loaded, int& displayed)
{
    switch (code) {
    case 7: case 8: loaded = 100; displayed = 93; return;
    case 9: case 10: loaded = 38; displayed = 31; return;
    case 11: case 12: loaded = 9; displayed = 7; return;
    case 13: case 14: loaded = 3; displayed = 2; return;
    case 15: case 16: case 17: case 18: case 19: case 20: case 21: loaded = 2; displayed = 1; return;
    case 22: case 24: loaded = 1; displayed = 372; return;
    case 27: loaded = 1; displayed = 1; return;
    default: loaded = 744; displayed = 372; return;
    }
}

// The remainder of d by 7 with the sign of d, d taken as a whole number.
long long remainder7(double d)
{
    return static_cast<long long>(rt::roundHalfEven(d)) % 7;
}

// Texts that begin with a number: a digit, or a minus sign followed by a digit.
bool beginsWithNumber(const QString& t)
{
    if (t.isEmpty())
        return false;
    if (t[0].isDigit())
        return true;
    return t.size() >= 2 && t[0] == QLatin1Char('-') && t[1].isDigit();
}

QString key(const char* name, int n)
{
    return QString::fromLatin1(name) + QString::number(n);
}

// The colour keys in the order they are written.
struct ColourKey {
    const char* key;
    int32_t Globals::*member;
};
const ColourKey kColours[] = {
    {"DefaultChartForeColor", &Globals::DefaultForeColor},
    {"DefaultChartBackColor", &Globals::DefaultBackColor},
    {"DefaultChartGridColor", &Globals::DefaultGridColor},
    {"DefaultIncreaseColor", &Globals::DefaultIncreaseColor},
    {"DefaultDecreaseColor", &Globals::DefaultDecreaseColor},
    {"DefaultUpperRangeColor", &Globals::DefaultUpperRangeColor},
    {"DefaultLowerRangeColor", &Globals::DefaultLowerRangeColor},
    {"DefaultChartPriceColor", &Globals::DefaultPriceColor},
    {"DefaultChartVolumeColor", &Globals::DefaultVolumeColor},
};
constexpr size_t kPriceColour = 7;
constexpr size_t kVolumeColour = 8;

// The price colour is read first; a stored 5 (or none) keeps the whole colour block at its
// defaults. Then the volume colour and the others in their written order.
void readColours(const QString& file)
{
    Globals& g = globals();
    const QString price =
        readKey(kSection, QString::fromLatin1(kColours[kPriceColour].key), QStringLiteral("5"), file);
    if (price == QLatin1String("5"))
        return;
    takeWhole32(price, g.DefaultPriceColor);
    static const size_t order[] = {kVolumeColour, 0, 1, 2, 3, 4, 5, 6};
    for (size_t i : order) {
        int32_t& v = g.*(kColours[i].member);
        takeWhole32(readKey(kSection, QString::fromLatin1(kColours[i].key), QString::number(v), file), v);
    }
}

// The flags and texts between the colour keys and the password, in the order of the file.
struct FlagOrTextKey {
    const char* key;
    bool* flag;    // a flag ("True" / "False") ...
    QString* text; // ... or a text
};

std::array<FlagOrTextKey, 8> flagAndTextKeys()
{
    Globals& g = globals();
    OrderModule::SettingsGlobals& o = OrderModule::settingsGlobals();
    return {{
        {"DefaultXAxisGridFlag", &g.DefaultXaxisGridFlag, nullptr},
        {"DefaultYAxisGridFlag", &g.DefaultYaxisGridFlag, nullptr},
        {"PopupMsgFlag", &o.PopupMsgFlag, nullptr},
        {"PlaySoundFlag", &o.PlaySoundFlag, nullptr},
        {"SoundFile", nullptr, &o.SoundFile},
        {"IntegratedTradingFlag", &o.IntegratedTradingFlag, nullptr},
        {"IntegratedTradingBrokerage", nullptr, &o.IntegratedTradingServerName},
        {"IntegratedTradingAccountNumber", nullptr, &o.IntegratedTradingAccountNumber},
    }};
}

// Older single set of default dates: the fallback of codes 4, 5 and 6.
void readOlderDates(const QString& file, int n)
{
    Globals& g = globals();
    struct OlderKey {
        const char* key; // the date's key; its flag's key adds "Flag"
        std::array<double, kFrequencyIndexCount> Globals::*date;
        std::array<int16_t, kFrequencyIndexCount> Globals::*flag;
    };
    static const OlderKey keys[] = {
        {"DefaultFirstDateLoaded", &Globals::DefaultFirstDateLoaded, &Globals::DefaultFirstDateLoadedFlag},
        {"DefaultFirstDateDisplayed", &Globals::DefaultFirstDateDisplayed, &Globals::DefaultFirstDateDisplayedFlag},
        {"DefaultLastDateLoaded", &Globals::DefaultLastDateLoaded, &Globals::DefaultLastDateLoadedFlag},
        {"DefaultLastDateDisplayed", &Globals::DefaultLastDateDisplayed, &Globals::DefaultLastDateDisplayedFlag},
    };
    // The four dates first, then the four flags.
    for (const OlderKey& k : keys) {
        double& v = (g.*(k.date))[size_t(n)];
        const QString t = readKey(kSection, QString::fromLatin1(k.key), rt::CStr(v), file);
        if (rt::IsNumeric(t))
            v = rt::roundHalfEven(rt::CDbl(t));
    }
    for (const OlderKey& k : keys) {
        int16_t& v = (g.*(k.flag))[size_t(n)];
        takeWhole16(readKey(kSection, QString::fromLatin1(k.key) + QLatin1String("Flag"), QString::number(v), file), v);
    }
}

void readDateTables(const QString& file, double today)
{
    Globals& g = globals();
    for (int n = 1; n <= 27; ++n) {
        const size_t i = size_t(n);
        const QString dates = readKey(kSection, key("DefaultDates", n), QString(), file);
        if (beginsWithNumber(dates)) {
            zzz_PositionParse_Double(g.DefaultFirstDateLoaded[i], g.DefaultFirstDateDisplayed[i],
                                     g.DefaultLastDateLoaded[i], g.DefaultLastDateDisplayed[i], dates);
            if (n >= 7) {
                if (!(g.DefaultFirstDateLoaded[i] > 0))
                    g.DefaultFirstDateLoaded[i] = defaultDateFromOffset(today, g.DefaultFirstDateLoaded[i]);
                if (!(g.DefaultFirstDateDisplayed[i] > 0))
                    g.DefaultFirstDateDisplayed[i] =
                        defaultDateFromOffset(today, g.DefaultFirstDateDisplayed[i]);
            }
            const QString flags = readKey(kSection, key("DefaultDateFlags", n), QString(), file);
            if (beginsWithNumber(flags))
                zzz_PositionParse_Integer(g.DefaultFirstDateLoadedFlag[i], g.DefaultFirstDateDisplayedFlag[i],
                                          g.DefaultLastDateLoadedFlag[i], g.DefaultLastDateDisplayedFlag[i],
                                          flags);
        } else if (n >= 4 && n <= 6) {
            readOlderDates(file, n);
        }
    }
}

void writeDateTables(const QString& file, double today)
{
    Globals& g = globals();
    for (int n = 1; n <= 27; ++n) {
        const size_t i = size_t(n);
        double loaded = g.DefaultFirstDateLoaded[i];
        double displayed = g.DefaultFirstDateDisplayed[i];
        if (n >= 7) {
            loaded = offsetFromDefaultDate(today, loaded);
            displayed = offsetFromDefaultDate(today, displayed);
        }
        writeKey(kSection, key("DefaultDates", n),
                 numberListText(loaded, displayed, g.DefaultLastDateLoaded[i], g.DefaultLastDateDisplayed[i]),
                 file);
        writeKey(kSection, key("DefaultDateFlags", n),
                 numberListText(g.DefaultFirstDateLoadedFlag[i], g.DefaultFirstDateDisplayedFlag[i],
                                g.DefaultLastDateLoadedFlag[i], g.DefaultLastDateDisplayedFlag[i]),
                 file);
    }
}

// The most characters of a recent file that one key holds.
constexpr qsizetype kRecentFilePiece = 120;

// Removes entry i (0-based) of the recent files; the later ones move up, the last becomes empty.
void removeRecent(std::array<QString, 4>& r, int i)
{
    for (int k = i; k < 3; ++k)
        r[size_t(k)] = r[size_t(k + 1)];
    r[3].clear();
}

bool recentFileExists(const QString& name)
{
    bool exists = false;
    try {
        exists = platform::FileSys::isFile(name);
    } catch (...) {
        exists = false; // a failed search counts as a missing file
    }
    return exists;
}

void readRecentFiles(const QString& file)
{
    std::array<QString, 4>& r = globals().recentfile;
    for (int n = 1; n <= 4; ++n) {
        QString& entry = r[size_t(n - 1)];
        const QString def = entry;
        entry.clear();
        QString k = key("RecentFile", n);
        for (;;) {
            const bool present = platform::Profile::readRaw(kSection, k, file).has_value();
            QString t = readKey(kSection, k, def, file);
            const int count = int(t.size());
            const bool bracketed = t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
            if (bracketed)
                t = t.mid(1, t.size() - 2);
            entry += t;
            k += QLatin1Char('a');
            // Every piece but the last holds kRecentFilePiece characters: a shorter piece in
            // brackets ends the text even where a longer text written before left continuation
            // keys behind. A missing continuation key ends the text whatever its default holds.
            const bool more = bracketed ? t.size() >= kRecentFilePiece : count > 119;
            if (!more || !present)
                break;
        }
    }
    // Later copies of an entry (letter case aside) are removed; the list ends at an empty entry.
    for (int i = 0; i < 3 && !r[size_t(i)].isEmpty(); ++i) {
        for (int j = i + 1; j < 4;) {
            if (!r[size_t(j)].isEmpty() && r[size_t(j)].toUpper() == r[size_t(i)].toUpper())
                removeRecent(r, j); // the entry moved up into j is compared as well
            else
                ++j;
        }
    }
    // Entries whose file has gone are removed; positions 1 to 3 are examined once each.
    for (int i = 0; i < 3 && !r[size_t(i)].isEmpty(); ++i) {
        if (!recentFileExists(r[size_t(i)]))
            removeRecent(r, i);
    }
}

void writeRecentFiles(const QString& file)
{
    const std::array<QString, 4>& r = globals().recentfile;
    for (int n = 1; n <= 4; ++n) {
        QString rest = r[size_t(n - 1)];
        QString k = key("RecentFile", n);
        while (!rest.isEmpty()) {
            writeKey(kSection, k, QLatin1Char('[') + rest.left(kRecentFilePiece) + QLatin1Char(']'), file);
            rest.remove(0, kRecentFilePiece);
            k += QLatin1Char('a');
        }
    }
}

// Whether the secret store may hold the brokerage password, so that a program that never used
// integrated trading does not open the desktop keyring at every start and shutdown.
struct PasswordState {
    bool maybeStored = false;
};

PasswordState& passwordState()
{
    return AppContext::current().state<PasswordState>();
}

void readPassword(const QString& file)
{
    OrderModule::SettingsGlobals& o = OrderModule::settingsGlobals();
    const QString stored = readKey(kSection, QString::fromLatin1(kBrokeragePasswordKey), QString(), file);
    std::optional<QString> secret;
    if (o.IntegratedTradingFlag || !o.IntegratedTradingAccountNumber.isEmpty() ||
        !o.IntegratedTradingServerName.isEmpty() || !stored.isEmpty()) {
        secret = platform::SecretStore::current().read(QString::fromLatin1(kSecretService),
                                                       QString::fromLatin1(kBrokeragePasswordKey));
        passwordState().maybeStored = secret.has_value();
    }
    if (secret.has_value()) {
        o.IntegratedTradingAccountPassword = *secret;
    } else if (!stored.isEmpty()) {
        // The scrambled form that earlier versions kept in the file; the next write moves it into
        // the secret store and empties the key.
        o.IntegratedTradingAccountPassword = settingsLinks().DeCryptoString(
            stored, int32_t(o.IntegratedTradingAccountNumber.size()) + kLegacyPasswordKeyOffset);
    }
}

void writePassword(const QString& file)
{
    const QString password = OrderModule::settingsGlobals().IntegratedTradingAccountPassword;
    if (!password.isEmpty()) {
        platform::SecretStore::current().write(QString::fromLatin1(kSecretService), QString::fromLatin1(kBrokeragePasswordKey), password);
        passwordState().maybeStored = true;
    } else if (passwordState().maybeStored) {
        platform::SecretStore::current().remove(QString::fromLatin1(kSecretService), QString::fromLatin1(kBrokeragePasswordKey));
        passwordState().maybeStored = false;
    }
    writeKey(kSection, QString::fromLatin1(kBrokeragePasswordKey), QString(QLatin1String("")), file);
}

// A 16-bit key of the tutor and video group: not a number gives 1.
int16_t tutorValue(const QString& text)
{
    int16_t v = 1;
    if (!takeWhole16(text, v))
        v = 1;
    return v;
}

} // namespace

double defaultDateFromOffset(double today, double d)
{
    const int w = rt::Weekday(today);
    if (w + remainder7(d) <= 1)
        d -= 2;
    return today + d;
}

double offsetFromDefaultDate(double today, double date)
{
    double d = date - today;
    const int w = rt::Weekday(today);
    if (w + remainder7(d) <= 1)
        d += 2;
    return d;
}

void setDefaultDateTables(double today)
{
    Globals& g = globals();
    const double lastDate = rt::DateSerial(rt::Year(today), 12, 31);
    for (int n = 1; n <= 27; ++n) {
        int loaded = 0, displayed = 0;
        firstDateDays(n, loaded, displayed);
        const size_t i = size_t(n);
        g.DefaultFirstDateLoaded[i] = defaultDateFromOffset(today, -loaded);
        g.DefaultFirstDateDisplayed[i] = defaultDateFromOffset(today, -displayed);
        g.DefaultLastDateLoaded[i] = lastDate;
        g.DefaultLastDateDisplayed[i] = lastDate;
        g.DefaultFirstDateLoadedFlag[i] = 1;
        g.DefaultFirstDateDisplayedFlag[i] = 1;
        g.DefaultLastDateLoadedFlag[i] = 0;
        g.DefaultLastDateDisplayedFlag[i] = 0;
    }
}

namespace settings {

void readProgramSection(const QString& file, const QString& interActiveTutorText)
{
    Globals& g = globals();
    OrderModule::SettingsGlobals& o = OrderModule::settingsGlobals();
    g.InterActiveTutor = tutorValue(interActiveTutorText);
    g.ShowVideoofDayFlag = tutorValue(readKey(kSection, QStringLiteral("ShowVideoofDay"), QStringLiteral("1"), file));
    g.VideoofDay = tutorValue(readKey(kSection, QStringLiteral("VideoofDay"), QStringLiteral("0"), file));
    g.ShowVideosOnStartup = tutorValue(
        readKey(kSection, QStringLiteral("ShowVideosOnStartup"), QString::number(g.ShowVideoofDayFlag), file));

    readColours(file);
    for (const FlagOrTextKey& k : flagAndTextKeys()) {
        const QString name = QString::fromLatin1(k.key);
        if (k.flag != nullptr)
            *k.flag = flagFromText(readKey(kSection, name, flagText(*k.flag), file));
        else
            *k.text = readKey(kSection, name, *k.text, file);
    }
    readPassword(file);
    takeWhole32(readKey(kSection, QStringLiteral("IntegratedTradingLastOrderUniqueID"), QStringLiteral("10000"), file),
                o.NextOrderUniqueID);

    readDateTables(file, rt::Date());
    readRecentFiles(file);
}

void writeProgramSection(const QString& file)
{
    const Globals& g = globals();
    const OrderModule::SettingsGlobals& o = OrderModule::settingsGlobals();
    auto num = [&](const char* k, long long v) { writeKey(kSection, QString::fromLatin1(k), QString::number(v), file); };
    num("InterActiveTutor", g.InterActiveTutor);
    num("ShowVideoofDay", g.ShowVideoofDayFlag);
    num("VideoofDay", g.VideoofDay);
    num("ShowVideosOnStartup", g.ShowVideosOnStartup);
    for (const ColourKey& c : kColours)
        num(c.key, g.*(c.member));
    for (const FlagOrTextKey& k : flagAndTextKeys())
        writeKey(kSection, QString::fromLatin1(k.key), k.flag != nullptr ? flagText(*k.flag) : *k.text, file);
    writePassword(file);
    num("IntegratedTradingLastOrderUniqueID", o.NextOrderUniqueID);
    writeDateTables(file, rt::Date());
    writeRecentFiles(file);
}

} // namespace settings

} // namespace corv::QORTEX1
