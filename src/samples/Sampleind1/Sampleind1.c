/*
 * Sampleind1: a custom indicator library in value form.
 *
 * Corvane Trader calls the routine once per bar with that bar's values and stores the result as
 * the bar's indicator value. It computes the true range of the bar: the largest of high - low,
 * high - previous close and previous close - low, each taken as an absolute value.
 *
 * Declared in the indicator wizard as a user-library indicator of the value form:
 *   library   Sampleind1.so, routine Sampleind1, "Function as ByVal Double (double)"
 *   1 high            input series, "ByVal Double (double)"
 *   2 low             input series, "ByVal Double (double)"
 *   3 previous close  input series (the close lagged by one bar), "ByVal Double (double)"
 *   output            the routine's result
 * A routine in value form sees only the current row of each series, so the previous bar's close
 * comes as a series of its own.
 */

#define SAMPLE_EXPORT __attribute__((visibility("default")))

/* The value a caller stores as missing. */
static const double missingValue = 3.4E38;

static double absolute(double d)
{
    return d < 0 ? -d : d;
}

SAMPLE_EXPORT double Sampleind1(double high, double low, double previousClose)
{
    const double a = absolute(high - low);
    const double b = absolute(high - previousClose);
    const double c = absolute(previousClose - low);
    if (a >= b && a >= c)
        return a;
    if (b >= a && b >= c)
        return b;
    if (c >= a && c >= b)
        return c;
    /* An input that is not a number: no value for this bar. */
    return missingValue;
}
