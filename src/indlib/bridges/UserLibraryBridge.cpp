// User-library call bridge: calls a routine of a user's shared library with the argument kinds
// that the user declared, in array form (whole columns, one call) or value form (one call per
// row), and lists the routines that a library file exports.

#include "indlib/frame/Frame.h"

#include <tqrind32/userlib.h>

#include <dlfcn.h>
#include <elf.h>
#include <ffi.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace corv::indlib {
namespace {

// ---- Declaration kinds ------------------------------------------------------------------------
constexpr std::int32_t kDateTypeCode = 9500;
constexpr int kMaxParameters = 100;
constexpr double kMissingWide = static_cast<double>(kMissing);  // 3.3999999521443642E38
constexpr std::int32_t kLongSentinel = -2147483647;
constexpr std::int32_t kIntegerSentinel = -32768;

bool isByValue(std::int32_t k) { return k == 1 || k == 3 || k == 5 || k == 7; }
bool isByRef(std::int32_t k) { return k == 2 || k == 4 || k == 6 || k == 8; }
bool isOutputKind(std::int32_t k) { return k >= 101 && k <= 108; }

// The libffi type that carries an argument or result of a kind; nullptr for "nothing".
ffi_type* ffiTypeOf(std::int32_t kind)
{
    switch (kind) {
    case 1: case 101: return &ffi_type_double;
    case 3: case 103: return &ffi_type_float;
    case 5: case 7: case 105: case 107: return &ffi_type_sint32;
    case 2: case 4: case 6: case 8:
    case 102: case 104: case 106: case 108: return &ffi_type_pointer;
    default: return nullptr;
    }
}

// Truncation to a 32-bit integer as the processor does it: out of range or not a number gives
// the integer indefinite (0x80000000).
std::int32_t truncateToLong(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// The range test applied to every value before it reaches the output column.
float checkedValue(double v)
{
    if (std::isnan(v) || v > kMissingDouble || v < -kMissingDouble) return kMissing;
    return static_cast<float>(v);
}

// ---- Caches -----------------------------------------------------------------------------------
struct CachedLibrary
{
    std::string name;
    void* handle;
};
struct CachedRoutine
{
    void* library;
    std::string name;
    void* address;
};

struct BridgeState
{
    std::vector<CachedLibrary> libraries;
    std::vector<CachedRoutine> routines;
    // The wizard's export-name list and its cursor.
    std::vector<char> names;
    std::size_t cursor = 0;
};

BridgeState& bridge()
{
    static BridgeState state;
    return state;
}

// The routine of one bridge call and what must be released after it.
struct ResolvedRoutine
{
    void* address = nullptr;
    void* loadedHere = nullptr;  // a library this call loaded and must free (unload flag)
};

ResolvedRoutine findRoutine(const char* libraryFile, const char* routineName, bool unload)
{
    ResolvedRoutine r;
    if (libraryFile == nullptr || routineName == nullptr || *libraryFile == '\0') return r;
    BridgeState& st = bridge();
    void* handle = nullptr;
    for (const CachedLibrary& l : st.libraries)
        if (l.name == libraryFile) {
            handle = l.handle;
            break;
        }
    if (handle == nullptr) {
        handle = dlopen(libraryFile, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return r;
        if (unload)
            r.loadedHere = handle;
        else
            st.libraries.push_back({libraryFile, handle});
    }
    for (const CachedRoutine& c : st.routines)
        if (c.library == handle && c.name == routineName) {
            r.address = c.address;
            return r;
        }
    dlerror();
    void* address = dlsym(handle, routineName);
    if (address == nullptr) return r;
    r.address = address;
    if (!unload) st.routines.push_back({handle, routineName, address});
    return r;
}

void releaseRoutine(const ResolvedRoutine& r)
{
    if (r.loadedHere != nullptr) dlclose(r.loadedHere);
}

// ---- Reading the parameter slots --------------------------------------------------------------
// One declared parameter's slot: 32-bit floats, or the 64-bit date column (type code 9500).
struct ParameterSource
{
    FloatColumn values;
    DoubleColumn dates;
    bool isDate = false;

    std::ptrdiff_t size() const { return isDate ? dates.n : values.n; }
    bool usable() const { return size() > 0; }
    // Row i's value; a slot shorter than the output repeats from its start, so a constant
    // supplies its one value to every row.
    double at(std::ptrdiff_t i) const
    {
        const std::ptrdiff_t n = size();
        const std::ptrdiff_t j = n > 0 ? i % n : 0;
        return isDate ? dates[j] : static_cast<double>(values[j]);
    }
};

ParameterSource sourceOf(int m, const std::int32_t* types)
{
    ParameterSource s;
    s.isDate = types != nullptr && types[m - 1] == kDateTypeCode;
    if (s.isDate)
        s.dates = slotDates(m);
    else
        s.values = slotColumn(m);
    return s;
}

// One argument: its cell (what libffi reads) and the storage of a prepared array or buffer.
union ArgumentCell
{
    double d;
    float f;
    std::int32_t i;
    void* p;
};

struct PreparedArguments
{
    ArgumentCell cells[kMaxParameters] = {};
    std::vector<double> doubles[kMaxParameters];
    std::vector<float> singles[kMaxParameters];
    std::vector<std::int32_t> longs[kMaxParameters];
    ffi_type* types[kMaxParameters] = {};
    void* values[kMaxParameters] = {};
    unsigned count = 0;  // arguments actually passed
};

// Builds the libffi argument list from the prepared cells (kinds that push nothing are left out).
void collectArguments(PreparedArguments& a, std::int32_t parameterCount, const std::int32_t* kinds)
{
    a.count = 0;
    for (int m = 0; m < parameterCount; ++m) {
        ffi_type* t = ffiTypeOf(kinds[m]);
        if (t == nullptr) continue;
        a.types[a.count] = t;
        a.values[a.count] = &a.cells[m];
        ++a.count;
    }
}

union ResultCell
{
    double d;
    float f;
    ffi_arg i;
    void* p;
};

// The call interface of a routine: its argument list and result kind. Prepared once per bridge
// call; `ready` is false when the result kind allows no call or libffi refuses the signature.
struct CallInterface
{
    ffi_cif cif;
    bool ready = false;

    CallInterface(std::int32_t resultKind, PreparedArguments& a)
    {
        ffi_type* rtype = resultKind == 0 ? &ffi_type_void : ffiTypeOf(resultKind);
        ready = rtype != nullptr &&
                ffi_prep_cif(&cif, FFI_DEFAULT_ABI, a.count, rtype, a.count ? a.types : nullptr) == FFI_OK;
    }
    void call(void* address, PreparedArguments& a, ResultCell& result)
    {
        std::memset(&result, 0, sizeof result);
        ffi_call(&cif, FFI_FN(address), &result, a.count ? a.values : nullptr);
    }
};

double doubleResult(std::int32_t kind, const ResultCell& r)
{
    return kind % 100 == 1 ? r.d : static_cast<double>(r.f);
}
std::int32_t longResult(const ResultCell& r)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r.i));
}

