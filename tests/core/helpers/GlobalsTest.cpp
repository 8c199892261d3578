#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace corv;

TEST(GlobalsTest, OneSharedInstancePerContextStartingEmpty)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    QORTEX1::Globals& g = QORTEX1::globals();
    EXPECT_EQ(&g, &AppContext::current().state<QORTEX1::Globals>());
    EXPECT_FALSE(g.MainformLoadedFlag);
    EXPECT_FALSE(g.RoundingFlag);
    EXPECT_EQ(g.NewIndicatorfrequency, 0);
    EXPECT_EQ(g.WizInd, QORTEX1::DialogPosition{});
    EXPECT_TRUE(g.LastPath.isEmpty());
    EXPECT_EQ(g.CurrentChart, nullptr);
    EXPECT_EQ(g.GlobalSaveInd, nullptr);
    g.RoundingFlag = true;
    {
        ScopedAppContext inner(ScopedAppContext::KeepFolders);
        EXPECT_FALSE(QORTEX1::globals().RoundingFlag);
        EXPECT_FALSE(Qortex2::globals().FileSave_SaveDataValuesFlag);
    }
    EXPECT_TRUE(QORTEX1::globals().RoundingFlag);
}

TEST(GlobalsTest, WindowStateKeys)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    const char* expected[] = {"DirList", "DownloadForm", "HideDataForm", "WizardInterFaceOptionsForm",
                              "ParameterForm1", "ParameterForm2", "ParameterForm3", "ParameterForm4",
                              "PredStatsForm", "TradingStatsForm", "WizChart", "WizData", "WizDwnld",
                              "WizExport", "WizInd", "WizPred", "WizTrd", "ModifyData", "DataWindow",
                              "WizAlert", "WizTemplate", "Tutor", "AlertWindow"};
    const auto& keys = QORTEX1::windowStateKeys();
    ASSERT_EQ(keys.size(), std::size(expected));
    QORTEX1::Globals& g = QORTEX1::globals();
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_STREQ(keys[i].key, expected[i]) << "key " << i;
        (g.*keys[i].member).width = float(i + 1); // each key fills its own quadruple
    }
    EXPECT_EQ(g.ConfigureForm.width, 4);
    EXPECT_EQ(g.WizTemp.width, 21);
    EXPECT_EQ(g.AlertWindow.width, 23);
}
