#include "data/CatalogueDirectories.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/helpers/Globals.h"
#include "core/platform/Ansi.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/rt/Strings.h"
#include "core/settings/DirectoryList.h"
#include "core/err/ProcFrame.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/GetFiles.h"
#include "data/InstType.h"
#include "data/TickerListFile.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstring>

#include <cmath>

namespace corv::FileModule {

int16_t DetermineCategory(const QString& pathname)
{
    struct Row {
        bool beginsWith;
        std::initializer_list<const char*> words;
        int16_t code;
    };
    static const Row rows[] = {
        {false, {"breadthalizer"}, 4},
        {false, {"future_c", "futures (continuous)"}, 17},
        {false, {"futreopt", "futre option", "future option"}, 1},
        {false, {"future"}, 0},
        {false, {"canstock", "canadian stock"}, 16},
        {false, {"stockopt", "stock option"}, 3},
        {false, {"stock", "nyse", "nasdaq", "amex", "s&p500", "s&p100", "dow30"}, 2},
        {false, {"IndexOpt", "Index Option"}, 8},
        {false, {"INDEX", "indices"}, 4},
        {false, {"crncyopt", "currency option"}, 5},
        {false, {"MUTFUND", "MUTUAL"}, 6},
        {false, {"MonyMrkt", "MktFund", "Money"}, 7},
        {false, {"cash", "spot"}, 9},
        {false, {"Bond"}, 10},
        {false, {"Spread"}, 11},
        {false, {"ForgnEx", "Foreign Exchange", "Forex", "finex"}, 12},
        {false, {"GROUP", "composite"}, 14},
        {false, {"EXCHrate", "EXCHANGE"}, 15},
        {true,
         {"ata", "onechicago", "cbot", "cec", "csc", "cme", "comex", "dtb", "ipe", "kbt", "kcbt", "lce", "liffe",
          "mace", "matif", "mge", "nybot", "nyce", "nyfe", "nymex", "simex", "wce"},
         0},
    };
    const QString text = pathname.toUpper();
    int16_t code = -1;
    for (const Row& row : rows) {
        for (const char* w : row.words) {
            const QString word = QString::fromLatin1(w).toUpper();
            if (row.beginsWith ? text.startsWith(word) : text.contains(word)) {
                code = row.code;
                break;
            }
        }
        if (code != -1)
            break;
    }
    if (code == 0 && text.contains(QStringLiteral("CONTINUOUS")))
        code = 17;
    return code;
}

QString DetermineCategoryPath(int16_t cat)
{
    const char* sub = "/data";
    switch (cat) {
    case 17: sub = "/data/future_c"; break;
    case 0: sub = "/data/future"; break;
    case 1: sub = "/data/futreopt"; break;
    case 16: sub = "/data/canstock"; break;
    case 2: sub = "/data/stock"; break;
    case 3: sub = "/data/stockopt"; break;
    case 4: sub = "/data/INDEX"; break;
    case 5: sub = "/data/crncyopt"; break;
    case 6: sub = "/data/MUTFUND"; break;
    case 7: sub = "/data/MonyMrkt"; break;
    case 8: sub = "/data/IndexOpt"; break;
    case 9: sub = "/data/cash"; break;
    case 10: sub = "/data/Bond"; break;
    case 11: sub = "/data/Spread"; break;
    case 12: sub = "/data/ForgnEx"; break;
    case 14: sub = "/data/indGROUP"; break;
    case 15: sub = "/data/EXCHrate"; break;
    case 18: sub = "/Omega"; break;
    case 19: sub = "/"; break;
    default: break;
    }
    return platform::Folders::AppPath() + QString::fromLatin1(sub);
}

QString GetCategoryShareText(int16_t cat, bool plural, bool caps)
{
    static const char* const forms[][4] = {
        {"Share", "share", "Shares", "shares"},
        {"Contract", "contract", "Contracts", "contracts"},
        {"Unit", "unit", "Units", "units"},
        {"Share/Contract", "share/contract", "Shares/Contracts", "shares/contracts"},
    };
    int row = 3;
    switch (cat) {
    case 2: case 6: case 7: case 9: case 10: case 11: case 13: case 14: case 15: case 16: row = 0; break;
    case 0: case 1: case 3: case 4: case 5: case 8: case 17: row = 1; break;
    case 12: row = 2; break;
    default: break;
    }
    return QLatin1String(forms[row][(plural ? 2 : 0) + (caps ? 0 : 1)]);
}

QString GetFileTypeText(int16_t FileType, const QString& pathname)
{
    static const char* const texts[] = {"",         "ASCII",     "Omega",       "Metastock",   "TQR Data",
                                        "CDROM ASCII", "DialData", "AIQ Stock", "AIQ Index",  "AIQ Warrant",
                                        "AIQ Future", "AIQ Fund",  "CSI",       "Data Server", "Omega2000",
                                        "M3",        "",          "eSignal"};
    if (FileType < 1 || FileType > 17)
        return QString();
    if (FileType == FileTypes::kTqrBinary) {
        const QString& cd = directoryGlobals().cdrompath;
        if (!cd.isEmpty() && pathname.left(cd.size()).compare(cd, Qt::CaseInsensitive) == 0)
            return QStringLiteral("CDROM");
    }
    return QLatin1String(texts[FileType]);
}

namespace {

// Display names of the 384 futures roots; a root without an entry names itself.
const QHash<QString, QString>& futuresRoots()
{
    static const QHash<QString, QString> roots = [] {
        static const char* const rows[][2] = {
            {"AAO", "Aluminium Alloy LME"},
            {"AC", "Ethanol CBOT"},
            {"AD", "Australian Dollar"},
            {"ADC", "Australian Dollar Composite"},
            {"ADG", "Australian Dollar Globex"},
            {"AF", "Anhydrous Ammonia"},
            {"AG", "Silver Mini-sized"},
            {"AIR", "Airline Stock Index"},
            {"ALUM", "Aluminium COMEX"},
            {"AM", "Aluminium Futures"},
            {"AP", "Propane Mont Belvieu"},
            {"ASX", "All Ordinaries Share Price Index"},
            {"ASY", "Asian Yen Index"},
            {"AY", "Australian Yen Cross Rate"},
            {"BAR", "Barley"},
            {"BAX", "3 Month Canadian Bankers Acceptance"},
            {"BC", "Broiler Chickens"},
            {"BCC", "British Pound/Canadian Dollar Cross"},
            {"BCG", "Br. Pound/Canadian Dollar Globex"},
            {"BDE", "Brent Crude Oil Daily Exchange"},
            {"BE", "Euro Bund"},
            {"BFT", "Brent Crude Oil Frontline"},
            {"BNH", "Brazilian Real"},
            {"BNL", "Brazilian Real Long"},
            {"BO", "Soybean Oil"},
            {"BOB", "Bobl 5 Year Euro Note"},
            {"BP", "British Pound"},
            {"BPC", "British Pound Composite"},
            {"BPG", "British Pound Globex"},
            {"BR", "Brent Crude Oil"},
            {"BS", "Bond Spread Index"},
            {"BT", "Butter"},
            {"BTR", "Butter Cash Settled"},
            {"BUC", "Bund Call Options"},
            {"BUN", "Euro Bund Options Eurex"},
            {"BUS", "Euro Schatz"},
            {"BUTN", "Butane Mont Belvieu"},
            {"BVO", "Bovespa Stock Index"},
            {"C", "Corn"},
            {"CC", "Cocoa"},
            {"CD", "Canadian Dollar"},
            {"CDC", "Canadian Dollar Composite"},
            {"CDG", "Canadian Dollar Globex"},
            {"CE", "CAC 40 Stock Index"},
            {"CEL", "Cellulose Pulp"},
            {"CF", "Corn Futures Mini"},
            {"CGB", "10 Year Canadian Government Bond"},
            {"CHIK", "Chicken Futures"},
            {"CHS", "Cheese"},
            {"CL", "Crude Oil"},
            {"CLA", "Crude Oil Access Session"},
            {"CMI", "Commodity Index"},
            {"CN", "Canola"},
            {"COE", "Coal Eastern"},
            {"COMP", "Composite Commodity Index"},
            {"COPR", "Copper Grade A"},
            {"CR", "CRB Index"},
            {"CRBC", "CRB Currencies Index"},
            {"CRBG", "CRB Grains Index"},
            {"CRBM", "CRB Metals Index"},
            {"CRBO", "CRB Energy Index"},
            {"CRBP", "CRB Precious Metals Index"},
            {"CREN", "CRB Energy Sub-Index"},
            {"CRIM", "CRB Industrial Metals Index"},
            {"CRIN", "CRB Industrials Index"},
            {"CRIR", "CRB Interest Rate Index"},
            {"CRMI", "CRB Meats Index"},
            {"CS", "Cotton Spot"},
            {"CT", "Cotton No. 2"},
            {"CTW", "Cotton Weekly Options"},
            {"DA", "Milk Class III"},
            {"DC", "Dairy Cheese"},
            {"DE", "Diammonium Phosphate"},
            {"DJ", "Dow Jones Industrial Average"},
            {"DJE", "Dow Jones Euro Stoxx 50"},
            {"DM", "Deutsche Mark"},
            {"DMC", "Deutsche Mark Composite"},
            {"DMG", "Deutsche Mark Globex"},
            {"DN", "Danish Krone"},
            {"DNC", "Danish Krone Composite"},
            {"DNE", "Danish Krone Euro Cross"},
            {"DTB", "German Bund DTB"},
            {"DU", "Euro Schatz 2 Year"},
            {"DX", "U.S. Dollar Index"},
            {"DXAM", "U.S. Dollar Index AM Session"},
            {"EA", "Eurodollar Access Session"},
            {"EBM", "Euro Bund Mini"},
            {"EC", "Euro FX"},
            {"ED", "Eurodollar Time Deposit"},
            {"EDC", "Eurodollar Composite"},
            {"EDG", "Eurodollar Globex"},
            {"EDM", "Eurodollar Mid-Curve"},
            {"EDS", "Eurodollar Serial"},
            {"EG", "Euro/British Pound Cross CME"},
            {"EGGS", "Shell Eggs"},
            {"EI", "Euro/Japanese Yen Cross CME"},
            {"EM", "1 Month LIBOR"},
            {"EMC", "1 Month LIBOR Composite"},
            {"EMG", "1 Month LIBOR Globex"},
            {"EMS", "E-mini S&P MidCap 400"},
            {"EMT", "E-mini Technology Index"},
            {"EN", "E-mini Nasdaq Composite"},
            {"ER", "E-mini Russell 2000"},
            {"ES", "E-mini S&P 500"},
            {"ET", "Euro Treasury Bill"},
            {"EU", "Euro Currency"},
            {"EUL", "Euro LIBOR"},
            {"EX", "Euro/Swiss Franc Cross CME"},
            {"EYD", "Euro-Yen Deposit"},
            {"EYN", "3 Month Euro-Yen"},
            {"FC", "Feeder Cattle"},
            {"FCI", "Feeder Cattle Index"},
            {"FE", "Federal Funds Extended"},
            {"FF", "30 Day Federal Funds"},
            {"FFC", "Federal Funds Composite"},
            {"FFE", "Federal Funds Electronic"},
            {"FI", "5 Year Interest Rate Swap"},
            {"FR", "French Franc"},
            {"FUT", "Futures Index"},
            {"FV", "5-yr. U.S. Treasury Notes"},
            {"FVC", "5-yr. Treasury Notes Composite"},
            {"FVG", "5-yr. Treasury Notes Globex"},
            {"FVP", "5-yr. Treasury Notes Pit"},
            {"FW", "Fuel Oil Western"},
            {"FY", "Frozen Yield Index"},
            {"FZ", "Frozen Shrimp"},
            {"GC", "Gold, 100 oz."},
            {"GCA", "Gold Access Session"},
            {"GGA", "Gasoline Gulf Coast"},
            {"GGB", "Gasoline Blendstock"},
            {"GH", "Gold, 100 oz."},
            {"GI", "Goldman Sachs Commodity Index"},
            {"GN", "GNMA Mortgages"},
            {"GSCI", "GSCI Excess Return Index"},
            {"GV", "Government Bond Volatility"},
            {"HALF", "Half Year Weather Index"},
            {"HG", "Copper High Grade"},
            {"HGA", "Copper Access Session"},
            {"HNG", "Henry Hub Natural Gas Swap"},
            {"HO", "Heating Oil"},
            {"HOA", "Heating Oil Access Session"},
            {"HSM", "Hang Seng Mini Index"},
            {"HU", "Unleaded Gasoline NY Harbor"},
            {"HUA", "Unleaded Gasoline Access Session"},
            {"HUG", "Unleaded Gasoline Globex"},
            {"IB", "3 Month Euribor"},
            {"IR", "Irish Punt"},
            {"IT", "3 Month Euro-Yen"},
            {"ITCO", "Brent Crude Oil IPE"},
            {"ITS", "Italian Government Bond"},
            {"IX", "Interest Rate Index"},
            {"JE", "Japanese Yen/Euro Cross"},
            {"JGBP", "Japanese Government Bond"},
            {"JM", "Japanese Yen Mini"},
            {"JO", "Orange Juice, Frozen Conc."},
            {"JY", "Japanese Yen"},
            {"JYC", "Japanese Yen Composite"},
            {"JYG", "Japanese Yen Globex"},
            {"KC", "Coffee \"C\""},
            {"KI", "Kospi 200 Index"},
            {"KK", "Korean Won"},
            {"KV", "Value Line Stock Index"},
            {"KW", "Wheat"},
            {"L6", "Lean Hogs Index CME"},
            {"LAGF", "Aluminium Alloy LME Futures"},
            {"LALU", "Aluminium LME"},
            {"LB", "Random Length Lumber"},
            {"LBF", "Long Gilt"},
            {"LBR", "Lumber Random Length"},
            {"LC", "Live Cattle"},
            {"LCC", "London Cocoa"},
            {"LEAD", "Lead COMEX"},
            {"LEC", "Live Cattle Composite"},
            {"LES", "3 Month Euro Swiss Franc"},
            {"LESP", "3 Month Euro Swiss Franc Options"},
            {"LF", "FTSE 100 Index"},
            {"LFA", "3 Month Sterling"},
            {"LFAP", "3 Month Sterling Options"},
            {"LFG", "Long Gilt LIFFE"},
            {"LFGP", "Long Gilt Options"},
            {"LFL", "3 Month Euro LIBOR"},
            {"LFTM", "FTSE Mid 250 Index"},
            {"LFU", "3 Month Euro LIFFE"},
            {"LFUP", "3 Month Euro LIFFE Options"},
            {"LFX", "FTSE Eurotop 100"},
            {"LFXP", "FTSE Eurotop 100 Options"},
            {"LH", "Lean Hogs"},
            {"LIB", "1 Month LIBOR CME"},
            {"LIBP", "1 Month LIBOR Options"},
            {"LKC", "London Robusta Coffee"},
            {"LPGF", "Liquefied Petroleum Gas"},
            {"LPO", "London Potatoes"},
            {"LSB", "London White Sugar"},
            {"LSI", "London Silver"},
            {"LSS", "London Soybean Meal"},
            {"LT", "Live Cattle Tender"},
            {"LW", "London Wheat"},
            {"MB", "Municipal Bond Index"},
            {"MBC", "Municipal Bond Composite"},
            {"MBE", "Municipal Bond Electronic"},
            {"MD", "S&P MidCap 400 Index"},
            {"MDC", "S&P MidCap 400 Composite"},
            {"MDG", "S&P MidCap 400 Globex"},
            {"MDX", "Mexican Stock Index"},
            {"ME", "Montreal Exchange Index"},
            {"MEX", "Mexican Peso"},
            {"MEXI", "Mexican Interest Rate"},
            {"MF", "Basic Formula Price Fluid Milk"},
            {"MIS", "Basic Formula Price Fluid Milk"},
            {"MN", "Mini Nasdaq Index"},
            {"MO", "Oats Mini"},
            {"MP", "Mexican Peso CME"},
            {"MS", "Soybeans Mini"},
            {"MT", "Mini Treasury Bonds"},
            {"MU", "Euro/U.S. Dollar Mini"},
            {"MV", "Value Line Mini Index"},
            {"MW", "Minnesota Wheat"},
            {"MX", "Mexican Bolsa Index"},
            {"N1", "Nasdaq 100 Stock Index"},
            {"N10", "NY 10 Bond Index"},
            {"N2", "Natural Gas Access Session"},
            {"N20", "NY 20 Bond Index"},
            {"N4", "Nasdaq Stock Index Globex"},
            {"NB", "Nikkei 225 Mini"},
            {"NBI", "Nasdaq Biotechnology Index"},
            {"ND", "Nasdaq Stock Index"},
            {"NE", "New Zealand Dollar"},
            {"NFM", "Nonfat Dry Milk"},
            {"NG", "Natural Gas"},
            {"NICK", "Nickel"},
            {"NK", "Nikkei 225 Stock Average"},
            {"NKS", "Nikkei 225 SIMEX"},
            {"NN", "Natural Gas Henry Hub Penultimate"},
            {"NQ", "E-mini Nasdaq 100"},
            {"NS", "Nasdaq Small Index"},
            {"NZ", "New Zealand Dollar Composite"},
            {"O", "Oats"},
            {"OA", "Oats Access Session"},
            {"OB", "Oriented Strand Board"},
            {"OE", "Euro Bund Option"},
            {"OEX", "S&P 100 Stock Index"},
            {"OG", "Gold Option"},
            {"OI", "Crude Oil Option"},
            {"OS", "Soybeans Option"},
            {"PA", "Palladium"},
            {"PAC", "Pacific Exchange Technology Index"},
            {"PB", "Frozen Pork Bellies"},
            {"PEL", "Pork Cutout"},
            {"PESO", "Mexican Peso Option"},
            {"PG", "Propane Gas"},
            {"PL", "Platinum"},
            {"PLA", "Platinum Access Session"},
            {"PLC", "Platinum Composite"},
            {"PN", "Lean Hogs Option"},
            {"PO", "Potatoes"},
            {"POW", "Electricity Power"},
            {"PY", "Pacific Rim Yen Index"},
            {"QUAR", "Quarterly Weather Index"},
            {"RA", "South African Rand"},
            {"RE", "Russell 1000 Index"},
            {"RO", "Rough Rice Option"},
            {"RR", "Rough Rice"},
            {"RS", "Rapeseed"},
            {"RU", "Russell 2000 Index"},
            {"RUB", "Russian Ruble"},
            {"RUC", "Russell 2000 Composite"},
            {"RUG", "Russell 2000 Globex"},
            {"S", "Soybeans"},
            {"SB", "Sugar No. 11"},
            {"SBF", "Sugar No. 14"},
            {"SC", "Sugar Cash"},
            {"SE", "Sugar No. 14 Domestic"},
            {"SEY", "3 Month Euro-Yen"},
            {"SF", "Swiss Franc"},
            {"SFC", "Swiss Franc Composite"},
            {"SFG", "Swiss Franc Globex"},
            {"SGP", "Singapore Dollar"},
            {"SH", "Steel Hot Rolled Coil"},
            {"SHR", "Shrimp"},
            {"SI", "Silver, 5000 oz."},
            {"SIA", "Silver Access Session"},
            {"SM", "Soybean Meal"},
            {"SNI", "Sydney Nikkei Index"},
            {"SP", "S&P 500 Stock Index"},
            {"SPC", "S&P 500 Composite"},
            {"SPG", "S&P 500 Globex"},
            {"SPGI", "S&P Growth Index"},
            {"SPIF", "SPI 200 Futures"},
            {"SPVI", "S&P Value Index"},
            {"SSF", "Single Stock Futures"},
            {"ST", "Sterling Short"},
            {"SV", "Silver, 5000 oz."},
            {"SZ", "Swiss Franc Cross Rate"},
            {"TA", "Ten Year Agency Notes"},
            {"TB", "13 Week U.S. Treasury Bills"},
            {"TBC", "Treasury Bills Composite"},
            {"TBG", "Treasury Bills Globex"},
            {"TBY", "Treasury Bond Yield"},
            {"TE", "Technology Index"},
            {"TED", "Treasury/Eurodollar Spread"},
            {"THRE", "Three Month Weather Index"},
            {"TIN", "Tin"},
            {"TRAN", "Transportation Index"},
            {"TT", "2 Year Treasury Notes Spread"},
            {"TTC", "2 Year Treasury Notes Composite"},
            {"TTX", "Toronto 35 Index"},
            {"TU", "2-yr. U.S. Treasury Notes"},
            {"TUC", "2-yr. Treasury Notes Composite"},
            {"TUP", "2-yr. Treasury Notes Pit"},
            {"TUS", "2-yr. Treasury Notes Spread"},
            {"TW", "Taiwan Stock Index"},
            {"TWEN", "Twenty Year Treasury Bonds"},
            {"TY", "10-yr. U.S. Treasury Notes"},
            {"TYAM", "10-yr. Treasury Notes AM Session"},
            {"TYG", "10-yr. Treasury Notes Globex"},
            {"TYPM", "10-yr. Treasury Notes PM Session"},
            {"U", "Unleaded Gasoline"},
            {"UA", "Unleaded Gas Access Session"},
            {"UE", "Euro/U.S. Dollar Cross CME"},
            {"UM", "Utilities Mini Index"},
            {"UN", "Urea"},
            {"US", "U.S. Treasury Bonds"},
            {"USAM", "U.S. Treasury Bonds AM Session"},
            {"USG", "U.S. Treasury Bonds Globex"},
            {"USPM", "U.S. Treasury Bonds PM Session"},
            {"UTIL", "Utilities Index"},
            {"UW", "Urea Western"},
            {"VLIX", "Value Line Index"},
            {"W", "Wheat"},
            {"WA", "Wheat Access Session"},
            {"WCB", "Western Canadian Barley"},
            {"WE", "Weather Index"},
            {"WH", "Hard Red Winter Wheat"},
            {"WNG", "Western Natural Gas"},
            {"WO", "Wheat Option"},
            {"WR", "Wheat Red Winter"},
            {"WS", "White Sugar"},
            {"WW", "Winnipeg Wheat"},
            {"WWB", "Western Barley"},
            {"WX", "Weather Degree Days"},
            {"WY", "Weekly Yield Index"},
            {"XAC", "Canadian/Australian Dollar Cross"},
            {"XAJ", "Australian Dollar/Yen Cross"},
            {"XAN", "Australian/New Zealand Dollar Cross"},
            {"XB", "British Pound Cross Index"},
            {"XBJ", "British Pound/Japanese Yen Cross"},
            {"XBS", "British Pound/Swiss Franc Cross"},
            {"XC", "Corn Mini"},
            {"XCJ", "Canadian Dollar/Japanese Yen Cross"},
            {"XD", "Dollar Cross Index"},
            {"XDS", "Deutsche Mark/Swiss Franc Cross"},
            {"XE", "Euro Cross Index"},
            {"XEB", "Euro/British Pound Cross"},
            {"XEC", "Euro/Canadian Dollar Cross"},
            {"XEJ", "Euro/Japanese Yen Cross"},
            {"XEK", "Euro/Swedish Krona Cross"},
            {"XEN", "Euro/Norwegian Krone Cross"},
            {"XES", "Euro/Swiss Franc Cross"},
            {"XEU", "Euro/U.S. Dollar Cross"},
            {"XH", "Heating Oil Mini"},
            {"XK", "Soybeans Mini CBOT"},
            {"XL", "Lean Hogs Mini"},
            {"XO", "Oil Mini Index"},
            {"XS", "Silver Mini"},
            {"XSI", "Silver Mini CBOT"},
            {"XSJ", "Swiss Franc/Japanese Yen Cross"},
            {"XT", "3 Year Treasury Bond Australia"},
            {"XU", "U.S. Dollar Cross Index"},
            {"XUA", "U.S. Dollar/Australian Dollar Cross"},
            {"XUB", "U.S. Dollar/British Pound Cross"},
            {"XUC", "U.S. Dollar/Canadian Dollar Cross"},
            {"XUJ", "U.S. Dollar/Japanese Yen Cross"},
            {"XUK", "U.S. Dollar/Swedish Krona Cross"},
            {"XUS", "U.S. Dollar/Swiss Franc Cross"},
            {"XUZ", "U.S./New Zealand Dollar Cross"},
            {"XW", "Wheat Mini"},
            {"XX", "10 Year Treasury Bond Australia"},
            {"XY", "Yen Cross Index"},
            {"YEAR", "Yearly Weather Index"},
            {"YI", "Silver, 1000 oz."},
            {"YL", "Gold, 1 Kilo"},
            {"YR", "Rice Yield Index"},
            {"YX", "NYSE Composite Index"},
            {"ZINC", "Zinc"},
        };
        QHash<QString, QString> h;
        for (const auto& r : rows)
            h.insert(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]));
        return h;
    }();
    return roots;
}

} // namespace

