#include "IndicatorTestSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/BinaryIO.h"
#include "core/ui/MessageBox.h"
#include "indicators/SaveObject.h"
#include "model/ObjectModule.h"

#include <gtest/gtest.h>

#include <random>

using namespace corv;
using namespace corv::test;

// Damaged saved template records (byte changes, truncations, changed elements) are read back
// or refused with a message or a run-time error; none crashes or reads out of bounds.
TEST(SaveObjectMutation, DamagedRecordsAreReadOrRefused)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    auto boxes = ui::ScriptedMessageBox::install();
    SaveObject record;
    record.name = QStringLiteral("Damaged");
    record.Category = QStringLiteral("Custom Indicators");
    record.Setup(3);
    record.SetParams(1, 1, QStringLiteral("Period"), 20, rt::Variant::fromDouble(14), QStringLiteral("1 to 14"));
    record.SetParams(2, 2, QStringLiteral("Level"), 42, rt::Variant::fromString(QStringLiteral("x")), QString());
    record.SetParams(3, 0, QString(), 0, rt::Variant(), QString());
    record.SaveIndLevel = {{rt::Variant::fromInteger(1)}, {rt::Variant::fromInteger(2), rt::Variant::fromInteger(3)}};
    QByteArray bytes;
    {
        rt::BinaryWriter w(bytes);
        w.writeVariant(record.propertyarray());
    }

    int read = 0, refused = 0, errors = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        ObjectModule::globals().MakeFile_Abort_Flag = false;
        boxes->calls.clear();
        try {
            const QByteArray input = damaged(bytes, seed); // the reader views these bytes
            rt::BinaryReader r(input);
            SaveObject back;
            back.setPropertyarray(r.readVariant());
            // Whatever was read answers its queries within its own bounds.
            for (int16_t i = 1; i <= back.NumberOfParams; ++i)
                (void)back.GetParamValue(back.GetMapNum(i));
            (void)back.GetNumberOfParamsAfterMapping();
            if (boxes->calls.empty())
                ++read;
            else
                ++refused;
        } catch (const err::RuntimeError&) {
            ++errors;
        }
    }
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(errors, 0);
}
