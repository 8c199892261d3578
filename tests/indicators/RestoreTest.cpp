#include "SavedFormSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/settings/MainSettings.h"
#include "core/settings/SettingsText.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "indicators/CustomIndicatorRestore.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateCollections.h"
#include "indicators/TemplateFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace corv;
using namespace corv::test;

namespace {

QString failure(const QString& t)
{
    return "An error has occured while loading " + t + ".  To eliminate this message in the future you will need to move the " +
           t + ".tpl file (located in your <Corvane Trader>\\Template directory) to a temporary directory.  Please send a "
               "description of the indicator (how you created it), and the " + t +
           ".tpl file (from your Template directory) to Tolvane Systems Group, Inc.";
}

class Restore : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();

    void SetUp() override
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = "Corvane Trader";
        auto& g = QORTEX1::globals();
        g.number_categories = 2;
        g.group2_index = {rt::Variant(), rt::Variant::fromLong(10), rt::Variant::fromLong(1004)};
        g.group2_text = {rt::Variant(), rt::Variant::fromString("Averages"), rt::Variant::fromString("Old user category")};
        g.group2_visible = {rt::Variant(), rt::Variant::fromBoolean(true), rt::Variant::fromBoolean(true)};
        g.group2_default_order = {rt::Variant(), rt::Variant::fromInteger(1), rt::Variant::fromInteger(2)};
        g.group2_default_visible = g.group2_visible;
        savedFormTestCatalogue();
    }

    // Writes a template file for a custom indicator named `name` in `category`.
    void writeTemplate(const QString& name, const QString& category, const QString& fileName = {})
    {
        auto ind = makeIndicator(name, {20});
        ind->SaveObj = std::make_shared<SaveObject>();
        ind->SaveObj->name = name;
        ind->SaveObj->Category = category;
        ind->SaveObj->Setup(1);
        ind->SaveObj->SetParams(1, 1, "Period", 20, rt::Variant::fromDouble(5), "1 to 10");
        ind->SaveObjFlag = true;
        ind->SaveAsTemplate();
        if (!fileName.isEmpty()) {
            ASSERT_TRUE(QFile::rename(QORTEX1::templateFile(name), QORTEX1::templateFile(fileName)));
        }
    }
    QStringList prompts() const { return boxes->prompts(); }
    QStringList restored() const
    {
        QStringList out;
        const auto& t = ObjectModule::templates();
        for (int32_t k = 1; k <= t.SaveInds.count(); ++k) {
            EXPECT_EQ(t.SaveInds.item(k)->SaveObj, t.SaveObjs.item(k));
            out << t.SaveObjs.item(k)->name;
        }
        return out;
    }
};

} // namespace

TEST_F(Restore, TemplatesCategoriesAndOptions)
{
    writeTemplate("Beta", "Averages");
    writeTemplate("Alpha", "Mine");
    writeTemplate("Gamma", "Mine");
    QORTEX1::restoreCustomIndicators();
    EXPECT_TRUE(boxes->calls.empty()) << prompts().join("\n").toStdString();
    EXPECT_EQ(restored(), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(ObjectModule::templates().SaveInds.item("alpha")->name, "Alpha");
    // The unused user category is dropped; "Mine" comes first, numbered above the highest in use.
    const auto& g = QORTEX1::globals();
    ASSERT_EQ(g.number_categories, 2);
    EXPECT_EQ(g.group2_text[1].toString(), "Mine");
    EXPECT_EQ(g.group2_index[1].toLong(), 1001);
    EXPECT_EQ(g.group2_text[2].toString(), "Averages");
    EXPECT_EQ(g.MaxIndIndex, 1001);
    const auto& options = Qortex2::globals().IndOptionNames;
    ASSERT_TRUE(options);
    EXPECT_EQ(options->item(options->count()).toString(), "Mine");
}

TEST_F(Restore, EmptyFolderDropsUserCategories)
{
    QORTEX1::restoreCustomIndicators();
    EXPECT_TRUE(restored().isEmpty());
    EXPECT_EQ(QORTEX1::globals().number_categories, 1);
    EXPECT_EQ(QORTEX1::globals().MaxIndIndex, 1000);
}

// The listing returns "Same2.tpl" after "Same.tpl" (by name): the later file is the duplicate.
TEST_F(Restore, DuplicatesMovedOnRequest)
{
    writeTemplate("Same", "Averages", "Same2");
    writeTemplate("Same", "Averages");
    const QString unable = QORTEX1::templateFolder() + "/Unable to restore";
    QDir().mkpath(unable);
    QFile old(unable + "/Same2.tpl");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    boxes->answers = {ui::vbYes};
    QORTEX1::restoreCustomIndicators();
    EXPECT_EQ(restored(), QStringList{"Same"});
    ASSERT_EQ(boxes->calls.size(), 2u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "The custom indicator Same has already been loaded (due to a TPL file that has been loaded prior to this "
              "one).  To eliminate this message in the future you will need to move the Same2.tpl file (located in "
              "your <Corvane Trader>\\Template directory) to a temporary directory.\r\rWould you like Corvane Trader to "
              "move Same2.tpl to a temporary directory?");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo);
    EXPECT_EQ(boxes->calls[1].prompt, "The file " + platform::Folders::AppPath() +
                                          "\\Template\\Unable to restore\\Same2.tpl already exists.  Corvane Trader "
                                          "will rename it appropriatly.");
    EXPECT_TRUE(QFile::exists(unable + "/Same2.tp1"));
    EXPECT_TRUE(QFile::exists(unable + "/Same2.tpl"));
    EXPECT_FALSE(QFile::exists(QORTEX1::templateFile("Same2")));
}

