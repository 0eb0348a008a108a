/* A small driver library for the tests, in plain C as makers ship theirs: no C++ runtime, so closing it
 * really unmaps it and loading it again starts from fresh data. It exports the seventeen functions of
 * the driver interface and answers each with a scripted response or else by echoing its name and
 * arguments; ConsultarSAT answers that the device is in operation, with the number of calls since
 * this load. Built with TD_WITHOUT_STATUS_MFE it lacks ConsultarStatusOperacionalMFE. */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200809L /* nanosleep */
#endif
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#define TD_EXPORT __declspec(dllexport)
#else
#include <time.h>
#define TD_EXPORT __attribute__((visibility("default")))
#endif

/* Counted from this load on: a fresh mapping starts at zero. Calls come one at a time from the
 * program's device thread; the tests set the script only between calls. */
static atomic_int g_calls;
static atomic_int g_delayMs;
static atomic_int g_hold;   /* set: every call waits inside the library until it is cleared */
static atomic_int g_inside; /* a call is waiting inside the library */
static char* g_scripted;    /* NULL: echo */
static char* g_result;      /* the last answer, valid until the next call */
static size_t g_resultCapacity;

static char* copyText(const char* text) {
    const size_t n = strlen(text) + 1;
    char* copy = (char*)malloc(n);
    if (copy) memcpy(copy, text, n);
    return copy;
}

static void sleepMs(int ms) {
    if (ms <= 0) return;
#if defined(_WIN32)
    Sleep((DWORD)ms);
#else
    struct timespec t;
    t.tv_sec = ms / 1000;
    t.tv_nsec = (long)(ms % 1000) * 1000000L;
    nanosleep(&t, NULL);
#endif
}

/* Grows the answer buffer to hold at least n bytes; 0 when memory runs out. */
static int reserve(size_t n) {
    if (n <= g_resultCapacity) return 1;
    char* grown = (char*)realloc(g_result, n);
    if (!grown) return 0;
    g_result = grown;
    g_resultCapacity = n;
    return 1;
}

/* The answer starts over with "<session>|00000|<name>". */
static void begin(int32_t s, const char* name) {
    atomic_fetch_add(&g_calls, 1);
    if (!reserve(64 + strlen(name))) return;
    sprintf(g_result, "%d|00000|%s", (int)s, name);
}

static void addText(const char* t) {
    if (!t) t = "(null)";
    const size_t used = g_result ? strlen(g_result) : 0;
    if (!reserve(used + strlen(t) + 2)) return;
    g_result[used] = '|';
    strcpy(g_result + used + 1, t);
}

static void addInt(int32_t i) {
    char digits[16];
    sprintf(digits, "%d", (int)i);
    addText(digits);
}

static const char* finish(void) {
    sleepMs(atomic_load(&g_delayMs));
    if (atomic_load(&g_hold)) {
        atomic_store(&g_inside, 1);
        while (atomic_load(&g_hold)) sleepMs(1);
        atomic_store(&g_inside, 0);
    }
    if (g_scripted) {
        if (!reserve(strlen(g_scripted) + 1)) return "";
        strcpy(g_result, g_scripted);
    }
    return g_result ? g_result : "";
}

#if defined(__GNUC__)
__attribute__((destructor)) static void releaseOnUnload(void) {
    free(g_scripted);
    free(g_result);
}
#endif

TD_EXPORT void TestDriver_SetResponse(const char* response) {
    free(g_scripted);
    g_scripted = response ? copyText(response) : NULL;
}
TD_EXPORT void TestDriver_SetDelayMs(int ms) {
    atomic_store(&g_delayMs, ms);
}
TD_EXPORT int TestDriver_Calls(void) {
    return atomic_load(&g_calls);
}
/* While on, calls wait inside the library: a test can act while one is surely running. */
TD_EXPORT void TestDriver_Hold(int on) {
    atomic_store(&g_hold, on);
}
TD_EXPORT int TestDriver_Inside(void) {
    return atomic_load(&g_inside);
}

/* The functions that take texts only, by how many they take after the session number. */
#define TD_ECHO_S(name)                                    \
    TD_EXPORT const char* name(int32_t s, const char* a) { \
        begin(s, #name);                                   \
        addText(a);                                        \
        return finish();                                   \
    }
#define TD_ECHO_SS(name)                                                  \
    TD_EXPORT const char* name(int32_t s, const char* a, const char* b) { \
        begin(s, #name);                                                  \
        addText(a);                                                       \
        addText(b);                                                       \
        return finish();                                                  \
    }
#define TD_ECHO_SSS(name)                                                                \
    TD_EXPORT const char* name(int32_t s, const char* a, const char* b, const char* c) { \
        begin(s, #name);                                                                 \
        addText(a);                                                                      \
        addText(b);                                                                      \
        addText(c);                                                                      \
        return finish();                                                                 \
    }

TD_ECHO_SS(ComunicarCertificadoICPBRASIL)
TD_ECHO_SS(EnviarDadosVenda)
TD_ECHO_SSS(CancelarUltimaVenda)
TD_ECHO_SS(TesteFimAFim)
TD_ECHO_S(ConsultarStatusOperacional)
TD_ECHO_SSS(AssociarAssinatura)
TD_ECHO_S(AtualizarSoftwareSAT)
TD_ECHO_S(ExtrairLogs)
TD_ECHO_S(BloquearSAT)
TD_ECHO_S(DesbloquearSAT)
TD_ECHO_SS(ConfigurarInterfaceDeRede)
TD_ECHO_SS(ConfigurarInterfaceDeRedeMFE)
#if !defined(TD_WITHOUT_STATUS_MFE)
TD_ECHO_S(ConsultarStatusOperacionalMFE)
#endif

TD_EXPORT const char* ConsultarSAT(int32_t s) {
    begin(s, "ConsultarSAT");
    if (reserve(96)) sprintf(g_result, "%d|08000|Chamada %d desde a carga||", (int)s, atomic_load(&g_calls));
    return finish();
}
TD_EXPORT const char* ConsultarNumeroSessao(int32_t s, const char* a, int32_t n) {
    begin(s, "ConsultarNumeroSessao");
    addText(a);
    addInt(n);
    return finish();
}
TD_EXPORT const char* TrocarCodigoDeAtivacao(int32_t s, const char* a, int32_t o, const char* b,
                                             const char* c) {
    begin(s, "TrocarCodigoDeAtivacao");
    addText(a);
    addInt(o);
    addText(b);
    addText(c);
    return finish();
}
TD_EXPORT const char* AtivarSAT(int32_t s, int32_t sub, const char* a, const char* b, int32_t uf) {
    begin(s, "AtivarSAT");
    addInt(sub);
    addText(a);
    addText(b);
    addInt(uf);
    return finish();
}
