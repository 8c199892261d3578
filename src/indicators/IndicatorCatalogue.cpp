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


} // namespace

IndicatorTable loadedIndicators()
{
    return static_cast<const IndicatorTable&>(globals());
}

CategoryTable loadedCategories()
{
    return static_cast<const CategoryTable&>(globals());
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
    static_cast<IndicatorTable&>(g) = std::move(indicators);
    static_cast<CategoryTable&>(g) = std::move(categories);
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
