#include "core/platform/Profile.h"

#include "core/AppContext.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Ansi.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace corv::platform {

namespace {

// Larger files are not taken as profile files: reads give the defaults and writes are refused,
// so nothing of such a file is lost.
constexpr qint64 kMaxFileSize = 64ll * 1024 * 1024;

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || u == u'\f';
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Trimmed copy that shares the text when there is nothing to trim.
QString trimmedString(const QString& s)
{
    const QStringView t = trimmed(s);
    return t.size() == s.size() ? s : t.toString();
}

// One rule for line breaks inside a line, applied by the reader and the writer alike: a CR or LF
// inside a name or value is a blank. The writer must not put one into the file, where it could
// start a new line; the reader turns a lone CR that a file holds into a blank, so that a name
// read from a file names the same section or key when it is written and read again.
bool hasLineBreak(QStringView s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

QString oneLine(const QString& s)
{
    if (!hasLineBreak(s))
        return s;
    QString out = s;
    for (QChar& c : out) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return out;
}

// Looks a caller's name up in an index under the line-break rule; the common name without a
// line break is looked up without a copy.
template <class Index>
auto findName(Index& index, QStringView name)
{
    if (!hasLineBreak(name))
        return index.find(trimmed(name));
    const QString clean = oneLine(name.toString());
    return index.find(trimmed(clean));
}

// Names are compared with simple case folding, as QString::compare(CaseInsensitive) does.
inline char32_t foldChar(char16_t c)
{
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? char32_t(c + 32) : char32_t(c);
    return QChar::toCaseFolded(char32_t(c));
}

struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(QStringView s) const noexcept
    {
        size_t h = 1469598103934665603ull;
        for (QChar c : s) {
            h ^= foldChar(c.unicode());
            h *= 1099511628211ull;
        }
        return h;
    }
};

struct NoCaseEq {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a[i] != b[i] && foldChar(a[i].unicode()) != foldChar(b[i].unicode()))
                return false;
        }
        return true;
    }
};

using NameIndex = std::unordered_map<QString, qsizetype, NoCaseHash, NoCaseEq>;

struct Line {
    QByteArray raw; // the bytes of the line, without its line end
    bool isKey = false;
    QString key;    // key lines: the name as spelled in the file, trimmed
    QString value;  // key lines: the value, trimmed, quotes kept
};

struct Section {
    bool hasHeader = false; // false only for the lines before the first section
    QString name;
    QByteArray headerRaw;
    std::vector<Line> lines;
    NameIndex keys; // key -> first line of that key
};

struct Doc {
    std::vector<Section> sections; // [0] holds the lines before the first section
    NameIndex index;               // name -> first section of that name

    Doc() { sections.emplace_back(); }

    Section* find(QStringView name)
    {
        auto it = findName(index, name);
        return it == index.end() ? nullptr : &sections[it->second];
    }
    const Line* findKey(QStringView section, QStringView key)
    {
        const Section* s = find(section);
        if (!s)
            return nullptr;
        auto it = findName(s->keys, key);
        return it == s->keys.end() ? nullptr : &s->lines[it->second];
    }

    static void reindex(Section& s)
    {
        s.keys.clear();
        for (qsizetype i = 0; i < qsizetype(s.lines.size()); ++i) {
            if (s.lines[i].isKey)
                s.keys.emplace(s.lines[i].key, i); // keeps the first of a name
        }
    }
    void reindexAll()
    {
        index.clear();
        for (qsizetype i = 1; i < qsizetype(sections.size()); ++i)
            index.emplace(sections[i].name, i);
    }
};

bool isBlankLine(const Line& l)
{
    if (l.isKey)
        return false;
    return std::all_of(l.raw.begin(), l.raw.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    });
}

