#include "SavedFormSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/err/Error.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;

// Damaged saved indicators, as a chart file holds them (a custom indicator of an indicator, a
// library routine's description, worksheet cells and an extra column), are read back, refused
// with the reader's message or refused with a run-time error; none crashes or reads out of
// bounds, and a refusal leaves no loading state behind.
TEST(IndicatorSavedMutation, DamagedSavedFormsAreReadOrRefused)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    auto boxes = ui::ScriptedMessageBox::install();
    savedFormTestCatalogue();
    installKeys({29});
    auto source = catalogueNode("Source", 1, {5}, {34});
    auto custom = customIndicator("Custom", source);
    custom->DLLFileName = QStringLiteral("Lib.so");
    custom->DLLProcedureName = QStringLiteral("fn");
    custom->DLLParameterTypes = {0, 1, 2};
    custom->DLLParameterUse = {0, 0, 0};
    custom->DLLParameterName = {QString(), QStringLiteral("a"), QStringLiteral("b")};
    custom->ExcelCols = {0, 1, 2, 3};
    custom->ExcelRows = {0, 4, 5, 6};
    custom->ExcelSingleCells = {false, true, true, false};
    custom->indextracol = refTo(source);
    const QByteArray bytes = chartBytes(custom);

    int read = 0, refused = 0, errors = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        auto& om = ObjectModule::globals();
        om.MakeFile_Abort_Flag = false;
        QORTEX1::globals().GlobalCantRestore = false;
        QORTEX1::globals().GlobalIndicatorRestoreLevel = 0;
        boxes->calls.clear();
        const QByteArray input = damaged(bytes, seed);
        try {
            ObjectModule::UnArchivingPass pass;
            rt::BinaryReader r(input);
            const auto back = ObjectModule::UnArchiveAs<IndicatorObject>(r.readVariant());
            if (back) {
                // What was read describes itself within its own bounds.
                for (size_t i = 1; i < back->params.size(); ++i)
                    (void)back->GetParam(int16_t(i));
                if (back->SaveObjFlag && back->SaveObj)
                    (void)back->SaveObj->GetNumberOfParamsAfterMapping();
            }
            if (boxes->calls.empty() && !om.MakeFile_Abort_Flag)
                ++read;
            else
                ++refused;
        } catch (const err::RuntimeError&) {
            ++errors;
        }
        EXPECT_EQ(QORTEX1::globals().GlobalIndicatorRestoreLevel, 0) << seed;
    }
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(errors, 0);
}