bool validDeclaration(std::int32_t parameterCount, const std::int32_t* kinds)
{
    if (parameterCount < 0 || parameterCount > kMaxParameters) return false;
    return parameterCount == 0 || kinds != nullptr;
}

void fillOutputMissing(FloatColumn out)
{
    fillMissing(out.first, out.first + out.n);
}

// What both call forms check first: an output column is registered, and the declaration is
// valid (else the output becomes missing). Result kinds 101..108 stand for 1..8.
bool beginCall(FloatColumn out, std::int32_t& resultKind, std::int32_t parameterCount,
               const std::int32_t* kinds)
{
    if (out.empty()) return false;
    if (resultKind >= 101 && resultKind <= 108) resultKind -= 100;
    if (!validDeclaration(parameterCount, kinds)) {
        fillOutputMissing(out);
        return false;
    }
    return true;
}

// ---- Array form -------------------------------------------------------------------------------
void callArray(const char* libraryFile, const char* routineName, std::int32_t resultKind,
               std::int32_t parameterCount, const std::int32_t* kinds, std::int32_t outputParameter,
               const std::int32_t* types, std::int32_t unload)
{
    const FloatColumn out = slotColumn(0);
    if (!beginCall(out, resultKind, parameterCount, kinds)) return;
    const std::ptrdiff_t n = out.n;

    auto a = std::make_unique<PreparedArguments>();
    for (int m = 1; m <= parameterCount; ++m) {
        const std::int32_t kind = kinds[m - 1];
        ArgumentCell& cell = a->cells[m - 1];
        if (isByValue(kind) || isByRef(kind)) {
            const ParameterSource src = sourceOf(m, types);
            if (!src.usable()) {  // a declared input that the host did not register
                fillOutputMissing(out);
                return;
            }
            switch (kind) {
            case 1: cell.d = src.at(0); break;
            case 3: cell.f = static_cast<float>(src.at(0)); break;
            case 5: case 7: cell.i = truncateToLong(src.at(0)); break;
            case 2:
                if (src.isDate && src.size() > 1 && src.size() >= n) {
                    cell.p = src.dates.first;  // the host's own date column, no copy
                } else {
                    a->doubles[m - 1].resize(static_cast<std::size_t>(n));
                    for (std::ptrdiff_t i = 0; i < n; ++i) a->doubles[m - 1][i] = src.at(i);
                    cell.p = a->doubles[m - 1].data();
                }
                break;
            case 4:
                if (!src.isDate && src.size() > 1 && src.size() >= n) {
                    cell.p = src.values.first;  // the host's own column, no copy
                } else {
                    a->singles[m - 1].resize(static_cast<std::size_t>(n));
                    for (std::ptrdiff_t i = 0; i < n; ++i)
                        a->singles[m - 1][i] = static_cast<float>(src.at(i));
                    cell.p = a->singles[m - 1].data();
                }
                break;
            default:  // 6, 8
                a->longs[m - 1].resize(static_cast<std::size_t>(n));
                for (std::ptrdiff_t i = 0; i < n; ++i) a->longs[m - 1][i] = truncateToLong(src.at(i));
                cell.p = a->longs[m - 1].data();
                break;
            }
        } else if (isOutputKind(kind)) {
            switch (kind) {
            case 101: cell.d = 0.0; break;
            case 103: cell.f = 0.0f; break;
            case 105: case 107: cell.i = 0; break;
            case 102:
                a->doubles[m - 1].assign(static_cast<std::size_t>(n), kMissingWide);
                cell.p = a->doubles[m - 1].data();
                break;
            case 104:
                a->singles[m - 1].assign(static_cast<std::size_t>(n), kMissing);
                cell.p = a->singles[m - 1].data();
                break;
            case 106:
                a->longs[m - 1].assign(static_cast<std::size_t>(n), kLongSentinel);
                cell.p = a->longs[m - 1].data();
                break;
            default:  // 108
                a->longs[m - 1].assign(static_cast<std::size_t>(n), kIntegerSentinel);
                cell.p = a->longs[m - 1].data();
                break;
            }
        }
    }
    collectArguments(*a, parameterCount, kinds);

    const ResolvedRoutine routine = findRoutine(libraryFile, routineName, unload != 0);
    ResultCell result{};
    CallInterface ci(resultKind, *a);
    if (routine.address != nullptr && ci.ready) ci.call(routine.address, *a, result);
    if (routine.address == nullptr || !ci.ready) {
        fillOutputMissing(out);
        releaseRoutine(routine);
        return;
    }

    if (outputParameter == 0) {
        switch (resultKind) {
        case 1: case 3: {
            const float v = checkedValue(doubleResult(resultKind, result));
            for (std::ptrdiff_t i = 0; i < n; ++i) out[i] = v;
            break;
        }
        case 5: case 7: {
            const float v = checkedValue(static_cast<double>(longResult(result)));
            for (std::ptrdiff_t i = 0; i < n; ++i) out[i] = v;
            break;
        }
        case 2: case 4: case 6: case 8: {
            if (result.p == nullptr) {
                fillOutputMissing(out);
                break;
            }
            for (std::ptrdiff_t i = 0; i < n; ++i) {
                double v;
                if (resultKind == 2)
                    v = static_cast<const double*>(result.p)[i];
                else if (resultKind == 4)
                    v = static_cast<const float*>(result.p)[i];
                else
                    v = static_cast<const std::int32_t*>(result.p)[i];
                out[i] = checkedValue(v);
            }
            break;
        }
        default:  // no usable result: the rows hold no value
            fillOutputMissing(out);
            break;
        }
    } else if (outputParameter >= 1 && outputParameter <= parameterCount) {
        const int m = outputParameter - 1;
        switch (kinds[m]) {
        case 102:
            for (std::ptrdiff_t i = 0; i < n; ++i) out[i] = checkedValue(a->doubles[m][i]);
            break;
        case 104:
            for (std::ptrdiff_t i = 0; i < n; ++i) out[i] = checkedValue(a->singles[m][i]);
            break;
        case 106: case 108: {
            const std::int32_t sentinel = kinds[m] == 106 ? kLongSentinel : kIntegerSentinel;
            for (std::ptrdiff_t i = 0; i < n; ++i) {
                const std::int32_t v = a->longs[m][i];
                out[i] = v == sentinel ? kMissing : checkedValue(static_cast<double>(v));
            }
            break;
        }
        default:
            fillOutputMissing(out);
            break;
        }
    } else {
        fillOutputMissing(out);
    }
    releaseRoutine(routine);
}

