/* Stand-ins for the two network run-time libraries, built twice (CV2-32.DLL with the OpenNet
   family, CVWRAP.DLL with the OpenNetwork family). A network file holds two numbers: the input
   count and the output count. Output j of a row is (j + 1) x the sum of the inputs (times the
   firing factor for the prediction networks). An input of -1 makes FireNet answer 38 (no output),
   -2 makes either routine answer an error status. */
#include <stdint.h>
#include <stdio.h>

static int readShape(const char* file, int* inputs, int* outputs)
{
    FILE* f = fopen(file, "r");
    if (!f) return 0;
    const int ok = fscanf(f, "%d %d", inputs, outputs) == 2;
    fclose(f);
    return ok;
}

static int shapeIn, shapeOut;
static float lastFactor;
static int openCount;

#ifdef FAKE_CV2
int16_t OpenNet(const char* file, int16_t* net, int16_t* inputs, int16_t* outputs)
{
    if (!readShape(file, &shapeIn, &shapeOut)) return 1;
    *net = 7;
    *inputs = (int16_t)shapeIn;
    *outputs = (int16_t)shapeOut;
    ++openCount;
    return 0;
}

int16_t FireNet(int16_t* net, double* in, double* out)
{
    if (*net != 7) return 99;
    double sum = 0;
    for (int k = 0; k < shapeIn; ++k) sum += in[k];
    for (int j = 0; j < shapeOut; ++j) out[j] = (j + 1) * sum;
    if (shapeIn > 0 && in[0] == -1) return 38;
    if (shapeIn > 0 && in[0] == -2) return 5;
    return 0;
}

int16_t CloseNet(int16_t* net)
{
    --openCount;
    *net = 0;
    return 0;
}
#else
int32_t OpenNetwork(const char* file, int32_t* inputs, int32_t* outputs, float* unused)
{
    if (!readShape(file, &shapeIn, &shapeOut)) return 1;
    *inputs = shapeIn;
    *outputs = shapeOut;
    *unused = 0;
    ++openCount;
    return 0;
}

int32_t FireNetwork(double* in, double* out, float* factor)
{
    lastFactor = *factor;
    double sum = 0;
    int missing = 0;
    for (int k = 0; k < shapeIn; ++k) {
        if (in[k] == 1.2345678E+300) missing = 1;
        sum += in[k];
    }
    for (int j = 0; j < shapeOut; ++j) out[j] = missing ? 1.2345678E+300 : (j + 1) * sum * *factor;
    return shapeIn > 0 && in[0] == -2 ? 3 : 0;
}

void CloseNetwork(void) { --openCount; }

int32_t GetMissingDataSpecifier(double* value)
{
    *value = 1.2345678E+300;
    return 0;
}

float FakeLastFactor(void) { return lastFactor; }
#endif

int FakeOpenCount(void) { return openCount; }