QString zzz_FuturesName(QString ticker, const QString& desc)
{
    static const char* const months = "FGHJKMNQUVXZ";
    static const char* const puts = "ABCDEILOPRST";
    static const char* const monthText[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
    ticker = ticker.trimmed().toUpper();
    if (ticker.isEmpty())
        return QString();
    if (ticker.endsWith(QLatin1String("#F")))
        return desc + QStringLiteral(" (Continuous)");
    if (ticker.endsWith(QLatin1String("#F=1")))
        return desc + QStringLiteral(" (Continuous Night Only)");
    if (ticker.endsWith(QLatin1String("#F=2")))
        return desc + QStringLiteral(" (Continuous Day Only)");
    const qsizetype n = ticker.size();
    QString root, yearcode;
    QChar monthcode;
    if (ticker.startsWith(QLatin1Char('-'))) {
        // Combination keys of option strikes: the year takes two or three characters.
        if (n < 4)
            return desc.isEmpty() ? ticker : desc;
        if (ticker.at(n - 4).isDigit()) {
            yearcode = ticker.right(3);
            monthcode = ticker.at(n - 4);
            root = ticker.left(std::max<qsizetype>(0, n - 5));
        } else {
            yearcode = ticker.right(2);
            monthcode = ticker.at(n - 3);
            root = ticker.left(n - 4);
        }
    } else if (ticker.at(n - 1).isDigit()) {
        if (n < 2)
            return desc.isEmpty() ? ticker : desc;
        yearcode = ticker.right(1);
        monthcode = ticker.at(n - 2);
        root = ticker.left(n - 2);
    } else {
        monthcode = ticker.at(n - 1);
        root = ticker.left(n - 1);
    }
    QString name = desc;
    if (name.isEmpty())
        name = futuresRoots().value(root, root);
    QString out = name + QStringLiteral(" (");
    const char m = monthcode.toLatin1();
    const char* at = m ? std::strchr(months, m) : nullptr;
    const char* put = m ? std::strchr(puts, m) : nullptr;
    if (at)
        out += QLatin1String(monthText[at - months]);
    else if (put)
        out += QLatin1String(monthText[put - puts]);
    else if (m == 'Y')
        out += QStringLiteral("Cash/Spot");
    if (m != 'Y' && yearcode.size() == 1 && yearcode.at(0).isDigit()) {
        // A fixed ten-year window, 2004 to 2013.
        const int digit = yearcode.at(0).digitValue();
        out += QStringLiteral(" ") + QString::number(digit >= 4 ? 2000 + digit : 2010 + digit);
    }
    if (put)
        out += QStringLiteral(" Put");
    return out + QLatin1Char(')');
}

QString realTimeServerFolder()
{
    const auto& q = QORTEX1::globals();
    const QString app = platform::Folders::AppPath();
    if (q.RealTimeServer == 2)
        return app + QStringLiteral("/Servers/QuoteCom/");
    if (q.RealTimeServer == 7)
        return app + QStringLiteral("/Servers/eSignal/");
    return app + QStringLiteral("/Servers/") + platform::FileSys::safeName(q.RealTimeServerName) +
           QLatin1Char('/');
}

int16_t listFileType(int16_t server)
{
    return server == 2 ? 13 : server == 7 ? 17 : server == 6 ? 16 : 0;
}

DirectoryScanner& directoryScanner()
{
    return AppContext::current().state<DirectoryScanner>();
}

void AddPathInstruments(int32_t pos)
{
    CORV_PROC("FileModule", "AddPathInstruments");
    auto& d = directoryGlobals();
    if (pos < 1 || pos > d.DirInst.count() || pos > d.DirPath.count() || !d.DirInst.item(pos))
        return;
    const int16_t type = d.DirFileType.item(pos);
    const auto& dialCats = globals().DialDataDownloadCategories;
    auto target = [&](int32_t position) -> InstType::TickerCollection& {
        int16_t cat = d.DirCategory.item(pos);
        if (type == FileTypes::kDialData)
            cat = position <= dialCats.count() ? dialCats.item(position) : int16_t(-1);
        return *InstType::typeinstcol(cat >= -1 && cat <= 20 ? cat : -1);
    };
    int32_t position = 0;
    forEachDirInstrument(*d.DirInst.item(pos), [&](int32_t n) {
        ++position;
        if (n < 1 || n > InstType::instCount())
            return;
        auto& col = target(position);
        InstType::InstRecord& r = InstType::record(n);
        const int32_t* found = col.find(r.Symbol);
        r.pathindex = int16_t(pos);
        if (!found || *found == 0)
            col.add(n, r.Symbol);
        else
            InstType::InstTypeAdd(n, *found);
    });
}

void SetCorvaneTraderDirectories()
{
    CORV_PROC("FileModule", "SetCorvaneTraderDirectories");
    static const char* const folders[] = {"data",          "data/stock", "data/INDEX",    "data/MUTUAL",
                                          "data/INDGROUP", "data/CASH",  "data/EXCHRATE", "data/Future_c",
                                          "data/Future",   "data/Example Data"};
    auto& d = directoryGlobals();
    const QString app = platform::Folders::AppPath();
    for (const char* folder : folders) {
        const QString path = app + QLatin1Char('/') + QLatin1String(folder);
        if (!platform::FileSys::exists(path))
            continue;
        const QString entry = path + QLatin1Char('/');
        const int16_t cat = DetermineCategory(entry);
        for (int16_t type : {FileTypes::kAscii, FileTypes::kTqrBinary}) {
            d.DirPath.add(entry);
            d.DirCategory.add(cat);
            d.DirFileType.add(type);
        }
    }
}

namespace {

// Removes every later entry that repeats the folder text (letter case counts), category and
// file type of an earlier one.
void removeDuplicateEntries()
{
    auto& d = directoryGlobals();
    for (int32_t i = 1; i <= d.DirPath.count(); ++i) {
        for (int32_t j = d.DirPath.count(); j > i; --j) {
            if (d.DirFileType.item(i) == d.DirFileType.item(j) && d.DirPath.item(i) == d.DirPath.item(j) &&
                d.DirCategory.item(i) == d.DirCategory.item(j)) {
                d.DirPath.remove(j);
                d.DirCategory.remove(j);
                d.DirFileType.remove(j);
            }
        }
    }
}

void removeEntry(int32_t i)
{
    auto& d = directoryGlobals();
    d.DirPath.remove(i);
    d.DirCategory.remove(i);
    d.DirFileType.remove(i);
    if (i <= d.DirInst.count())
        d.DirInst.remove(i);
}

GetFiles::InstList discoverEntry(int32_t i)
{
    auto& d = directoryGlobals();
    const QString path = d.DirPath.item(i);
    const int16_t cat = d.DirCategory.item(i);
    const int16_t type = d.DirFileType.item(i);
    if (const auto& scan = directoryScanner().scan)
        return scan(path, int16_t(i), cat, type);
    if (type != FileTypes::kDialData)
        return GetFiles::discover(path, int16_t(i), cat, type);
    // The download folder works on the mapped folder's working copy and commits it after.
    auto& mapping = GetFiles::downloadMapping();
    mapping.TempAIQTQRPathName = mapping.AIQTQRPathName;
    auto list = GetFiles::discover(path, int16_t(i), cat, type);
    mapping.AIQTQRPathName = mapping.TempAIQTQRPathName;
    return list;
}

} // namespace

void SetPathInstruments()
{
    CORV_PROC("FileModule", "SetPathInstruments");
    auto& d = directoryGlobals();
    const QString cd = d.cdrompath.toUpper();
    removeDuplicateEntries();
    d.DirInst = {};
    auto& g = InstType::catalogue();
    for (int32_t i = 1; i <= d.DirPath.count();) {
        caption().show(QStringLiteral("Mapping ") + d.DirPath.item(i).toLower());
        UpdateCorvaneTraderCDROMDirectory(d.DirPath.item(i));
        const int16_t cat = d.DirCategory.item(i);
        g.Instruments = InstType::typeinstcol(cat >= -1 && cat <= 20 ? cat : -1);
        auto list = discoverEntry(i);
        g.Instruments.reset();
        if (!list)
            list = std::make_shared<rt::Collection>();
        d.DirInst.add(list);
        const bool onCd = !cd.isEmpty() && d.DirPath.item(i).left(cd.size()).toUpper() == cd;
        if (list->isEmpty() && !onCd)
            removeEntry(i);
        else
            ++i;
    }
    caption().hide();
}

void MakeInstruments()
{
    CORV_PROC("FileModule", "MakeInstruments");
    caption().show(QStringLiteral("Processing symbols"));
    auto& g = InstType::catalogue();
    auto withdrawn = [](int32_t i) { return i >= 1 && i <= InstType::instCount() && InstType::record(i).pathindex == -1; };
    int32_t total = 0;
    for (auto& col : g.typeinstcol)
        if (col)
            for (int32_t k = 1; k <= col->count(); ++k)
                total += withdrawn(col->item(k)) ? 1 : 0;
    if (total > 0) {
        int32_t done = 0;
        caption().percent(QStringLiteral("Unmapping symbols"), 0);
        for (auto& col : g.typeinstcol) {
            if (!col)
                continue;
            for (int32_t k = col->count(); k >= 1; --k) {
                if (!withdrawn(col->item(k)))
                    continue;
                col->remove(k);
                if (++done % 50 == 0)
                    caption().percent(QStringLiteral("Unmapping symbols"), int(std::lround(done * 100.0 / total)));
            }
        }
        caption().percent(QStringLiteral("Unmapping symbols"), 100);
        caption().hidePercent();
    }
    for (int32_t pos = 1; pos <= directoryGlobals().DirPath.count(); ++pos)
        AddPathInstruments(pos);
    caption().hide();
}

namespace {

struct VolumeRoots {
    QStringList roots{QStringLiteral("/media/"), QStringLiteral("/mnt/")};
};

// The folders from the top of the path down to the path itself that lie on a mounted volume.
QStringList volumeFolders(const QString& path)
{
    QStringList result;
    for (const QString& root : volumeRoots()) {
        if (!path.startsWith(root))
            continue;
        const QStringList parts = platform::FileSys::splitPath(path.mid(root.size()));
        for (int n = 1; n <= parts.size(); ++n)
            result << root + parts.mid(0, n).join(QLatin1Char('/'));
    }
    return result;
}

} // namespace

QStringList& volumeRoots()
{
    return AppContext::current().state<VolumeRoots>().roots;
}

void UpdateCorvaneTraderCDROMDirectory(const QString& path)
{
    CORV_PROC("FileModule", "UpdateCorvaneTraderCDROMDirectory");
    auto& d = directoryGlobals();
    if (path.isEmpty()) {
        bool mounted = false;
        err::ignoreErrors([&] {
            mounted = !volumeFolders(d.cdrompath).isEmpty() && platform::FileSys::isDir(d.cdrompath);
        });
        if (!mounted) {
            d.cdrompath.clear();
            d.installedfrompath.clear();
        }
        return;
    }
    err::ignoreErrors([&] {
        for (const QString& top : volumeFolders(path)) {
            if (platform::FileSys::isDir(top + QStringLiteral("/data/index"))) {
                d.cdrompath = top;
                d.installedfrompath = top;
                return;
            }
        }
    });
}

CaptionSink& caption()
{
    auto& c = AppContext::current().state<CaptionSink>();
    return c;
}

void CaptionSink::show(const QString& text)
{
    shown = text;
    if (onCaption)
        onCaption(text);
}

void CaptionSink::hide()
{
    shown.clear();
    if (onCaption)
        onCaption(QString());
}

void CaptionSink::percent(const QString& text, int value)
{
    if (onPercent)
        onPercent(text, value);
}

void CaptionSink::hidePercent()
{
    if (onPercent)
        onPercent(QString(), -1);
}

} // namespace corv::FileModule