// ---- Value form -------------------------------------------------------------------------------
void setValueArgument(PreparedArguments& a, int m, std::int32_t kind, double v)
{
    ArgumentCell& cell = a.cells[m - 1];
    switch (kind) {
    case 1: cell.d = v; break;
    case 3: cell.f = static_cast<float>(v); break;
    case 5: case 7: cell.i = truncateToLong(v); break;
    case 2: a.doubles[m - 1][0] = v; break;
    case 4: a.singles[m - 1][0] = static_cast<float>(v); break;
    case 6: case 8: a.longs[m - 1][0] = truncateToLong(v); break;
    default: break;
    }
}

void callValue(const char* libraryFile, const char* routineName, std::int32_t resultKind,
               std::int32_t parameterCount, const std::int32_t* kinds, std::int32_t outputParameter,
               const std::int32_t* types, std::int32_t unload)
{
    const FloatColumn out = slotColumn(0);
    if (!beginCall(out, resultKind, parameterCount, kinds)) return;
    const std::ptrdiff_t n = out.n;

    auto a = std::make_unique<PreparedArguments>();
    std::vector<ParameterSource> sources(static_cast<std::size_t>(parameterCount));
    for (int m = 1; m <= parameterCount; ++m) {
        const std::int32_t kind = kinds[m - 1];
        ArgumentCell& cell = a->cells[m - 1];
        switch (kind) {
        case 2: case 102: a->doubles[m - 1].assign(1, kind == 2 ? 0.0 : kMissingWide); break;
        case 4: case 104: a->singles[m - 1].assign(1, kind == 4 ? 0.0f : kMissing); break;
        case 6: case 8: a->longs[m - 1].assign(1, 0); break;
        case 106: a->longs[m - 1].assign(1, kLongSentinel); break;
        case 108: a->longs[m - 1].assign(1, kIntegerSentinel); break;
        default: break;
        }
        if (isByValue(kind) || isByRef(kind)) {
            sources[m - 1] = sourceOf(m, types);
            if (!sources[m - 1].usable()) {
                fillOutputMissing(out);
                return;
            }
            setValueArgument(*a, m, kind, sources[m - 1].at(0));
        }
        switch (kind) {
        case 2: case 102: cell.p = a->doubles[m - 1].data(); break;
        case 4: case 104: cell.p = a->singles[m - 1].data(); break;
        case 6: case 8: case 106: case 108: cell.p = a->longs[m - 1].data(); break;
        case 101: cell.d = kMissingWide; break;
        case 103: cell.f = kMissing; break;
        case 105: cell.i = kLongSentinel; break;
        case 107: cell.i = kIntegerSentinel; break;
        default: break;
        }
    }
    collectArguments(*a, parameterCount, kinds);

    const ResolvedRoutine routine = findRoutine(libraryFile, routineName, unload != 0);
    if (routine.address == nullptr) {
        fillOutputMissing(out);
        releaseRoutine(routine);
        return;
    }
    CallInterface ci(resultKind, *a);
    if (!ci.ready) {  // no usable result: the rows hold no value
        fillOutputMissing(out);
        releaseRoutine(routine);
        return;
    }
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        ResultCell result{};
        ci.call(routine.address, *a, result);
        float value = kMissing;
        if (outputParameter == 0) {
            switch (resultKind) {
            case 1: case 3: value = checkedValue(doubleResult(resultKind, result)); break;
            case 2:
                if (result.p) value = checkedValue(*static_cast<const double*>(result.p));
                break;
            case 4:
                if (result.p) value = checkedValue(*static_cast<const float*>(result.p));
                break;
            case 5: case 6: case 7: case 8: {
                std::int32_t v;
                if (resultKind == 5 || resultKind == 7) {
                    v = longResult(result);
                } else {
                    if (result.p == nullptr) break;
                    v = *static_cast<const std::int32_t*>(result.p);
                }
                const std::int32_t sentinel = resultKind <= 6 ? kLongSentinel : kIntegerSentinel;
                if (v != sentinel) value = checkedValue(static_cast<double>(v));
                break;
            }
            default: break;
            }
        } else if (outputParameter >= 1 && outputParameter <= parameterCount) {
            const int m = outputParameter - 1;
            switch (kinds[m]) {
            case 102: value = checkedValue(a->doubles[m][0]); break;
            case 104: value = checkedValue(a->singles[m][0]); break;
            case 106: case 108: {
                const std::int32_t v = a->longs[m][0];
                const std::int32_t sentinel = kinds[m] == 106 ? kLongSentinel : kIntegerSentinel;
                if (v != sentinel) value = checkedValue(static_cast<double>(v));
                break;
            }
            default: break;
            }
        }
        out[i] = value;
        if (i + 1 < n) {
            for (int m = 1; m <= parameterCount; ++m) {
                const std::int32_t kind = kinds[m - 1];
                if ((isByValue(kind) || isByRef(kind)) && sources[m - 1].size() > 1)
                    setValueArgument(*a, m, kind, sources[m - 1].at(i + 1));
            }
        }
    }
    releaseRoutine(routine);
}

