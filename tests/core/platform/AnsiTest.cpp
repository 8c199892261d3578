#include "core/platform/Ansi.h"

#include <gtest/gtest.h>

using namespace corv::rt;

TEST(Ansi, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = ansi::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ansi::encode(text), all);
}

TEST(Ansi, HighTableAndUndefinedPoints)
{
    struct Row { unsigned char byte; char16_t ch; };
    const Row rows[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090}, {0x92, 0x2019}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x009D},
        {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x41, u'A'},
    };
    for (const Row& r : rows) {
        const char b = static_cast<char>(r.byte);
        EXPECT_EQ(ansi::decode(QByteArrayView(&b, 1)), QString(QChar(r.ch))) << int(r.byte);
        EXPECT_EQ(ansi::encode(QString(QChar(r.ch))), QByteArray(1, b)) << int(r.byte);
    }
}

TEST(Ansi, CharactersOutsideTheTableBecomeQuestionMarks)
{
    // C1 controls that Windows-1252 replaces, CJK, and a surrogate pair (two units, two '?').
    const QString text = QString::fromUtf16(u"a\u0080b\u4E2Dc\U0001F600d");
    EXPECT_EQ(ansi::encode(text), QByteArray("a?b?c??d"));
    EXPECT_TRUE(ansi::encode(QString()).isEmpty());
    EXPECT_TRUE(ansi::decode(QByteArray()).isEmpty());
}