TEST_F(Restore, DamagedTemplatesAreReportedAndTheOthersLoad)
{
    writeTemplate("Good", "Averages");
    writeTemplate("Bad", "Averages");
    QFile bad(QORTEX1::templateFile("Bad"));
    ASSERT_TRUE(bad.open(QIODevice::ReadWrite));
    const QByteArray bytes = bad.readAll();
    bad.resize(bytes.size() / 2);
    bad.close();
    QORTEX1::restoreCustomIndicators();
    EXPECT_EQ(restored(), QStringList{"Good"});
    EXPECT_EQ(prompts(), QStringList{failure("Bad")});
    EXPECT_EQ(boxes->calls[0].title, "Loading Custom Indicator Error");
}

TEST_F(Restore, MutatedTemplateFiles)
{
    writeTemplate("Victim", "Averages");
    QFile f(QORTEX1::templateFile("Victim"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    int loaded = 0, reported = 0;
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        QDir(QORTEX1::templateFolder()).removeRecursively();
        QDir().mkpath(QORTEX1::templateFolder());
        QFile out(QORTEX1::templateFile("Victim"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(damaged(original, seed));
        out.close();
        ObjectModule::templates().SaveObjs.clear();
        ObjectModule::templates().SaveInds.clear();
        boxes->calls.clear();
        QORTEX1::restoreCustomIndicators();
        const auto& t = ObjectModule::templates();
        EXPECT_EQ(t.SaveObjs.count(), t.SaveInds.count()) << seed;
        if (t.SaveInds.count() == 1)
            ++loaded;
        else
            ++reported;
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(reported, 0);
}

// The lock that restored add-on custom indicators get is read with the main settings at start-up:
// the file's value when it has one, "addonl" when it has none.
TEST_F(Restore, AddOnTemplateLockIsAMainSetting)
{
    const struct {
        const char* name;
        QByteArray section;
        QString lock;
    } cases[] = {
        {"value in the file", "[Add-On Indicators]\r\nTemplatePassword=qwerty\r\n", "qwerty"},
        {"other keys only", "[Add-On Indicators]\r\nOther=1\r\n", "addonl"},
        {"no section", "", "addonl"},
    };
    QDir().mkpath(platform::Folders::AppPath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QORTEX1::addOnTemplateSettings().GlobalAddOnTemplatePassword = "stale";
        ASSERT_TRUE(writeAll(QORTEX1::settings::mainSettingsFile(), "[Corvane Trader]\r\nInterActiveTutor=0\r\n" + c.section));
        EXPECT_TRUE(QORTEX1::INI_Read());
        EXPECT_EQ(QORTEX1::addOnTemplateSettings().GlobalAddOnTemplatePassword, c.lock);
    }
}

namespace {

QString refusal(const QString& A, const QString& B)
{
    return A + " can not be restored because " + B + " could not be restored.  If you replace " + B +
           " in the Template directory, then " + A + " may be restorable.\r\rAlternatively, if you are unable to replace " +
           B + ", then you will want to remove " + A +
           " from your template directory in order to stop receiving this message.\r\rWould you like Corvane Trader to "
           "move " + A + " to a temporary directory?";
}

// Writes the template files of a custom indicator holding another: the outer one always, the
// inner one when asked.
void writeNested(const QString& outer, const QString& inner, bool writeInner)
{
    auto out = nestedCustom(outer, inner, makePrices());
    out->SetSourceToNothing();
    out->SaveAsTemplate();
    if (writeInner)
        ObjectModule::templates().SaveInds.item(inner)->SaveAsTemplate();
    ObjectModule::templates().SaveObjs.clear();
    ObjectModule::templates().SaveInds.clear();
}

} // namespace

// A custom indicator whose inner template comes later in the listing waits one round.
TEST_F(Restore, InnerTemplateLaterInTheListing)
{
    writeNested("A Outer", "B Inner", true);
    QORTEX1::restoreCustomIndicators();
    EXPECT_TRUE(boxes->calls.empty()) << prompts().join("\n").toStdString();
    EXPECT_EQ(restored(), (QStringList{"B Inner", "A Outer"}));
    const auto& outer = ObjectModule::templates().SaveInds.item("A Outer");
    const auto inner = std::dynamic_pointer_cast<IndicatorObject>(outer->data().InputSource(rt::Variant::fromLong(1))->Source);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->SaveObj, ObjectModule::templates().SaveObjs.item("B Inner"));
}

// A custom indicator whose inner template is missing is refused once a round restores nothing:
// kept in the folder on No, moved aside on Yes; its record leaves the known templates either way.
TEST_F(Restore, InnerTemplateMissing)
{
    writeTemplate("Plain", "Averages");
    writeNested("Outer", "Gone", false);
    boxes->answers = {ui::vbNo};
    QORTEX1::restoreCustomIndicators();
    EXPECT_EQ(prompts(), QStringList{refusal("Outer", "Gone")});
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo);
    EXPECT_EQ(restored(), QStringList{"Plain"});
    EXPECT_EQ(ObjectModule::templates().SaveObjs.count(), 1);
    EXPECT_TRUE(QFile::exists(QORTEX1::templateFile("Outer")));

    ObjectModule::templates().SaveObjs.clear();
    ObjectModule::templates().SaveInds.clear();
    boxes->calls.clear();
    boxes->answers = {ui::vbYes};
    QORTEX1::restoreCustomIndicators();
    EXPECT_EQ(prompts(), QStringList{refusal("Outer", "Gone")});
    EXPECT_FALSE(QFile::exists(QORTEX1::templateFile("Outer")));
    EXPECT_TRUE(QFile::exists(QORTEX1::templateFolder() + "/Unable to restore/Outer.tpl"));
}

// A template whose record has an older layout is renamed to <name>.v30, restored, and written
// again in the current layout; an older .v30 of that name is replaced.
TEST_F(Restore, OlderLayoutIsWrittenAgain)
{
    auto ind = customIndicator("Aged", makePrices());
    ind->SetSourceToNothing();
    // The record in the layout of version 1: no key, field k at element k - 1.
    rt::VArray r = rt::VArray::propertyArray(14);
    r.item(1) = rt::Variant::fromLong(-123456789);
    r.item(2) = rt::Variant::fromInteger(260);
    r.item(3) = rt::Variant::fromDouble(1);
    r.item(4) = rt::Variant::fromString("Aged");
    r.item(5) = rt::Variant::fromString("Averages");
    r.item(10) = rt::Variant::fromInteger(2);
    rt::VArray mapped = rt::VArray::vector(rt::VarType::Integer, 1, 2), names = rt::VArray::vector(rt::VarType::String, 1, 2),
               codes = rt::VArray::vector(rt::VarType::Integer, 1, 2), values = rt::VArray::vector(rt::VarType::Variant, 1, 2);
    mapped.set(1, rt::Variant::fromInteger(1));
    codes.set(1, rt::Variant::fromInteger(34));
    codes.set(2, rt::Variant::fromInteger(34));
    values.item(1) = rt::Variant::fromString("14");
    values.item(2) = rt::Variant::fromString("14");
    r.item(11) = rt::Variant::fromArray(mapped);
    r.item(12) = rt::Variant::fromArray(names);
    r.item(13) = rt::Variant::fromArray(codes);
    r.item(14) = rt::Variant::fromArray(values);
    rt::Variant saved = savedForm(*ind);
    saved.arrayMut().item(QORTEX1::PropIndex(2.05f, saved.array().get(4).toInteger(), 30, 22)) = rt::Variant::fromArray(r);
    QDir().mkpath(QORTEX1::templateFolder());
    ASSERT_TRUE(writeAll(QORTEX1::templateFile("Aged"), bytesOf(saved)));
    ASSERT_TRUE(writeAll(QORTEX1::templateFolder() + "/Aged.v30", "stale"));

    QORTEX1::restoreCustomIndicators();
    EXPECT_TRUE(boxes->calls.empty()) << prompts().join("\n").toStdString();
    EXPECT_EQ(restored(), QStringList{"Aged"});
    EXPECT_FALSE(ObjectModule::templates().SaveObjs.item("Aged")->NeedsResaving);
    QFile old(QORTEX1::templateFolder() + "/Aged.v30");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), bytesOf(saved));
    QFile current(QORTEX1::templateFile("Aged"));
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    const rt::Variant rewritten = variantOf(current.readAll());
    EXPECT_EQ(fieldOf(rewritten, 22).array().get(3).toDouble(), 2.04);
}