// ---- Export names of a library file -----------------------------------------------------------
// Reads the names of the routines that an ELF shared library defines in its dynamic symbol table,
// in the table's order. Every offset and count is checked against the file before it is used;
// anything that is not a 64-bit little-endian ELF shared object of this machine is refused.
class MappedFile
{
public:
    explicit MappedFile(const char* path)
    {
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) return;
        struct stat sb;
        if (::fstat(fd_, &sb) != 0 || !S_ISREG(sb.st_mode) || sb.st_size <= 0) return;
        size_ = static_cast<std::size_t>(sb.st_size);
        void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
        if (p == MAP_FAILED) {
            size_ = 0;
            return;
        }
        data_ = static_cast<const unsigned char*>(p);
    }
    ~MappedFile()
    {
        if (data_ != nullptr) ::munmap(const_cast<unsigned char*>(data_), size_);
        if (fd_ >= 0) ::close(fd_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // True when [offset, offset + count * width) lies inside the file.
    bool holds(std::uint64_t offset, std::uint64_t count, std::uint64_t width) const
    {
        if (data_ == nullptr || width == 0) return false;
        if (offset > size_) return false;
        if (count > (size_ - offset) / width) return false;
        return true;
    }

private:
    int fd_ = -1;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

template <class T>
T readAt(const MappedFile& f, std::uint64_t offset)
{
    T v;
    std::memcpy(&v, f.data() + offset, sizeof v);
    return v;
}

bool readExportNames(const char* path, std::vector<char>& names)
{
    names.clear();
    if (path == nullptr || *path == '\0') return false;
    const MappedFile f(path);
    if (!f.holds(0, 1, sizeof(Elf64_Ehdr))) return false;
    const auto eh = readAt<Elf64_Ehdr>(f, 0);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_type != ET_DYN || eh.e_machine != EM_X86_64)
        return false;
    if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0) return false;
    if (!f.holds(eh.e_shoff, eh.e_shnum, sizeof(Elf64_Shdr))) return false;

    for (unsigned s = 0; s < eh.e_shnum; ++s) {
        const auto sh = readAt<Elf64_Shdr>(f, eh.e_shoff + std::uint64_t{s} * sizeof(Elf64_Shdr));
        if (sh.sh_type != SHT_DYNSYM) continue;
        if (sh.sh_entsize != sizeof(Elf64_Sym) || sh.sh_link >= eh.e_shnum) return false;
        const std::uint64_t symCount = sh.sh_size / sizeof(Elf64_Sym);
        if (!f.holds(sh.sh_offset, symCount, sizeof(Elf64_Sym))) return false;
        const auto strh =
            readAt<Elf64_Shdr>(f, eh.e_shoff + std::uint64_t{sh.sh_link} * sizeof(Elf64_Shdr));
        if (strh.sh_type != SHT_STRTAB || !f.holds(strh.sh_offset, strh.sh_size, 1)) return false;
        const char* strtab = reinterpret_cast<const char*>(f.data() + strh.sh_offset);
        for (std::uint64_t i = 1; i < symCount; ++i) {
            const auto sym = readAt<Elf64_Sym>(f, sh.sh_offset + i * sizeof(Elf64_Sym));
            const unsigned type = ELF64_ST_TYPE(sym.st_info);
            const unsigned bind = ELF64_ST_BIND(sym.st_info);
            const unsigned vis = ELF64_ST_VISIBILITY(sym.st_other);
            if (sym.st_shndx == SHN_UNDEF || (type != STT_FUNC && type != STT_GNU_IFUNC)) continue;
            if (bind != STB_GLOBAL && bind != STB_WEAK) continue;
            if (vis != STV_DEFAULT && vis != STV_PROTECTED) continue;
            if (sym.st_name >= strh.sh_size) return false;
            const char* name = strtab + sym.st_name;
            const void* end = std::memchr(name, '\0', strh.sh_size - sym.st_name);
            if (end == nullptr) return false;  // a name that runs off its table
            const std::size_t len = static_cast<const char*>(end) - name;
            if (len == 0) continue;
            names.insert(names.end(), name, name + len + 1);
        }
        return !names.empty();
    }
    return false;  // no dynamic symbol table: not a shared library we can list
}

} // namespace
} // namespace corv::indlib

