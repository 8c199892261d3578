#include "../IndicatorTestSupport.h"
#include "../../dialogs/DialogTestSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/rt/BinaryIO.h"
#include "core/ui/MessageBox.h"
#include "indicators/PropIndex.h"
#include "indicators/SaveObject.h"
#include "indicators/SaveTemplateRules.h"
#include "indicators/TemplateCollections.h"
#include "indicators/TemplateFiles.h"
#include "indicators/forms/SaveTemplate.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/HelpMod.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;

namespace {

const char* const kInvalid =
    "The name you entered (A:B) is not a valid name.  Because the name is used to create a custom indicator template "
    "file, you must only include valid windows file name characters in the name.  Please enter another name.\r\r"
    "Invalid Characters are \\ / : * ? \" < > |";

void installCatalogue()
{
    auto& g = QORTEX1::globals();
    g.indabbr = {QString(), "AVG"};
    g.ind_dll_number = {0, 1};
    g.number_param = {0, 2};
    g.param_code.assign(2, {});
    g.param_text.assign(2, {});
    g.param_typenum.assign(2, {});
    g.param_text[1][1] = "Period";
    g.param_text[1][2] = "Level";
    g.ListSeparator = ",";
    g.number_categories = 3;
    g.group2_index = {rt::Variant(), rt::Variant::fromLong(10), rt::Variant::fromLong(260), rt::Variant::fromLong(500)};
    g.group2_text = {rt::Variant(), rt::Variant::fromString("Averages"), rt::Variant::fromString("Signals"),
                     rt::Variant::fromString("Hidden")};
}

// The template record stored in a template file.
SaveObject readTemplate(const QString& name)
{
    QFile f(QORTEX1::templateFile(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    rt::BinaryReader r(bytes);
    const rt::Variant form = r.readVariant();
    const rt::VArray& a = form.array();
    EXPECT_EQ(a.item(2).toLong(), 100);
    SaveObject s;
    s.setPropertyarray(a.item(QORTEX1::PropIndex(float(a.item(3).toDouble()), a.item(4).toInteger(), int16_t(a.ubound()), 22)));
    return s;
}

class SaveTemplateTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    std::shared_ptr<IndicatorObject> prices = makePrices();

    void SetUp() override { installCatalogue(); }

    std::shared_ptr<IndicatorObject> wizardIndicator(double period)
    {
        auto ind = makeIndicator(QStringLiteral("W"), {100, 20});
        ind->indicator = 1;
        auto list = valueList({item(refTo(prices)), rt::Variant::fromDouble(period)});
        ind->SetParamSpace(list, refTo(prices));
        return ind;
    }
    std::unique_ptr<SaveTemplate> dialog(const std::shared_ptr<SaveObject>& record, const std::shared_ptr<IndicatorObject>& ind)
    {
        auto d = std::make_unique<SaveTemplate>();
        d->SObject = record;
        d->IObject = ind;
        d->show();
        return d;
    }
    std::shared_ptr<SaveObject> newRecord()
    {
        auto r = std::make_shared<SaveObject>();
        r->Category = QString::fromLatin1(SaveTemplateRules::kCustomIndicators);
        return r;
    }
    QStringList prompts() const { return boxes->prompts(); }
    // Saves a new template under `name` through the dialog.
    std::shared_ptr<SaveObject> saveNew(const QString& name, double period = 14)
    {
        auto d = dialog(newRecord(), wizardIndicator(period));
        d->LocalName->setText(name);
        d->OK->click();
        EXPECT_FALSE(d->CancelFlag);
        return d->SObject;
    }
};

} // namespace

TEST_F(SaveTemplateTest, NewTemplateIsFiledAndRegistered)
{
    auto ind = wizardIndicator(14);
    auto d = dialog(newRecord(), ind);
    EXPECT_EQ(d->windowTitle(), "Save Template");
    EXPECT_EQ(d->Indicator_Formula->text(), "AVG(Period,Level)");
    EXPECT_EQ(d->LocalName->text(), "AVG(Period,Level)");
    EXPECT_FALSE(d->ReconstructIndicator->isEnabled());
    QStringList categories;
    for (int k = 0; k < d->Category->count(); ++k)
        categories << d->Category->itemText(k);
    EXPECT_EQ(categories, (QStringList{"Averages", "Signals", "Custom Indicators"}));
    EXPECT_EQ(d->Category->currentText(), "Custom Indicators");
    // Every parameter starts mapped to itself; the series by its column name.
    ASSERT_EQ(d->SObject->NumberOfParams, 2);
    EXPECT_EQ(d->SObject->GetParamValue(1), "Prices");
    EXPECT_EQ(d->SObject->GetParamSpace(1), QString());
    EXPECT_EQ(d->SObject->GetParamSpace(2), "1 to 14");

    d->LocalName->setText("My Average");
    d->Category->setCurrentText("Averages");
    d->OK->click();
    EXPECT_TRUE(boxes->calls.empty()) << prompts().join("\n").toStdString();
    EXPECT_FALSE(d->CancelFlag);
    EXPECT_FALSE(d->isVisible());
    auto& t = ObjectModule::templates();
    ASSERT_EQ(t.SaveObjs.count(), 1);
    EXPECT_EQ(t.SaveObjs.item(1), d->SObject);
    EXPECT_EQ(t.SaveInds.item("my average"), ind);
    EXPECT_TRUE(ind->SaveObjFlag);
    EXPECT_EQ(ind->SaveIndPtr.size(), 2u);
    EXPECT_FALSE(attachedInputs(*ind).contains('1'));
    const SaveObject stored = readTemplate("My Average");
    EXPECT_EQ(stored.name, "My Average");
    EXPECT_EQ(stored.Category, "Averages");
    EXPECT_EQ(stored.GetParamSpace(2), "1 to 14");
}

TEST_F(SaveTemplateTest, RefusedNames)
{
    saveNew("Mine");
    auto d = dialog(newRecord(), wizardIndicator(5));
    struct Row {
        const char* name;
        QString text;
        QString category;
        QString message;
    };
    const Row rows[] = {
        {"empty name", "", "Averages", "You must enter the Name of the indicator to be saved/modified before continuing."},
        {"empty category", "X", "", "You must enter the Category of the indicator to be saved/modified before continuing."},
        {"clash in another case", "MINE", "Averages",
         "There already exists a custom indicator with the name that you selected.  Please select another name."},
        {"colon", "A:B", "Averages", QString::fromUtf8(kInvalid)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        boxes->calls.clear();
        d->LocalName->setText(row.text);
        d->Category->setCurrentText(row.category);
        d->OK->click();
        EXPECT_EQ(prompts(), QStringList{row.message});
        EXPECT_EQ(boxes->calls[0].title, "Save Template");
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->CancelFlag);
    }
    EXPECT_EQ(ObjectModule::templates().SaveObjs.count(), 1);
}

TEST_F(SaveTemplateTest, ModifyingInPlaceOrUnderANewName)
{
    saveNew("First");
    saveNew("Second", 7);
    saveNew("Third", 9);
    auto& t = ObjectModule::templates();
    const auto held = t.SaveObjs.item("Second");

    // Renamed without mapping changes: same position, old file gone, the held record updated.
    auto d = dialog(held->GetCopyOfSaveObject(), wizardIndicator(7));
    EXPECT_TRUE(d->ReconstructIndicator->isEnabled());
    EXPECT_EQ(d->LocalName->text(), "Second");
    d->LocalName->setText("Renamed");
    d->OK->click();
    EXPECT_FALSE(d->CancelFlag);
    EXPECT_EQ(t.SaveObjs.item(2), held);
    EXPECT_EQ(held->name, "Renamed");
    EXPECT_FALSE(QFile::exists(QORTEX1::templateFile("Second")));
    EXPECT_TRUE(QFile::exists(QORTEX1::templateFile("Renamed")));

    // Same name with changed mappings is refused; under a new name it is a second template.
    auto again = dialog(held->GetCopyOfSaveObject(), wizardIndicator(7));
    again->MappingChanged = true;
    again->OK->click();
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith("There already exists a custom indicator with the name that you selected.  When changing"));
    again->LocalName->setText("Renamed 2");
    again->OK->click();
    EXPECT_EQ(t.SaveObjs.count(), 4);
    EXPECT_EQ(t.SaveObjs.item(4)->name, "Renamed 2");
    EXPECT_TRUE(QFile::exists(QORTEX1::templateFile("Renamed")));
}

