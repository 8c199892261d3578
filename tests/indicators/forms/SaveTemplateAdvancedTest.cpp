#include "../IndicatorTestSupport.h"
#include "ModalDriver.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/ui/MessageBox.h"
#include "indicators/ParamSpace.h"
#include "indicators/SaveObject.h"
#include "indicators/SaveTemplateRules.h"
#include "indicators/forms/SaveTemplate.h"
#include "indicators/forms/SaveTemplateAdvanced.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "dialogs/HelpMod.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;

namespace {

const QString kTitle = "Save Template Advanced";

void installCatalogue()
{
    auto& g = QORTEX1::globals();
    g.indabbr = {QString(), "AVG"};
    g.ind_dll_number = {0, 1};
    g.param_text.assign(2, {});
    g.param_typenum.assign(2, {});
    g.param_text[1][1] = "Input";
    g.param_text[1][2] = "Period";
    g.param_text[1][3] = "Smooth";
    g.param_text[1][4] = "Level";
    g.ListSeparator = ",";
}

QStringList column(const QTreeWidget* list, int c)
{
    QStringList out;
    for (int k = 0; k < list->topLevelItemCount(); ++k)
        out << list->topLevelItem(k)->text(c);
    return out;
}

// Types text that need not be ASCII, one key per character.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void clickRow(QTreeWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
}

void clickHeader(QTreeWidget* list, int section)
{
    QHeaderView* h = list->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
}

struct Param {
    int16_t num;
    QString name;
    QString space;
    rt::Variant value;
};
Param param(const SaveObject& s, int16_t i)
{
    int16_t num = 0, code = 0;
    QString name;
    rt::Variant value;
    s.GetParam(i, num, name, code, value);
    return {num, name, s.GetParamSpace(i), value};
}

class SaveTemplateAdvancedTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    std::shared_ptr<IndicatorObject> prices = makePrices();
    std::shared_ptr<IndicatorObject> ind;
    std::shared_ptr<SaveObject> record = std::make_shared<SaveObject>();

    void SetUp() override
    {
        installCatalogue();
        QApplication::setKeyboardInputInterval(1);
        ind = makeIndicator(QStringLiteral("W"), {100, 20, 44, 90});
        ind->indicator = 1;
        auto list = valueList({item(refTo(prices)), rt::Variant::fromDouble(14), rt::Variant::fromDouble(3),
                               rt::Variant::fromDouble(0.5)});
        ind->SetParamSpace(list, refTo(prices));
        QString text;
        rt::Collection captions, codes, values;
        ind->GetCustomSpace(text, captions, codes, values, 0);
        SaveTemplateRules::setupNewRecord(*record, captions, codes, values);
    }
    std::unique_ptr<SaveTemplateAdvanced> dialog()
    {
        auto d = std::make_unique<SaveTemplateAdvanced>();
        d->SObject = record->GetCopyOfSaveObject();
        d->IObject = ind;
        d->show();
        return d;
    }
    QStringList prompts() const
    {
        QStringList out;
        for (const auto& c : boxes->calls) {
            EXPECT_EQ(c.title, kTitle);
            out << c.prompt;
        }
        return out;
    }
};

} // namespace