using namespace corv::indlib;

extern "C" {

TQRIND32_API void CallDLLArray(const char* libraryFile, const char* routineName,
                               std::int32_t resultKind, std::int32_t parameterCount,
                               const std::int32_t* parameterKinds, std::int32_t outputParameter,
                               const std::int32_t* parameterTypes, std::int32_t unload)
{
    callArray(libraryFile, routineName, resultKind, parameterCount, parameterKinds, outputParameter,
              parameterTypes, unload);
}

TQRIND32_API void CallDLLValue(const char* libraryFile, const char* routineName,
                               std::int32_t resultKind, std::int32_t parameterCount,
                               const std::int32_t* parameterKinds, std::int32_t outputParameter,
                               const std::int32_t* parameterTypes, std::int32_t unload)
{
    callValue(libraryFile, routineName, resultKind, parameterCount, parameterKinds, outputParameter,
              parameterTypes, unload);
}

TQRIND32_API std::int32_t GetFunctionNames(const char* libraryFile)
{
    BridgeState& st = bridge();
    st.cursor = 0;
    if (!readExportNames(libraryFile, st.names)) {
        st.names.clear();
        return -1;
    }
    if (st.names.size() > static_cast<std::size_t>(INT32_MAX)) {
        st.names.clear();
        return -1;
    }
    return static_cast<std::int32_t>(st.names.size());
}

TQRIND32_API std::int32_t GetFunctionName(std::int32_t first, char* buffer)
{
    if (buffer == nullptr) return 0;
    BridgeState& st = bridge();
    const std::size_t len = st.names.size();
    if (first == 0 && st.cursor < len) {
        // Step past the current name and its zero byte.
        const void* z = std::memchr(st.names.data() + st.cursor, '\0', len - st.cursor);
        st.cursor = z != nullptr ? static_cast<const char*>(z) - st.names.data() + 1 : len;
    }
    if (st.cursor >= len) {
        buffer[0] = '\0';
        return 0;
    }
    const char* name = st.names.data() + st.cursor;
    const std::size_t n = std::strlen(name);
    std::memcpy(buffer, name, n + 1);
    return static_cast<std::int32_t>(n + 1);
}

TQRIND32_API void CallDLLFreeHeap(void)
{
    BridgeState& st = bridge();
    std::vector<char>().swap(st.names);
    st.cursor = 0;
}

} // extern "C"