std::shared_ptr<Doc> parse(const QByteArray& bytes)
{
    auto doc = std::make_shared<Doc>();
    Section* current = &doc->sections.front();
    QString text;
    const char* p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        const char* nl = static_cast<const char*>(memchr(p + start, '\n', size_t(n - start)));
        const qsizetype end = nl ? qsizetype(nl - p) : n;
        qsizetype lineEnd = end;
        if (lineEnd > start && p[lineEnd - 1] == '\r')
            --lineEnd;
        const qsizetype len = lineEnd - start;

        text.resize(len);
        rt::ansi::decodeInto(p + start, len, reinterpret_cast<char16_t*>(text.data()));
        if (memchr(p + start, '\r', size_t(len)))
            text = oneLine(text); // the line keeps its bytes; its names and value see blanks
        const QStringView t = trimmed(text);

        if (t.startsWith(u'[')) {
            Section s;
            s.hasHeader = true;
            const qsizetype close = t.indexOf(u']');
            s.name = trimmed(close < 0 ? t.mid(1) : t.mid(1, close - 1)).toString();
            s.headerRaw = QByteArray(p + start, len);
            doc->sections.push_back(std::move(s));
            current = &doc->sections.back();
        } else {
            Line line;
            line.raw = QByteArray(p + start, len);
            const qsizetype eq = t.indexOf(u'=');
            if (eq > 0 && t.front() != u';') {
                const QStringView key = trimmed(t.left(eq));
                if (!key.isEmpty()) {
                    line.isKey = true;
                    line.key = key.toString();
                    line.value = trimmed(t.mid(eq + 1)).toString();
                    current->keys.emplace(line.key, qsizetype(current->lines.size()));
                }
            }
            current->lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    doc->reindexAll();
    return doc;
}

QByteArray serialize(const Doc& doc)
{
    qsizetype total = 0;
    for (const Section& s : doc.sections) {
        total += s.headerRaw.size() + 2;
        for (const Line& l : s.lines)
            total += l.raw.size() + 2;
    }
    QByteArray out;
    out.reserve(total);
    for (const Section& s : doc.sections) {
        if (s.hasHeader) {
            out.append(s.headerRaw);
            out.append("\r\n", 2);
        }
        for (const Line& l : s.lines) {
            out.append(l.raw);
            out.append("\r\n", 2);
        }
    }
    return out;
}

struct FileStamp {
    bool exists = false;
    bool isDir = false;
    bool writable = true;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;
    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && isDir == o.isDir && size == o.size && mtimeNs == o.mtimeNs
               && inode == o.inode;
    }
};

FileStamp stampOf(const QByteArray& encodedPath)
{
    FileStamp st;
    struct stat sb;
    if (::stat(encodedPath.constData(), &sb) != 0)
        return st;
    st.exists = true;
    st.isDir = S_ISDIR(sb.st_mode);
    st.size = qint64(sb.st_size);
    st.mtimeNs = qint64(sb.st_mtim.tv_sec) * 1000000000ll + qint64(sb.st_mtim.tv_nsec);
    st.inode = quint64(sb.st_ino);
    st.writable = (sb.st_mode & S_IWUSR) != 0;
    return st;
}

FileStamp stampOf(const QString& path)
{
    return stampOf(QFile::encodeName(path));
}

struct CacheEntry {
    std::shared_ptr<Doc> doc; // null: the file is missing or could not be read
    FileStamp stamp;
    bool dirty = false;       // changed by a batch, not written yet
    bool tooLarge = false;
};

// What a file name given by a caller stands for, remembered between calls.
struct ResolvedName {
    QString windir;          // the Windows folder when this was worked out
    QString intended;        // the path before looking at the disk
    QByteArray encoded;      // `intended` for system calls
    QString real;            // the path last found for it
    // The last case-insensitive search for a missing `intended`, valid while its folder is
    // unchanged.
    bool searched = false;
    FileStamp searchedFolder;
    QString searchResult;
};

struct ProfileState {
    std::unordered_map<QString, CacheEntry> files; // by real path
    std::unordered_map<QString, ResolvedName> names; // by the name callers give
    int batchDepth = 0;
};

ProfileState& state()
{
    return AppContext::current().state<ProfileState>();
}

ResolvedName& nameOf(ProfileState& ps, const QString& file)
{
    const QString windir = Folders::windir();
    ResolvedName& r = ps.names[file];
    if (r.intended.isEmpty() || r.windir != windir) {
        r = ResolvedName{};
        r.windir = windir;
        r.intended = FileSys::hasNoFolder(file) ? windir + u'/' + file : FileSys::toInternal(file);
        r.encoded = QFile::encodeName(r.intended);
    }
    return r;
}

// The real path of a name: the intended path when it exists, else an existing spelling in
// another letter case, else the intended path.
QString resolve(ResolvedName& r, FileStamp* stamp)
{
    *stamp = stampOf(r.encoded);
    if (stamp->exists) {
        r.real = r.intended;
        return r.real;
    }
    const QString folder = FileSys::folderOf(r.intended);
    const FileStamp folderStamp = stampOf(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!(r.searched && folderStamp.exists && folderStamp == r.searchedFolder)) {
        r.searchResult = FileSys::findCaseInsensitive(r.intended);
        r.searchedFolder = folderStamp;
        r.searched = true;
    }
    if (!r.searchResult.isEmpty()) {
        *stamp = stampOf(r.searchResult);
        if (stamp->exists) {
            r.real = r.searchResult;
            return r.real;
        }
    }
    *stamp = FileStamp{};
    r.real = r.intended;
    return r.real;
}

