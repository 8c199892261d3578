// Text encoding for error reports: the uuencode line format.

#include <tqrind32/uuencode.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace corv::indlib {
namespace {

constexpr std::size_t kChunk = 45;

char encodeSix(unsigned v)
{
    return static_cast<char>((v & 0x3F) + 32);
}

// One data line for a chunk of 1..45 bytes: the length character, four characters per group of
// three bytes (a short last group filled up with spaces), a line feed.
std::size_t encodeLine(const unsigned char* chunk, std::size_t n, char* line)
{
    std::size_t k = 0;
    line[k++] = static_cast<char>(n + 32);
    for (std::size_t i = 0; i < n; i += 3) {
        const unsigned a = chunk[i];
        const unsigned b = i + 1 < n ? chunk[i + 1] : 32u;
        const unsigned c = i + 2 < n ? chunk[i + 2] : 32u;
        line[k++] = encodeSix(a >> 2);
        line[k++] = encodeSix(((a & 0x03) << 4) | (b >> 4));
        line[k++] = encodeSix(((b & 0x0F) << 2) | (c >> 6));
        line[k++] = encodeSix(c);
    }
    line[k++] = '\n';
    return k;
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" TQRIND32_API std::int32_t uuencode(const char* outputPath, const char* inputPath)
{
    if (outputPath == nullptr || inputPath == nullptr) return -1;
    std::FILE* out = std::fopen(outputPath, "wb");
    if (out == nullptr) return -1;
    std::FILE* in = std::fopen(inputPath, "rb");
    if (in == nullptr) {
        std::fclose(out);
        return -2;
    }
    const char* slash = std::strrchr(inputPath, '\\');
    const std::string header = std::string("begin 664 ") + (slash ? slash + 1 : inputPath) + "\n";
    bool writing = std::fwrite(header.data(), 1, header.size(), out) == header.size();

    unsigned char chunk[kChunk];
    char line[1 + 4 * (kChunk / 3) + 1];
    while (writing) {
        const std::size_t n = std::fread(chunk, 1, kChunk, in);
        if (n == 0) break;
        const std::size_t len = encodeLine(chunk, n, line);
        if (std::fwrite(line, 1, len, out) != len) break;  // a short write ends the data lines
        if (n < kChunk) break;
    }
    static const char kTrailer[] = "'\nend\n";
    std::fwrite(kTrailer, 1, sizeof kTrailer - 1, out);
    std::fclose(in);
    std::fclose(out);
    return 0;
}
