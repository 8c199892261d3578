#pragma once
// File-system helpers with the rules the program expects of its files.
//
// File names are compared without regard to letter case, as the program's stored paths and
// settings assume: `findCaseInsensitive` turns a path whose letter case may differ from the disk
// into the real path. Paths read from files may use "\" or "/" as separator; inside the program
// paths use "/". Names built from outside text (tickers, categories, chart names) go through
// `safeName` before they become part of a path.

#include <QString>
#include <QStringList>

namespace corv::platform {

class FileSys {
public:
    // "\" becomes "/"; nothing else changes.
    static QString toInternal(const QString& path);
    // The components of a path split on both "/" and "\"; empty components are dropped.
    static QStringList splitPath(const QString& path);
    // The last component of a path split on both separators ("" for a path ending in one).
    static QString fileName(const QString& path);
    // The path without its last component and without the separator before it ("" when there is
    // no folder part; "/" for a file in the root).
    static QString folderOf(const QString& path);
    // True when the path names no folder (no "/" and no "\").
    static bool hasNoFolder(const QString& path);

    // The real path of `path` (either separator accepted), each component matched without regard
    // to case; an exact match wins over other spellings, and among several spellings that differ
    // only in case the first in sorted order is taken. Empty when nothing matches.
    static QString findCaseInsensitive(const QString& path);
    // A file or folder of that name exists (case-insensitively).
    static bool exists(const QString& path);
    // A folder of that name exists (case-insensitively).
    static bool isDir(const QString& path);
    // A file (not a folder) of that name exists (case-insensitively).
    static bool isFile(const QString& path);
    // The real path of the folder `path`, created with its missing parents when no folder of
    // that name exists. Each existing component is found without regard to case, so an existing
    // "download" serves for "Download"; empty when the folder cannot be created.
    static QString makeFolder(const QString& path);

    // The read-only attribute: true when the owner may not write the file, taken from the
    // permission bits (never from access(), which answers "writable" to root for everything).
    // False for a path that does not exist.
    static bool isReadOnly(const QString& path);
    // Sets the attribute: read-only clears every write bit; writable sets the owner's write bit.
    static bool setReadOnly(const QString& path, bool readOnly);

    // Names from outside text. A safe name is not empty, holds no "/" or "\", no control
    // character (codes below 32 and 127) and is not made of dots alone ("." and "..").
    // `safeName` applies the replacement rule: every separator and control character becomes
    // "_", a name of dots alone has every dot replaced by "_", and an empty name becomes "_".
    // A safe name comes back unchanged.
    static bool isSafeName(const QString& name);
    static QString safeName(const QString& name);

    // Wildcard match of a file name: "*" any run of characters, "?" one character, letter case
    // ignored; "*.*" matches every name, as "*" does.
    static bool matchesPattern(const QString& name, const QString& pattern);

    enum ListFlag { Files = 1, Dirs = 2, FilesAndDirs = 3 };
    // Directory listing in the manner of the run time's Dir(): `pathPattern` is a folder followed
    // by a name pattern ("charts/*.cht"; either separator; the folder found case-insensitively).
    // Returns the matching names (without folder) sorted without regard to case; "." and ".."
    // are never listed. A missing folder gives an empty list.
    static QStringList list(const QString& pathPattern, int flags = Files);
};

} // namespace corv::platform
