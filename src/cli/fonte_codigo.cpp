/*
 * Reads the activation code from the first source that has one: the named file, the environment
 * variable, or a hidden prompt. It then trims and checks the code and registers an accepted one
 * for masking.
 */
#include "cli/fonte_codigo.h"

#include "cli/ambiente.h"
#include "core/codigo_ativacao.h"
#include "core/platform.h"
#include "operations/regras_codigo.h"

namespace {

constexpr qint64 kMaiorArquivo = 4096;

CodigoLido doArquivo(const QString& arquivo) {
    // The permission check comes before reading, so a file others may read is refused without its
    // content being taken.
    if (platform::othersMayRead(arquivo))
        return {std::nullopt, QStringLiteral("O arquivo \"%1\" pode ser lido por outros usuários; deixe-o só "
                                             "para o dono (chmod 600).")
                                  .arg(arquivo)};
    const platform::BoundedRead lido = platform::readRegularFile(arquivo, kMaiorArquivo);
    if (lido.status != platform::ReadStatus::Ok)
        return {std::nullopt, QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(arquivo)};
    // The first line; a file ends its line with LF or CR LF.
    const QString texto = QString::fromUtf8(lido.bytes);
    // Only the text before the first LF is kept. An empty file gives an empty code, not nullopt,
    // which leaves the decision to the check in leCodigo.
    return {texto.section(QLatin1Char('\n'), 0, 0), {}};
}

}  // namespace

CodigoLido leCodigo(const QString& arquivo, const Ambiente& ambiente) {
    CodigoLido lido;
    if (!arquivo.isEmpty()) {
        lido = doArquivo(arquivo);
    } else if (const QString v = ambiente.variavel("MFE_CODIGO_ATIVACAO"); !v.isEmpty()) {
        lido.codigo = v;
    } else {
        lido.codigo = ambiente.leOculto(QStringLiteral("Código de ativação: "));
        if (!lido.codigo)
            lido.erro = QStringLiteral(
                "Informe o código de ativação: MFE_CODIGO_ATIVACAO, --codigo-arquivo ou o terminal.");
    }
    if (!lido.codigo) return lido;
    lido.codigo = trimCode(*lido.codigo);
    if (const auto recusa = validaCodigoAvulso(*lido.codigo)) return {std::nullopt, recusa->mensagem};
    // A device that echoes it must not have it printed or journaled.
    conheceCodigo(*lido.codigo);
    return lido;
}
