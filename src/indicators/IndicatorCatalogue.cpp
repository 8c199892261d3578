#include "indicators/IndicatorCatalogue.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/ui/MessageBox.h"
#include "indicators/CustomIndicatorRestore.h"
#include "indicators/ParamTypes.h"
#include "model/NameScrambler.h"

#include <QFile>
#include <QSaveFile>

namespace corv::QORTEX1 {

namespace {

QString programFile(const char* name)
{
    return platform::Folders::AppPath() + QLatin1Char('/') + QLatin1String(name);
}

rt::Collection& optionList(std::shared_ptr<rt::Collection>& list)
{
    if (!list)
        list = std::make_shared<rt::Collection>();
    return *list;
}

// The user's category table: nullopt-like empty when the file is absent, holds no category, or is
// damaged (reported, so that the factory table is read in its place).
bool readUserCategories(CategoryTable& out)
{
    const QString path = programFile(kUserCategoryFile);
    if (!QFile::exists(path))
        return false;
    try {
        CategoryTable t = readCategoryFile(readCatalogueFile(path), QLatin1String(kUserCategoryFile));
        if (t.number_categories == 0)
            return false;
        out = std::move(t);
        return true;
    } catch (const err::RuntimeError& e) {
        ui::MsgBox(e.description() + QStringLiteral(" The factory categories are used instead."),
                   ui::vbExclamation);
        return false;
    }
}

// Steps 4 and 5: the three wizard options once, then one entry per category.
void appendDefaultOptions(const Globals& c)
{
    Qortex2::Globals& g = Qortex2::globals();
    rt::Collection& names = optionList(g.IndDefaultOptionNames);
    rt::Collection& values = optionList(g.IndDefaultOptionValues);
    if (values.isEmpty()) {
        const std::pair<const char*, bool> options[] = {{"Move Category Buttons", false},
                                                        {"Different Colors for Indicators", true},
                                                        {"Save/Modify Custom Indicators", false}};
        for (const auto& [name, value] : options) {
            names.add(rt::Variant::fromString(QString::fromLatin1(name)));
            values.add(rt::Variant::fromBoolean(value));
        }
    }
    for (int k = 1; k <= c.number_categories; ++k) {
        values.add(c.group2_visible[size_t(k)]);
        names.add(c.group2_text[size_t(k)]);
    }
}

// The column lists of the file tables and of the globals, in one place for both directions.
template <class From, class To, class Move>
void eachIndicatorColumn(From& from, To& to, Move&& move)
{
    to.number_indicators = from.number_indicators;
    move(from.ind, to.ind);
    move(from.indabbr, to.indabbr);
    move(from.ind_help_number, to.ind_help_number);
    move(from.ind_dll_number, to.ind_dll_number);
    move(from.ind_category, to.ind_category);
    move(from.ind_type, to.ind_type);
    move(from.ind_style, to.ind_style);
    move(from.ind_samegraph, to.ind_samegraph);
    move(from.number_param, to.number_param);
    move(from.param_typenum, to.param_typenum);
    move(from.param_code, to.param_code);
    move(from.param_text, to.param_text);
    move(from.param_default, to.param_default);
}

template <class From, class To, class Move>
void eachCategoryColumn(From& from, To& to, Move&& move)
{
    to.number_categories = from.number_categories;
    move(from.group2_index, to.group2_index);
    move(from.group2_text, to.group2_text);
    move(from.group2_visible, to.group2_visible);
    move(from.group2_default_order, to.group2_default_order);
    move(from.group2_default_visible, to.group2_default_visible);
}

constexpr auto kMove = [](auto& from, auto& to) { to = std::move(from); };
constexpr auto kCopy = [](const auto& from, auto& to) { to = from; };

} // namespace

IndicatorTable loadedIndicators()
{
    IndicatorTable t;
    eachIndicatorColumn(globals(), t, kCopy);
    return t;
}

CategoryTable loadedCategories()
{
    CategoryTable t;
    eachCategoryColumn(globals(), t, kCopy);
    return t;
}

IndicatorCatalogueState& indicatorCatalogueState()
{
    return AppContext::current().state<IndicatorCatalogueState>();
}

void CryptoSetup()
{
    CORV_PROC("QORTEX1", "CryptoSetup");
    fillCryptoKeys();
    indicatorCatalogueState().cryptoReady = true;
}

void Load_Ind_Info()
{
    CORV_PROC("QORTEX1", "Load_Ind_Info");
    Load_Parameter_Types();
    BinLoad_Indicators();
}

void BinLoad_Indicators()
{
    CORV_PROC("QORTEX1", "BinLoad_Indicators");
    // Everything is read before the tables change, so a damaged file leaves them as they were.
    IndicatorTable indicators =
        readIndicatorFile(readCatalogueFile(programFile(kIndicatorFile)), QLatin1String(kIndicatorFile));
    CategoryTable categories;
    if (!readUserCategories(categories))
        categories = readCategoryFile(readCatalogueFile(programFile(kFactoryCategoryFile)),
                                      QLatin1String(kFactoryCategoryFile));
    for (int i = 1; i <= indicators.number_indicators; ++i)
        if (indicators.ind_style[size_t(i)] == 6)
            indicators.ind_style[size_t(i)] = 7;
    Globals& g = globals();
    eachIndicatorColumn(indicators, g, kMove);
    eachCategoryColumn(categories, g, kMove);
    appendDefaultOptions(g);
    indicatorCatalogueState().catalogueLoaded = true;
}

void BinSave_Categories()
{
    CORV_PROC("QORTEX1", "BinSave_Categories");
    Globals& g = globals();
    const rt::Collection& values = optionList(Qortex2::globals().IndDefaultOptionValues);
    for (int k = 1; k <= g.number_categories; ++k) {
        if (k + 3 > values.count() || size_t(k) >= g.group2_visible.size())
            err::raise(9, QStringLiteral("Subscript out of range"));
        g.group2_visible[size_t(k)] = rt::Variant::fromBoolean(values.item(k + 3).toBool());
    }
    // A program folder that cannot be written keeps the previous file; nothing is reported.
    QSaveFile f(programFile(kUserCategoryFile));
    if (f.open(QIODevice::WriteOnly) && f.write(writeCategoryFile(loadedCategories())) >= 0)
        f.commit();
}

int16_t ind_getnumber(int16_t code)
{
    const Globals& t = globals();
    for (int i = 1; i <= t.number_indicators && size_t(i) < t.ind_dll_number.size(); ++i)
        if (t.ind_dll_number[size_t(i)] == code)
            return int16_t(i);
    return 0;
}

void Load_Custom_Indicators()
{
    CORV_PROC("QORTEX1", "Load_Custom_Indicators");
    restoreCustomIndicators();
    indicatorCatalogueState().customIndicatorsLoaded = true;
}

} // namespace corv::QORTEX1