namespace corv::GetFiles {

std::shared_ptr<rt::Collection> GetRealTimeFiles(const QString& pathname, int16_t pathindex, int16_t cat)
{
    auto result = std::make_shared<rt::Collection>();
    err::TitleScope title(QStringLiteral("GetRealTimeFiles #1"));
    const int16_t server = QORTEX1::globals().RealTimeServer;
    const QString real = platform::FileSys::findCaseInsensitive(pathname);
    QStringList lines;
    if ((server != 2 && server != 6 && server != 7) || real.isEmpty() || !TickerList::readLines(real, lines))
        return result;
    const bool nyse = pathname.toLower().contains(QStringLiteral("nyse."));
    auto& g = InstType::catalogue();
    if (cat >= -1 && cat <= 20)
        g.Instruments = InstType::typeinstcol(cat);
    const double tickData = 27.0;
    // Until a line names its columns the series have the five price columns; from then on the
    // named columns of the last list read.
    int32_t columnbits = 124;
    std::shared_ptr<rt::KeyedList<QString>> names;
    auto addRecord = [&](const QString& tick, const QString& desc) {
        const int32_t i =
            InstType::zzz_getinfopackage3(desc, tick, desc, columnbits, names, pathindex, tickData, cat);
        result->add(rt::Variant::fromLong(i));
    };
    int lineNumber = 0;
    for (const QString& raw : lines) {
        ++lineNumber;
        const TickerList::Line e = TickerList::parseLine(raw);
        if (e.blank)
            continue;
        if (!e.columnNames.isEmpty()) {
            columnbits = 0;
            names = std::make_shared<rt::KeyedList<QString>>();
            for (const QString& n : e.columnNames)
                names->add(n);
        }
        if (TickerList::isCombination(e.Tick)) {
            const auto c = TickerList::parseCombination(e.Tick);
            if (!TickerList::combinationWithinCap(c, real, lineNumber))
                continue;
            TickerList::forEachCombination(c, [&](const QString& tick2, const QString& key) {
                addRecord(tick2, FileModule::zzz_FuturesName(key, e.desc));
                return true;
            });
        } else if (cat == 0) {
            if (e.Tick.startsWith(QLatin1Char('-')))
                continue;
            addRecord(e.Tick, e.desc == e.Tick ? FileModule::zzz_FuturesName(e.Tick, QString()) : e.desc);
        } else if (nyse) {
            static const QString bad = QStringLiteral("-#.+/");
            bool skip = e.desc.contains(QLatin1Char('%'));
            for (QChar ch : bad)
                skip = skip || e.Tick.contains(ch);
            if (!skip)
                addRecord(e.Tick, e.desc);
        } else {
            addRecord(e.Tick, e.desc);
        }
    }
    g.Instruments.reset();
    return result;
}

} // namespace corv::GetFiles

