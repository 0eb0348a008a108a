#pragma once

#include <QByteArray>
#include <QString>

// Why a device call brought no usable answer, as the command line, the journal and the report tell
// it apart. The window does not: it shows the access mode's failure message for all of them.
enum class FalhaChamada {
    Nenhuma,        // an answer with a result code other than the busy one
    Ocupado,        // the device answered its busy code (xx098)
    SemResposta,    // nothing answered in time (or the library gave back nothing)
    SemBiblioteca,  // the driver library, its function or the Integrador folders are missing
    Ilegivel,       // something came back, but no answer with a result code
};

// The stable names, as the JSON, the journal and the report write them.
namespace falha {
inline constexpr char kOcupado[] = "ocupado";
inline constexpr char kSemResposta[] = "sem_resposta";
inline constexpr char kSemBiblioteca[] = "sem_biblioteca";
inline constexpr char kIlegivel[] = "ilegivel";
}  // namespace falha

// The stable name: "" for an answer, else one of the names above.
QString nomeDaFalha(FalhaChamada falha);
// The kind a stable name stands for; Nenhuma for anything else.
FalhaChamada falhaPeloNome(const QString& nome);

// The kind an answer's text shows by itself: an empty text is no answer, a text without a
// five-digit result code in item 1 is unreadable, the busy code is busy. Who knows better (the
// exchange that gave up waiting, the library without the function) says so instead.
FalhaChamada falhaDoTexto(const QByteArray& resposta);

class Resposta;
// The kind of a decoded answer: the call's own (Resposta::falha) when it gave one, otherwise what
// the text shows.
FalhaChamada falhaDaChamada(const Resposta& resposta);