TEST_F(SaveTemplateAdvancedTest, RowsOfTheRecord)
{
    auto d = dialog();
    EXPECT_EQ(d->windowTitle(), "Save Template Advanced - AVG(Input,Period,Smooth,Level)");
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << d->ListView1->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"Component", "Param #", "Name", "Parameter Type", "Default Value", "Optimization Range"}));
    EXPECT_EQ(column(d->ListView1, 0), (QStringList{"Input", "Period", "Smooth", "Level"}));
    EXPECT_EQ(column(d->ListView1, 1), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(d->ListView1, 2), (QStringList{"Input", "Period", "Smooth", "Level"}));
    EXPECT_EQ(column(d->ListView1, 3),
              (QStringList{"Data Stream or Prediction", "Integer >= 1", "Integer >= 2", "Real Number"}));
    EXPECT_EQ(column(d->ListView1, 4), (QStringList{"Prices", "14", "3", "0.5"}));
    EXPECT_EQ(column(d->ListView1, 5), (QStringList{"", QORTEX1::ind_get_paramspace(20, 14),
                                                    QORTEX1::ind_get_paramspace(44, 3), QORTEX1::ind_get_paramspace(90, 0.5f)}));
    EXPECT_FALSE(d->UsePassword->isChecked());
    EXPECT_FALSE(d->Password->isEnabled());
    EXPECT_FALSE(d->HelpFileTopic->isEnabled());
    EXPECT_FALSE(d->Browse->isEnabled());
    EXPECT_FALSE(d->ModifyParam->isEnabled());
    clickRow(d->ListView1, 1);
    EXPECT_TRUE(d->ModifyParam->isEnabled());

    // Without password and help file OK stores none.
    QTest::mouseClick(d->OK, Qt::LeftButton);
    EXPECT_FALSE(d->CancelFlag);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->SObject->Password, "");
    EXPECT_EQ(d->SObject->HelpFile, "");
    EXPECT_EQ(d->SObject->helpid, -1);
    EXPECT_EQ(d->SObject->GetParamSpace(2), QORTEX1::ind_get_paramspace(20, 14));
}

TEST_F(SaveTemplateAdvancedTest, PasswordAndHelpFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(test::writeAll(dir.filePath("Topics.HLP"), "x"));
    const QString before = QDir::currentPath();
    QString initialFolder, filter;
    SaveTemplateAdvanced::fileOpen() = [&](QWidget*, const QString& init, const QString& f) {
        initialFolder = init;
        filter = f;
        return dir.filePath("Topics.HLP");
    };
    auto d = dialog();
    QTest::mouseClick(d->UsePassword, Qt::LeftButton);
    EXPECT_TRUE(d->Password->isEnabled());
    QTest::mouseClick(d->OK, Qt::LeftButton);
    typeText(d->Password, QString::fromUtf8("ok\u00e9"));
    QTest::mouseClick(d->OK, Qt::LeftButton);
    EXPECT_EQ(prompts(), (QStringList{"You must enter the Password of the indicator to be saved/modified before continuing.",
                                      QString::fromUtf8("'\u00e9' is not a valid password character.")}));
    EXPECT_TRUE(d->isVisible());
    d->Password->clear();
    QTest::keyClicks(d->Password, "secret");
    QTest::mouseClick(d->UseHelpFile, Qt::LeftButton);
    QTest::mouseClick(d->Browse, Qt::LeftButton);
    EXPECT_EQ(filter, "Help File (*.hlp)|*.hlp|HTML Help File (*.chm)|*.chm|All Files (*.*)|*.*");
    EXPECT_EQ(initialFolder, "");
    EXPECT_EQ(d->HelpFile->text(), "topics.hlp");
    QTest::keyClicks(d->HelpFileTopic, "12");
    QTest::mouseClick(d->OK, Qt::LeftButton);
    EXPECT_EQ(prompts().size(), 2);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->SObject->Password, "secret");
    EXPECT_EQ(d->SObject->HelpFile, "topics.hlp");
    EXPECT_EQ(d->SObject->helpid, 12);
    QDir::setCurrent(before);
    SaveTemplateAdvanced::fileOpen() = nullptr;
}