namespace corv::FileModule {

void AddCustomRealTimeTicker(const QString& ticker, const QString& description, int16_t& Category)
{
    auto& q = QORTEX1::globals();
    const QString listName = QStringLiteral("User Defined ") + GetCategoryText(Category, true, false);
    const QString folder = realTimeServerFolder();
    QDir().mkpath(folder);
    QString real = platform::FileSys::findCaseInsensitive(folder + listName + QStringLiteral(".lst"));
    if (real.isEmpty())
        real = folder + listName.toUpper() + QStringLiteral(".LST");
    QFile f(real);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        err::raise(75, QStringLiteral("Path/File access error"));
    f.write(rt::ansi::encode(ticker + QLatin1Char(',') + description + QStringLiteral("\r\n")));
    f.close();

    const QString key = (folder + listName + QStringLiteral(".lst")).toUpper();
    const int16_t type = listFileType(q.RealTimeServer);
    auto& d = directoryGlobals();
    int32_t j = 0;
    for (int32_t i = 1; i <= d.DirPath.count() && j == 0; ++i) {
        if (d.DirFileType.item(i) == type && d.DirPath.item(i) == key)
            j = i;
    }
    if (j > 0 && j <= d.DirInst.count()) {
        d.DirInst.add(GetFiles::GetRealTimeFiles(real, int16_t(j), Category), {}, j);
        d.DirInst.remove(j + 1);
    } else {
        q.RealTimeServer_Markets = rt::Trim(q.RealTimeServer_Markets) + QStringLiteral(" :") + listName.toUpper() +
                                   QStringLiteral(": ");
        Category = DetermineCategory(listName);
        SetPathInstruments();
        d.DirPath.add(key);
        d.DirCategory.add(Category);
        d.DirFileType.add(type);
        j = d.DirPath.count();
        d.DirInst.add(GetFiles::GetRealTimeFiles(real, int16_t(j), Category));
    }
    AddPathInstruments(j);
}

} // namespace corv::FileModule
