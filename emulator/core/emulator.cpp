/*
 * Runs each device call as one write transaction on the shared Database. It first reads the stored
 * fault mode, which an environment variable can replace, and answers busy, silent or malformed
 * without touching the stored state. Otherwise it loads DeviceState, builds a detail::Context and
 * hands it to the function's handler. It then records the response under its session, saves the
 * state and commits. The tool setters go through change(), the same load, edit and save cycle.
 * detail::Context gives handlers their arguments, timestamps, log lines, random numbers and the
 * device key pair, created on first use.
 */
#include "emulator.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <random>
#include <thread>

#include "database.h"
#include "functions.h"
#include "platform.h"
#include "text_utils.h"

namespace mfe_emu {

namespace {

using F = Function;

// MFE_EMULADOR_FALHA overrides the stored fault mode: "ocupado", "mudo", "truncada",
// "malformada", "nenhuma" and "atraso=<ms>", separated by commas.
void applyFaultOverride(Fault& fault, int& delayMs) {
    // An empty variable keeps the stored values; any other value resets both first, so
    // "atraso=300" alone means no fault with a 300 ms delay.
    const std::string value = platform::env("MFE_EMULADOR_FALHA");
    if (value.empty()) return;
    fault = Fault::None;
    delayMs = 0;
    for (const std::string& raw : text::split(value, ',')) {
        const std::string token = text::trim(raw);
        // rfind at position 0 is a prefix test, and the 7 skips "atraso="; atoi gives 0 for a
        // non-number, and a later atraso token replaces an earlier one.
        if (token.rfind("atraso=", 0) == 0) {
            delayMs = std::atoi(token.c_str() + 7);
        } else {
            faultFromName(token, fault);
        }
    }
}

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// AAAAMMDDhhmmss naming a real day and time.
bool isDateTime(const std::string& value) {
    // Length and digits are checked first so that stoi below cannot throw on this input.
    if (value.size() != 14 || !text::allDigits(value)) return false;
    const auto number = [&value](std::size_t at, std::size_t size) {
        return std::stoi(value.substr(at, size));
    };
    const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Year 0000 is rejected; month 2 gains day 29 only in leap years, so it passes for year 2000
    // but not for year 1900.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    if (day > kDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0)) return false;
    return number(8, 2) < 24 && number(10, 2) < 60 && number(12, 2) < 60;
}

// For functions whose replies carry a CCCC field it is filled with 0000, so the busy reply keeps
// the function's field count.
std::string busyText(const FunctionInfo& info, std::int32_t session) {
    return detail::sessionField(session) + "|" + info.busyCode + "|" +
           (info.busyTextWithCccc ? "0000|" : "") + "SAT em processamento. Tente novamente.||";
}

// Both network setup calls share one handler, with the flag choosing the MFE form; a value outside
// the enum yields an empty response.
std::string dispatch(Function f, detail::Context& c) {
    using namespace detail;
    switch (f) {
        case F::AtivarSAT:
            return ativarSAT(c);
        case F::ComunicarCertificadoICPBRASIL:
            return comunicarCertificado(c);
        case F::EnviarDadosVenda:
            return enviarDadosVenda(c);
        case F::CancelarUltimaVenda:
            return cancelarUltimaVenda(c);
        case F::ConsultarSAT:
            return consultarSAT(c);
        case F::TesteFimAFim:
            return testeFimAFim(c);
        case F::ConsultarStatusOperacional:
            return statusSat(c);
        case F::ConsultarNumeroSessao:
            return consultarNumeroSessao(c);
        case F::AssociarAssinatura:
            return associarAssinatura(c);
        case F::AtualizarSoftwareSAT:
            return atualizarSoftware(c);
        case F::ExtrairLogs:
            return extrairLogs(c);
        case F::BloquearSAT:
            return bloquearSAT(c);
        case F::DesbloquearSAT:
            return desbloquearSAT(c);
        case F::TrocarCodigoDeAtivacao:
            return trocarCodigo(c);
        case F::ConfigurarInterfaceDeRede:
            return configurarRede(c, false);
        case F::ConfigurarInterfaceDeRedeMFE:
            return configurarRede(c, true);
        case F::ConsultarStatusOperacionalMFE:
            return statusMfe(c);
        case F::ConsultarUltimaSessaoFiscal:
            return consultarUltimaSessaoFiscal(c);
    }
    return {};
}

}  // namespace

std::span<const FunctionInfo> functions() {
    return mfe_table::kFunctions;
}

const FunctionInfo& functionInfo(Function function) {
    return mfe_table::entry(function);
}

// Linear scan: entries without an Integrador method are skipped and the first match wins.
const FunctionInfo* findIntegradorMethod(std::string_view method) {
    for (const FunctionInfo& info : mfe_table::kFunctions)
        if (info.integradorMethod && method == info.integradorMethod) return &info;
    return nullptr;
}

std::string defaultDatabasePath() {
    const std::string overridden = platform::env("MFE_EMULADOR_DB");
    if (!overridden.empty()) return overridden;
#ifdef _WIN32
    return platform::userDataFolder() + "\\device.sqlite";
#else
    return platform::userDataFolder() + "/device.sqlite";
#endif
}

Emulator::Emulator(const std::string& databasePath)
    : db_(std::make_unique<Database>(databasePath)), clock_([] { return std::time(nullptr); }) {
    settleStoredCodes();
}

// The first check runs without a transaction, so opening a file that needs no rewrite never takes
// the write lock.
void Emulator::settleStoredCodes() {
    if (!DeviceState::needsRewrite(db_->loadState())) return;
    bool hadClearCodes = false;
    {
        Transaction transaction(*db_);
        const auto stored = db_->loadState();  // another process may have done it meanwhile
        if (!DeviceState::needsRewrite(stored)) return;
        hadClearCodes = DeviceState::holdsClearCodes(stored);
        // Round-tripping through DeviceState writes the stored codes back in the form toMap
        // produces.
        db_->saveState(DeviceState::fromMap(stored).toMap());
        transaction.commit();
    }
    // The clear codes of an older file may still sit in pages of the write-ahead log.
    if (hadClearCodes) db_->checkpoint();
}

Emulator::~Emulator() = default;

std::string Emulator::databasePath() const {
    return db_->path();
}

void Emulator::setClock(std::function<std::time_t()> clock) {
    clock_ = std::move(clock);
}

// The fault mode comes from a separate read outside any transaction, so busy, silent and malformed
// answers neither take the write lock nor change state or sessions, and the delay is slept before
// the lock is taken.
Reply Emulator::call(Function function, std::int32_t numeroSessao, const std::vector<Arg>& args) {
    const FunctionInfo& info = functionInfo(function);
    try {
        Fault fault;
        int delayMs;
        {
            const DeviceState current = DeviceState::fromMap(db_->loadState());
            fault = current.fault;
            delayMs = current.delayMs;
        }
        applyFaultOverride(fault, delayMs);
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        switch (fault) {
            case Fault::Busy:
                return {busyText(info, numeroSessao)};
            case Fault::Silent:
                return {{}, true, false};
            case Fault::Malformed:
                return {"\x01MFE: resposta corrompida \x02\x03", false, true};
            case Fault::None:
            case Fault::Truncated:
                break;
        }

        // Everything from here to commit is one BEGIN IMMEDIATE transaction, so concurrent
        // processes apply calls one after another against fresh state.
        Transaction transaction(*db_);
        DeviceState state = DeviceState::fromMap(db_->loadState());
        detail::Context context{*db_, state, numeroSessao, clock_(), args};
        std::string response = dispatch(function, context);
        // A session lookup answers with another session's response; it is not itself worth keeping.
        if (function != Function::ConsultarNumeroSessao && function != Function::ConsultarUltimaSessaoFiscal)
            db_->storeSession(numeroSessao, response);
        db_->saveState(state.toMap());
        transaction.commit();

        // Truncation happens after commit: the full response is saved under the session and only
        // the caller sees half, e.g. a 41-byte reply becomes 20 bytes.
        if (fault == Fault::Truncated) response.resize(response.size() / 2);
        return {response};
    } catch (const std::exception& e) {
        return {detail::sessionField(numeroSessao) + "|" + info.codePrefix +
                "099|Erro desconhecido: " + e.what() + "||"};
    }
}

DeviceState Emulator::state() {
    return DeviceState::fromMap(db_->loadState());
}

// Wipe and fresh state share one transaction, so other processes never see an empty state.
void Emulator::factoryReset() {
    Transaction transaction(*db_);
    const DeviceState old = DeviceState::fromMap(db_->loadState());
    db_->wipe();
    DeviceState fresh = DeviceState::factory();
    fresh.serialNumber = old.serialNumber;  // the serial number belongs to the hardware
    db_->saveState(fresh.toMap());
    transaction.commit();
}

// Load, edit and save share one transaction so that an edit made concurrently by another process
// is not overwritten; if edit throws, the Transaction rolls back.
void Emulator::change(const std::function<void(DeviceState&)>& edit) {
    Transaction transaction(*db_);
    DeviceState state = DeviceState::fromMap(db_->loadState());
    edit(state);
    db_->saveState(state.toMap());
    transaction.commit();
}

void Emulator::setFault(Fault fault, int delayMs) {
    change([&](DeviceState& state) {
        state.fault = fault;
        state.delayMs = delayMs < 0 ? 0 : delayMs;
    });
}

bool Emulator::setEmergencyCode(const std::string& code) {
    if (!codeShapeOk(code)) return false;
    change([&](DeviceState& state) { state.setEmergencyCode(code); });
    return true;
}

void Emulator::setBlockState(int blockState) {
    change([&](DeviceState& state) { state.blockState = blockState; });
}

void Emulator::setEnvironment(Environment environment) {
    change([&](DeviceState& state) { state.environment = environment; });
}

bool Emulator::setPendingCfe(int count) {
    if (count < 0) return false;
    change([&](DeviceState& state) { state.pendingCfe = count; });
    return true;
}

// An empty timestamp clears the last transmission time.
bool Emulator::setLastTransmission(const std::string& timestamp) {
    if (!timestamp.empty() && !isDateTime(timestamp)) return false;
    change([&](DeviceState& state) { state.lastCfeTime = timestamp; });
    return true;
}

// Dates are AAAAMMDD, checked by padding them to a full timestamp; both empty clears them, and
// fixed-width digit strings compare in the same order as the dates.
bool Emulator::setCertificateDates(const std::string& from, const std::string& to) {
    if (from.empty() != to.empty()) return false;
    if (!from.empty() && (!isDateTime(from + "000000") || !isDateTime(to + "000000") || from > to))
        return false;
    change([&](DeviceState& state) {
        state.certificateFrom = from;
        state.certificateTo = to;
    });
    return true;
}

// Activates and then associates, each through call() as its own transaction, stopping at the first
// reply whose code is not the success code; state is re-read between steps.
Preparation Emulator::prepare(const std::string& activationCode) {
    Preparation done;
    std::random_device random;
    // The remainder lies in 0 to 999998, so sessions run from 1 to 999999 and fit the six-digit
    // session field.
    const auto session = [&random] { return static_cast<std::int32_t>(random() % 999999 + 1); };
    const auto code = [](const std::string& answer) {
        // The code is the second pipe-separated field, after the session number.
        const std::vector<std::string> fields = text::split(answer, '|');
        return fields.size() > 1 ? fields[1] : std::string();
    };
    if (!state().activated) {
        done.activation = call(Function::AtivarSAT, session(),
                               {1, activationCode, std::string(kHomologationTaxpayer), kHomologationUf})
                              .text;
        if (code(*done.activation) != "04000") return done;
    }
    if (const DeviceState s = state(); !s.associated) {
        // The taxpayer must be the activation's, whichever it was.
        done.association = call(Function::AssociarAssinatura, session(),
                                {activationCode, kHomologationSoftwareHouse + s.taxpayerCnpj,
                                 std::string(kHomologationSignature)})
                               .text;
        if (code(*done.association) != "13000") return done;
    }
    const DeviceState s = state();
    done.ready = s.activated && s.associated;
    return done;
}

// Runs inside a transaction because identity() may create and store the key pair on first use;
// session 0 and no arguments are given.
std::string Emulator::certificate() {
    Transaction transaction(*db_);
    DeviceState state = DeviceState::fromMap(db_->loadState());
    const std::vector<Arg> noArgs;
    detail::Context context{*db_, state, 0, clock_(), noArgs};
    const std::string pem = context.identity().certificate;
    db_->saveState(state.toMap());
    transaction.commit();
    return pem;
}

std::vector<std::string> Emulator::logLines() {
    std::vector<std::string> lines;
    // Same layout that appendLog's size bound counts, without the line end.
    for (const LogLine& l : db_->log()) lines.push_back(l.when + "|SAT|" + l.kind + "|" + l.text);
    return lines;
}

namespace detail {

std::string Context::text(std::size_t index) const {
    // A missing argument gives an empty string, and an integer argument is written in decimal.
    if (index >= args.size()) return {};
    if (const auto* s = std::get_if<std::string>(&args[index])) return *s;
    return std::to_string(std::get<std::int32_t>(args[index]));
}

std::int32_t Context::integer(std::size_t index) const {
    // A missing argument gives 0; a string is parsed with atol, so non-numeric text also gives 0.
    if (index >= args.size()) return 0;
    if (const auto* i = std::get_if<std::int32_t>(&args[index])) return *i;
    return static_cast<std::int32_t>(std::atol(std::get<std::string>(args[index]).c_str()));
}

std::string Context::timestamp() const {
    // Uses the call's clock value, which setClock can replace, converted to local time.
    const std::tm t = platform::localTime(now);
    return text::zeroPad(t.tm_year + 1900, 4) + text::zeroPad(t.tm_mon + 1, 2) + text::zeroPad(t.tm_mday, 2) +
           text::zeroPad(t.tm_hour, 2) + text::zeroPad(t.tm_min, 2) + text::zeroPad(t.tm_sec, 2);
}

std::string Context::date() const {
    return timestamp().substr(0, 8);
}

namespace {

// Messages may quote what the caller sent; a separator or a line break there would move fields
// (or, in the log, start a line that looks like the device's own).
std::string clean(const std::string& message) {
    // Makes the message safe to embed in a reply field or a log line, as explained above.
    std::string out = message;
    for (char& ch : out) {
        if (ch == '|') ch = '/';
        if (ch == '\r' || ch == '\n') ch = ' ';
    }
    return out;
}

// A log line quotes at most this much: enough for any message with its values, never a whole
// document someone sent.
constexpr std::size_t kMaxLogTextBytes = 400;

// Cut to the limit without splitting a UTF-8 sequence, marked with "...".
std::string cutForLog(std::string text) {
    // For a 500-byte text the cut starts at byte 397 and steps back over UTF-8 continuation bytes
    // (10xxxxxx), so the result including "..." is at most 400 bytes.
    if (text.size() <= kMaxLogTextBytes) return text;
    std::size_t end = kMaxLogTextBytes - 3;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "...";
}

}  // namespace

void Context::log(const std::string& line, bool error) const {
    // Writes through the caller's open transaction, so a rolled-back call leaves no log line.
    db.appendLog({timestamp(), error ? "erro" : "info", cutForLog(clean(line))});
}

std::uint32_t Context::random(std::uint32_t range) const {
    // One generator per thread, seeded once; range 0 yields 0, any other range gives a uniform
    // value from 0 to range minus 1.
    thread_local std::mt19937 generator{std::random_device{}() ^
                                        static_cast<std::uint32_t>(std::time(nullptr))};
    return range == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, range - 1)(generator);
}

crypto::Identity Context::identity() {
    // The new key and certificate land only in state, so they persist only when the caller saves
    // the state and commits, as certificate() and call() do.
    if (state.deviceKey.empty() || state.deviceCertificate.empty()) {
        crypto::Identity made = crypto::newIdentity(state.serialNumber, now);
        state.deviceKey = made.key;
        state.deviceCertificate = made.certificate;
        log("Par de chaves e certificado do equipamento gerados");
    }
    return {state.deviceKey, state.deviceCertificate};
}

std::string sessionField(std::int32_t session) {
    return text::zeroPad(session, 6);
}

std::string reply5(const Context& c, const std::string& code, const std::string& message) {
    // Five fields: session, code, message and two empty trailing fields; reply6 adds the CCCC
    // field after the code.
    return sessionField(c.session) + "|" + code + "|" + clean(message) + "||";
}

std::string reply6(const Context& c, const std::string& code, const std::string& cccc,
                   const std::string& message) {
    return sessionField(c.session) + "|" + code + "|" + cccc + "|" + clean(message) + "||";
}

bool codeAccepted(const Context& c, const std::string& code) {
    // A correct code is refused while the device is not activated.
    return c.state.activated && c.state.activationCodeIs(code);
}

}  // namespace detail

}  // namespace mfe_emu
