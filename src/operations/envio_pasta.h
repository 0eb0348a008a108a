#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/resposta.h"
#include "device/device_request.h"
#include "operations/chamada.h"
#include "operations/recusa.h"

// Sending every sale file (*.xml) of a folder, one after another, in the order of their names (an
// administrator's operation). Each file goes as the sale does, its line breaks dropped; the memo
// gets a few lines per file and a summary at the end.
namespace envio_pasta {

enum class Campo { Pasta };

// The folder, trimmed: empty, not found, or holding no .xml file is refused.
std::optional<Recusa<Campo>> valida(const QString& pasta);
// The sale files of the folder, by name.
QStringList arquivos(const QString& pasta);

// What the one who sends the folder follows between files; any of them may be left empty.
struct Acompanhamento {
    std::function<bool()> parar;                             // asked before each file
    std::function<void(int n, const QString& nome)> avanca;  // file n (from 1) is being sent
    std::function<void(const QString&)> linha;               // a memo line, as it comes
    // A sent sale's CF-e for CFe.xml; true once written.
    std::function<bool(const QByteArray&)> gravaCFe;
};

struct Resumo {
    int total = 0;
    int feitos = 0;  // files dealt with, sent or not
    int enviados = 0;
    int recusados = 0;
    int falhas = 0;  // unreadable files, busy device, answers without a code
    bool interrompido = false;
    bool gravouCFe = false;  // some sale's CF-e was written ("Abrir no Navegador" enabled)

    // "Enviados: 1, recusados: 0, com falha: 0", with the interruption when there was one.
    QString texto() const;
};

// Sends the files (names inside pasta); the memo lines go to acompanhamento.linha as each file is
// dealt with, the summary line last. A call that gives nothing stops the folder there.
Resumo envia(const QString& codigo, const QString& pasta, const QStringList& nomes, const Chamada& chamada,
             const Acompanhamento& acompanhamento);

}  // namespace envio_pasta
