#pragma once

#include <QString>
#include <QStringList>

class ProfileFile;

// What the command line asks for. Only the first argument counts, compared in upper case.
struct LinhaDeComando {
    bool temArgumento = false;   // any argument: no access mode is restored and none can be chosen
    bool administrador = false;  // "/ADMIN"
    // "/DLL=<name>": the name as typed; empty when nothing follows the sign.
    QString dll;
    // The name after "/DLL=" is not a plain file name (a path, "..", a separator): such a library is
    // never loaded, and is reported like one that is not found.
    bool dllRecusada = false;
};
LinhaDeComando lerLinhaDeComando(const QStringList& arguments);

// True for a name that stays inside the program's folder: no separator, not "." nor "..", not a
// drive or an absolute path.
bool isNomeDeArquivoSimples(const QString& name);

enum class ModoAcesso { Nenhum, Dll, Integrador };

// The access mode saved in the settings file ("ACESSO" in "DEFAULT", case-sensitive "DLL" or
// "INTEGRADOR"); Nenhum for a missing or unreadable file, a missing key or any other value.
ModoAcesso modoAcessoSalvo(const ProfileFile& settings);
