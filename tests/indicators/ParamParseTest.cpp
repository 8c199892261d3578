#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "core/rt/Missing.h"
#include "core/rt/Regional.h"
#include "indicators/ParamParse.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {

// The values of a result as text: integers "5", floats "f0.25", dates "d0.5", texts "'Name'".
QString show(const rt::Collection& c)
{
    QStringList parts;
    for (int32_t i = 1; i <= c.count(); ++i) {
        const rt::Variant& v = c.item(i);
        switch (v.type()) {
        case rt::VarType::Long: parts << QString::number(v.toLong()); break;
        case rt::VarType::Single:
            parts << (v.toSingle() == kMissingFloat ? QStringLiteral("f*") : QStringLiteral("f") + QString::number(double(v.toSingle()), 'g', 9));
            break;
        case rt::VarType::Date: parts << QStringLiteral("d") + QString::number(v.toDouble(), 'g', 9); break;
        case rt::VarType::String: parts << QLatin1Char('\'') + v.toString() + QLatin1Char('\''); break;
        default: parts << QStringLiteral("?%1").arg(int(v.type()));
        }
    }
    return parts.join(QLatin1Char(' '));
}

struct Row {
    const char* name;
    const char* text;
    int16_t code;
    bool timeFlag;
    const char* expected;
};

class ParamParse : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    void SetUp() override { QORTEX1::globals().ListSeparator = QStringLiteral(","); }
};

} // namespace

TEST_F(ParamParse, EveryForm)
{
    const Row rows[] = {
        {"list with blanks", "5, 10, 20", 20, false, "5 10 20"},
        {"to gives its two ends", "5 to 20", 20, false, "5 20"},
        {"colon range with increment", "5:20:5", 20, false, "5 10 15 20"},
        {"colon range default increment", "5:20", 20, false, "5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"},
        {"colon range without start", ":3", 20, false, "0 1 2 3"},
        {"colon range without end", "5:", 20, false, "5"},
        {"descending without negative increment", "20:5", 20, false, ""},
        {"descending", "20:5:-5", 20, false, "20 15 10 5"},
        {"zero increment becomes one", "1:2:0", 20, false, "1 2"},
        // The float sum drifts (0.8000001) and passes 1 before reaching it.
        {"float sum passes the end", "0:1:0.1", 10, false, "f0 f0.100000001 f0.200000003 f0.300000012 f0.400000006 f0.5 f0.600000024 f0.699999988 f0.800000072 f0.900000095"},
        {"exact float steps", "0:1:0.25", 10, false, "f0 f0.25 f0.5 f0.75 f1"},
        {"ties to even down", "2.5", 20, false, "2"},
        {"ties to even up", "3.5", 20, false, "4"},
        {"star for a real code", "*", 10, false, "f*"},
        {"word gives 0", "abc", 10, false, "f0"},
        {"empty item", "5,,6", 20, false, "5 0 6"},
        {"bracket form", "MovAvg [5 to 20]", 20, false, "'MovAvg' 5 20"},
        {"empty bracket form", "MovAvg []", 20, false, ""},
        {"bracket first", "[3,4]", 20, false, "3 4"},
        {"bracket last", "abc [", 20, false, ""},
        {"empty text", "", 20, false, ""},
        {"to with nothing behind", "5 to ", 20, false, "5 0"},
        {"to at the start", " to 7", 20, false, "0 7"},
        {"series code reduces", "2.5,7", 120, false, "2 7"},
        {"composite real code", "1.5", 510, false, "f1.5"},
        {"unknown code gives integers", "7.6", 0, false, "8"},
        {"time range as dates", "9:30:00 AM to 4:00:00 PM", 1, true, "d0.395833343 d0.666666687"},
        {"time range as floats", "9:30:00 AM to 4:00:00 PM", 1, false, "f0.395833343 f0.666666687"},
        {"time range of numbers", "0.25 to 0.5", 1, true, "d0.25 d0.5"},
        {"leading blanks", "  12", 20, false, "12"},
        {"negative range", "-2:1", 22, false, "-2 -1 0 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(show(QORTEX1::ind_param_parse(QString::fromUtf8(row.text), row.code, row.timeFlag)), QString::fromUtf8(row.expected));
    }
}

TEST_F(ParamParse, RegionalSeparators)
{
    rt::RegionalSettings r = rt::Regional::get();
    r.decimal = QStringLiteral(",");
    r.list = QStringLiteral(";");
    rt::Regional::set(r);
    QORTEX1::globals().ListSeparator = QStringLiteral(";");
    EXPECT_EQ(show(QORTEX1::ind_param_parse(QStringLiteral("0,5;1,25 to 2"), 10, false)), "f0.5 f1.25 f2");
    EXPECT_EQ(show(QORTEX1::ind_param_parse(QStringLiteral("0:1:0,5"), 10, false)), "f0 f0.5 f1");
    // A comma is no separator here: "5,10" is the number 5.1 rounded.
    EXPECT_EQ(show(QORTEX1::ind_param_parse(QStringLiteral("5,10"), 20, false)), "5");
}

TEST_F(ParamParse, Errors)
{
    struct ErrorRow {
        const char* name;
        QString text;
        int16_t code;
        long number;
    };
    const ErrorRow rows[] = {
        {"star for an integer code", QStringLiteral("*"), 20, 6},
        {"time range end that is no time", QStringLiteral("9:30 to soon"), 1, 13},
        {"number and a non-number", QStringLiteral("1 to x"), 1, 13},
        {"loop value beyond the float range", QStringLiteral("3E38:3.4E38:1E38"), 10, 6},
        {"too many values", QStringLiteral("1:2000000"), 20, 7},
        {"text beyond 16-bit positions", QString(40000, QLatin1Char('1')), 20, 6},
    };
    for (const ErrorRow& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            QORTEX1::ind_param_parse(row.text, row.code, false);
            ADD_FAILURE() << "no error";
        } catch (const err::RuntimeError& e) {
            EXPECT_EQ(e.number(), row.number);
        }
    }
    // A value too small to move the loop ends it instead of looping for ever.
    EXPECT_EQ(QORTEX1::ind_param_parse(QStringLiteral("100000000:100000001:0.5"), 10, false).count(), 1);
}
