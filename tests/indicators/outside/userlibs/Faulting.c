/* A user indicator library whose routine reads through a null pointer (value form). */

double Crash(double x)
{
    volatile double* p = 0;
    return *p + x;
}
