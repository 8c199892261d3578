// Text encoding for error reports, byte for byte.

#include <tqrind32/uuencode.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class UuEncode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("indlib_uu_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    std::string read(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    std::string encode(const std::string& inputName, const std::string& bytes)
    {
        const std::string in = write(inputName, bytes);
        const std::string out = (dir_ / "out.uue").string();
        EXPECT_EQ(uuencode(out.c_str(), in.c_str()), 0);
        return read(out);
    }

    fs::path dir_;
};

std::string repeat(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST_F(UuEncode, LinesByteForByte)
{
    const std::string name = "rep.txt";
    const std::string header = "begin 664 " + (dir_ / name).string() + "\n";
    struct Case
    {
        std::string input;
        std::string body;
    } cases[] = {
        {"", ""},
        {"Cat", "#0V%T\n"},
        {std::string(1, '\0'), std::string{33, 32, 34, 32, 64, 10}},
        {repeat("Cat", 15), std::string("M").append(repeat("0V%T", 15)).append("\n")},
        {repeat("Cat", 15) + "C", std::string("M").append(repeat("0V%T", 15)).append("\n!0R @\n")},
        {"\xff\xfe", "\"__X@\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encode(name, c.input), header + c.body + "'\nend\n") << c.input.size();
}

TEST_F(UuEncode, OnlyTheBackslashSeparatesTheName)
{
    const std::string out = encode("report\\part\\rep.txt", "x");
    EXPECT_EQ(out.substr(0, out.find('\n')), "begin 664 rep.txt");
}

TEST_F(UuEncode, OpeningFailures)
{
    const std::string out = (dir_ / "out.uue").string();
    EXPECT_EQ(uuencode(out.c_str(), (dir_ / "absent").c_str()), -2);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(fs::file_size(out), 0u);
    const std::string in = write("in.txt", "abc");
    EXPECT_EQ(uuencode((dir_ / "no" / "such" / "dir.uue").c_str(), in.c_str()), -1);
}

} // namespace
