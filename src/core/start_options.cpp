/*
 * Turns the first command-line argument into a LinhaDeComando and checks the name given after
 * /DLL=. It also reads the access mode saved in the settings file.
 */
#include "core/start_options.h"

#include "core/profile_file.h"

LinhaDeComando lerLinhaDeComando(const QStringList& arguments) {
    LinhaDeComando linha;
    if (arguments.isEmpty()) return linha;
    linha.temArgumento = true;
    const QString& first = arguments.first();
    const QString upper = first.toUpper();
    if (upper == QLatin1String("/ADMIN")) {
        linha.administrador = true;
    } else if (upper.startsWith(QLatin1String("/DLL="))) {
        // The name is cut from the argument as typed, so "/dll=Lib.dll" keeps "Lib.dll" in its own
        // case; only the prefix is compared in upper case. An empty name is not marked refused.
        linha.dll = first.mid(5);
        linha.dllRecusada = !linha.dll.isEmpty() && !isNomeDeArquivoSimples(linha.dll);
    }
    return linha;
}

bool isNomeDeArquivoSimples(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    // A control character below 0x20 rejects the name as well, just like a separator or a drive
    // colon.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

ModoAcesso modoAcessoSalvo(const ProfileFile& settings) {
    // A missing file is answered before any key is read.
    if (!settings.exists()) return ModoAcesso::Nenhum;
    const QString acesso = settings.readString(QStringLiteral("DEFAULT"), QStringLiteral("ACESSO"));
    if (acesso == QLatin1String("DLL")) return ModoAcesso::Dll;
    if (acesso == QLatin1String("INTEGRADOR")) return ModoAcesso::Integrador;
    return ModoAcesso::Nenhum;
}
