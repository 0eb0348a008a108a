#include "device/driver_library.h"

#include <QFileInfo>
#include <mutex>

#include "core/ansi_codec.h"

namespace {

using I = std::int32_t;
using S = const char*;

// The C signatures of the driver interface. Every function takes the session number first and
// returns a zero-terminated text that the library owns.
using Fn0 = S (*)(I);
using FnS = S (*)(I, S);
using FnSS = S (*)(I, S, S);
using FnSSS = S (*)(I, S, S, S);
using FnSI = S (*)(I, S, I);
using FnSISS = S (*)(I, S, I, S, S);
using FnISSI = S (*)(I, I, S, S, I);

// Converts the arguments to the C values the function takes; a missing or mistyped argument
// becomes 0 or an empty text rather than undefined behaviour.
struct CArgs {
    explicit CArgs(const QList<MfeArg>& args) : m_args(args) {}
    I i(int n) const {
        if (n < m_args.size())
            if (auto* v = std::get_if<std::int32_t>(&m_args[n])) return *v;
        return 0;
    }
    S s(int n) const {
        if (n < m_args.size())
            if (auto* v = std::get_if<QByteArray>(&m_args[n])) return v->constData();
        return "";
    }

private:
    const QList<MfeArg>& m_args;
};

QByteArray copyResult(S result) {
    return result ? QByteArray(result) : QByteArray();
}

}  // namespace

DriverLibrary::DriverLibrary() = default;

DriverLibrary::~DriverLibrary() {
    // A running call keeps its caller, and so this object, alive: nothing is running here.
    const std::unique_lock lock(m_mutex);
    release();
}

void DriverLibrary::release() {
    m_bound.fill(nullptr);
    if (m_library) {
        if (m_library->isLoaded()) m_library->unload();
        m_library.reset();
    }
}

bool DriverLibrary::unload() {
    const std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    release();
    return true;
}

bool DriverLibrary::isLoaded() const {
    const std::shared_lock lock(m_mutex);
    return m_library && m_library->isLoaded();
}

bool DriverLibrary::isBound(MfeFunction function) const {
    const std::shared_lock lock(m_mutex);
    return m_bound[int(function)] != nullptr;
}

DriverLibrary::LoadOutcome DriverLibrary::load(const QString& path) {
    const std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock()) return LoadOutcome::CallRunning;
    m_loadError.clear();
    m_fileName = QFileInfo(path).fileName();
    if (!QFileInfo::exists(path)) return LoadOutcome::FileMissing;
    // The earlier load goes first. Opened again while still open, the library would come back as the
    // same mapping, with the state of the earlier load, and closing the earlier handle would then free
    // it under the new one.
    release();
    auto library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        m_loadError = library->errorString();
        return LoadOutcome::LoadFailed;
    }
    for (const MfeFunctionInfo& info : allMfeFunctions())
        m_bound[int(info.function)] = library->resolve(info.exportName);
    m_library = std::move(library);
    return LoadOutcome::Loaded;
}

QByteArray DriverLibrary::call(MfeFunction function, std::int32_t sessao, const QList<MfeArg>& args) {
    return answer(function, sessao, args).texto;
}

DeviceAnswer DriverLibrary::answer(MfeFunction function, std::int32_t sessao, const QList<MfeArg>& args) {
    // Held until the answer is copied: the text belongs to the library.
    const std::shared_lock lock(m_mutex);
    const QFunctionPointer fn = m_bound[int(function)];
    if (!fn) {
        const QString name = QString::fromLatin1(mfeFunctionInfo(function).exportName);
        return {ansi::fromUnicode(
                    QStringLiteral("Função \"%1\" não encontrada na DLL \"%2\".").arg(name, m_fileName)),
                FalhaChamada::SemBiblioteca};
    }
    QByteArray texto = chamaVinculada(fn, function, sessao, args);
    const FalhaChamada falha = falhaDoTexto(texto);
    return {std::move(texto), falha};
}

QByteArray DriverLibrary::chamaVinculada(QFunctionPointer fn, MfeFunction function, std::int32_t sessao,
                                         const QList<MfeArg>& args) {
    const CArgs a(args);
    using F = MfeFunction;
    switch (function) {
        case F::ConsultarSAT:
            return copyResult(reinterpret_cast<Fn0>(fn)(sessao));
        case F::ConsultarStatusOperacional:
        case F::ConsultarStatusOperacionalMFE:
        case F::AtualizarSoftwareSAT:
        case F::ExtrairLogs:
        case F::BloquearSAT:
        case F::DesbloquearSAT:
        case F::ConsultarUltimaSessaoFiscal:
            return copyResult(reinterpret_cast<FnS>(fn)(sessao, a.s(0)));
        case F::ComunicarCertificadoICPBRASIL:
        case F::EnviarDadosVenda:
        case F::TesteFimAFim:
        case F::ConfigurarInterfaceDeRede:
        case F::ConfigurarInterfaceDeRedeMFE:
            return copyResult(reinterpret_cast<FnSS>(fn)(sessao, a.s(0), a.s(1)));
        case F::CancelarUltimaVenda:
        case F::AssociarAssinatura:
            return copyResult(reinterpret_cast<FnSSS>(fn)(sessao, a.s(0), a.s(1), a.s(2)));
        case F::ConsultarNumeroSessao:
            return copyResult(reinterpret_cast<FnSI>(fn)(sessao, a.s(0), a.i(1)));
        case F::TrocarCodigoDeAtivacao:
            return copyResult(reinterpret_cast<FnSISS>(fn)(sessao, a.s(0), a.i(1), a.s(2), a.s(3)));
        case F::AtivarSAT:
            return copyResult(reinterpret_cast<FnISSI>(fn)(sessao, a.i(0), a.s(1), a.s(2), a.i(3)));
    }
    return {};
}
