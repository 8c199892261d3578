// The command box's texts: which command, which request code, the export date, the look-back file.
#include "core/program/Mssch.h"
#include "mainwindow/CommandRules.h"

#include "core/AppContext.h"
#include "core/platform/Folders.h"
#include "core/rt/DateTime.h"

#include "../support/TestSupport.h"

#include <gtest/gtest.h>

namespace corv::test {
namespace {

using CommandRules::Command;

TEST(CommandRules, TextsAndTheRequestsTheyArm)
{
    const struct {
        const char* text;
        Command command;
        int code;
        bool ts5;
        std::optional<double> date;
    } rows[] = {
        {"RTProc", Command::RTProc, 0, false, std::nullopt},
        {"rtproc", Command::None, 0, false, std::nullopt},
        {"RTProc ", Command::None, 0, false, std::nullopt},
        {"InformCD", Command::InformCD, 0, false, std::nullopt},
        {"Export32!@#1000115!@#930", Command::Export, 1, true, rt::DateSerial(2000, 1, 15) + rt::TimeSerial(9, 30, 0)},
        {"Export32!@#990115!@#1600", Command::Export, 1, true, rt::DateSerial(1999, 1, 15) + rt::TimeSerial(16, 0, 0)},
        {"Export32!@#1191231!@#2359", Command::Export, 1, true,
         rt::DateSerial(2019, 12, 31) + rt::TimeSerial(23, 59, 0)},
        {"Export", Command::Export, 1, false, std::nullopt},
        {"Export32", Command::Export, 1, true, std::nullopt},
        {"Export32!@#99x115!@#930", Command::Export, 1, true, std::nullopt},
        {"Export32!@#991315!@#930", Command::Export, 1, true, std::nullopt},
        {"Export32!@#990115!@#", Command::Export, 1, true, std::nullopt},
        {"Setup32", Command::Setup, 2, true, std::nullopt},
        {"Setup", Command::Setup, 2, false, std::nullopt},
        {"Import32", Command::Import, 3, true, std::nullopt},
        {"Import", Command::Import, 3, false, std::nullopt},
        {"ImportSetup", Command::Import, 3, false, std::nullopt},
        {"KVXFeed", Command::KVXFeed, 0, false, std::nullopt},
        {"", Command::None, 0, false, std::nullopt},
        {"hello", Command::None, 0, false, std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        const CommandRules::Parsed p = CommandRules::parse(QString::fromLatin1(r.text));
        EXPECT_EQ(p.command, r.command);
        EXPECT_EQ(p.code, r.code);
        EXPECT_EQ(p.TradeStation5, r.ts5);
        ASSERT_EQ(p.exportDate.has_value(), r.date.has_value());
        if (r.date) {
            EXPECT_DOUBLE_EQ(*p.exportDate, *r.date);
        }
    }
}

TEST(CommandRules, LookbackFileOfATickerIsASafeName)
{
    ScopedAppContext ctx;
    const QString folder = platform::Folders::AppPath() + "/Omega/";
    const struct {
        const char* ticker;
        const char* file;
    } rows[] = {
        {"IBM", "IBM.CSV"},
        {"ES Z6*", "ES_Z6!.CSV"},
        {"BRK.B", "BRK@B.CSV"},
        {"EUR/USD", "EUR%USD.CSV"},
        {"../../etc", "@@%@@%etc.CSV"},
        {"..\\x", "@@_x.CSV"},
        {"", "_.CSV"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.ticker);
        EXPECT_EQ(QORTEX1::omegaLookbackFile(QString::fromLatin1(r.ticker)), folder + QString::fromLatin1(r.file));
    }
}

} // namespace
} // namespace corv::test
