/* A user indicator library whose routines take whole columns (array form of the bridge). */
#include <stddef.h>

static const void* lastPointer;
static double results[64];

/* Sub (void): out[i] = x[i] * k for the first n rows, except every third row, left untouched. */
void ScaleColumn(float* x, int n, double k, float* out)
{
    lastPointer = x;
    for (int i = 0; i < n; ++i)
        if (i % 3 != 2) out[i] = (float)(x[i] * k);
}

/* Function as Double: the sum of n dates; remembers the array it was given. */
double SumDates(double* dates, int n)
{
    lastPointer = dates;
    double s = 0;
    for (int i = 0; i < n; ++i) s += dates[i];
    return s;
}

/* Function as Single: the first element of a Single array. */
float FirstSingle(float* x)
{
    lastPointer = x;
    return x[0];
}

/* Sub (void): out[i] = a sentinel on even rows (which 0: -2147483647, else -32768), i * 10 on
   odd rows. */
void IntegerRows(int n, int* out, int which)
{
    const int sentinel = which == 0 ? -2147483647 : -32768;
    for (int i = 0; i < n; ++i) out[i] = (i % 2 == 0) ? sentinel : i * 10;
}

/* Function as ByRef Double: address of n Doubles: 5E38, -5E38, then 2, 3, ... */
double* OutOfRange(int n)
{
    for (int i = 0; i < n && i < 64; ++i) results[i] = i == 0 ? 5E38 : (i == 1 ? -5E38 : i);
    return results;
}

/* Function as Long: a constant; with no parameters. */
int FortyTwo(void) { return 42; }

/* Function as ByVal Long: returns the integer it receives. */
int Echo(int x) { return x; }

/* Integer arrays of truncated values: out[i] = in[i]. */
void CopyLongs(int* in, int n, int* out)
{
    for (int i = 0; i < n; ++i) out[i] = in[i];
}

const void* LastPointer(void) { return lastPointer; }
