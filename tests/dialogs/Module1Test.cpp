#include "dialogs/Module1.h"

#include <QFont>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace corv;

TEST(Module1, LocaleCharsets)
{
    struct Row {
        const char* name;
        int32_t lcid, charset;
    } rows[] = {
        {"English (United States)", 1033, 1}, {"Japanese", 1041, 128},      {"Chinese (PRC)", 2052, 134},
        {"Chinese (Taiwan)", 1028, 136},      {"Chinese (Hong Kong)", 3076, 1}, {"Chinese (Singapore)", 4100, 1},
        {"Korean", 1042, 129},                {"Arabic (Saudi Arabia)", 1025, 178}, {"Arabic (Egypt)", 3073, 1},
        {"Greek", 1032, 161},                 {"Hebrew", 1037, 177},        {"Russian", 1049, 204},
        {"Thai", 1054, 222},                  {"Turkish", 1055, 162},       {"Vietnamese", 1066, 163},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Module1::charsetOfLocale(r.lcid), r.charset);
    }
    for (int32_t eastEurope : {1029, 1038, 1045, 1048, 1050, 1051, 1060})
        EXPECT_EQ(Module1::charsetOfLocale(eastEurope), 238) << eastEurope;
}

TEST(Module1, FontCharsetPicksEastAsianFontsOrKeepsTheFont)
{
    struct Row {
        int32_t chset;
        QString family; // "" keeps the font's own
    } rows[] = {
        {134, QString::fromUtf16(u"\u5B8B\u4F53")},
        {136, QString::fromUtf16(u"\u65B0\u7D30\u660E\u9AD4")},
        {128, QString::fromUtf16(u"\uFF2D\uFF33\u0020\uFF30\u30B4\u30B7\u30C3\u30AF")},
        {129, QString::fromUtf16(u"\uAD74\uB9BC")},
        {238, ""},
        {1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.chset);
        QLineEdit box;
        QFont f("Arial");
        f.setPointSize(11);
        box.setFont(f);
        Module1::SetFontCharset(&box, r.chset);
        if (r.family.isEmpty()) {
            EXPECT_EQ(box.font().family(), "Arial");
            EXPECT_EQ(box.font().pointSize(), 11);
            EXPECT_EQ(Module1::fontCharset(&box), r.chset);
        } else {
            EXPECT_EQ(box.font().family(), r.family);
            EXPECT_EQ(box.font().pointSize(), 9);
            EXPECT_EQ(Module1::fontCharset(&box), 1); // the set itself is not written
        }
    }
}