// The cache entry of a file, read again when the file changed on disk.
CacheEntry& load(const QString& file, QString* pathOut = nullptr)
{
    ProfileState& ps = state();
    ResolvedName& r = nameOf(ps, file);
    if (!r.real.isEmpty()) {
        // Changes of a batch in progress are served without looking at the disk.
        auto it = ps.files.find(r.real);
        if (it != ps.files.end() && it->second.dirty) {
            if (pathOut)
                *pathOut = r.real;
            return it->second;
        }
    }
    FileStamp stamp;
    const QString path = resolve(r, &stamp);
    if (pathOut)
        *pathOut = path;
    CacheEntry& e = ps.files[path];
    if (e.dirty)
        return e;
    if (e.stamp == stamp && (e.doc || !stamp.exists))
        return e;
    e = CacheEntry{};
    e.stamp = stamp;
    if (!stamp.exists || stamp.isDir)
        return e;
    if (stamp.size > kMaxFileSize) {
        e.tooLarge = true;
        return e;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    const QByteArray bytes = f.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) {
        e.tooLarge = true;
        return e;
    }
    e.doc = parse(bytes);
    return e;
}

bool writeFile(const QString& path, CacheEntry& e)
{
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    const QByteArray bytes = serialize(*e.doc);
    const bool ok =
        out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    if (!ok) {
        out.cancelWriting();
        // Forget the unwritten change; the next read takes the file as it is on disk.
        e = CacheEntry{};
        e.stamp.mtimeNs = -1;
        return false;
    }
    e.dirty = false;
    e.stamp = stampOf(path);
    return true;
}

// Runs `change` on the parsed file (created empty when missing) and writes the result, or
// leaves it to the batch in progress. `change` returns false when nothing changed.
template <class Change>
bool modify(const QString& file, Change&& change)
{
    QString path;
    CacheEntry& e = load(file, &path);
    if (e.tooLarge || e.stamp.isDir)
        return false;
    if (e.stamp.exists && !e.stamp.writable && !e.dirty)
        return false;
    if (e.stamp.exists && !e.doc)
        return false; // exists but could not be read: do not overwrite it
    if (!e.doc)
        e.doc = std::make_shared<Doc>();
    if (!change(*e.doc))
        return true;
    if (state().batchDepth > 0) {
        e.dirty = true;
        return true;
    }
    return writeFile(path, e);
}

Section& appendSection(Doc& doc, const QString& name)
{
    Section s;
    s.hasHeader = true;
    s.name = name;
    s.headerRaw = rt::ansi::encode(u'[' + name + u']');
    doc.sections.push_back(std::move(s));
    doc.index.emplace(name, qsizetype(doc.sections.size() - 1));
    return doc.sections.back();
}

QString stripQuotes(const QString& v)
{
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == u'"' || q == u'\'') && v.back() == q)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

QByteArray keyLine(const QString& key, const QString& value)
{
    QByteArray raw(key.size() + 1 + value.size(), Qt::Uninitialized);
    rt::ansi::encodeInto(key, raw.data());
    raw[key.size()] = '=';
    rt::ansi::encodeInto(value, raw.data() + key.size() + 1);
    return raw;
}

} // namespace

QString Profile::filePath(const QString& file)
{
    ProfileState& ps = state();
    FileStamp st;
    return resolve(nameOf(ps, file), &st);
}

std::optional<QString> Profile::readRaw(const QString& section, const QString& key,
                                        const QString& file)
{
    const CacheEntry& e = load(file);
    if (!e.doc)
        return std::nullopt;
    const Line* l = e.doc->findKey(section, key);
    if (!l)
        return std::nullopt;
    return l->value;
}

QString Profile::GetPrivateProfileString(const QString& section, const QString& key,
                                         const QString& def, const QString& file, int bufferSize)
{
    if (bufferSize <= 0)
        return QStringLiteral("");
    QString result;
    std::optional<QString> raw;
    if (!section.isEmpty() && !key.isEmpty())
        raw = readRaw(section, key, file);
    if (raw) {
        result = stripQuotes(*raw);
    } else {
        result = def;
        qsizetype e = result.size();
        while (e > 0 && (result.at(e - 1) == u' ' || result.at(e - 1) == u'\t'))
            --e;
        result.truncate(e);
    }
    if (result.size() > bufferSize - 1)
        result.truncate(bufferSize - 1);
    if (result.isNull())
        result = QStringLiteral("");
    return result;
}

