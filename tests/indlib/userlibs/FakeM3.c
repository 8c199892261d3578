/* Stand-ins for the M3 server's client libraries, built twice: M3ACCESS.dll (FAKE_M3ACCESS:
   connection, symbol list, subscriptions, plus controls for the tests) and M3HIST.dll (history).
   Ordinals are exported as the symbols Ordinal<number>. */
#include <stdint.h>
#include <string.h>

/* A subscribed symbol's record: the symbol at 0, a byte at 296, the update stamp at 348; the
   history (40-byte records, newest first) follows the part the client reads. */
struct FakeSymbol {
    unsigned char bytes[400];
    const unsigned char* history;
    int count;
};

#ifdef FAKE_M3ACCESS
static struct FakeSymbol symbols[8];
static int symbolCount;
static unsigned char entries[16][60];
static int entryTypes[16];
static int entryCount;
static int refuse;
static void (*eventRoutine)(int32_t);
static int addCalls;
static int removeCalls;

void FakeM3_Reset(void)
{
    memset(symbols, 0, sizeof symbols);
    symbolCount = entryCount = refuse = addCalls = removeCalls = 0;
}
void FakeM3_SetRefuse(int r) { refuse = r; }
void FakeM3_AddEntry(const char* symbol, const char* description, int type)
{
    memset(entries[entryCount], 0, 60);
    strncpy((char*)entries[entryCount], symbol, 19);
    strncpy((char*)entries[entryCount] + 20, description, 39);
    entryTypes[entryCount++] = type;
}
void FakeM3_DefineSymbol(const char* name, unsigned char byte296)
{
    struct FakeSymbol* s = &symbols[symbolCount++];
    strncpy((char*)s->bytes, name, 19);
    s->bytes[296] = byte296;
}
static struct FakeSymbol* find(const char* name)
{
    for (int i = 0; i < symbolCount; ++i)
        if (strcmp((const char*)symbols[i].bytes, name) == 0) return &symbols[i];
    return 0;
}
void FakeM3_SetHistory(const char* name, const unsigned char* records, int count)
{
    struct FakeSymbol* s = find(name);
    s->history = records;
    s->count = count;
}
void FakeM3_Bump(const char* name)
{
    struct FakeSymbol* s = find(name);
    int32_t stamp;
    memcpy(&stamp, s->bytes + 348, 4);
    ++stamp;
    memcpy(s->bytes + 348, &stamp, 4);
}
void FakeM3_Event(int32_t code) { if (eventRoutine) eventRoutine(code); }
int FakeM3_AddCalls(void) { return addCalls; }
int FakeM3_RemoveCalls(void) { return removeCalls; }

int32_t Ordinal19(int32_t three, int32_t client, void (*event)(int32_t), int32_t one, int32_t zero)
{
    if (three != 3 || one != 1 || zero != 0 || client == 0) return -2;
    eventRoutine = event;
    return refuse ? -1 : 0;
}
const void* Ordinal30(const void* previous, int32_t type)
{
    int i = 0;
    if (previous) i = (int)(((const unsigned char*)previous - &entries[0][0]) / 60) + 1;
    for (; i < entryCount; ++i)
        if (entryTypes[i] == type) return entries[i];
    return 0;
}
void* Ordinal271(const char* symbol)
{
    ++addCalls;
    return find(symbol);
}
void Ordinal281(void* handle) { (void)handle; ++removeCalls; }
#else
struct FakeHistory {
    struct FakeSymbol* symbol;
    int kind;
};
static struct FakeHistory current;
static int attached, opened, closed;
static int lastKind = -1;

int32_t Ordinal251(int32_t zero) { (void)zero; ++attached; return 0; }
void Ordinal252(void) { --attached; }
void* Ordinal255(int32_t kind, void* symbol, void* again)
{
    if (symbol != again) return 0;
    current.symbol = (struct FakeSymbol*)symbol;
    current.kind = kind;
    lastKind = kind;
    ++opened;
    return &current;
}
void Ordinal272(void* h, int32_t a, int32_t b, int32_t c) { (void)h; (void)a; (void)b; (void)c; }
const void* Ordinal277(void* h, const void* previous, int32_t one)
{
    struct FakeHistory* hist = (struct FakeHistory*)h;
    (void)one;
    const unsigned char* base = hist->symbol->history;
    int next = previous ? (int)(((const unsigned char*)previous - base) / 40) + 1 : 0;
    return next < hist->symbol->count ? base + 40 * next : 0;
}
void Ordinal256(void* h) { (void)h; ++closed; }
int FakeM3Hist_Attached(void) { return attached; }
int FakeM3Hist_LastKind(void) { return lastKind; }
int FakeM3Hist_OpenClosed(void) { return opened - closed; }
#endif
