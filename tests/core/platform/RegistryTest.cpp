#include "core/AppContext.h"
#include "core/platform/Folders.h"
#include "core/platform/Registry.h"

#include "../../support/TestSupport.h"

#include <gtest/gtest.h>

namespace corv::platform {
namespace {

using R = Registry;

class RegistryTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;

    RegKey create(RegKey root, const QString& sub)
    {
        RegKey h = 0;
        EXPECT_EQ(R::RegCreateKeyEx(root, sub, &h), R::ERROR_SUCCESS);
        return h;
    }
    long query(RegKey h, const QString& name, long* type, QByteArray* data)
    {
        return R::RegQueryValueEx(h, name, type, data, nullptr);
    }
};

TEST_F(RegistryTest, MissingKeyOrValue)
{
    RegKey h = 0;
    EXPECT_EQ(R::RegOpenKeyEx(R::HKEY_LOCAL_MACHINE, "Software\\MarketStream", 0, 0x3F, &h),
              R::ERROR_FILE_NOT_FOUND);
    h = create(R::HKEY_LOCAL_MACHINE, "Software\\MarketStream");
    long type = -5;
    QByteArray data = "unchanged";
    EXPECT_EQ(query(h, "Directory", &type, &data), R::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(type, -5);
    EXPECT_EQ(data, "unchanged");
    EXPECT_EQ(R::RegCloseKey(h), R::ERROR_SUCCESS);
    EXPECT_EQ(query(h, "Directory", &type, &data), R::ERROR_INVALID_HANDLE);
    EXPECT_EQ(R::RegCloseKey(h), R::ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, TextAndNumberRoundTripWithFileContents)
{
    RegKey h = create(R::HKEY_LOCAL_MACHINE, "Software\\MarketStream");
    ASSERT_EQ(R::setString(h, "Directory", "C:\\M3\\"), R::ERROR_SUCCESS);
    ASSERT_EQ(R::setString(h, "Blank", "  padded  "), R::ERROR_SUCCESS);
    ASSERT_EQ(R::setString(h, "Empty", ""), R::ERROR_SUCCESS);
    RegKey u = create(R::HKEY_CURRENT_USER, "Software/Omega Research/Server/Main");
    ASSERT_EQ(R::setDword(u, "QuerySymListMaxSymbol", 1234), R::ERROR_SUCCESS);
    ASSERT_EQ(R::setDword(u, "Negative", -2), R::ERROR_SUCCESS);

    EXPECT_EQ(test::readAll(R::fileName()),
              "[HKEY_LOCAL_MACHINE\\Software\\MarketStream]\r\n"
              "Directory=\"C:\\M3\\\"\r\n"
              "Blank=\"  padded  \"\r\n"
              "Empty=\"\"\r\n"
              "[HKEY_CURRENT_USER\\Software\\Omega Research\\Server\\Main]\r\n"
              "QuerySymListMaxSymbol=dword:000004d2\r\n"
              "Negative=dword:fffffffe\r\n");
    EXPECT_EQ(R::fileName(), Folders::windir() + "/registry.ini");

    // Key path and value name without regard to case.
    RegKey r = 0;
    ASSERT_EQ(R::RegOpenKeyEx(R::HKEY_LOCAL_MACHINE, "SOFTWARE\\marketstream", 0, 0x3F, &r),
              R::ERROR_SUCCESS);
    long type = 0, size = 0;
    ASSERT_EQ(R::RegQueryValueEx(r, "DIRECTORY", &type, nullptr, &size), R::ERROR_SUCCESS);
    EXPECT_EQ(type, R::REG_SZ);
    EXPECT_EQ(size, 7); // six characters and the terminating zero
    QByteArray data;
    ASSERT_EQ(query(r, "Directory", &type, &data), R::ERROR_SUCCESS);
    EXPECT_EQ(data, QByteArray("C:\\M3\\", 7));
    ASSERT_EQ(query(r, "Blank", &type, &data), R::ERROR_SUCCESS);
    EXPECT_EQ(data, QByteArray("  padded  ", 11));
    size = 0; // a buffer too small for the terminating zero
    ASSERT_EQ(R::RegQueryValueEx(r, "Empty", &type, &data, &size), R::ERROR_MORE_DATA);
    EXPECT_EQ(size, 1);
    ASSERT_EQ(R::RegQueryValueEx(r, "Empty", &type, &data, &size), R::ERROR_SUCCESS);
    EXPECT_EQ(data, QByteArray(1, '\0'));

    ASSERT_EQ(query(u, "querysymlistmaxsymbol", &type, &data), R::ERROR_SUCCESS);
    EXPECT_EQ(type, R::REG_DWORD);
    EXPECT_EQ(data, QByteArray("\xd2\x04\x00\x00", 4));
    ASSERT_EQ(query(u, "Negative", &type, &data), R::ERROR_SUCCESS);
    EXPECT_EQ(data, QByteArray("\xfe\xff\xff\xff", 4));
}

TEST_F(RegistryTest, ValuesWrittenByHand)
{
    ASSERT_TRUE(test::writeAll(Folders::windir() + "/REGISTRY.INI",
                               "[HKEY_LOCAL_MACHINE\\Software\\X]\n"
                               "Plain=C:\\Program Files\\X\n"
                               "Expand=hex(2):25,41,25,00\n"
                               "Bin=hex:01,ff\n"
                               "Bad=dword:zz\n"
                               "@=\"default\"\n"));
    RegKey h = 0;
    ASSERT_EQ(R::RegOpenKeyEx(R::HKEY_LOCAL_MACHINE, "Software\\X", 0, 0x3F, &h), R::ERROR_SUCCESS);
    struct { const char* name; long type; QByteArray data; } cases[] = {
        {"Plain", R::REG_SZ, QByteArray("C:\\Program Files\\X", 19)},
        {"Expand", R::REG_EXPAND_SZ, QByteArray("%A%", 4)},
        {"Bin", R::REG_BINARY, QByteArray("\x01\xff", 2)},
        {"Bad", R::REG_SZ, QByteArray("dword:zz", 9)},
        {"", R::REG_SZ, QByteArray("default", 8)},
    };
    for (const auto& c : cases) {
        long type = 0;
        QByteArray data;
        ASSERT_EQ(query(h, c.name, &type, &data), R::ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.data) << c.name;
    }
    // A parent of an existing key exists too.
    RegKey p = 0;
    EXPECT_EQ(R::RegOpenKeyEx(R::HKEY_LOCAL_MACHINE, "software", 0, 0x3F, &p), R::ERROR_SUCCESS);
    EXPECT_EQ(R::RegOpenKeyEx(R::HKEY_LOCAL_MACHINE, "soft", 0, 0x3F, &p), R::ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DeleteValueAndKey)
{
    RegKey h = create(R::HKEY_CURRENT_USER, "Software\\A");
    create(R::HKEY_CURRENT_USER, "Software\\A\\Sub");
    RegKey other = create(R::HKEY_CURRENT_USER, "Software\\AB");
    R::setString(h, "v", "1");
    R::setString(other, "v", "2");
    EXPECT_EQ(R::RegDeleteValue(h, "V"), R::ERROR_SUCCESS);
    EXPECT_EQ(R::RegDeleteValue(h, "V"), R::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(R::RegDeleteKey(R::HKEY_CURRENT_USER, "software\\a"), R::ERROR_SUCCESS);
    RegKey x = 0;
    EXPECT_EQ(R::RegOpenKeyEx(R::HKEY_CURRENT_USER, "Software\\A\\Sub", 0, 0x3F, &x), R::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(R::RegOpenKeyEx(R::HKEY_CURRENT_USER, "Software\\AB", 0, 0x3F, &x), R::ERROR_SUCCESS);
    EXPECT_EQ(test::readAll(R::fileName()), "[HKEY_CURRENT_USER\\Software\\AB]\r\nv=\"2\"\r\n");
}

TEST_F(RegistryTest, ProgramSettings)
{
    EXPECT_EQ(R::GetSetting("Corvtrader", "Debug", "Trace", "0"), "0");
    R::SaveSetting("Corvtrader", "Debug", "Trace", "1");
    R::SaveSetting("Corvtrader", "Debug", "Name", QString::fromUtf8(" é€ "));
    EXPECT_EQ(R::GetSetting("CORVTRADER", "debug", "trace", "0"), "1");
    EXPECT_EQ(R::GetSetting("Corvtrader", "Debug", "Name"), QString::fromUtf8(" é€ "));
    R::DeleteSetting("Corvtrader", "Debug", "Trace");
    EXPECT_EQ(R::GetSetting("Corvtrader", "Debug", "Trace", "0"), "0");
    EXPECT_EQ(R::GetSetting("Corvtrader", "Debug", "Name"), QString::fromUtf8(" é€ "));
    R::DeleteSetting("Corvtrader", "Debug");
    EXPECT_EQ(R::GetSetting("Corvtrader", "Debug", "Name", "gone"), "gone");
}

} // namespace
} // namespace corv::platform
