#pragma once
// Profile (INI) files with the behaviour of the Windows profile functions.
//
// Reading: section and key names are compared without regard to letter case; the first section
// of a name and the first key of a name within it win; a value is trimmed of blanks and, when it
// is enclosed in a matching pair of double or single quotes, of those quotes; a missing file,
// section or key gives the default (trailing blanks removed), while a key present with an empty
// value gives the empty text. The read goes through a buffer of `bufferSize` characters (128 as
// the program calls it), so at most bufferSize - 1 characters come back. Files are Windows-1252;
// line ends LF, CRLF and a missing final line end are all accepted, and any bytes are read
// without failing.
//
// Writing replaces the value of the first matching key (the line is rewritten as key=value with
// the key's stored spelling), adds a missing key after the last non-blank line of its section and
// a missing section at the end of the file. Every other line (comments, blank lines, lines the
// reader does not understand, later duplicates) is kept byte for byte; lines end in CRLF. A file
// is replaced only by a completely written new one; a read-only file is not written. Line breaks
// inside a name or value would split the line, so they are written as blanks.
//
// A file name without a folder lives in the Windows folder (Folders::windir()). An existing file
// whose name differs only in letter case is the same file.
//
// Parsed files are cached per AppContext, keyed by path and checked against the file's size,
// modification time and inode on every read, so repeated reads of one file parse it once.
// `Profile::Batch` defers the writing of files until the outermost batch ends, for callers
// that write many keys in a row.

#include <QString>
#include <QStringList>

#include <optional>

namespace corv::platform {

class Profile {
public:
    static constexpr int kBufferSize = 128;

    // The value of `key` in `section` of `file`, or `def`; at most bufferSize - 1 characters.
    static QString GetPrivateProfileString(const QString& section, const QString& key,
                                           const QString& def, const QString& file,
                                           int bufferSize = kBufferSize);
    // The value read as a whole number: an optional sign and the decimal digits that follow
    // (nothing else read); 0 when the value does not begin with a number; `def` when the key is
    // missing or its value is empty. Values beyond the 32-bit range are clamped.
    static int GetPrivateProfileInt(const QString& section, const QString& key, int def,
                                    const QString& file);
    // Writes key=value. A null `value` writes an empty value (nothing is ever deleted here).
    // False when the section or key name is empty or the file cannot be written.
    static bool WritePrivateProfileString(const QString& section, const QString& key,
                                          const QString& value, const QString& file);

    // The whole value of a key, trimmed but with its quotes kept; nullopt when the file, section
    // or key is missing.
    static std::optional<QString> readRaw(const QString& section, const QString& key,
                                          const QString& file);
    // Section names in file order (each name once, as first spelled).
    static QStringList sectionNames(const QString& file);
    static bool hasSection(const QString& section, const QString& file);
    // Adds an empty section at the end of the file when it has none of that name.
    static bool ensureSection(const QString& section, const QString& file);
    // Removes every line of `key` in the first section of that name. True when the file is as
    // asked afterwards (also when there was nothing to remove).
    static bool deleteKey(const QString& section, const QString& key, const QString& file);
    // Removes every section of that name with all its lines.
    static bool deleteSection(const QString& section, const QString& file);

    // Where a profile file of that name lives ("\" accepted as separator; no folder: the
    // Windows folder; an existing file differing only in case: that file).
    static QString filePath(const QString& file);
    // Forgets every parsed file of the current context (files written by a batch in progress
    // are written first).
    static void clearCache();

    // While a batch lives, writes change the cached file only; the outermost batch writes every
    // changed file when it ends (or at `flush`). Reads see the changed contents at once.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Writes the changed files now; false when one of them could not be written.
        bool flush();

    private:
        void* state_;
    };
};

} // namespace corv::platform