int Profile::GetPrivateProfileInt(const QString& section, const QString& key, int def,
                                  const QString& file)
{
    const QString s = GetPrivateProfileString(section, key, QString(), file);
    if (s.isEmpty())
        return def;
    qsizetype i = 0;
    bool negative = false;
    if (s.at(0) == u'-' || s.at(0) == u'+') {
        negative = s.at(0) == u'-';
        ++i;
    }
    qint64 v = 0;
    for (; i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9'; ++i) {
        v = v * 10 + (s.at(i).unicode() - u'0');
        if (v > (qint64(1) << 32))
            v = qint64(1) << 32; // beyond the range either way; keeps the sum from overflowing
    }
    if (negative)
        v = -v;
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

bool Profile::WritePrivateProfileString(const QString& section, const QString& key,
                                        const QString& value, const QString& file)
{
    const QString sec = trimmedString(oneLine(section));
    const QString k = trimmedString(oneLine(key));
    if (sec.isEmpty() || k.isEmpty())
        return false;
    const QString v = value.isNull() ? QStringLiteral("") : oneLine(value);
    return modify(file, [&](Doc& doc) {
        Section* s = doc.find(sec);
        if (!s)
            s = &appendSection(doc, sec);
        auto it = s->keys.find(QStringView(k));
        if (it != s->keys.end()) {
            Line& l = s->lines[it->second];
            l.raw = keyLine(l.key, v);
            l.value = trimmedString(v);
            return true;
        }
        // After the last non-blank line of the section; only blank lines follow that point,
        // so no key moves.
        qsizetype pos = qsizetype(s->lines.size());
        while (pos > 0 && isBlankLine(s->lines[pos - 1]))
            --pos;
        Line l;
        l.isKey = true;
        l.key = k;
        l.value = trimmedString(v);
        l.raw = keyLine(k, v);
        s->lines.insert(s->lines.begin() + pos, std::move(l));
        s->keys.emplace(k, pos);
        return true;
    });
}

QStringList Profile::sectionNames(const QString& file)
{
    QStringList out;
    CacheEntry& e = load(file);
    if (!e.doc)
        return out;
    for (auto it = e.doc->sections.begin() + 1; it != e.doc->sections.end(); ++it) {
        if (e.doc->find(it->name) == &*it)
            out.append(it->name);
    }
    return out;
}

bool Profile::hasSection(const QString& section, const QString& file)
{
    CacheEntry& e = load(file);
    return e.doc && e.doc->find(section) != nullptr;
}

bool Profile::ensureSection(const QString& section, const QString& file)
{
    const QString sec = trimmedString(oneLine(section));
    if (sec.isEmpty())
        return false;
    return modify(file, [&](Doc& doc) {
        if (doc.find(sec))
            return false;
        appendSection(doc, sec);
        return true;
    });
}

bool Profile::deleteKey(const QString& section, const QString& key, const QString& file)
{
    const QString k = trimmedString(oneLine(key));
    return modify(file, [&](Doc& doc) {
        Section* s = doc.find(section);
        if (!s || s->keys.find(k) == s->keys.end())
            return false;
        auto& lines = s->lines;
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const Line& l) { return l.isKey && NoCaseEq{}(l.key, k); }),
                    lines.end());
        Doc::reindex(*s);
        return true;
    });
}

bool Profile::deleteSection(const QString& section, const QString& file)
{
    const QString name = trimmedString(oneLine(section));
    return modify(file, [&](Doc& doc) {
        if (!doc.find(name))
            return false;
        auto& secs = doc.sections;
        secs.erase(std::remove_if(secs.begin() + 1, secs.end(),
                                  [&](const Section& s) { return NoCaseEq{}(s.name, name); }),
                   secs.end());
        doc.reindexAll();
        return true;
    });
}

void Profile::clearCache()
{
    ProfileState& ps = state();
    for (auto& [path, e] : ps.files) {
        if (e.dirty)
            writeFile(path, e);
    }
    ps.files.clear();
    ps.names.clear();
}

Profile::Batch::Batch()
    : state_(&state())
{
    ++static_cast<ProfileState*>(state_)->batchDepth;
}

Profile::Batch::~Batch()
{
    auto* ps = static_cast<ProfileState*>(state_);
    if (--ps->batchDepth == 0)
        flush();
}

bool Profile::Batch::flush()
{
    auto* ps = static_cast<ProfileState*>(state_);
    bool ok = true;
    for (auto& [path, e] : ps->files) {
        if (e.dirty && !writeFile(path, e))
            ok = false;
    }
    return ok;
}

} // namespace corv::platform
