#include "operations/acesso.h"

#include <QFileInfo>

#include "core/profile_file.h"
#include "core/program_folders.h"
#include "device/device_access.h"
#include "device/driver_library.h"
#include "device/integrador_exchange.h"
#include "operations/access_messages.h"

QStringList pastasDaDll(const QStringList& libraryFolders) {
    // Installed, the first folder is the programs' own (/usr/bin), no place for a library.
    return libraryFolders.size() > 1 ? libraryFolders.mid(1) : QStringList{};
}

QString msgErroCargaDll() {
    return QStringLiteral(
        "Atenção!!! Erro na carga da DLL.\n\rVerifique se DLL e o driver instalado são compatíveis.");
}

DeviceChoice standardDevices() {
    DeviceChoice choice;
    choice.driver = std::make_shared<DriverLibrary>();
    choice.integrador = [](const QString& rootFolder) -> std::shared_ptr<DeviceAccess> {
        return std::make_shared<IntegradorExchange>(rootFolder);
    };
    return choice;
}

Acesso::Acesso(QStringList libraryFolders, QString settingsFile, DeviceChoice devices)
    : m_libraryFolders(std::move(libraryFolders)),
      m_arquivoConfig(std::move(settingsFile)),
      m_devices(std::move(devices)),
      // Until a mode is chosen, a busy device is explained as no mode at all.
      m_msgFalha(msgModoNaoSelecionado()) {
    if (!m_devices.driver || !m_devices.integrador) {
        DeviceChoice standard = standardDevices();
        if (!m_devices.driver) m_devices.driver = std::move(standard.driver);
        if (!m_devices.integrador) m_devices.integrador = std::move(standard.integrador);
    }
}

void Acesso::abre(ModoAcesso modo) {
    m_semJanela = true;
    m_modo = modo;
    switch (modo) {
        case ModoAcesso::Dll:
            m_msgFalha = msgFalhaDll(pastasDaDll());
            // A device given in place of both is called as it is.
            if (!m_devices.device) carregaDll(platform::driverLibraryFileName());
            break;
        case ModoAcesso::Integrador:
            m_dllCarregada.clear();
            m_msgFalha = msgFalhaIntegrador();
            break;
        case ModoAcesso::Nenhum:
            // A device given in place of both still answers; its failures read as the library's.
            m_msgFalha = m_devices.device ? msgFalhaDll(pastasDaDll()) : msgModoNaoSelecionado();
            break;
    }
}

void Acesso::abreIntegrador(const QString& pasta) {
    m_devices.device.reset();  // the folder named is the one called
    m_pastaIntegrador = pasta;
    abre(ModoAcesso::Integrador);
}

bool Acesso::escolhe(ModoAcesso modo) {
    m_modo = modo;
    ProfileFile settings(m_arquivoConfig);
    const bool integrador = modo != ModoAcesso::Dll;
    if (!settings.writeString(QStringLiteral("DEFAULT"), QStringLiteral("ACESSO"),
                              integrador ? QStringLiteral("INTEGRADOR") : QStringLiteral("DLL")))
        return false;
    if (integrador) {
        // A library loaded earlier stays loaded; it is not called while none is in use.
        m_dllCarregada.clear();
        m_msgFalha = msgFalhaIntegrador();
    } else {
        m_dllCarregada = platform::driverLibraryFileName();
        m_msgFalha = msgFalhaDll(pastasDaDll());
    }
    return true;
}

Acesso::Carga Acesso::carregaDll(const QString& nome) {
    m_dllCarregada.clear();
    const QString path = findInFolders(m_libraryFolders, nome);
    if (!isNomeDeArquivoSimples(nome) || !QFileInfo::exists(path)) {
        m_erroCarga = msgFalhaDll(pastasDaDll());
        return Carga::NaoEncontrada;
    }
    // A library without version data still loads; its version is then empty.
    const auto versao =
        m_devices.versionReader ? m_devices.versionReader(path) : std::optional<TEXEVersionData>();
    // The earlier load is freed before the library is mapped again, so the new load starts from the
    // library's own initial state.
    switch (m_devices.driver->load(path)) {
        case DriverLibrary::LoadOutcome::Loaded:
            m_dllCarregada = nome;
            if (m_devices.versionReader) m_versaoDll = versao ? versao->FileVersion : QString();
            m_erroCarga.clear();
            return Carga::Carregada;
        case DriverLibrary::LoadOutcome::CallRunning:
            m_erroCarga = msgErroCargaDll();
            return Carga::ChamadaEmCurso;
        default:
            m_erroCarga = msgErroCargaDll();
            return Carga::Falhou;
    }
}

void Acesso::semEscolha() {
    m_msgFalha = m_dllCarregada.isEmpty() ? msgFalhaIntegrador() : msgFalhaDll(pastasDaDll());
}

QString Acesso::pastaIntegrador() const {
    if (!m_pastaIntegrador.isEmpty()) return m_pastaIntegrador;
    return integradorRootFolder(ProfileFile(m_arquivoConfig));
}

QStringList Acesso::pastasDaDll() const {
    return ::pastasDaDll(m_libraryFolders);
}

std::optional<QString> Acesso::recusa() const {
    switch (m_modo) {
        case ModoAcesso::Integrador:
            return std::nullopt;  // the Integrador service is not probed here
        case ModoAcesso::Dll:
            if (!m_dllCarregada.isEmpty()) return std::nullopt;
            return msgFalhaDll(pastasDaDll());
        case ModoAcesso::Nenhum:
            break;
    }
    return msgModoNaoSelecionado();
}

QString Acesso::erro() const {
    if (!m_semJanela || m_devices.device) return {};
    if (m_modo == ModoAcesso::Nenhum) return msgModoNaoSelecionado();
    if (m_modo == ModoAcesso::Dll && m_dllCarregada.isEmpty()) return m_erroCarga;
    return {};
}

std::shared_ptr<DeviceAccess> Acesso::dispositivo() const {
    if (!erro().isEmpty()) return nullptr;
    if (m_devices.device) return m_devices.device;
    if (!m_dllCarregada.isEmpty()) return m_devices.driver;
    return m_devices.integrador(pastaIntegrador());
}

QString Acesso::modoDasChamadas() const {
    if (!erro().isEmpty()) return {};
    // A device given to a program without a window names its own mode.
    if (m_semJanela && m_devices.device) return m_devices.device->accessMode();
    return m_dllCarregada.isEmpty() ? QStringLiteral("INTEGRADOR") : QStringLiteral("DLL");
}

FalhaChamada Acesso::falha() const {
    if (erro().isEmpty() || m_modo != ModoAcesso::Dll) return FalhaChamada::Nenhuma;
    return FalhaChamada::SemBiblioteca;
}
