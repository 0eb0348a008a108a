// A small driver library for the tests: it answers every function with a scripted response, or by
// echoing its name and arguments, and deliberately lacks ConsultarStatusOperacionalMFE.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#if defined(_WIN32)
// extern "C" keeps the exported names unmangled, so a loader finds each function by its plain
// name.
#define TD_EXPORT extern "C" __declspec(dllexport)
#else
#define TD_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Guards the script, the delay and the call count; the answer text needs no lock because each
// thread has its own.
std::mutex g_mutex;
std::string g_scripted;
// Kept apart from g_scripted so that an empty script still replaces the echo: SetResponse("")
// makes every call answer "", while SetResponse(nullptr) brings the echo back.
bool g_hasScript = false;
int g_delayMs = 0;
int g_calls = 0;
// Each thread's last answer lives here, so the pointer a call returns stays valid until that same
// thread calls again.
thread_local std::string t_result;

// Counts the call and picks the script over the echo under the lock, then sleeps with the lock
// released so the TestDriver_ setters and TestDriver_Calls are not blocked during a delay.
const char* answer(std::string echo) {
    int delay;
    {
        std::lock_guard lock(g_mutex);
        ++g_calls;
        if (g_hasScript) echo = g_scripted;
        delay = g_delayMs;
    }
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    // Moved into the thread's buffer before c_str() is taken, so the text outlives this function.
    t_result = std::move(echo);
    return t_result.c_str();
}

// For example, head(4242, "ConsultarSAT") gives "4242|00000|ConsultarSAT".
std::string head(int32_t s, const char* name) {
    return std::to_string(s) + "|00000|" + name;
}
// A null text is echoed as "(null)" instead of being dereferenced; f("cert") gives "|cert".
std::string f(const char* t) {
    return std::string("|") + (t ? t : "(null)");
}
// f(123456) gives "|123456", the same shape as a text field.
std::string f(int32_t i) {
    return "|" + std::to_string(i);
}

}  // namespace

TD_EXPORT void TestDriver_SetResponse(const char* response) {
    std::lock_guard lock(g_mutex);
    g_hasScript = response != nullptr;
    g_scripted = response ? response : "";
}
TD_EXPORT void TestDriver_SetDelayMs(int ms) {
    std::lock_guard lock(g_mutex);
    g_delayMs = ms;
}
TD_EXPORT int TestDriver_Calls() {
    std::lock_guard lock(g_mutex);
    return g_calls;
}

TD_EXPORT const char* ComunicarCertificadoICPBRASIL(int32_t s, const char* a, const char* b) {
    return answer(head(s, "ComunicarCertificadoICPBRASIL") + f(a) + f(b));
}
TD_EXPORT const char* EnviarDadosVenda(int32_t s, const char* a, const char* b) {
    return answer(head(s, "EnviarDadosVenda") + f(a) + f(b));
}
TD_EXPORT const char* CancelarUltimaVenda(int32_t s, const char* a, const char* b, const char* c) {
    return answer(head(s, "CancelarUltimaVenda") + f(a) + f(b) + f(c));
}
// Echoes only the head, since the function takes nothing but the session number.
TD_EXPORT const char* ConsultarSAT(int32_t s) {
    return answer(head(s, "ConsultarSAT"));
}
TD_EXPORT const char* TesteFimAFim(int32_t s, const char* a, const char* b) {
    return answer(head(s, "TesteFimAFim") + f(a) + f(b));
}
TD_EXPORT const char* ConsultarStatusOperacional(int32_t s, const char* a) {
    return answer(head(s, "ConsultarStatusOperacional") + f(a));
}
TD_EXPORT const char* ConsultarNumeroSessao(int32_t s, const char* a, int32_t n) {
    return answer(head(s, "ConsultarNumeroSessao") + f(a) + f(n));
}
TD_EXPORT const char* AssociarAssinatura(int32_t s, const char* a, const char* b, const char* c) {
    return answer(head(s, "AssociarAssinatura") + f(a) + f(b) + f(c));
}
TD_EXPORT const char* AtualizarSoftwareSAT(int32_t s, const char* a) {
    return answer(head(s, "AtualizarSoftwareSAT") + f(a));
}
TD_EXPORT const char* ExtrairLogs(int32_t s, const char* a) {
    return answer(head(s, "ExtrairLogs") + f(a));
}
TD_EXPORT const char* BloquearSAT(int32_t s, const char* a) {
    return answer(head(s, "BloquearSAT") + f(a));
}
TD_EXPORT const char* DesbloquearSAT(int32_t s, const char* a) {
    return answer(head(s, "DesbloquearSAT") + f(a));
}
// Fields are echoed in parameter order, with the integer o between the first and second texts, so
// a swapped argument shows in the answer.
TD_EXPORT const char* TrocarCodigoDeAtivacao(int32_t s, const char* a, int32_t o, const char* b,
                                             const char* c) {
    return answer(head(s, "TrocarCodigoDeAtivacao") + f(a) + f(o) + f(b) + f(c));
}
TD_EXPORT const char* ConfigurarInterfaceDeRede(int32_t s, const char* a, const char* b) {
    return answer(head(s, "ConfigurarInterfaceDeRede") + f(a) + f(b));
}
// The two integers sit at the ends: f(sub) comes first and f(uf) last.
TD_EXPORT const char* AtivarSAT(int32_t s, int32_t sub, const char* a, const char* b, int32_t uf) {
    return answer(head(s, "AtivarSAT") + f(sub) + f(a) + f(b) + f(uf));
}
TD_EXPORT const char* ConfigurarInterfaceDeRedeMFE(int32_t s, const char* a, const char* b) {
    return answer(head(s, "ConfigurarInterfaceDeRedeMFE") + f(a) + f(b));
}
// ConsultarStatusOperacionalMFE is left out on purpose.
// A maker's library may export functions beyond the program's seventeen.
TD_EXPORT const char* ConsultarUltimaSessaoFiscal(int32_t s, const char* a) {
    return answer(head(s, "ConsultarUltimaSessaoFiscal") + f(a));
}