TEST_F(SaveTemplateTest, ReconstructAndCancel)
{
    saveNew("Mine");
    const int unloads = HelpMod::globals().tutorUnloads;
    auto d = dialog(ObjectModule::templates().SaveObjs.item(1)->GetCopyOfSaveObject(), wizardIndicator(3));
    boxes->answers = {ui::vbNo, ui::vbYes};
    d->ReconstructIndicator->click();
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Warning: All changes made in the current Save Template dialogs and Indicator Wizard "
                                      "will be lost.\r\rAre you sure you want to continue and lose all changes?");
    EXPECT_EQ(boxes->calls[0].title, "Reconstruct Indicator");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo);
    d->ReconstructIndicator->click();
    EXPECT_TRUE(d->ReconstructOriginal);
    EXPECT_TRUE(d->CancelFlag);
    EXPECT_FALSE(d->isVisible());

    EXPECT_EQ(HelpMod::globals().tutorUnloads, unloads + 1);

    // While the Interactive Tutor is on, the tutor window stays.
    ScopedPlacementHost tutorOn(QRect(0, 0, 800, 600));
    tutorOn.host->tutor = true;
    auto c = dialog(newRecord(), wizardIndicator(3));
    c->Cancel->click();
    EXPECT_TRUE(c->CancelFlag);
    EXPECT_FALSE(c->ReconstructOriginal);
    EXPECT_EQ(HelpMod::globals().tutorUnloads, unloads + 1);
    EXPECT_EQ(ObjectModule::templates().SaveObjs.count(), 1);
}

TEST(SaveTemplateRulesTest, WrappingNamesAndCategories)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    const auto tenEach = [](const QString& t) { return 10.0 * double(t.size()); };
    EXPECT_EQ(SaveTemplateRules::wrapFormula("AB CD", 50, tenEach), "AB CD");
    EXPECT_EQ(SaveTemplateRules::wrapFormula("ABCDEFGHIJKL MN", 50, tenEach), "ABCDE FGHIJ KL MN");
    EXPECT_EQ(SaveTemplateRules::defaultName("A:B\\C"), "A-B~C");
    installCatalogue();
    const auto entries = SaveTemplateRules::categoryEntries(false);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (SaveTemplateRules::CategoryEntry{"Averages", 10}));
    EXPECT_EQ(entries[1], (SaveTemplateRules::CategoryEntry{"Custom Indicators", 1000}));
    auto r = std::make_shared<SaveObject>();
    r->name = "T";
    r->Category = "Custom Indicators";
    ObjectModule::templates().SaveObjs.add(r, "T");
    EXPECT_EQ(SaveTemplateRules::categoryEntries(true).back(), (SaveTemplateRules::CategoryEntry{"Custom Indicators", 1000}));
    EXPECT_EQ(SaveTemplateRules::categoryEntries(true).size(), 3u);
}
