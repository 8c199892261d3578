/*
 * Sampleind2: a custom indicator library in array form.
 *
 * Corvane Trader calls the routine once with whole columns, oldest bar first, and takes the
 * output column back. It computes the true range of every bar: the largest of high - low,
 * high - previous close and previous close - low, each taken as an absolute value. The first bar
 * has no previous close; its output is the missing value 3.4E38.
 *
 * Declared in the indicator wizard as a user-library indicator of the array form:
 *   library   Sampleind2.so, routine Sampleind2, "Function as ByVal Long (long)" or "Sub (void)"
 *   1 high     input series, "ByRef Double (double *)"
 *   2 low      input series, "ByRef Double (double *)"
 *   3 close    input series, "ByRef Double (double *)"
 *   4 count    "# of Bars", "ByVal Long (long)"
 *   5 output   "Output", "ByRef Double (double *)" (the indicator's output: parameter 5)
 */

#define SAMPLE_EXPORT __attribute__((visibility("default")))

static const double missingValue = 3.4E38;

static double absolute(double d)
{
    return d < 0 ? -d : d;
}

SAMPLE_EXPORT int Sampleind2(const double* high, const double* low, const double* close, int count,
                             double* output)
{
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            output[0] = missingValue;
            continue;
        }
        const double a = absolute(high[i] - low[i]);
        const double b = absolute(high[i] - close[i - 1]);
        const double c = absolute(close[i - 1] - low[i]);
        /* A row where no test holds (an input that is not a number) keeps what it held. */
        if (a >= b && a >= c)
            output[i] = a;
        if (b >= a && b >= c)
            output[i] = b;
        if (c >= a && c >= b)
            output[i] = c;
    }
    return 0;
}