TEST_F(SaveTemplateAdvancedTest, ModifyMapsRowsAndOkClosesTheGaps)
{
    auto d = dialog();
    // "Smooth" joins number 2 and takes over its name.
    clickRow(d->ListView1, 2);
    whenShown<ParamMap>([](ParamMap& m) {
        EXPECT_EQ(m.ParamNum->currentText(), "3");
        EXPECT_TRUE(m.NotHidden->isChecked());
        EXPECT_TRUE(m.DefaultCheck->isChecked());
        EXPECT_EQ(m.Default->text(), "3");
        QTest::keyClicks(m.ParamNum, "2");
        EXPECT_EQ(m.ParamName->text(), "Period");
        QTest::mouseClick(m.OK, Qt::LeftButton);
    });
    QTest::mouseClick(d->ModifyParam, Qt::LeftButton);
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_TRUE(d->MappingChanged);
    EXPECT_EQ(column(d->ListView1, 1), (QStringList{"1", "2", "2", "4"}));
    EXPECT_EQ(column(d->ListView1, 2), (QStringList{"Input", "Period", "Period", "Level"}));
    EXPECT_EQ(column(d->ListView1, 4), (QStringList{"Prices", "14", "14", "0.5"}));

    // "Level" becomes hidden with its default; the list is sorted by number, which moves it.
    clickRow(d->ListView1, 3);
    whenShown<ParamMap>([](ParamMap& m) {
        QTest::mouseClick(m.Hidden, Qt::LeftButton);
        QTest::mouseClick(m.OK, Qt::LeftButton);
    });
    QTest::mouseClick(d->ModifyParam, Qt::LeftButton);
    EXPECT_EQ(column(d->ListView1, 1), (QStringList{"1", "2", "2", "Hidden"}));
    EXPECT_EQ(column(d->ListView1, 5).last(), "");
    clickHeader(d->ListView1, 1);
    clickHeader(d->ListView1, 1);
    EXPECT_EQ(column(d->ListView1, 1), (QStringList{"Hidden", "2", "2", "1"}));
    EXPECT_EQ(column(d->ListView1, 0), (QStringList{"Level", "Period", "Smooth", "Input"}));

    // Cancel in the display-properties dialog changes nothing.
    clickRow(d->ListView1, 3);
    whenShown<ParamMap>([](ParamMap& m) { QTest::mouseClick(m.Cancel, Qt::LeftButton); });
    QTest::mouseClick(d->ModifyParam, Qt::LeftButton);
    EXPECT_EQ(column(d->ListView1, 1), (QStringList{"Hidden", "2", "2", "1"}));

    QTest::mouseClick(d->OK, Qt::LeftButton);
    ASSERT_FALSE(d->CancelFlag);
    const SaveObject& s = *d->SObject;
    ASSERT_EQ(s.NumberOfParams, 4);
    EXPECT_EQ(param(s, 1).num, 1);
    EXPECT_EQ(param(s, 2).num, 2);
    EXPECT_EQ(param(s, 3).num, 2);
    EXPECT_EQ(param(s, 3).name, "Period");
    EXPECT_EQ(param(s, 4).num, 0);
    EXPECT_EQ(param(s, 4).name, "");
    EXPECT_EQ(param(s, 4).value.toDouble(), 0.5);
}

TEST_F(SaveTemplateAdvancedTest, OpenedFromTheSaveTemplateDialog)
{
    SaveTemplate save;
    record->Category = "Custom Indicators";
    save.SObject = record;
    save.IObject = ind;
    save.show();
    // Cancelled: the dialog's record stays the same.
    whenShown<SaveTemplateAdvanced>([](SaveTemplateAdvanced& a) {
        QTest::mouseClick(a.UsePassword, Qt::LeftButton);
        QTest::keyClicks(a.Password, "pw");
        QTest::keyClick(&a, Qt::Key_Escape);
    });
    QTest::mouseClick(save.Advanced, Qt::LeftButton);
    EXPECT_EQ(save.SObject, record);
    EXPECT_EQ(record->Password, "");
    EXPECT_EQ(HelpMod::globals().tutorUnloads, 1);

    whenShown<SaveTemplateAdvanced>([](SaveTemplateAdvanced& a) {
        QTest::mouseClick(a.UsePassword, Qt::LeftButton);
        QTest::keyClicks(a.Password, "pw");
        QTest::mouseClick(a.OK, Qt::LeftButton);
    });
    QTest::mouseClick(save.Advanced, Qt::LeftButton);
    EXPECT_NE(save.SObject, record);
    EXPECT_EQ(save.SObject->Password, "pw");
    EXPECT_FALSE(save.MappingChanged);
    EXPECT_EQ(HelpMod::globals().tutorUnloads, 2);
    EXPECT_EQ(record->Password, "");
    EXPECT_GT(QORTEX1::globals().WizTemp.width, 0);
}
