/* A user indicator library whose routines take one row's values (value form of the bridge). */

/* Function as Double: the midpoint of a high and a low. */
double Mid(float high, float low) { return ((double)high + (double)low) / 2.0; }

/* Function as Long: the value, or -2147483647 when it is negative. */
int Checked(int x) { return x < 0 ? -2147483647 : x; }

/* Function as Integer: -32768 when x is 0. */
int CheckedInt(int x) { return x == 0 ? -32768 : x; }

/* Sub (void): writes x * 2 into *out only when x is positive. */
void DoubleIfPositive(double x, double* out)
{
    if (x > 0) *out = x * 2;
}

/* Function as ByRef Single: the address of the value it was given plus one. */
static float held;
float* PlusOne(float* x)
{
    held = *x + 1.0f;
    return &held;
}

/* Function as Single: 5E38 for a value above 100 (out of range), else the value. */
float Huge(float x) { return x > 100.0f ? (float)3.39e38 * 1.5f : x; }
